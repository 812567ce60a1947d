/*
 * Shows the in/out/stock summary: one row per goods with its opening stock, what came in and went
 * out in the period, and its closing stock, each as quantity, price and amount. generate reads
 * through the StockMovement functions into m_report, either only the goods that moved in the
 * period or every goods (ChkQuery). It then lays those rows and a totals row into the 18-column
 * grid. The memory menu copies the grid and the filter inputs into app.SummaryMemories, which
 * outlive the window, and puts them back later without a new run. The comparison checks closing
 * quantities against the stock statistics window (C1), and the two prints feed PlistPrint from the
 * grid as shown.
 */
#include "reports/JxcHZ.h"

#include "core/App.h"
#include "core/Permissions.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "reports/C1.h"
#include "reports/StockStatistics.h"
#include "widgets/BusyPointer.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "widgets/NoRightsRefusal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenuBar>
#include <QLabel>

#include <algorithm>
#include <memory>

namespace {

// Chinese numerals for memory slots 0 to 2, used in the restore captions and in the message after
// storing.
const char* const Numerals[] = {"一", "二", "三"};

// Builds a restore entry's caption: slot 0 gives "&1.恢复记忆一", its shortcut digit one above the slot
// index.
QString restoreCaption(int k)
{
    return QStringLiteral("&%1.恢复记忆%2").arg(k + 1).arg(QString::fromUtf8(Numerals[k]));
}

}  // namespace

JxcHZ::JxcHZ(App& a, QWidget* parent) : StockMovementForm(a, QStringLiteral("货品进出存汇总"), parent)
{
    setObjectName(QStringLiteral("JxcHZ"));
    // Checked by default, so a run lists only the goods that moved in the period; unchecked,
    // generate reads every goods.
    ChkQuery = new QCheckBox(QStringLiteral("只统计本期发生进出的") + app.GoodsTerm, Frm);
    ChkQuery->setObjectName(QStringLiteral("ChkQuery"));
    ChkQuery->setChecked(true);
    PlaceTwips(ChkQuery, 6600, 195, 2895, 300);
    // The run button is moved to the right of the check box.
    PlaceTwips(Cmd, 9600, 405, 1335, 375);

    aaaa = MenuBar->addAction(QStringLiteral("库存表"));
    aaaa->setObjectName(QStringLiteral("aaaa"));
    aaa = MenuBar->addAction(QStringLiteral("比较"));
    aaa->setObjectName(QStringLiteral("aaa"));
    QMenu* memory = MenuBar->addMenu(QStringLiteral("&M.记忆"));
    memory->setObjectName(QStringLiteral("Menu_M"));
    // Entry 1 becomes the separator, so its caption stays empty. The three restore entries read
    // "空" and stay disabled until prepareMemoryMenu finds their slot filled.
    const QStringList captions{QStringLiteral("&0.暂时记忆"), QString(), QStringLiteral("&1.空"),
                               QStringLiteral("&2.空"), QStringLiteral("&3.空")};
    for (int i = 0; i < 5; ++i) {
        Menu_JY[i] = i == 1 ? memory->addSeparator() : memory->addAction(captions[i]);
        Menu_JY[i]->setObjectName(QStringLiteral("Menu_JY%1").arg(i));
        // Only the store entry, index 0, starts enabled.
        Menu_JY[i]->setEnabled(i == 0);
    }
    Menu_TE = MenuBar->addAction(QStringLiteral("&T.导出"));
    Menu_TE->setObjectName(QStringLiteral("Menu_TE"));
    QMenu* print = MenuBar->addMenu(QStringLiteral("&P.打印"));
    Menu_print1 = print->addAction(QStringLiteral("&1.货品进出存汇总表"));
    Menu_print1->setObjectName(QStringLiteral("Menu_print1"));
    Menu_print2 = print->addAction(QStringLiteral("&2.类别进出存汇总表(金额)"));
    Menu_print2->setObjectName(QStringLiteral("Menu_print2"));
    Menu_Return = MenuBar->addAction(QStringLiteral("&R.返回"));
    Menu_Return->setObjectName(QStringLiteral("Menu_Return"));

    connect(aaaa, &QAction::triggered, this, [this] { OpenWindow(app, QStringLiteral("Menu_KC0")); });
    connect(aaa, &QAction::triggered, this, &JxcHZ::aaa_Click);
    connect(Menu_JY[0], &QAction::triggered, this, &JxcHZ::StoreReportMemory);
    // Restore slot k sits at menu entry k + 2, after the store entry and the separator.
    for (int k = 0; k < 3; ++k)
        connect(Menu_JY[k + 2], &QAction::triggered, this, [this, k] { RestoreReportMemory(k); });
    // The export gets columns 6 to 17, the figure columns, the same set that setNumberColumns
    // receives below.
    connect(Menu_TE, &QAction::triggered, this, [this] { exportGrid({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}); });
    connect(Menu_print1, &QAction::triggered, this, &JxcHZ::Menu_print1_Click);
    connect(Menu_print2, &QAction::triggered, this, &JxcHZ::Menu_print2_Click);
    connect(Menu_Return, &QAction::triggered, this, &QWidget::close);

    setNumberColumns({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    // A click on a column caption sorts the goods rows by it (codes and names as text,
    // the figures as numbers) once there are at least three; the totals row stays last.
    auto* sort = new ColumnSortMenu(GD, [](int c) {
        return c < 6 ? ColumnSortMenu::Kind::Text : ColumnSortMenu::Kind::Number;
    }, 5);
    sort->keepLastRowLast();
    sort->offerFromCaptionOnly();
    RecordStatusLine::Options o;
    o.totalsRow = true;
    o.offTotals = RecordStatusLine::Options::OffTotals::Previous;
    o.middleCol = 6;
    m_status = new RecordStatusLine(app, GD, o);
    // prepareMemoryMenu runs last, once Menu_JY exists, so memories stored from an earlier window
    // are restorable at once.
    openReport();
    prepareMemoryMenu();
}

// Two fixed header rows plus one blank data row. Row 0 names the group: the goods attributes over
// columns 0 to 5, then one period heading per three columns. Column 13, for example, gets
// sides[(13 - 6) / 3] = sides[2], 本期出库, and row 1 gives it 单价 from (13 - 6) % 3 = 1.
void JxcHZ::setupGrid()
{
    GD->clear();
    GD->setCols(18);
    GD->setFixedRows(2);
    GD->setRows(3);
    const QString attr = app.GoodsTerm + QStringLiteral("属性");
    const QStringList groups{attr, attr, attr, attr, attr, attr};
    const QStringList heads{QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("规格"),
                            QStringLiteral("单位"), QStringLiteral("类别编码"), QStringLiteral("类别名称")};
    const QStringList sides{QStringLiteral("上期结存"), QStringLiteral("本期入库"), QStringLiteral("本期出库"),
                            QStringLiteral("期末存量")};
    for (int c = 0; c < 18; ++c) {
        const bool goods = c < 6;
        GD->setTextMatrix(0, c, goods ? groups[c] : sides[(c - 6) / 3]);
        GD->setTextMatrix(1, c, goods ? heads[c] : QStringList{QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额")}[(c - 6) % 3]);
        GD->setFixedAlignment(c, Qt::AlignCenter);
    }
    // Merging row 0 lets equal neighbouring captions share one cell, so each group heading spans
    // its columns.
    GD->setMergeRow(0, true);
}

void JxcHZ::layoutColumns()
{
    const int W = outerWidthTwips();
    const bool qtyOnly = ChK->isChecked();
    // With amounts, w = round(W / 16 - 8). For W = 16000 that makes w = 992, code and name 1984
    // each, and the unit 496.
    if (!qtyOnly) {
        const int w = qRound(W / 16.0 - 8);
        for (int c = 0; c < 18; ++c)
            GD->setColWidth(c, w);
        GD->setColWidth(1, 2 * w);
        // The unit takes half a column, to the nearest twip.
        GD->setColWidth(3, qRound(w / 2.0));
        GD->setColWidth(0, 2 * w);
    } else {
        // Quantity only: q = round(W / 12 - 8), and the amount columns 8, 11, 14 and 17 get no
        // width. The code column takes round(W / 12) without the 8-twip cut, so for W = 12000 it
        // gets 1000 against q = 992.
        const int q = qRound(W / 12.0 - 8);
        for (int c = 0; c < 18; ++c)
            GD->setColWidth(c, q);
        for (int c : {8, 11, 14, 17})
            GD->setColWidth(c, 0);
        GD->setColWidth(1, 2 * q);
        GD->setColWidth(2, 2 * q);
        GD->setColWidth(3, qRound(q / 2.0));
        GD->setColWidth(0, qRound(W / 12.0));
    }
    // The price columns 7, 10, 13 and 16 are hidden in both layouts; their cells stay filled, and
    // the memory copy keeps them.
    for (int c : {7, 10, 13, 16})
        GD->setColWidth(c, 0);
}

bool JxcHZ::generate()
{
    const StockMovementFilter f = filter();
    const bool allGoods = !ChkQuery->isChecked();
    // poll is handed to the readers as their cancel check; keepGoing decides whether the run goes
    // on.
    auto poll = [this](int) { return keepGoing(); };
    if (allGoods) {
        // Reading every goods one by one: the grid is put away and the
        // pointer is the hourglass until the last goods is in, and the panel
        // names each goods as it is read. A cancel takes effect once the
        // goods in hand is read.
        const BusyPointer busy;
        GD->hide();
        GenerateAllGoodsSummary(app.CurrentDatabase, f, app.AmountFormat, m_report, poll, [this](const QString& code) {
            keepGoing(QStringLiteral("正在读取") + app.GoodsTerm + QStringLiteral("  ") + code + QStringLiteral(" ..."));
        });
        GD->show();
    } else {
        GenerateMovedGoodsSummary(app.CurrentDatabase, f, app.AmountFormat, m_report, poll);
    }

    // A cancelled run of the goods that moved stops as it stands: the rows
    // laid out for every line, the goods read so far, no totals row, the
    // current row where it was. A cancelled run of every goods ends as a
    // whole report of the goods read.
    const bool whole = allGoods || !m_report.cancelled;
    std::vector<QString> cells;
    // Room for the larger of the rows read and the lines laid out, plus the totals row, 18 cells
    // each.
    cells.reserve((std::max(m_report.rows.size(), size_t(m_report.lines)) + 1) * 18);
    for (const SummaryRow& r : m_report.rows)
        for (const QString& c : SummaryCells(r, app.PriceFormat, app.AmountFormat))
            cells.push_back(c);
    if (whole)
        for (const QString& c : SummaryTotalCells(m_report.totals, app.AmountFormat))
            cells.push_back(c);
    else
        cells.resize(size_t(m_report.lines + 1) * 18);
    const int dataRows = int(cells.size() / 18);
    // With no cells the grid goes back to its header and one blank row, as setupGrid left it.
    if (dataRows == 0) {
        GD->setRows(3);
    } else {
        GD->load(dataRows, 18, std::move(cells));
    }
    // Only a whole report moves to the first data row; a cancelled run of the moved goods keeps
    // the current cell.
    if (whole)
        GD->setCurrent(2, 0);
    return whole;
}

void JxcHZ::prepareMemoryMenu()
{
    // Slots are filled in order by StoreReportMemory, so the loop stops at the first empty slot.
    // With slots 0 and 1 filled, restore entries 1 and 2 get their captions and the store entry
    // stays enabled; it is disabled only when all three are filled.
    int filled = 0;
    for (int k = 0; k < 3 && !app.SummaryMemories[size_t(k)].isEmpty(); ++k) {
        Menu_JY[k + 2]->setText(restoreCaption(k));
        Menu_JY[k + 2]->setEnabled(true);
        ++filled;
    }
    Menu_JY[0]->setEnabled(filled < 3);
}

void JxcHZ::StoreReportMemory()
{
    // A blank first data cell means no report has been made, so there is nothing to store.
    if (GD->textMatrix(2, 0).isEmpty()) {
        MsgBox(QStringLiteral("空表格不需要记忆！"), MB::Information, QString());
        return;
    }
    // k becomes the first free slot, 0 to 2, or 3 when all are filled.
    int k = 0;
    while (k < 3 && !app.SummaryMemories[size_t(k)].isEmpty())
        ++k;
    if (k == 3) {
        MsgBox(QStringLiteral("最多只能记忆三张报表，现在记忆已满！"), MB::Information, QString());
        return;
    }
    const QString cr = QStringLiteral("\r");
    const QString question =
        QStringLiteral("在数据量较大生成进出存汇总表耗时较长的情况下，记忆功能可以帮助您临时记忆报表数据，") + cr +
        QStringLiteral("以便您生成一张进出存汇总表之后还可以返回系统主面界进行其它操作，") + cr +
        QStringLiteral("当您再次进入本界面，您就可以通过恢复记忆的方法快速回翻到记忆的报表。") + cr + cr +
        QStringLiteral("您退出系统或重新登录系统后，这部份记忆将消失。") + cr + cr +
        QStringLiteral("现在开始记忆当前报表吗？");
    // The second button, No, is the default, so Enter declines.
    if (MsgBox(question, MB::YesNo | MB::Information | MB::DefaultButton2, QStringLiteral("暂时记忆")) != MB::Yes)
        return;
    ReportMemory& slot = app.SummaryMemories[size_t(k)];
    // The window takes no input while the rows are copied; the status line
    // counts them and the events of other windows go on.
    setEnabled(false);
    // Inputs are kept in this order: from date, to date, category text, goods code, then the two
    // check boxes as "1" or "0". RestoreReportMemory reads them back by these indexes.
    slot.inputs = {DateText(DTP0->date()), DateText(DTP1->date()), Comb->currentText(), Txt->text(),
                   ChkQuery->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                   ChK->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    slot.rows.clear();
    GD->hide();
    // Every row from the first data row to the end is copied, the totals row included, 18 cells
    // each; the status shows the grid row in hand.
    for (int r = 2; r < GD->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < 18; ++c)
            row << GD->textMatrix(r, c);
        slot.rows.push_back(row);
        setStatus(QString::number(r));
        QCoreApplication::processEvents();
    }
    setEnabled(true);
    // The report leaves the window below, and its record counter with it.
    setStatus(QString());
    GD->show();
    MsgBox(QStringLiteral("当前数据已经写入记忆") + QString::fromUtf8(Numerals[k]) + QStringLiteral("！"), MB::Information,
           QString());
    Menu_JY[k + 2]->setText(restoreCaption(k));
    Menu_JY[k + 2]->setEnabled(true);
    // Storing into slot 2 fills the last slot, so the store entry stays enabled only for k below
    // 2.
    Menu_JY[0]->setEnabled(k < 2);
    // The grid is reset to empty headers; the report now lives only in the slot.
    setupGrid();
}

void JxcHZ::RestoreReportMemory(int k)
{
    const ReportMemory& slot = app.SummaryMemories[size_t(k)];
    if (slot.isEmpty())
        return;
    // A missing input reads as empty text through value().
    QString from = slot.inputs.value(0), to = slot.inputs.value(1);
    // A date that does not parse keeps the picker's date. A bad from date also skips the to date,
    // since both sit in one try.
    try {
        DTP0->setDate(ParseDate(from));
        DTP1->setDate(ParseDate(to));
    } catch (const DateError&) {
    }
    // The category is chosen only on an exact match in the combo; otherwise the combo keeps its
    // choice.
    const int cat = Comb->findText(slot.inputs.value(2), Qt::MatchExactly);
    if (cat >= 0)
        Comb->setCurrentIndex(cat);
    Txt->setText(slot.inputs.value(3));
    // A stored flag counts as checked only when it reads 1.
    ChkQuery->setChecked(LeadValue(slot.inputs.value(4)) == 1);
    if (ChK->isVisible())
        ChK->setChecked(LeadValue(slot.inputs.value(5)) == 1);
    setupGrid();
    GD->hide();
    // Two header rows plus the stored rows, the stored totals row among them. The report comes
    // back as text only; m_report stays as the last run left it.
    GD->setRows(int(slot.rows.size()) + 2);
    setEnabled(false);
    for (size_t i = 0; i < slot.rows.size(); ++i) {
        const int r = int(i) + 2;
        for (int c = 0; c < 18; ++c)
            GD->setTextMatrix(r, c, slot.rows[i].value(c));
        setStatus(QString::number(r));
        QCoreApplication::processEvents();
    }
    GD->show();
    setEnabled(true);
    // Ends with an empty status line, as storing does; the counter comes back when the clerk moves in the grid.
    setStatus(QString());
    GD->setCurrent(2, 0);
}

void JxcHZ::aaa_Click()
{
    // The stock statistics window's own grid as it stands: the open window's, else that of
    // one made (and filled, as at its opening) without being shown.
    std::unique_ptr<C1> unseen;
    // With no open stock window, a C1 is made here and owned by unseen, so it is destroyed when
    // this handler returns.
    C1* stockWindow = qobject_cast<C1*>(OpenedWindow(app, QStringLiteral("Menu_KC0")));
    if (!stockWindow) {
        unseen = std::make_unique<C1>(app);
        stockWindow = unseen.get();
    }
    // Summary row r (from 2, the totals row left out) stands against stock row r - 1.
    std::vector<CodeQty> summary, stock;
    // Rows 2 through rows - 2 leave out the totals row. Column 15 holds the closing quantity, read
    // by its leading number.
    for (int r = 2; r <= GD->rows() - 2; ++r)
        summary.push_back({GD->textMatrix(r, 0), LeadValue(GD->textMatrix(r, 15))});
    const Grid* listed = stockWindow->GD;
    // The stock grid has one header row; its code is in column 0 and its quantity in column 7.
    for (int r = 1; r < listed->rows(); ++r)
        stock.push_back({listed->textMatrix(r, 0), LeadValue(listed->textMatrix(r, 7))});
    const SummaryStockComparison c = CompareSummaryWithStock(summary, stock);
    // The index into the summary list is turned back into a grid row: the first goods, index 0, is
    // reported as row 2.
    const int row = c.summaryIndex + 2;
    switch (c.result) {
    case SummaryStockComparison::Result::Same:
        MsgBox(QStringLiteral("OK"), MB::OKOnly, QString());
        break;
    case SummaryStockComparison::Result::CodeDiffers:
        MsgBox(QString::number(row), MB::Information, QStringLiteral("编码不同"));
        break;
    case SummaryStockComparison::Result::QtyDiffers:
        // The row number comes first, then the summary's quantity and the stock list's quantity.
        MsgBox(QString::number(row) + QStringLiteral("\r") + GeneralNumberText(c.summaryQty) + QStringLiteral("   ") +
                   GeneralNumberText(c.stockQty),
               MB::OKOnly, QStringLiteral("存量不同"));
        break;
    }
}

// An empty category choice, or one starting with 所有, counts as every category. The goods print
// always names it, as the label followed by 所有类别 or the category. The category print writes a
// single space for every category, and otherwise the label, a full-width colon and the category.
QString JxcHZ::categoryLine(bool goodsPrint) const
{
    const QString cat = Comb->currentText().trimmed();
    const bool all = cat.isEmpty() || cat.startsWith(QStringLiteral("所有"));
    if (goodsPrint)
        return Labe2->text() + (all ? QStringLiteral("所有类别") : cat);
    return all ? QStringLiteral(" ") : Labe2->text() + QStringLiteral("：") + cat;
}

QString JxcHZ::goodsLine() const
{
    const QString code = Txt->text().trimmed();
    if (code.isEmpty() || code.startsWith(QStringLiteral("所有")))
        return QStringLiteral(" ");
    // The code is bound as a parameter. For code A01 the line reads the goods term, "：(A01)", then
    // the name from TA4's F2.
    return app.GoodsTerm + QStringLiteral("：(") + code + QStringLiteral(")") +
           SqlScalar(app.CurrentDatabase, QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = ?"), {code});
}

void JxcHZ::Menu_print1_Click()
{
    if (!mayPrint(RightReports))
        return;
    if (!readyToPrint())
        return;
    PlistPrint job(app);
    job.Pid = QStringLiteral("进出存汇总表一");
    job.RptFile = app.AppFolder + QStringLiteral("Pjcchz.vxp");
    job.setValue(QStringLiteral("Caption"), windowTitle());
    job.setValue(QStringLiteral("FromDate"), DateText(DTP0->date()));
    job.setValue(QStringLiteral("ToDate"), DateText(DTP1->date()));
    job.setValue(QStringLiteral("HPLB"), categoryLine(true));
    job.setValue(QStringLiteral("HP"), goodsLine());
    const bool qtyOnly = ChK->isChecked();
    // Every grid row from 2 on, the totals row included, becomes one print row. It holds six goods
    // cells, then quantity and amount for each of the four groups (columns g and g + 2, prices
    // left out), then a closing empty cell: 15 texts for F1 to F15. In quantity-only mode the
    // amount cells are blank.
    for (int r = 2; r < GD->rows(); ++r) {
        QStringList t;
        for (int c = 0; c < 6; ++c)
            t << GD->textMatrix(r, c);
        for (int g : {6, 9, 12, 15}) {
            t << NumText(LeadValue(GD->textMatrix(r, g)));
            t << (qtyOnly ? QStringLiteral(" ") : NumText(LeadValue(GD->textMatrix(r, g + 2))));
        }
        t << QString();
        // The value list holds the serial number r - 1, read back as V1, so grid row 2 prints as
        // 1.
        job.addRowNumbered(r, t, {double(r - 1)});
    }
    job.PrnSQL = QStringLiteral("select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15,V1 from plist order by F0");
    job.show(this);
}

void JxcHZ::Menu_print2_Click()
{
    if (!mayPrint(RightReports))
        return;
    // A hidden quantity-only box counts as no right to this print, which is all amounts.
    if (!ChK->isVisible()) {
        MsgBox(QStringLiteral("对不起，您无此权限！"), MB::Information, QString());
        return;
    }
    if (ChK->isChecked()) {
        MsgBox(QStringLiteral("在[只统计数量]的情况下不能打印本报表!"), MB::Information, QString());
        return;
    }
    if (!readyToPrint())
        return;
    PlistPrint job(app);
    job.Pid = QStringLiteral("进出存汇总表二");
    job.RptFile = app.AppFolder + QStringLiteral("Pjcclbhz.vxp");
    job.setValue(QStringLiteral("Caption"), windowTitle());
    job.setValue(QStringLiteral("FromDate"), DateText(DTP0->date()));
    job.setValue(QStringLiteral("ToDate"), DateText(DTP1->date()));
    job.setValue(QStringLiteral("HPLB"), categoryLine(false));
    job.setValue(QStringLiteral("HP"), goodsLine());
    const int last = GD->rows() - 1;
    // The totals row fills the template's SumSL and SumJE, keyed by group column: SumSL6 and
    // SumJE6 come from columns 6 and 8, up to SumSL15 and SumJE15 from 15 and 17.
    for (int g : {6, 9, 12, 15}) {
        job.setValue(QStringLiteral("SumSL%1").arg(g), GD->textMatrix(last, g));
        job.setValue(QStringLiteral("SumJE%1").arg(g), GD->textMatrix(last, g + 2));
    }
    // Goods rows only. Each passes its category code, category name and serial number, with the
    // amounts of columns 8, 11, 14 and 17 as V1 to V4.
    for (int r = 2; r <= GD->rows() - 2; ++r)
        job.addRowNumbered(r, {GD->textMatrix(r, 4), GD->textMatrix(r, 5), QString::number(r - 1)},
                   {LeadValue(GD->textMatrix(r, 8)), LeadValue(GD->textMatrix(r, 11)), LeadValue(GD->textMatrix(r, 14)),
                    LeadValue(GD->textMatrix(r, 17))});
    // Grouping by category prints each category as one line, in category-code order: two goods of
    // category 01 with opening amounts 10 and 5 give JineFmt1 15.
    job.PrnSQL = QStringLiteral("select F1,F2,sum(V1) as JineFmt1,sum(V2) as JineFmt2,sum(V3) as JineFmt3,"
                                "sum(V4) as JineFmt4 from plist group by F1,F2 order by F1");
    job.show(this);
}
