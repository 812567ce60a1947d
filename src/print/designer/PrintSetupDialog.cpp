#include "print/designer/PrintSetupDialog.h"

#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "platform/Printing.h"
#include "core/Files.h"
#include "print/PrintEngine.h"
#include "print/PrintSetStore.h"
#include "print/designer/Named.h"
#include "print/PrinterSettings.h"

#include <QFormLayout>
#include <QFrame>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTime>
#include <cmath>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString FormText(const PaperForm& f, int number)
{
    return f.name + QStringLiteral(" - ") + ShortNumber(f.width / 1000.0) + QStringLiteral(" mm X ") +
           ShortNumber(f.height / 1000.0) + QStringLiteral(" mm   (") + QString::number(number) + QLatin1Char(')');
}

const QString Para = QStringLiteral("\r\r");

// The spooler's error codes a failed deletion reports.
constexpr int AccessDenied = 5;
constexpr int InvalidFormName = 1902;

}  // namespace

PrintSetupDialog::PrintSetupDialog(PrintEngine& engine, Database& db, const QString& appFolder, QWidget* parent)
    : FormDialog(parent), m_engine(engine), m_db(db), m_appFolder(appFolder)
{
    setObjectName(QStringLiteral("MyprnDesignPaper"));
    setWindowTitle(QStringLiteral("打印设置"));
    CmbPrinters = Named(new QComboBox(this), "CmbPrinters");
    auto* properties = Named(new QPushButton(QStringLiteral("属性"), this), "PrinterSX");
    List1 = Named(new QListWidget(this), "List1");
    Txt = Named(new QLineEdit(this), "Txt");
    TxtW = Named(new QLineEdit(this), "TxtW");
    TxtH = Named(new QLineEdit(this), "TxtH");
    for (QLineEdit* e : {Txt, TxtW, TxtH})
        e->setReadOnly(true);
    auto* add = Named(new QPushButton(QStringLiteral("新建纸张"), this), "Command1");
    add->setToolTip(QStringLiteral("建立新的纸张类型"));
    auto* del = Named(new QPushButton(QStringLiteral("删除纸张"), this), "Command3");
    del->setToolTip(QStringLiteral("删除Vorlix建立的纸张类型"));
    Frm = Named(new QFrame(this), "Frm");
    TxtN = Named(new QLineEdit(Frm), "TxtN");
    TxtWN = Named(new QLineEdit(Frm), "TxtWN");
    TxtHN = Named(new QLineEdit(Frm), "TxtHN");
    auto* create = Named(new QPushButton(QStringLiteral("新建自定义纸张"), Frm), "Command5");
    auto* drop = Named(new QPushButton(QStringLiteral("取 消"), Frm), "Command6");
    // A measure box with its unit after it.
    const auto inMm = [](QLineEdit* box) {
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(new QLabel(QStringLiteral("mm"), box->parentWidget()));
        return row;
    };
    auto* frmLayout = new QFormLayout(Frm);
    frmLayout->addRow(QStringLiteral("名称："), TxtN);
    frmLayout->addRow(QStringLiteral("宽度："), inMm(TxtWN));
    frmLayout->addRow(QStringLiteral("高度："), inMm(TxtHN));
    frmLayout->addRow(create, drop);
    // The new-paper frame is no part of the window's rows: shown, it lies
    // over the window's top left and covers what is under it.
    Frm->setFrameShape(QFrame::Box);
    Frm->setAutoFillBackground(true);
    Frm->setVisible(false);
    Opt0 = Named(new QRadioButton(QStringLiteral("纵向打印"), this), "Opt0");
    Opt1 = Named(new QRadioButton(QStringLiteral("横向打印"), this), "Opt1");
    TxtTop = Named(new QLineEdit(this), "TxtTop");
    TxtLeft = Named(new QLineEdit(this), "TxtLeft");
    for (QLineEdit* e : {TxtTop, TxtLeft})
        e->setToolTip(QStringLiteral("可以输入合理的正数或负数"));
    ChkPo0 = Named(new QCheckBox(QStringLiteral("根据版式调整打印机默认方向"), this), "ChkPo0");
    ChkPo1 = Named(new QCheckBox(QStringLiteral("根据打印机默认方向调整版式"), this), "ChkPo1");
    auto* ok = Named(new QPushButton(QStringLiteral("确 定"), this), "Command2");
    ok->setToolTip(QStringLiteral("确认应用以上设置"));
    auto* cancel = Named(new QPushButton(QStringLiteral("取 消"), this), "Command4");
    cancel->setToolTip(QStringLiteral("不改变原设置返回上层界面"));

    auto* form = new QFormLayout;
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(CmbPrinters, 1);
    printerRow->addWidget(properties);
    form->addRow(QStringLiteral("打印机："), printerRow);
    form->addRow(QStringLiteral("纸张："), List1);
    form->addRow(QString(), Txt);
    form->addRow(QStringLiteral("宽度："), inMm(TxtW));
    form->addRow(QStringLiteral("高度："), inMm(TxtH));
    auto* paperButtons = new QHBoxLayout;
    paperButtons->addWidget(add);
    paperButtons->addWidget(del);
    form->addRow(QString(), paperButtons);
    auto* orient = new QHBoxLayout;
    orient->addWidget(Opt0);
    orient->addWidget(Opt1);
    form->addRow(QString(), orient);
    form->addRow(QStringLiteral("上边距："), inMm(TxtTop));
    form->addRow(QStringLiteral("左边距："), inMm(TxtLeft));
    form->addRow(QString(), ChkPo0);
    form->addRow(QString(), ChkPo1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Every selection of a paper runs the paper choice: by the mouse, by the
    // keys, and by the window itself.
    connect(List1, &QListWidget::itemSelectionChanged, this, &PrintSetupDialog::chooseForm);
    load();

    connect(CmbPrinters, &QComboBox::currentTextChanged, this, &PrintSetupDialog::choosePrinter);
    connect(properties, &QPushButton::clicked, this, &PrintSetupDialog::printerProperties);
    connect(add, &QPushButton::clicked, this, [this] {
        // A name taken already is refused when the paper is made.
        TxtN->setText(QStringLiteral("New") + QString::number(QTime::currentTime().second()));
        Frm->adjustSize();
        Frm->move(Grid::twipsToPixels(120), 0);
        Frm->raise();
        Frm->show();
    });
    connect(drop, &QPushButton::clicked, this, [this] { Frm->setVisible(false); });
    connect(create, &QPushButton::clicked, this, &PrintSetupDialog::newPaper);
    connect(del, &QPushButton::clicked, this, &PrintSetupDialog::deletePaper);
    connect(ChkPo0, &QCheckBox::clicked, this, [this](bool on) {
        ChkPo1->setChecked(!on);
        if (on)
            MsgBox(QStringLiteral("程序不能强制改变所有型号打印机的默认打印方向，") + Para +
                   QStringLiteral("请您在选中此项后测试打印效果，") + Para +
                   QStringLiteral("如果效果不佳，请取消此选项，进入打印机首选项界面直接修改默认打印方向。"));
    });
    connect(ChkPo1, &QCheckBox::clicked, this, [this](bool on) { ChkPo0->setChecked(!on); });
    connect(ok, &QPushButton::clicked, this, &PrintSetupDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // A printer chosen here became current at once; Cancel makes the
        // layout's printer current again, over a template's PRINTER line too.
        if (m_engine.MyPrinterName != m_openingPrinter) {
            m_engine.MyPrinterName = m_openingPrinter;
            m_engine.selectPrinter(m_openingPrinter);
        }
        reject();
    });
}

void PrintSetupDialog::load()
{
    // The printer, the working paper and the layout's settings, as the print
    // window holds them.
    const QStringList printers = Printers().printerNames();
    {
        const QSignalBlocker quiet(CmbPrinters);
        CmbPrinters->clear();
        CmbPrinters->addItems(printers);
    }
    // A printer that is no longer installed gives way to the first one; the
    // assignment then counts as changed and OK writes it.
    m_openingPrinter = m_engine.MyPrinterName;
    if (!printers.contains(m_engine.MyPrinterName) && !printers.isEmpty())
        m_engine.MyPrinterName = printers.first();
    {
        const QSignalBlocker quiet(CmbPrinters);
        CmbPrinters->setCurrentText(m_engine.MyPrinterName);
    }
    m_paperName = m_engine.PaperName;
    m_paperW = m_engine.PaperW;
    m_paperH = m_engine.PaperH;
    if (m_engine.DesignWidth == 0)
        m_engine.DesignWidth = 210;
    // The paper boxes show the working paper only when the printer has a
    // form of its name (the list fill below); loaded again after a deletion,
    // they no longer show the paper deleted.
    for (QLineEdit* box : {Txt, TxtW, TxtH})
        box->clear();
    loadForms();
    (m_engine.Porientation == 2 ? Opt1 : Opt0)->setChecked(true);
    // The left margin is held in millimetres of the paper's width; the window
    // shows it in the layout's design units (DesignWidth of them across).
    // The margins and sizes are single-precision settings and show as such;
    // a margin left as shown keeps its exact value.
    m_paperWidth = m_engine.PaperW;
    m_left = -m_engine.LeftMargin / (m_paperWidth / m_engine.DesignWidth);
    // The quotient of the single-precision settings is worked out in full
    // and held in single precision again.
    const auto single = [](double v) { return double(float(v)); };
    TxtTop->setText(SingleText(float(-m_engine.TopMargin)));
    TxtLeft->setText(SingleText(
        float(single(-m_engine.LeftMargin) / (single(m_engine.PaperW) / single(m_engine.DesignWidth)))));
    m_shownTop = TxtTop->text();
    m_shownLeft = TxtLeft->text();
    ChkPo0->setChecked(m_engine.ChangePrinterOrientation);
    ChkPo1->setChecked(!m_engine.ChangePrinterOrientation);
}

void PrintSetupDialog::loadForms()
{
    List1->clear();
    const std::vector<PaperForm> forms = PrinterSettings::Forms(CmbPrinters->currentText());
    int match = -1;
    for (size_t i = 0; i < forms.size(); ++i) {
        List1->addItem(FormText(forms[i], int(i) + 1));
        if (match < 0 && forms[i].name.compare(m_paperName, Qt::CaseInsensitive) == 0)
            match = int(i);
    }
    if (match < 0)
        return;
    // The printer's form of the working paper's name is the paper: its
    // name as the printer spells it and its size in whole millimetres.
    List1->setCurrentRow(match);
    Txt->setText(m_paperName);
    TxtW->setText(SingleText(float(m_paperW)));
    TxtH->setText(SingleText(float(m_paperH)));
}

void PrintSetupDialog::choosePrinter()
{
    // The chosen printer is current at once, until OK keeps it or Cancel
    // puts the layout's back.
    if (const QString chosen = CmbPrinters->currentText(); chosen != m_engine.MyPrinterName) {
        m_engine.MyPrinterName = chosen;
        m_engine.selectPrinter(chosen);
    }
    loadForms();
}

int PrintSetupDialog::selectedForm() const
{
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    return selected.isEmpty() ? -1 : List1->row(selected.first());
}

int PrintSetupDialog::listedForm(const QString& name) const
{
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->text().startsWith(name + QStringLiteral(" -")))
            return i;
    return -1;
}

void PrintSetupDialog::chooseForm()
{
    const int row = selectedForm();
    const QString text = row < 0 ? QString() : List1->item(row)->text();
    const int cut = text.indexOf(QStringLiteral(" -"));
    const std::vector<PaperForm> forms = PrinterSettings::Forms(CmbPrinters->currentText());
    if (cut < 0 || size_t(row) >= forms.size())
        return;
    const PaperForm& f = forms[size_t(row)];
    m_paperName = text.left(cut);
    // Whole millimetres, a half to the even neighbour.
    m_paperW = std::nearbyint(f.width / 1000.0);
    m_paperH = std::nearbyint(f.height / 1000.0);
    Txt->setText(m_paperName);
    TxtW->setText(ShortNumber(f.width / 1000.0) + QLatin1Char(' '));
    TxtH->setText(ShortNumber(f.height / 1000.0) + QLatin1Char(' '));
}

void PrintSetupDialog::newPaper()
{
    // The boxes show what is taken from them: the name without surrounding
    // blanks, the measures as numbers (anything that is no number is 0).
    TxtN->setText(TxtN->text().trimmed());
    const double w = LayoutNumber(TxtWN->text());
    const double h = LayoutNumber(TxtHN->text());
    TxtWN->setText(ShortNumber(w));
    TxtHN->setText(ShortNumber(h));
    if (TxtN->text().isEmpty())
        TxtN->setText(PrinterSettings::CustomPrefix);
    if (w <= 0) {
        MsgBox(QStringLiteral("请输入宽度！"));
        return;
    }
    if (h <= 0) {
        MsgBox(QStringLiteral("请输入高度！"));
        return;
    }
    if (w > 1000) {
        MsgBox(QStringLiteral("请输入合理的宽度！"));
        return;
    }
    if (h > 1000) {
        MsgBox(QStringLiteral("请输入合理的高度！"));
        return;
    }
    QString name = TxtN->text();
    name.remove(QLatin1Char('|')).remove(QLatin1Char(';'));
    if (!name.startsWith(PrinterSettings::CustomPrefix))
        name = PrinterSettings::CustomPrefix + name;
    // A paper listed under this very name (letter case and all) is chosen, so
    // the user sees which one it is.
    if (const int listed = listedForm(name); listed >= 0) {
        List1->setCurrentRow(listed);
        MsgBox(QStringLiteral("系统内已经存在名称为[") + name + QStringLiteral("]的纸张类型，请重新命名！"));
        return;
    }
    Frm->setVisible(false);
    // A form of that size under any name is the paper; otherwise the new form
    // is made under the name asked for.
    const std::vector<PaperForm> forms = PrinterSettings::Forms(CmbPrinters->currentText());
    QString existing;
    const int width = int(std::lround(w * 1000)), height = int(std::lround(h * 1000));
    if (PrinterSettings::FindFormBySize(forms, width, height, existing) > 0) {
        if (existing != name) {
            MsgBox(QStringLiteral("系统内已经存在高度宽度相同的纸张类型，名称为：") + existing);
            if (const int listed = listedForm(existing); listed >= 0)
                List1->setCurrentRow(listed);
        }
        return;
    }
    if (!PrinterSettings::AddCustomForm({name, width, height})) {
        MsgBox(QStringLiteral("找不到自定义纸张类型“") + name + QStringLiteral("”！"), MB::OKOnly | MB::Exclamation,
               QStringLiteral("操作失败"));
        return;
    }
    List1->clear();
    m_paperName = name;
    m_paperW = w;
    m_paperH = h;
    loadForms();
}

void PrintSetupDialog::deletePaper()
{
    const int row = selectedForm();
    if (row < 0) {
        MsgBox(QStringLiteral("请先选择你要删除的纸张！"), MB::OKOnly | MB::Exclamation, ProgramTitle());
        return;
    }
    const QString text = List1->item(row)->text();
    const QString name = text.left(text.indexOf(QStringLiteral(" -")));
    if (!name.startsWith(PrinterSettings::CustomPrefix)) {
        MsgBox(QStringLiteral("只能删除由Vorlix建立(纸张名称以Vorlo开头)的自定义纸张！"));
        return;
    }
    if (MsgBox(QStringLiteral("真的要在打印机[ ") + CmbPrinters->currentText() + QStringLiteral("上删除[") + name +
                   QStringLiteral("]这个纸张类型吗？"),
               MB::YesNo | MB::Question, ProgramTitle()) != MB::Yes)
        return;
    if (PrinterSettings::DeleteCustomForm(name)) {
        // The window starts again from the print window's settings, so the
        // working paper is never the paper just deleted.
        load();
        MsgBox(name + QStringLiteral(" 成功删除！"));
        return;
    }
    // A form that is gone meanwhile (deleted elsewhere) has an invalid name;
    // one still kept could not be removed.
    const std::vector<PaperForm> kept = PrinterSettings::CustomForms();
    const bool stillKept =
        std::any_of(kept.begin(), kept.end(), [&name](const PaperForm& f) { return f.name == name; });
    MsgBox(name + QStringLiteral(" 删除失败！\r\n\r\nError code: ") +
           QString::number(stillKept ? AccessDenied : InvalidFormName));
}

void PrintSetupDialog::printerProperties()
{
    // The chosen printer's page set-up, opened on the paper and orientation
    // this window holds; what is chosen there comes back into the window: the
    // orientation, and the paper when the printer has a form of that size.
    std::unique_ptr<QPrinter> printer = Printers().openPrinter(CmbPrinters->currentText());
    if (!printer)
        return;
    SetPrinterPaper(*printer, m_paperName, m_paperW, m_paperH, Opt0->isChecked() ? 1 : 2);
    QPageSetupDialog box(printer.get(), this);
    box.setObjectName(QStringLiteral("PrinterProperties"));
    if (box.exec() != QDialog::Accepted)
        return;
    const QPageLayout page = printer->pageLayout();
    (page.orientation() == QPageLayout::Landscape ? Opt1 : Opt0)->setChecked(true);
    // The form of the page size's name, else the first of its size (within a
    // millimetre: the page set-up rounds the sizes it offers).
    const QSizeF mm = page.pageSize().size(QPageSize::Millimeter);
    const int width = int(std::lround(mm.width() * 1000)), height = int(std::lround(mm.height() * 1000));
    const std::vector<PaperForm> forms = PrinterSettings::Forms(CmbPrinters->currentText());
    const int listed = std::min(int(forms.size()), List1->count());
    int match = -1;
    for (int i = 0; i < listed && match < 0; ++i)
        if (forms[size_t(i)].name == page.pageSize().name())
            match = i;
    for (int i = 0; i < listed && match < 0; ++i)
        if (std::abs(forms[size_t(i)].width - width) < 1000 && std::abs(forms[size_t(i)].height - height) < 1000)
            match = i;
    if (match < 0)
        return;
    List1->setCurrentRow(match);
}

void PrintSetupDialog::confirm()
{
    const bool printerChanged = m_engine.MyPrinterName != m_openingPrinter;
    const bool follow = ChkPo0->isChecked();
    const bool switchChanged = follow != m_engine.ChangePrinterOrientation;
    if (printerChanged || switchChanged) {
        // The assignment is written first: when it fails, nothing of the window's choice is taken.
        try {
            PrintSetStore(m_db).Assign(m_engine.Pid, ComputerName(), m_engine.MyPrinterName,
                                       PrintSetStore::StoredPath(m_engine.RptFile, m_appFolder), follow);
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("打印设置无法保存：\r\r") + e.description());
            return;
        }
    }
    m_engine.PaperName = m_paperName;
    m_engine.PaperW = m_paperW;
    m_engine.PaperH = m_paperH;
    // A margin left as shown keeps its exact value: the shown text is rounded.
    if (TxtTop->text() != m_shownTop)
        m_engine.TopMargin = -LayoutNumber(TxtTop->text().trimmed());
    // Back from design units to millimetres of the paper's width as it is now set.
    const double left = TxtLeft->text() != m_shownLeft ? LayoutNumber(TxtLeft->text().trimmed()) : m_left;
    if (TxtLeft->text() != m_shownLeft || m_engine.PaperW != m_paperWidth)
        m_engine.LeftMargin = -left * (m_engine.PaperW / m_engine.DesignWidth);
    m_engine.Porientation = Opt0->isChecked() ? 1 : 2;
    m_engine.ChangePrinterOrientation = follow;
    accept();
}
