/*
 * Shows the in/out/stock detail: one row per document line with its in, out and running balance,
 * each as quantity, price and amount, beside document number, date, department, order number and
 * goods. The constructor relabels the filter and adds the order-number box and the menus.
 * decideOrderBox settles from settings whether that box and grid column 3 appear. generate reads
 * through GenerateStockDetail into m_report and lays the rows and a totals row into the 19-column
 * grid. It also records ReportGoodsCode, which the verification requires; the verification and the
 * print then work from m_report and the grid.
 */
#include "reports/JxcMx.h"

#include "core/App.h"
#include "core/Permissions.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "forms/ReportFilters.h"
#include "widgets/BusyPointer.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "widgets/NoRightsRefusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include <algorithm>

JxcMx::JxcMx(App& a, QWidget* parent) : StockMovementForm(a, QStringLiteral("货品进出存明细表"), parent)
{
    setObjectName(QStringLiteral("JxcMx"));
    Labe2->setText(app.GoodsTerm + QStringLiteral("类别"));
    Labe3->setText(app.GoodsTerm + QStringLiteral("编码"));
    FitLabelToCaption(Labe2);
    FitLabelToCaption(Labe3);
    LabOD = new QLabel(QStringLiteral("订单号码"), Frm);
    LabOD->setObjectName(QStringLiteral("LabOD"));
    TxtOD = new QLineEdit(Frm);
    TxtOD->setObjectName(QStringLiteral("TxtOD"));
    PlaceFilterControl(LabOD, 6600, 240, 840);
    PlaceTwips(TxtOD, 7590, 158, 1215, 375);
    PlaceTwips(Cmd, 8880, 405, 1335, 375);

    Menu_YanSuan = MenuBar->addAction(QStringLiteral("&Y.验算"));
    Menu_YanSuan->setObjectName(QStringLiteral("Menu_YanSuan"));
    Menu_TE = MenuBar->addAction(QStringLiteral("&T.导出"));
    Menu_TE->setObjectName(QStringLiteral("Menu_TE"));
    Menu_print = MenuBar->addAction(QStringLiteral("&P.打印"));
    Menu_print->setObjectName(QStringLiteral("Menu_print"));
    Menu_Return = MenuBar->addAction(QStringLiteral("&R.返回"));
    Menu_Return->setObjectName(QStringLiteral("Menu_Return"));
    connect(Menu_YanSuan, &QAction::triggered, this, &JxcMx::Menu_YanSuan_Click);
    // The export gets columns 9 to 17, the figure columns, the same set that setNumberColumns
    // receives.
    connect(Menu_TE, &QAction::triggered, this, [this] { exportGrid({9, 10, 11, 12, 13, 14, 15, 16, 17}); });
    connect(Menu_print, &QAction::triggered, this, &JxcMx::Menu_print_Click);
    connect(Menu_Return, &QAction::triggered, this, &QWidget::close);

    setNumberColumns({9, 10, 11, 12, 13, 14, 15, 16, 17});
    setPictureGoodsColumn(5, PictureRow::UnderMouse);
    // The busy panel keeps its first caption for every run.
    setLaterBusyCaption(QString());
    // The counter follows clicks and runs; moving by the keys leaves it.
    RecordStatusLine::Options o;
    o.totalsRow = true;
    o.offTotals = RecordStatusLine::Options::OffTotals::FirstOnClick;
    o.middleCol = 9;
    o.clicksOnly = true;
    m_status = new RecordStatusLine(app, GD, o);
    // decideOrderBox sets LabOD's text, which setupGrid uses as column 3's caption and
    // layoutColumns tests to hide that column.
    decideOrderBox();
    openReport();
}

// The order-number box shows when the enabled main document types agree on
// the caption of their extra header item.
void JxcMx::decideOrderBox()
{
    QStringList captions;
    // A type counts when its setting 81, 83, 85 or 87 has text, and then adds its caption from the
    // setting 100 above. Duplicates are dropped, so two types with one caption count once; any
    // count other than one hides the box.
    for (int id : {81, 83, 85, 87}) {
        if (SettingText(app.CurrentDatabase, id).isEmpty())
            continue;
        const QString c = SettingText(app.CurrentDatabase, id + 100);
        if (!c.isEmpty())
            captions << c;
    }
    captions.removeDuplicates();
    const bool show = captions.size() == 1;
    LabOD->setText(show ? captions.first() : QString());
    LabOD->setVisible(show);
    TxtOD->setVisible(show);
    if (show) {
        // The label sizes itself to its caption, never narrower than
        // designed; the box and the run button follow it, 100 twips apart,
        // their places reckoned in twips.
        FitLabelToCaption(LabOD);
        const int boxLeft = Twips(LabOD->x() + LabOD->width()) + 100;
        TxtOD->move(Px(boxLeft), TxtOD->y());
        Cmd->move(Px(boxLeft + Twips(TxtOD->width()) + 100), Cmd->y());
    } else {
        // Without the box the run button takes the check box's place below
        // (at the code box's top) and the check box the label's place above.
        Cmd->move(ChK->x(), Txt->y());
        ChK->move(LabOD->pos());
    }
}

void JxcMx::setupGrid()
{
    // Row 0 is blank over columns 0 to 8, then 入库, 出库 and 结存 span three columns each, so column 12
    // falls in group (12 - 9) / 3 = 1, 出库. The remark column 18 has no group.
    GD->clear();
    GD->setCols(19);
    GD->setFixedRows(2);
    GD->setRows(3);
    // Column 3's caption is the order label's text, empty when the box is hidden.
    const QStringList heads{QStringLiteral("单据号码"), QStringLiteral("发生日期"), QStringLiteral("相关部门"),
                            LabOD->text(), QStringLiteral("类别"), app.GoodsTerm + QStringLiteral("编码"),
                            app.GoodsTerm + QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("单位"),
                            QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                            QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                            QStringLiteral("数量"), QStringLiteral("单价"), QStringLiteral("金额"),
                            QStringLiteral("备注")};
    for (int c = 0; c < 19; ++c) {
        QString group = QStringLiteral(" ");
        if (c >= 9 && c <= 17)
            group = QStringList{QStringLiteral("入库"), QStringLiteral("出库"), QStringLiteral("结存")}[(c - 9) / 3];
        else if (c == 18)
            group.clear();
        GD->setTextMatrix(0, c, group);
        GD->setTextMatrix(1, c, heads[c]);
        GD->setFixedAlignment(c, Qt::AlignCenter);
    }
    GD->setMergeRow(0, true);
}

void JxcMx::layoutColumns()
{
    const int W = outerWidthTwips();
    const bool qtyOnly = ChK->isChecked();
    // With amounts, w = round(W / 18 - 15), so W = 18000 gives 985 twips. Quantity only, w =
    // round(W / 12 - 20), so W = 12000 gives 980.
    const int w = qtyOnly ? qRound(W / 12.0 - 20) : qRound(W / 18.0 - 15);
    for (int c = 1; c <= 18; ++c)
        GD->setColWidth(c, w);
    if (qtyOnly)
        for (int c : {10, 11, 13, 14, 16, 17})
            GD->setColWidth(c, 0);
    if (LabOD->text().isEmpty())
        GD->setColWidth(3, 0);
    // The unit takes half a column, to the nearest twip, and the number a
    // column and that half: twips, each turned into pixels once.
    const int half = qRound(w / 2.0);
    GD->setColWidth(8, half);
    // The category column 4 is always hidden.
    GD->setColWidth(4, 0);
    // The number column takes w plus the unit's half, and the name column twice w.
    GD->setColWidth(0, w + half);
    GD->setColWidth(6, 2 * w);
}

bool JxcMx::generate()
{
    StockMovementFilter f = filter();
    // The order number filters only while its box is shown, so text left in a hidden box is
    // ignored.
    f.orderNo = TxtOD->isVisible() ? TxtOD->text() : QString();
    // Cleared first, so a run on a pattern or on every goods leaves the verification refused.
    ReportGoodsCode.clear();
    // Set only for one plain code, without wildcards, that TA4 holds. The comparison ignores case
    // and the code is kept upper case: a01 typed with A01 on file gives A01.
    if (!f.goods.isEmpty() && !f.goods.contains(QLatin1Char('*')) && !f.goods.contains(QLatin1Char('?'))) {
        const QString found = SqlScalar(app.CurrentDatabase, QStringLiteral("SELECT F1 FROM TA4 WHERE F1 = ?"), {f.goods});
        if (found.toUpper() == f.goods.toUpper())
            ReportGoodsCode = f.goods.toUpper();
    }
    {
        const BusyPointer busy;
        setStatus(QStringLiteral("请稍候,正在读取数据......"));
        GenerateStockDetail(app.CurrentDatabase, f, m_report, [this](int) { return keepGoing(); });
        setStatus(QString());
    }
    // A cancelled run stops as it stands: the rows laid out for every line,
    // the lines read so far, no totals row, no counter, the current row
    // where it was.
    const bool whole = !m_report.cancelled;
    std::vector<QString> cells;
    cells.reserve((std::max(m_report.rows.size(), size_t(m_report.lines)) + 1) * 19);
    for (const DetailRow& r : m_report.rows)
        for (const QString& c : DetailCells(r, app.PriceFormat, app.AmountFormat))
            cells.push_back(c);
    if (whole)
        for (const QString& c : DetailTotalCells(m_report.rows, app.AmountFormat))
            cells.push_back(c);
    else
        cells.resize(size_t(m_report.lines + 1) * 19);
    const int rows = int(cells.size() / 19);
    // With no cells the grid is left as it stood.
    if (rows > 0)
        GD->load(rows, 19, std::move(cells));
    if (whole)
        GD->setCurrent(2, 0);
    return whole;
}

void JxcMx::Menu_YanSuan_Click()
{
    // The verification needs a last run on one exact goods code.
    if (ReportGoodsCode.isEmpty()) {
        MsgBox(QStringLiteral("请输入") + Labe3->text() + QStringLiteral("\r") + QStringLiteral("点击生成报表,然后再进行验算!"),
               MB::Information, QString());
        return;
    }
    // Two header rows and at most one more row, or no rows read, leave nothing to check.
    if (GD->rows() <= 3 || m_report.rows.empty()) {
        MsgBox(QStringLiteral("没有数据可验算!"), MB::Information, QString());
        return;
    }
    // The window is held while the lines are walked; a line that does not
    // add up is told before the window takes input again.
    setEnabled(false);
    // The check gives the index of the first row whose figures do not add up, or a negative value
    // when all do. Index 0 is grid row 2, hence bad + 2 in the message.
    const int bad = CheckDetailRunningStock(m_report.rows);
    if (bad >= 0)
        MsgBox(QStringLiteral("第 %1 行存在错误!").arg(bad + 2), MB::Information, QString());
    setEnabled(true);
    if (bad < 0)
        MsgBox(QStringLiteral("验算完成，未发现错误！"), MB::Information, QString());
}

void JxcMx::Menu_print_Click()
{
    if (!mayPrint(RightReports))
        return;
    if (!readyToPrint())
        return;
    const bool amounts = !ChK->isChecked();
    PlistPrint job(app);
    // The Pid picks the amount or quantity-only variant of the same template file.
    job.Pid = amounts ? QStringLiteral("进出存明细表二") : QStringLiteral("进出存明细表一");
    job.RptFile = app.AppFolder + QStringLiteral("Pjccmx.vxp");
    const int last = GD->rows() - 1;
    const QString cat = Comb->currentText().trimmed();
    const QString code = Txt->text().trimmed();
    job.setValue(QStringLiteral("Caption"), windowTitle());
    job.setValue(QStringLiteral("FromDate"), DateText(DTP0->date()));
    job.setValue(QStringLiteral("ToDate"), DateText(DTP1->date()));
    // Totals come from the last grid row: in quantity from column 9 and out quantity from column
    // 12. Their amounts, from 11 and 14, go only when amounts are shown.
    job.setValue(QStringLiteral("SumSL1"), GD->textMatrix(last, 9));
    job.setValue(QStringLiteral("SumJE1"), amounts ? GD->textMatrix(last, 11) : QStringLiteral(" "));
    job.setValue(QStringLiteral("SumSL2"), GD->textMatrix(last, 12));
    job.setValue(QStringLiteral("SumJE2"), amounts ? GD->textMatrix(last, 14) : QStringLiteral(" "));
    job.setValue(QStringLiteral("HPLB"), Labe2->text() + QStringLiteral("：") +
                                             (cat.isEmpty() || cat.startsWith(QStringLiteral("所有")) ? QStringLiteral("所有类别") : cat));
    job.setValue(QStringLiteral("HP"), code.isEmpty() || code.startsWith(QStringLiteral("所有"))
                                           ? QStringLiteral(" ")
                                           : app.GoodsTerm + QStringLiteral("：(") + code + QStringLiteral(")") +
                                                 SqlScalar(app.CurrentDatabase, QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = ?"), {code}));
    job.KeyDigits = 7;
    // Rows 2 through last - 1, the totals row left out. Each gives the nine descriptive cells,
    // then quantity and amount per group (prices skipped): 15 texts for F1 to F15. In
    // quantity-only mode the amounts are blank.
    for (int r = 2; r <= last - 1; ++r) {
        QStringList t;
        for (int c = 0; c < 9; ++c)
            t << GD->textMatrix(r, c);
        QList<double> v;
        for (int c : {9, 12, 15}) {
            t << GD->textMatrix(r, c) << (amounts ? GD->textMatrix(r, c + 2) : QStringLiteral(" "));
        }
        // The values hold the grid row, then the quantities and amounts of columns 9, 11, 12, 14,
        // 15 and 17, read as numbers whether or not amounts are shown.
        v << double(r);
        for (int c : {9, 11, 12, 14, 15, 17})
            v << LeadValue(GD->textMatrix(r, c));
        // The remark in column 18 goes as its own text.
        job.addRowNumbered(r, t, v, {GD->textMatrix(r, 18)});
    }
    job.PrnSQL = QStringLiteral("select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,F15,M1,M2,V1,V2,V3,V4,V5,V6,V7 "
                                "from plist order by F0");
    job.show(this);
}
