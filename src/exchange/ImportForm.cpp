#include "exchange/ImportForm.h"

#include "core/App.h"
#include "core/Permissions.h"
#include "widgets/BusyPointer.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"
#include "core/WindowRegistry.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "exchange/ImportRuns.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/Spreadsheet.h"
#include "widgets/DesignPlacement.h"
#include "widgets/TypedList.h"
#include "widgets/WidgetHooks.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
const QChar CR(13);

// The cells of `dataRows` grid rows of `width` columns, laid out from the lines
// of a source from line `first` on: each line's fields from column 0 (trimmed
// when `trimmed`), the cells past a line's fields and the rows past its last
// line empty.
std::vector<QString> laidOut(const QVector<QStringList>& lines, int first, int dataRows, int width, bool trimmed)
{
    std::vector<QString> cells(size_t(dataRows) * size_t(width));
    for (int r = first; r < lines.size() && r - first < dataRows; ++r)
        for (int c = 0; c < std::min(int(lines[r].size()), width); ++c)
            cells[size_t(r - first) * size_t(width) + size_t(c)] = trimmed ? lines[r][c].trimmed() : lines[r][c];
    return cells;
}

}  // namespace

ImportForm::ImportForm(App& a, const Kind& kind, QWidget* parent) : FormDialog(parent), app(a), m_kind(kind)
{
    Menu = new QMenuBar(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    auto action = [this](const char* name, const QString& caption) {
        QAction* act = Menu->addAction(caption);
        act->setObjectName(QLatin1String(name));
        return act;
    };
    if (kind.backupMenu)
        Menu_back = action("Menu_back", QStringLiteral("&B.备份系统数据"));
    Menu_del = action("Menu_del", QStringLiteral("&D.删除行"));
    Menu_Run = action("Menu_Run", kind.runCaption);
    Menu_help = action("Menu_help", QStringLiteral("&H.使用说明"));
    Menu_R = action("Menu_R", QStringLiteral("&R.返回"));

    Frm = new QFrame(this);
    Frm->setObjectName(QStringLiteral("Frm"));
    auto* top = new QGridLayout(Frm);
    auto* label0 = new QLabel(kind.fileLabel, Frm);
    label0->setObjectName(QStringLiteral("Label1_0"));
    TxtFile = new QLineEdit(Frm);
    TxtFile->setObjectName(QStringLiteral("TxtFile"));
    CmdOpen = new QPushButton(QStringLiteral("…"), Frm);
    CmdOpen->setObjectName(QStringLiteral("CmdOpen"));
    auto* label1 = new QLabel(QStringLiteral("工作表名称："), Frm);
    label1->setObjectName(QStringLiteral("Label1_1"));
    TxtTAB = new QComboBox(Frm);
    TxtTAB->setObjectName(QStringLiteral("TxtTAB"));
    Cmdrst = new QPushButton(QStringLiteral("读取数据"), Frm);
    Cmdrst->setObjectName(QStringLiteral("Cmdrst"));
    top->addWidget(label0, 0, 0);
    top->addWidget(TxtFile, 0, 1, 1, 3);
    top->addWidget(CmdOpen, 0, 4);
    top->addWidget(label1, 0, 5);
    top->addWidget(TxtTAB, 0, 6);
    top->addWidget(Cmdrst, 0, 7);
    m_mapping = new QGridLayout;
    top->addLayout(m_mapping, 1, 0, 1, 8);

    Gd = new Grid(this);
    Gd->setObjectName(QStringLiteral("Gd"));
    Gd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gd->setRows(1);
    Gd->setCols(1);

    // The panel and the grid follow the window's outer size (placeControls).
    OnOuterResize(this, [this] { placeControls(); });

    connect(CmdOpen, &QPushButton::clicked, this, &ImportForm::chooseFile);
    connect(Cmdrst, &QPushButton::clicked, this, &ImportForm::readSheet);
    connect(TxtTAB, &QComboBox::activated, this, [this] {
        if (!isTextSource(TxtFile->text())) {
            readSheet();
            Gd->setFocus();
        }
    });
    connect(Menu_del, &QAction::triggered, this, &ImportForm::deleteRow);
    connect(Menu_Run, &QAction::triggered, this, [this] { run(); });
    connect(Menu_help, &QAction::triggered, this, &ImportForm::help);
    connect(Menu_R, &QAction::triggered, this, &QDialog::reject);
    if (Menu_back)
        connect(Menu_back, &QAction::triggered, this, [this] {
            OpenWindow(app, QStringLiteral("Menu_zbbf"));
        });
    connect(Gd, &Grid::rowColChanged, this, [this](int row, int col) {
        FitGridColumn(app, Gd, col, Gd->textMatrix(row, col));
    });
}

void ImportForm::placeControls()
{
    // The panel spans the window's outer width less 100 twips under the menu
    // bar; the grid stands below it at the left edge, 200 twips narrower than
    // the window (gridMarginTwips) and 700 twips shorter than what the panel
    // leaves, less the window's own status bar when it has one.
    const QSize outer = OuterSize(this);
    const int W = Twips(outer.width());
    const int H = Twips(outer.height());
    const int menu = Menu->isHidden() ? 0 : Menu->sizeHint().height();
    Menu->setGeometry(0, 0, width(), menu);
    const int panel = Frm->sizeHint().height();
    Frm->setGeometry(0, menu, qMax(0, Px(W - 100)), panel);
    int statusBar = 0;
    if (QWidget* bar = ownStatusBar(); bar && !bar->isHidden()) {
        statusBar = bar->sizeHint().height();
        bar->setGeometry(0, height() - statusBar, width(), statusBar);
    }
    Gd->setGeometry(0, menu + panel, qMax(0, Px(W - m_kind.gridMarginTwips)),
                    qMax(0, Px(H - Twips(panel) - 700) - statusBar));
}

QComboBox* ImportForm::addMappingRow(int k, int labelIndex, const QString& caption, int gridRow, int gridCol)
{
    if (CmbCol.size() <= k)
        CmbCol.resize(k + 1);
    if (Lab.size() <= labelIndex)
        Lab.resize(labelIndex + 1);
    auto* label = new QLabel(caption, Frm);
    label->setObjectName(QStringLiteral("Lab%1").arg(labelIndex));
    auto* combo = new QComboBox(Frm);
    combo->setObjectName(QStringLiteral("CmbCol%1").arg(k));
    MakeTypedList(combo);
    combo->setMinimumContentsLength(4);
    // Typed column letters are always capitals.
    connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& t) {
        const QString up = t.toUpper();
        if (up != t)
            combo->lineEdit()->setText(up);
    });
    m_mapping->addWidget(label, gridRow, gridCol * 2, Qt::AlignRight);
    m_mapping->addWidget(combo, gridRow, gridCol * 2 + 1);
    Lab[labelIndex] = label;
    CmbCol[k] = combo;
    if (m_rowLabel.size() <= k)
        m_rowLabel.resize(k + 1);
    m_rowLabel[k] = label;
    return combo;
}

QString ImportForm::mappingText(int k) const
{
    const QComboBox* c = CmbCol.value(k);
    return c && !c->isHidden() ? c->currentText().trimmed() : QString();
}

QStringList ImportForm::mappingTexts() const
{
    QStringList out;
    for (int k = 0; k < CmbCol.size(); ++k)
        out << mappingText(k);
    return out;
}

QStringList ImportForm::mappingCaptions() const
{
    QStringList out;
    for (int k = 0; k < CmbCol.size(); ++k)
        out << (m_rowLabel.value(k) ? m_rowLabel[k]->text() : QString());
    return out;
}

void ImportForm::coverMainWindow()
{
    if (!app.MainWindow || !app.MainWindow->widget()) {
        resize(900, 600);
        return;
    }
    // The outer size is the main window's, 500 twips lower; the frame is
    // known only once the window is shown and framed, so it is sized again then.
    const auto cover = [this] {
        QWidget* main = app.MainWindow ? app.MainWindow->widget() : nullptr;
        if (!main)
            return;
        const QSize outer = OuterSize(main);
        const QSize frame = OuterSize(this) - size();
        move(0, 0);
        resize(outer.width() - frame.width(), Px(Twips(outer.height()) - 500) - frame.height());
    };
    cover();
    OnFrameKnown(this, cover);
}

void ImportForm::addPicture()
{
    auto* picture = new QLabel(Frm);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    static_cast<QGridLayout*>(Frm->layout())->addWidget(picture, 0, 8, 2, 1, Qt::AlignTop | Qt::AlignRight);
}

bool ImportForm::loaded() const { return !Gd->textMatrix(0, 0).isEmpty(); }

void ImportForm::clearGrid() { Gd->clear(); }

void ImportForm::showHint(const QString& text)
{
    if (app.MainWindow)
        app.MainWindow->setStatusText(4, text);
}

void ImportForm::showProgress(const QString& text) { showHint(text); }

bool ImportForm::isTextSource(const QString& path) const
{
    const QString up = path.toUpper();
    return path.size() >= 5 && (up.endsWith(QLatin1String(".CSV")) || (m_kind.txtIsText && up.endsWith(QLatin1String(".TXT"))));
}

void ImportForm::chooseFile()
{
    const QString path = Dialogs().openFile(m_kind.openTitle, app.AppFolder + QStringLiteral("*.xls"), m_kind.filter);
    if (path.isEmpty())
        return;
    openSource(path);
}

void ImportForm::openSource(const QString& path)
{
    TxtFile->setText(path);
    TxtTAB->clear();
    try {
        if (isTextSource(path)) {
            readText(path);
        } else {
            const QStringList names = SheetNames(path);
            TxtTAB->addItems(names);
            // The first sheet is read as if picked from the list, so the grid takes the keyboard.
            if (!names.isEmpty()) {
                TxtTAB->setCurrentIndex(0);
                readSheet();
                Gd->setFocus();
            }
        }
    } catch (const SpreadsheetError&) {
        // A file that cannot be read lists no sheet: the empty sheet box is the answer.
        TxtTAB->clear();
    }
    if (m_kind.askForMapping && !Lab.isEmpty() && Lab[0])
        showHint(QStringLiteral("请指定") + Lab[0]->text() + QStringLiteral("等分别对应哪一列数据"));
}

void ImportForm::readText(const QString& path)
{
    if (m_kind.textProgress)
        showProgress(QStringLiteral("正在读入数据……"));
    // The grid is emptied before the file is read: a file that fails leaves
    // no rows of the source read before under the new path.
    Gd->clear();
    Gd->setCols(20);
    Gd->setRows(1000);
    QVector<QStringList> lines;
    try {
        lines = ReadTextFile(path);
    } catch (const SpreadsheetError& e) {
        writeTextLinesReadBeforeAFailure(e.rowsRead());
        throw;
    }
    int width = 1;
    for (const QStringList& l : lines)
        width = qMax(width, int(l.size()));
    const int dataRows = int(lines.size()) + 1;  // one empty row after the last line
    Gd->clear();
    Gd->setCols(width);
    Gd->load(dataRows, width, laidOut(lines, 0, dataRows, width, false));
    for (int c = 0; c < width; ++c)
        Gd->setTextMatrix(0, c, QString(QChar(u'A' + c)));
    if (m_kind.textProgress)
        showProgress(QStringLiteral("读入了 %1 行数据").arg(lines.size()));
    TxtTAB->addItem(m_kind.textSheetItem);
    TxtTAB->setCurrentIndex(0);
    fillMappingLists();
}

// Lines read before a text file failed stay where line-by-line reading put
// them: line n in row n of the grid that started at 1000 rows and 20 columns
// and grew by 100 rows and 3 columns as lines and fields came. Row 0 gets no
// letters, so nothing counts as loaded and no run can take these rows.
void ImportForm::writeTextLinesReadBeforeAFailure(const QVector<QStringList>& lines)
{
    if (lines.isEmpty())
        return;
    int rows = Gd->rows();
    int cols = Gd->cols();
    for (int n = 1; n <= lines.size(); ++n) {
        if (rows < n + 10)
            rows += 100;
        for (int j = 0; j < lines[n - 1].size(); ++j)
            if (cols < j + 2)
                cols += 3;
    }
    Gd->clear();
    Gd->setCols(cols);
    Gd->load(rows - 1, cols, laidOut(lines, 0, rows - 1, cols, false));
}

void ImportForm::readSheet()
{
    const QString path = TxtFile->text();
    const QString sheet = TxtTAB->currentText().trimmed();
    if (path.isEmpty() || sheet.isEmpty())
        return;
    std::optional<BusyPointer> busy(std::in_place);
    showProgress(QStringLiteral("正在读入数据……"));
    QVector<QStringList> rows;
    try {
        rows = ReadSheet(path, sheet);
    } catch (const SpreadsheetError& e) {
        // The rows the sheet gave before it failed are written as a whole
        // sheet's would be; the grid keeps what it holds when none came. The
        // pointer is normal again before the message.
        if (e.rowsRead().size() > 1)
            writeSheetRows(e.rowsRead());
        showProgress(QStringLiteral("请检查工作表名称，重新读入数据"));
        busy.reset();
        MsgBox(e.message(), MB::OKOnly | MB::Information, app.AppTitle);
        return;
    }
    writeSheetRows(rows);
    // More than ten columns take a tenth of the grid's width each; fewer
    // share it, 100 twips apart.
    const int width = Grid::pixelsToTwips(Gd->width());
    const int shown = Gd->cols() - 1;
    const int colTwips = shown > 10 ? width / 10 : width / qMax(1, shown) - 100;
    for (int c = 0; c < Gd->cols(); ++c)
        Gd->setColWidth(c, qMax(Grid::TwipsPerPixel, colTwips));
    showCounts();
}

void ImportForm::writeSheetRows(const QVector<QStringList>& rows)
{
    // The sheet's first row names the fields and is not data.
    const int fields = rows.isEmpty() ? 0 : int(rows.first().size());
    if (rows.size() > 1) {
        const int cols = fields + 1;  // the last grid column stays empty
        Gd->clear();
        Gd->setCols(cols);
        Gd->load(int(rows.size()) - 1, cols, laidOut(rows, 1, int(rows.size()) - 1, cols, true));
    }
    for (int c = 0; c < Gd->cols(); ++c)
        Gd->setTextMatrix(0, c, c < 26 ? QString(QChar(u'A' + c)) : QString());
    fillMappingLists();
}

void ImportForm::showCounts()
{
    showProgress(m_kind.countPrefix + QString::number(Gd->rows() - 1) + QStringLiteral("行，") +
                 QString::number(Gd->cols() - 1) + QStringLiteral("列"));
}

void ImportForm::fillMappingLists()
{
    QStringList letters;
    for (int c = 0; c < Gd->cols(); ++c)
        letters << Gd->textMatrix(0, c);
    for (QComboBox* combo : CmbCol) {
        if (!combo)
            continue;
        combo->clear();
        combo->addItems(letters);
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

void ImportForm::deleteRow()
{
    if (!loaded() || Gd->rows() <= 2)
        return;
    if (MsgBox(QStringLiteral("确实要删除选中的数据吗？"), MB::YesNo | MB::Question) != MB::Yes)
        return;
    Gd->removeItem(Gd->row());
    showProgress(QStringLiteral("共有：%1行，%2列").arg(Gd->rows() - 1).arg(Gd->cols() - 1));
}

void ImportForm::help()
{
    MsgBox(QStringLiteral("打开帮助文件后，在左侧选择[从Excel文件中导入") + app.GoodsTerm + QStringLiteral("基础数据]。"));
    // The message said where to look; a viewer that cannot start says no more.
    OpenDocument(app.AppFolder + QStringLiteral("使用说明.chm"));
}

bool ImportForm::topAdministratorOnly()
{
    if (IsTopAdministrator(app))
        return true;
    MsgBox(QStringLiteral("本操作仅系统最高权限用户001可以执行！"), MB::OKOnly | MB::Exclamation);
    return false;
}

bool ImportForm::runImport(const std::function<ImportOutcome()>& importRun)
{
    ImportOutcome out;
    {
        BusyPointer busy;
        out = importRun();
    }
    return showOutcome(out);
}

bool ImportForm::showOutcome(const ImportOutcome& out)
{
    // Cancelled at a refusal: the status line keeps the run's progress text.
    if (out.state == ImportOutcome::State::Cancelled)
        return false;
    if (!out.ok()) {
        showHint(QStringLiteral("导入失败，请检查Excel文件格式及相关设置"));
        MsgBox(out.message);
        return false;
    }
    MsgBox(QStringLiteral("数据导入成功！"));
    showHint(QStringLiteral("数据已成功导入系统"));
    clearGrid();
    return true;
}

QString ImportForm::closeQuestion() const
{
    return QStringLiteral("您尚未完成Excel数据导入工作，请在正确设置后点击[保存]。") + CR + CR +
           QStringLiteral("如果现在退出本窗口，将取消本次数据导入操作。") + CR + CR + QStringLiteral("确定要退出吗？");
}

void ImportForm::done(int r)
{
    if (loaded() && MsgBox(closeQuestion(), MB::OKCancel | MB::Question | MB::DefaultButton2) != MB::OK)
        return;
    ShowAccountSetInStatusBar(app);
    QDialog::done(r);
}
