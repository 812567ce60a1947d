/*
 * Builds the two account ledger windows on a shared report frame. The base constructor lays out
 * the period, the unit box with its optional picker button, and the menus. Each member's
 * constructor then calls loadDefaults and Cmd_Click. Cmd_Click turns the unit box into a code held
 * in the hidden Txt, runs the report, and stores the period, code and side in app.LedgerDrillArgs,
 * which a detail ledger reads when it is built. Printing copies the grid's body rows as text and
 * passes them to the member's printJob.
 */
#include "accounts/LedgerForm.h"

#include "accounts/LedgerPrint.h"
#include "accounts/LedgerService.h"
#include "basicdata/QueryGys.h"
#include "basicdata/UnitPicker.h"
#include "core/App.h"
#include "core/CodeOfItem.h"
#include "core/Permissions.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "forms/ReportFilters.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "reports/StockMovement.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "widgets/NoRightsRefusal.h"
#include "widgets/WidgetHooks.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

// Background of the detail ledger's subtotal cells from column 2 rightwards; the code and name
// cells keep the grid's colour.
const QColor SubtotalBack(192, 255, 255);

}  // namespace

QString GeneralLedgerItem(int lb)
{
    // Only LB 10 maps to the payable items; every other value, -10 included, maps to the
    // receivable ones.
    return lb == 10 ? QStringLiteral("Menu_EE3") : QStringLiteral("Menu_EE5");
}

QString DetailLedgerItem(int lb)
{
    return lb == 10 ? QStringLiteral("Menu_EE4") : QStringLiteral("Menu_EE6");
}

// ---- LedgerForm ---------------------------------------------------------

LedgerForm::LedgerForm(App& a, int lb, const QString& caption, const char* name, QWidget* parent)
    : ReportForm(a, caption, parent), LB(lb)
{
    setObjectName(QString::fromLatin1(name));
    Menu_M = MenuBar->addMenu(QStringLiteral("&M.价格显示"));
    Menu_M->setObjectName(QStringLiteral("Menu_M"));
    // Two checkable price items; the second starts ticked, and Menu_Price_Click keeps exactly one
    // of them ticked.
    for (int i = 0; i < 2; ++i) {
        Menu_Price[size_t(i)] = Menu_M->addAction(i == 0 ? QStringLiteral("&1.成本价格") : QStringLiteral("&1.销售价格"));
        Menu_Price[size_t(i)]->setObjectName(QStringLiteral("Menu_Price%1").arg(i));
        Menu_Price[size_t(i)]->setCheckable(true);
        connect(Menu_Price[size_t(i)], &QAction::triggered, this, [this, i] { Menu_Price_Click(i); });
    }
    Menu_Price[1]->setChecked(true);
    Menu_TE = addMenuItem("Menu_TE", QStringLiteral("&T.导出"));
    Menu_print = addMenuItem("Menu_print", QStringLiteral("&P.打印"));
    Menu_Return = addMenuItem("Menu_Return", QStringLiteral("&R.返回"));

    addPeriod(0, 0);
    PeriodFrom->setText(QStringLiteral("由"));
    // The period labels made by addPeriod are also kept as Labe0 and Labe1; no new labels are
    // made.
    Labe0 = PeriodFrom;
    Labe0->setObjectName(QStringLiteral("Labe0"));
    Labe1 = PeriodTo;
    Labe1->setObjectName(QStringLiteral("Labe1"));
    LabDW = new QLabel(QStringLiteral("供应商"), Frm);
    LabDW->setObjectName(QStringLiteral("LabDW"));
    Cmb = new QComboBox(Frm);
    Cmb->setObjectName(QStringLiteral("Cmb"));
    TakeTypedUnit(Cmb);
    Cmb->setMinimumContentsLength(16);
    CmdQGys = new QPushButton(QStringLiteral("…"), Frm);
    CmdQGys->setObjectName(QStringLiteral("CmdQGys"));
    // Stays hidden until loadDefaults shows it, and only when app.ShowUnitPicker is 1.
    CmdQGys->hide();
    Txt = new QLineEdit(Frm);
    Txt->setObjectName(QStringLiteral("Txt"));
    // Never shown: it holds the resolved unit code that generate passes to the ledger queries.
    Txt->hide();
    // The unit label, box, picker and run button take columns 4 to 7 of the strip's first row;
    // column 8 takes the spare width.
    FrmLayout->addWidget(LabDW, 0, 4);
    FrmLayout->addWidget(Cmb, 0, 5);
    FrmLayout->addWidget(CmdQGys, 0, 6);
    Cmd = addRunButton("Cmd", 0, 7, 1);
    FrmLayout->setColumnStretch(8, 1);
    // The filter strip stands at the left, 100 twips narrower than the
    // window's outer width; the grid below it reaches the window's edge.
    OnResize(this, [this] { Frm->setMaximumWidth(std::max(0, Px(outerWidthTwips() - 100))); });
    // The panel shows while a ledger is read; the reading neither yields nor stops.
    addBusyPanel();
    // Copy only, of the current cell: ledger rows carry no stored colours.
    addPopup();
    // The status line follows clicks on the grid; moving by the keys leaves it.
    RecordStatusLine::Options status;
    status.totalsRow = true;
    status.offTotals = RecordStatusLine::Options::OffTotals::FirstOnClick;
    status.clicksOnly = true;
    addStatusLine(status);

    connect(CmdQGys, &QPushButton::clicked, this, &LedgerForm::CmdQGys_Click);
    connect(Menu_TE, &QAction::triggered, this, [this] { exportGrid({6, 7, 8, 9}); });
    connect(Menu_print, &QAction::triggered, this, &LedgerForm::Menu_print_Click);
    connect(Menu_Return, &QAction::triggered, this, &QWidget::close);
}

void LedgerForm::setSide(int lb, const QString& caption)
{
    // Only LB and the caption change here; the unit label and the unit list stay as loadDefaults
    // last set them.
    LB = lb;
    setWindowTitle(caption);
}

QString LedgerForm::moneyWord() const
{
    return payable() ? QStringLiteral("付") : QStringLiteral("收");
}

void LedgerForm::loadDefaults()
{
    // Set before FillUnitList, whose first entry is 所有 followed by this label's text.
    LabDW->setText(payable() ? QStringLiteral("供应商") : QStringLiteral("客户"));
    const ReportPeriod period = ReportStartDate(app.ReportStartDay, QDate::currentDate());
    DTP0->setDate(period.from);
    DTP1->setDate(period.to);
    FillUnitList();
    Txt->clear();
    CmdQGys->setVisible(app.ShowUnitPicker == 1);
}

void LedgerForm::FillUnitList()
{
    Cmb->clear();
    // Cmd_Click treats any text beginning with 所有 as "all units", so this entry needs no code.
    Cmb->addItem(QStringLiteral("所有") + LabDW->text());
    try {
        Cmb->addItems(UnitItems(app.CurrentDatabase, code(unitKind()), {}));
    } catch (const DbError& e) {
        // On a read failure the message is shown and the list keeps only the "all" entry.
        MsgBox(e.description(), MB::Information, QStringLiteral("提示"));
    }
    // No entry is selected and the edit text is empty, so a run straight after loading covers
    // every unit of the side.
    Cmb->setCurrentIndex(-1);
    Cmb->setEditText(QString());
}

void LedgerForm::Cmd_Click()
{
    const QString v = SqlSafe(Cmb->currentText());
    QString unit;
    // An empty box, or one beginning with 所有, leaves unit empty: the run covers all units of the
    // side.
    if (!v.isEmpty() && !v.startsWith(QStringLiteral("所有"))) {
        unit = CodeOfItem(v, {.leadingPointIsCode = true});
        // Txt is set before the name check, so a later run that does not pass through here, such
        // as from the price menu, reads this code even when the check below returns.
        Txt->setText(unit);
        // A text that names no unit of the side leaves the ledger shown as it is, without a
        // word; so does a look-up that cannot be read, which finds no unit.
        const QString name = SqlScalar(app.CurrentDatabase, QStringLiteral("SELECT F2 FROM TA1 WHERE LB = ? AND F1 = ?"),
                                       {code(unitKind()), unit});
        if (name.isEmpty())
            return;
        // The box is rewritten as code.name, whether the operator typed a bare code or picked a
        // list entry.
        Cmb->setEditText(unit + QLatin1Char('.') + name);
    }
    Txt->setText(unit);
    Run();
    // Written after the run, with the pickers' dates at that moment and the code the run used.
    writeDrillArgs(Txt->text());
}

void LedgerForm::writeDrillArgs(const QString& code)
{
    // Index 0 and 1 hold the period as DateText, 2 the unit code (empty for all units), and 3 the
    // side as text; KuanMx's constructor compares index 3 with its own LB.
    app.LedgerDrillArgs = {DateText(DTP0->date()), DateText(DTP1->date()), code, QString::number(LB)};
}

void LedgerForm::CmdQGys_Click()
{
    // LB -10 gives the customer list and LB 10 the supplier list.
    const bool customers = LB < 1;
    const QString picked =
        PickUnit(app, this, code(customers ? UnitKind::Customer : UnitKind::Supplier),
                 customers ? QStringLiteral("客户档案") : QStringLiteral("供应商列表"), true);
    // A cancelled pick leaves the box as it was; focus returns to the box either way.
    if (UnitChosen(picked))
        Cmb->setEditText(picked);
    Cmb->setFocus();
}

void LedgerForm::Menu_Price_Click(int index)
{
    // The ledgers show no prices: the choice is kept, the figures stay the same.
    Menu_Price[1]->setChecked(index == 1);
    Menu_Price[0]->setChecked(index == 0);
    // Reruns the report without the busy panel.
    Run(BusyPanel::Hidden);
}

void LedgerForm::buildHeader(const QStringList& headers)
{
    GD->clear();
    GD->setFixedRows(1);
    GD->setCols(10);
    // Two rows in all: the header and one empty body row, until generate loads the real rows.
    GD->setRows(2);
    GD->setHeaders(headers);
    for (int c = 0; c < 10; ++c)
        GD->setFixedAlignment(c, Qt::AlignCenter);
    GD->setMergeCol(0, true);
    GD->setMergeCol(1, true);
}

void LedgerForm::layoutLedgerColumns(int divisor, std::initializer_list<int> hidden)
{
    // A share of the grid's width, rounded to the nearest whole twip.
    const int w = qMax(0, qRound(double(Twips(GD->width())) / divisor) - 50);
    for (int c = 0; c < GD->cols(); ++c)
        GD->setColWidth(c, w);
    for (int c : hidden)
        if (c < GD->cols())
            GD->setColWidth(c, 0);
}

void LedgerForm::Menu_print_Click()
{
    // Without the print right nothing is gathered and no print is shown.
    if (!mayPrint(RightAccounts))
        return;
    std::vector<QStringList> rows;
    // Every body row is copied, including the totals, subtotal and spare rows; each ledger's print
    // function decides which rows to keep.
    rows.reserve(size_t(std::max(0, GD->rows() - GD->fixedRows())));
    for (int r = GD->fixedRows(); r < GD->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < GD->cols(); ++c)
            cells << GD->textMatrix(r, c);
        rows.push_back(std::move(cells));
    }
    // Field order follows LedgerPrintContext: caption, from, to, unit label, unit box text.
    const LedgerPrintContext context{windowTitle(), DateText(DTP0->date()), DateText(DTP1->date()), LabDW->text(),
                                     Cmb->currentText()};
    PlistPrint job(app);
    job.take(printJob(rows, context));
    job.show(this);
}

// ---- KuanHz ---------------------------------------------------------------

KuanHz::KuanHz(App& a, int lb, const QString& caption, QWidget* parent)
    : LedgerForm(a, lb, caption, "KuanHz", parent)
{
    new ColumnSortMenu(GD, [](int c) {
        // Columns 0 to 5 sort as text and the amount columns 6 to 9 sort as numbers.
        return c <= 5 ? ColumnSortMenu::Kind::Text : ColumnSortMenu::Kind::Number;
    }, 4);
    // The drill-down takes the row under the mouse: the double click's first
    // click may have moved the current row off the totals row.
    connect(GD, &Grid::doubleClicked_, this, [this](int, int) { GD_DblClick(GD->mouseRow()); });
    // The status line counts the units only when the operator moves in the ledger.
    setStatusAfterRun(StatusAfterRun::Never);
    loadDefaults();
    // The first run has an empty unit box, so it shows every unit of the side.
    Cmd_Click();
}

bool KuanHz::generate()
{
    const QString w = moneyWord();
    const QString unitWord = payable() ? QStringLiteral("供应商") : QStringLiteral("客户");
    // Columns 2 to 5 have no header and are hidden by layoutColumns.
    buildHeader({unitWord + QStringLiteral("编码"), unitWord + QStringLiteral("名称"), QString(), QString(), QString(),
                 QString(), QStringLiteral("期初应") + w, QStringLiteral("增加应") + w, QStringLiteral("本期已") + w,
                 QStringLiteral("期末应") + w});
    layoutColumns();
    const std::vector<GeneralLedgerRow> rows =
        GeneralLedger(app.CurrentDatabase, unitKind(), Txt->text(), DTP0->date(), DTP1->date());
    const QString& fmt = app.AmountFormat;
    std::vector<QString> cells;
    cells.reserve((rows.size() + 1) * 10);
    // The totals are added from the unrounded figures, not from the shown text, so they can differ
    // from a sum of the displayed cells.
    double opening = 0, increase = 0, decrease = 0, closing = 0;
    for (const GeneralLedgerRow& r : rows) {
        cells.insert(cells.end(), {r.code, r.name, QString(), QString(), QString(), QString(),
                                   FormatNumber(r.opening, fmt), FormatNumber(r.increase, fmt),
                                   FormatNumber(r.decrease, fmt), FormatNumber(r.closing, fmt)});
        opening += r.opening;
        increase += r.increase;
        decrease += r.decrease;
        closing += r.closing;
    }
    // The totals row has an empty code cell, so GD_DblClick ignores it. With no units the grid
    // still holds this row, at zero.
    cells.insert(cells.end(), {QString(), QStringLiteral("合 计："), QString(), QString(), QString(), QString(),
                               FormatNumber(opening, fmt), FormatNumber(increase, fmt), FormatNumber(decrease, fmt),
                               FormatNumber(closing, fmt)});
    GD->load(int(rows.size()) + 1, 10, std::move(cells));
    // The current cell starts on the first body row, column 0.
    GD->setCurrent(1, 0);
    return true;
}

void KuanHz::layoutColumns()
{
    // Six visible columns (0, 1 and 6 to 9), so the divisor is 6.
    layoutLedgerColumns(6, {2, 3, 4, 5});
}

void KuanHz::GD_DblClick(int row)
{
    const QString unit = GD->textMatrix(row, 0);
    // Neither the header row nor the code-less totals row opens a detail ledger.
    if (row < GD->fixedRows() || unit.isEmpty())
        return;
    // Written before the window opens, so a detail window built now loads this unit and period.
    writeDrillArgs(unit);
    // For example, a caption beginning 应付总账 gives 应付明细.
    const QString caption = windowTitle().left(4) + QStringLiteral("明细");
    const int lb = LB;
    if (!OpenWindow(app, DetailLedgerItem(lb)))
        return;
    // The window is found again by the same menu item and given the side and caption; a window of
    // any other class is left as it is.
    if (auto* detail = qobject_cast<KuanMx*>(OpenedWindow(app, DetailLedgerItem(lb))))
        detail->setSide(lb, caption);
}

PrintJob KuanHz::printJob(const std::vector<QStringList>& rows, const LedgerPrintContext& context) const
{
    return GeneralLedgerPrint(payable(), rows, context);
}

// ---- KuanMx ---------------------------------------------------------------

KuanMx::KuanMx(App& a, int lb, const QString& caption, QWidget* parent)
    : LedgerForm(a, lb, caption, "KuanMx", parent)
{
    Menu_Weihu = new QAction(QStringLiteral("&S.维护"), MenuBar);
    Menu_Weihu->setObjectName(QStringLiteral("Menu_Weihu"));
    // Both new menus go before the price menu on the bar.
    MenuBar->insertAction(Menu_M->menuAction(), Menu_Weihu);
    Menu_Sort = new QMenu(QStringLiteral("&S.排序"), MenuBar);
    Menu_Sort->setObjectName(QStringLiteral("Menu_Sort"));
    MenuBar->insertMenu(Menu_M->menuAction(), Menu_Sort);
    const char* const sorts[] = {"&1.按单据号码", "&2.按单据日期", "&3.按相关部门", "&4.按所属类别", "&5.按货品编码",
                                 "&6.按入库数量", "&7.按出库数量", "&8.按入库金额", "&9.按出库金额", "&0.按记帐顺序"};
    for (int i = 0; i < 10; ++i) {
        QAction* s = Menu_Sort->addAction(QString::fromUtf8(sorts[i]));
        s->setObjectName(QStringLiteral("Menu_S%1").arg(i));
        s->setCheckable(true);
        connect(s, &QAction::triggered, this, [this, i] { Menu_S_Click(i); });
        Menu_S[size_t(i)] = s;
    }
    // Posting order is the item ticked at first.
    Menu_S[9]->setChecked(true);
    // A generation without rows leaves the status line as it was; a click on
    // the grid then says "无信息".
    setStatusAfterRun(StatusAfterRun::WithRecords);

    loadDefaults();
    // Visible only to a top administrator.
    Menu_Weihu->setVisible(IsTopAdministrator(app));
    // The last ledger asked for on this side, in either window, is shown again.
    const auto& args = app.LedgerDrillArgs;
    // Drill arguments left by the other side are ignored, and the window keeps its defaults.
    if (args[3] == QString::number(LB)) {
        // An entry that is no date leaves its picker at the default.
        for (int i = 0; i < 2; ++i) {
            QString text = args[size_t(i)];
            if (IsDateText(text))
                (i == 0 ? DTP0 : DTP1)->setDate(ParseDate(text));
        }
        // An empty code leaves the box empty, which means all units.
        if (!args[2].isEmpty())
            Cmb->setEditText(args[2]);
    }
    // This run may rewrite the box as code.name and then writes the drill arguments again.
    Cmd_Click();
}

void KuanMx::Menu_S_Click(int index)
{
    // The rows stay in posting order whatever item is ticked.
    for (int i = 0; i < 10; ++i)
        Menu_S[size_t(i)]->setChecked(i == index);
    Run();
}

bool KuanMx::generate()
{
    const QString w = moneyWord();
    // The label set by loadDefaults: 供应商 or 客户.
    const QString unitWord = LabDW->text();
    buildHeader({unitWord + QStringLiteral("编码"), unitWord + QStringLiteral("名称"), QStringLiteral("单据号"),
                 QStringLiteral("业务类型"), QString(), QString(), QStringLiteral("期初应") + w,
                 QStringLiteral("本期增加应") + w, QStringLiteral("本期已") + w, QStringLiteral("期末应") + w});
    layoutColumns();
    // The rows of a long period take a while to read and write: the pointer says so, until
    // a failure has been told.
    showRunHourglass();
    std::vector<DetailLedgerLine> lines;
    std::optional<DbError> failed;
    try {
        // DetailLedger empties lines and then appends as it reads, so after a failure lines holds
        // the rows read before it.
        DetailLedger(app.CurrentDatabase, unitKind(), Txt->text(), DTP0->date(), DTP1->date(), app.AmountFormat, lines);
    } catch (const DbError& e) {
        failed = e;
    }
    // The rows read before a failure stay in the grid, the failure is told after them.
    if (!lines.empty()) {
        ShowLoadingInStatusBar(app);
        showLines(lines);
    }
    if (failed)
        throw *failed;
    return true;
}

void KuanMx::showLines(const std::vector<DetailLedgerLine>& lines)
{
    const QString& fmt = app.AmountFormat;
    const auto amount = [&](double v, bool blankZero) {
        const QString t = FormatNumber(v, fmt);
        // In detail rows an amount that rounds to zero under the format shows blank; subtotal rows
        // always show their figure.
        return blankZero && RoundToPattern(v, fmt) == 0 ? QString() : t;
    };
    std::vector<QString> cells;
    cells.reserve((lines.size() + 1) * 10);
    for (const DetailLedgerLine& l : lines) {
        const bool detail = !l.subtotal;
        cells.insert(cells.end(), {l.code, l.name, l.number, l.business, QString(), QString(),
                                   detail && !l.firstOfUnit ? QString() : FormatNumber(l.before, fmt),
                                   amount(l.increase, detail), amount(l.decrease, detail), FormatNumber(l.after, fmt)});
    }
    // Ten empty cells form the last grid row; DetailLedgerPrint leaves it out.
    cells.resize(cells.size() + 10);  // the spare row
    GD->load(int(lines.size()) + 1, 10, std::move(cells));
    int last = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].subtotal)
            continue;
        last = int(i) + 1;
        for (int c = 2; c < 10; ++c)
            GD->setCellBackColor(last, c, SubtotalBack);
    }
    // The current cell lands on the last subtotal's closing balance; with no subtotal it stays on
    // row 1.
    GD->setCurrent(last, 9);
}

void KuanMx::layoutColumns()
{
    // Eight visible columns (0 to 3 and 6 to 9), so the divisor is 8.
    layoutLedgerColumns(8, {4, 5});
}

PrintJob KuanMx::printJob(const std::vector<QStringList>& rows, const LedgerPrintContext& context) const
{
    return DetailLedgerPrint(payable(), rows, context);
}
