/*
 * Builds three designer windows and turns their answers into layout settings. BarcodeDialog is
 * preset from an item's FONTBOLD code and, on OK, encodes its choices as a number string that the
 * caller reads through answer(). LogoDialog writes the logo's place, visibility, layering and
 * picture choice straight into the PrintEngine on OK. It places its picture by hand whenever it is
 * shown or activated. TemplateChoiceDialog checks a browsed file with TemplateFile::Load and its
 * PID lines; on OK it saves a changed path in the print set-up through PrintSetStore before
 * RptFile takes it.
 */
#include "print/designer/DesignerDialogs.h"

#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "core/Files.h"
#include "print/PageSurface.h"
#include "print/PrintEngine.h"
#include "print/Primitives.h"
#include "print/PrintSetStore.h"
#include "print/designer/Named.h"
#include "widgets/DesignPlacement.h"
#include "print/TemplateFile.h"

#include <algorithm>

#include <QButtonGroup>
#include <QEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Creates a captioned button owned by parent and gives it the object name passed in, the same way
// Named() names the other controls.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A sample Code 39 symbol with its text under the bars, as a layout prints one.
QPixmap SampleBarcode()
{
    // The sample is drawn once per window onto an offscreen image surface and converted to a
    // pixmap for the Image1 label.
    ImageSurface surface(56, 15, 96);
    DrawCode39(surface, QStringLiteral("VORLIX39"), 0, 1, 1, 1, Qt::black, 9, 4);
    return QPixmap::fromImage(surface.image());
}

}  // namespace

// ------------------------------------------------------------ barcode

BarcodeDialog::BarcodeDialog(QWidget* parent) : FormDialog(parent)
{
    setObjectName(QStringLiteral("MyprnBC"));
    setWindowTitle(QStringLiteral(" 条形码设置"));
    auto* explain = new QLabel(QStringLiteral("    系统采用39码制式，能够把半角英文大写字母（A-Z）、半角数字（0-9）、"
                                             "以及五个符号（+-/.$）组成的字符串转换为条形码。"),
                               this);
    explain->setObjectName(QStringLiteral("Label1"));
    explain->setWordWrap(true);
    explain->setStyleSheet(QStringLiteral("color: blue"));
    auto* sample = new QLabel(this);
    sample->setObjectName(QStringLiteral("Image1"));
    sample->setPixmap(SampleBarcode());
    sample->setAlignment(Qt::AlignCenter);
    auto* sampleCaption = new QLabel(QStringLiteral("↑条形码示例"), this);
    sampleCaption->setObjectName(QStringLiteral("Label2"));
    sampleCaption->setAlignment(Qt::AlignCenter);
    sampleCaption->setStyleSheet(QStringLiteral("color: grey"));
    ChK0 = Named(new QCheckBox(QStringLiteral("选中内容（红色显示部份）以条形码形式打印"), this), "ChK0");
    ChK1 = Named(new QCheckBox(QStringLiteral("条形码下方明码打印原字符内容"), this), "ChK1");
    Lab = Named(new QLabel(QStringLiteral("条形码高度："), this), "Lab");
    Opt2 = Named(new QRadioButton(QStringLiteral("高"), this), "Opt2");
    Opt1 = Named(new QRadioButton(QStringLiteral("中"), this), "Opt1");
    Opt0 = Named(new QRadioButton(QStringLiteral("低"), this), "Opt0");
    auto* ok = Button(this, "Cmd0", QStringLiteral("确 定"));
    auto* cancel = Button(this, "Cmd1", QStringLiteral("取 消"));
    setDefaultButton(ok);
    auto* heights = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Lab, Opt2, Opt1, Opt0})
        heights->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explain);
    layout->addWidget(sample);
    layout->addWidget(sampleCaption);
    layout->addWidget(ChK0);
    layout->addWidget(ChK1);
    layout->addLayout(heights);
    layout->addLayout(buttons);
    // The height choices and the text option start hidden; preset() shows them again when its code
    // means a barcode.
    showHeights(false);
    // Turning the barcode on shows the options and picks the high height. Turning it off also
    // clears the text option, so a later check starts without text.
    connect(ChK0, &QCheckBox::clicked, this, [this](bool on) {
        showHeights(on);
        if (on)
            Opt2->setChecked(true);
        else
            ChK1->setChecked(false);
    });
    connect(ok, &QPushButton::clicked, this, &BarcodeDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
}

void BarcodeDialog::showHeights(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ChK1, Lab, Opt0, Opt1, Opt2})
        w->setVisible(on);
}

// Codes 2 to 7 mean a barcode: odd codes add the text, 2-3 are low, 4-5 middle and 6-7 high, so 5
// is a middle barcode with its text. Codes 0 and 1 clear both boxes. Any other code leaves the
// checks as they were, and only the visibility follows ChK0.
void BarcodeDialog::preset(int code)
{
    if (code == 0 || code == 1) {
        ChK0->setChecked(false);
        ChK1->setChecked(false);
    } else if (code >= 2 && code <= 7) {
        ChK0->setChecked(true);
        ChK1->setChecked(code % 2 == 1);
        (code <= 3 ? Opt0 : code <= 5 ? Opt1 : Opt2)->setChecked(true);
    }
    showHeights(ChK0->isChecked());
}

void BarcodeDialog::confirm()
{
    if (!ChK0->isChecked()) {
        m_answer = QStringLiteral("0");
    } else {
        // Low is the fallback: when neither middle nor high is checked, h is 0.
        const int h = Opt1->isChecked() ? 1 : Opt2->isChecked() ? 2 : 0;
        // The tens give the height and the units give the text flag. High with text is 10 × 3 + 1
        // + 1 = 32 and middle without text is 21, so a barcode answer is one of 11, 12, 21, 22, 31
        // or 32. This is not the FONTBOLD scale that preset() reads.
        m_answer = QString::number(10 * (h + 1) + 1 + (ChK1->isChecked() ? 1 : 0));
    }
    accept();
}

// --------------------------------------------------------------- logo

LogoDialog::LogoDialog(PrintEngine& engine, QWidget* parent) : FormDialog(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("MyprnLogoPic"));
    setWindowTitle(QStringLiteral(" 设置标志图片"));
    // The fields show the logo's place in ShortNumber form; confirm parses them back with
    // LayoutNumber.
    Txt0 = Named(new QLineEdit(ShortNumber(engine.LogoLeft), this), "Txt0");
    Txt1 = Named(new QLineEdit(ShortNumber(engine.LogoTop), this), "Txt1");
    Opt1 = Named(new QRadioButton(QStringLiteral("显示图片"), this), "Opt1");
    Opt0 = Named(new QRadioButton(QStringLiteral("隐藏图片"), this), "Opt0");
    Opt3 = Named(new QRadioButton(QStringLiteral("更换图片"), this), "Opt3");
    Opt2 = Named(new QRadioButton(QStringLiteral("删除图片"), this), "Opt2");
    ChkBG = Named(new QCheckBox(QStringLiteral("图片浮于字表上"), this), "ChkBG");
    // The picture keeps its own size; placePicture puts it below the controls.
    Image1 = Named(new QLabel(this), "Image1");
    // With no picture the label keeps an empty pixmap, so its size is 0 by 0 and the spacer below
    // takes its smallest room.
    if (!engine.logoPicture.isNull())
        Image1->setPixmap(QPixmap::fromImage(engine.logoPicture));
    // Image1 is in no layout, so its size is set to the pixmap's here and its position is set by
    // placePicture.
    Image1->resize(Image1->pixmap().size());
    (engine.LogoHide ? Opt0 : Opt1)->setChecked(true);
    // The box is the inverse of LogoBG: checked, the picture floats over the table and is stored
    // as LogoBG false. confirm inverts it back.
    ChkBG->setChecked(!engine.LogoBG);
    auto* ok = Button(this, "Cmd0", QStringLiteral("确 定"));
    auto* cancel = Button(this, "Cmd1", QStringLiteral("取 消"));
    setDefaultButton(ok);
    auto* first = new QHBoxLayout;
    first->addWidget(new QLabel(QStringLiteral("左："), this));
    first->addWidget(Txt0);
    first->addWidget(new QLabel(QStringLiteral("顶："), this));
    first->addWidget(Txt1);
    first->addWidget(Opt1);
    first->addWidget(Opt0);
    auto* second = new QHBoxLayout;
    second->addWidget(ChkBG);
    second->addWidget(Opt3);
    second->addWidget(Opt2);
    second->addWidget(ok);
    second->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(first);
    layout->addLayout(second);
    // Room for the picture under the controls, 6000 x 3600 twips at least;
    // a picture larger than 9000 x 6000 shows its top left part.
    layout->addSpacerItem(new QSpacerItem(std::clamp(Image1->width(), Px(6000), Px(9000)),
                                          std::clamp(Image1->height(), Px(3600), Px(6000)), QSizePolicy::Expanding,
                                          QSizePolicy::Expanding));
    connect(ok, &QPushButton::clicked, this, &LogoDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCancelButton(cancel);
}

bool LogoDialog::event(QEvent* event)
{
    // The base class handles the event first and its result is returned unchanged; placing the
    // picture is an extra step on Show and WindowActivate.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        placePicture();
    return handled;
}

void LogoDialog::placePicture()
{
    // In twips, against the window's outer size: the picture at the left
    // edge, 1200 from the top; centred across when it is narrower than the
    // window; when there is room below 1200, centred in it and, lying lower
    // than 1800, raised by 600.
    const QSize outer = OuterSize(this);
    const int windowW = Twips(outer.width()), windowH = Twips(outer.height());
    const int picW = Twips(Image1->width()), picH = Twips(Image1->height());
    int left = 0, top = 1200;
    if (picW < windowW)
        left = (windowW - picW) / 2;
    // Example: a 9000 by 6000 twip window and a 4000 by 2000 picture give left (9000 - 4000) / 2 =
    // 2500 and top 1200 + (6000 - 1200 - 2000) / 2 = 2600. That is over 1800, so top becomes 2000.
    if (picH + 1200 < windowH) {
        top = 1200 + (windowH - 1200 - picH) / 2;
        if (top > 1800)
            top -= 600;
    }
    Image1->move(Px(left), Px(top));
}

void LogoDialog::confirm()
{
    // OK writes every setting straight into the engine; Cancel leaves the engine untouched.
    m_engine.LogoHide = Opt0->isChecked();
    m_engine.LogoLeft = LayoutNumber(Txt0->text().trimmed());
    m_engine.LogoTop = LayoutNumber(Txt1->text().trimmed());
    m_engine.LogoBG = !ChkBG->isChecked();
    // Delete empties LogoPic and Replace puts the marker RESELECT in it for the caller; with
    // neither checked, LogoPic keeps its value.
    if (Opt2->isChecked())
        m_engine.LogoPic.clear();
    else if (Opt3->isChecked())
        m_engine.LogoPic = QStringLiteral("RESELECT");
    accept();
}

// ------------------------------------------------------- template choice

TemplateChoiceDialog::TemplateChoiceDialog(PrintEngine& engine, Database& db, const QString& appFolder,
                                           QWidget* parent)
    : FormDialog(parent), m_engine(engine), m_db(db), m_appFolder(appFolder)
{
    setObjectName(QStringLiteral("MyPrinterSetUp"));
    setWindowTitle(QStringLiteral("模版设置"));
    auto* label = Named(new QLabel(QStringLiteral("模版文件"), this), "Label2");
    // The box starts with the current template path, and confirm compares against that path to
    // decide whether anything is saved.
    TxtFile = Named(new QLineEdit(engine.RptFile, this), "TxtFile");
    auto* open = Button(this, "cmdOpen", QStringLiteral("浏览"));
    auto* ok = Button(this, "Cmd0", QStringLiteral("确  定"));
    auto* cancel = Button(this, "Cmd1", QStringLiteral("取 消"));
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(TxtFile, 1);
    row->addWidget(open);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    // Only the width is set here; the height stays what the layout asked for.
    resize(520, height());
    connect(open, &QPushButton::clicked, this, &TemplateChoiceDialog::browse);
    connect(ok, &QPushButton::clicked, this, &TemplateChoiceDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TemplateChoiceDialog::TemplateMatchesPid(const QString& path, const QString& pid)
{
    // Any text file that can be read is a template here unless a PID line
    // names another layout; one without template lines is an empty layout.
    QStringList lines;
    // Load returns an empty message only when the file was read, and fills lines only then. An
    // unreadable or binary file therefore gives false before any PID is looked at.
    return TemplateFile::Load(path, lines).isEmpty() && LinesMatchPid(lines, pid);
}

bool TemplateChoiceDialog::LinesMatchPid(const QStringList& lines, const QString& pid)
{
    // anyPid records whether any PID line was seen, so lines with none match every layout.
    bool anyPid = false;
    for (const QString& line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines without '=', or starting with it, are skipped. The key is compared in upper case,
        // so pid= and Pid= count too.
        if (eq < 1 || line.left(eq).toUpper() != QLatin1String("PID"))
            continue;
        anyPid = true;
        // The match is a substring test: a value AB,CD matches pid AB and pid CD. One matching
        // line is enough even when others name other layouts.
        if (line.mid(eq + 1).contains(pid))
            return true;
    }
    return !anyPid;
}

void TemplateChoiceDialog::browse()
{
    const QString path = Dialogs().openFile(QStringLiteral("请Vorlix打印模版文件"), TxtFile->text(),
                                            QStringLiteral("Vorlix打印模版文件(*.vxp)|*.vxp"));
    // An empty path leaves the box as it was.
    if (path.isEmpty())
        return;
    // A file that cannot be read is refused just as one made for another
    // layout: the window has this one message.
    if (TemplateMatchesPid(path, m_engine.Pid))
        TxtFile->setText(path);
    else
        MsgBox(QStringLiteral("您选择的文件不是针对［") + m_engine.Pid + QStringLiteral("］设计的打印模版！"));
}

void TemplateChoiceDialog::confirm()
{
    const QString chosen = TxtFile->text();
    // Only browse checks a file against the layout; text typed into the box is stored as it
    // stands. An unchanged path saves nothing and just closes the window.
    if (chosen != m_engine.RptFile) {
        try {
            // The set-up is saved for this layout, this computer, the current printer and its
            // orientation setting before RptFile changes, so a failed save leaves both as they
            // were.
            PrintSetStore(m_db).Assign(m_engine.Pid, ComputerName(), m_engine.MyPrinterName,
                                       PrintSetStore::StoredPath(chosen, m_appFolder),
                                       m_engine.ChangePrinterOrientation);
        } catch (const DbError& e) {
            // On a database error the window stays open with the chosen path still in the box.
            MsgBox(QStringLiteral("打印设置无法保存：\r\r") + e.description());
            return;
        }
        m_engine.RptFile = chosen;
    }
    accept();
}
