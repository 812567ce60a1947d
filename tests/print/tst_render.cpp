/*
 * Tests how PrintEngine pages, counts and formats records staged into Plist. Layouts are lists of
 * KEY=VALUE lines, StageRows stages numbered rows, and Prepared sets up an engine in order: named
 * values, SQL, template, OpenRecords, SetUpPage, then CurPage 1. Several counters are set only by
 * drawing, so Draw runs before they are read. Other tests call the static formatters, EvalVariable
 * and ColumnText directly. The box text tests check BreakBoxText and DrawBoxText against a
 * reference that trims one character at a time.
 */
#include "print/PageSurface.h"
#include "print/PlistPrint.h"
#include "print/PrintEngine.h"
#include "print/Primitives.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

namespace {

QStringList TableLayout(double tabTop, double tabBtm, double rowHeight, int labMode = 0)
{
    return {QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297"), QStringLiteral("VERSION=5.0"),
            QStringLiteral("DESIGNWIDTH=200"), QStringLiteral("LABMODE=%1").arg(labMode),
            QStringLiteral("ITEM=@0"), QStringLiteral("LEFT=0"), QStringLiteral("RIGHT=40"),
            QStringLiteral("TABTOP=%1").arg(tabTop), QStringLiteral("TABBTM=%1").arg(tabBtm),
            QStringLiteral("ROWHEIGHT=%1").arg(rowHeight), QStringLiteral("RCDTOP=0"), QStringLiteral("RCDLINETOP=7"),
            QStringLiteral("RCDLINELEFT=0"), QStringLiteral("RCDLINERIGHT=190"), QStringLiteral("ITEM=@1"),
            QStringLiteral("LEFT=50"), QStringLiteral("RIGHT=100"), QStringLiteral("ITEM=@2"), QStringLiteral("LEFT=120"),
            QStringLiteral("RIGHT=150")};
}

// Row i gets F1 "编号i" and F2 "名称i". V1 is 2.5 for the first row and 4.0 after it, so pageTotals
// expects 2.5 + 4 = 6.5.
void StageRows(App& app, int rows)
{
    PlistPrint job(app);
    for (int i = 1; i <= rows; ++i)
        job.addRow({QStringLiteral("编号%1").arg(i), QStringLiteral("名称%1").arg(i)}, {i == 1 ? 2.5 : 4.0});
    job.stage();
}

// The default query orders by F0, which keeps the staging order: page p starts with 编号((p − 1) ×
// 10 + 1). A problem reported by OpenRecords is only logged, so the caller still gets an engine.
std::unique_ptr<PrintEngine> Prepared(App& app, const QStringList& layout,
                                      const QString& sql = QStringLiteral("select F1,F2,V1 from Plist order by F0"))
{
    auto e = std::make_unique<PrintEngine>();
    e->startNamedValues(QStringLiteral("测试公司"));
    e->PrnSQL = sql;
    e->ReadTemplateLines(layout);
    const QString problem = e->OpenRecords(app.CurrentDatabase);
    if (!problem.isEmpty())
        qWarning() << problem;
    e->SetUpPage();
    e->CurPage = 1;
    return e;
}

// Renders CurPage on a 96 dpi surface that is then thrown away. It is used only to update the
// engine's counters.
void Draw(PrintEngine& e)
{
    ImageSurface s(e.pageWidth(), e.pageHeight(), 96);
    e.PrepareSurface(s);
    e.RenderPage(s);
}

// The lines of a box as the print always broke them: the whole rest is
// measured, and a start too wide loses one character at a time.
BoxLines CutOneAtATime(PageSurface& s, const QString& text, double boxWidth, double spacing)
{
    BoxLines out;
    // With spacing, n characters have n − 1 gaps. For example, "000000" with spacing 0.5 measures
    // TextWidth plus 2.5.
    const auto fullWidth = [&](const QString& t) {
        return spacing > 0 ? s.TextWidth(t) + (t.size() - 1) * spacing : s.TextWidth(t);
    };
    QString rest = text;
    // Empty text gives no lines, and lastFits and lastWidth keep their defaults.
    while (!rest.isEmpty()) {
        const double width = fullWidth(rest);
        // A box width of 0 or less means no box, so the whole rest becomes one line.
        if (boxWidth > 0 && width > boxWidth) {
            QString p = rest;
            // The trimming measures without the spacing and stops at one character. A character
            // wider than the box still gets a line of its own, and the loop moves on.
            while (p.size() > 1 && s.TextWidth(p) > boxWidth)
                p.chop(1);
            out.lines << p;
            out.lastFits = false;
            rest = rest.mid(p.size());
            continue;
        }
        out.lines << rest;
        out.lastFits = true;
        // lastWidth is set only on this branch, which is why boxLinesAsOneCharacterAtATime
        // compares it only when lastFits is true.
        out.lastWidth = width;
        break;
    }
    return out;
}

}  // namespace

class TestRender : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableBottomFromPageBottom();
    void rowHeightFillsTable_data();
    void rowHeightFillsTable();
    void pageCounters_data();
    void pageCounters();
    void lastPageOfSeveralKeepsCounters();
    void pagingNeverRequeries();
    void layoutWithoutRecordTable_data();
    void layoutWithoutRecordTable();
    void columnText_data();
    void columnText();
    void computedColumnWithMissingOperandFails();
    void serialNumberRestartsPerPage();
    void fieldDec_data();
    void fieldDec();
    void itemDec_data();
    void itemDec();
    void variables_data();
    void variables();
    void pageTotals();
    void badSqlIsReported();
    void boxTextLines_data();
    void boxTextLines();
    void boxLinesAsOneCharacterAtATime_data();
    void boxLinesAsOneCharacterAtATime();
    void longTextBreaksIntoFullLines();
    void code39Patterns();
};

// A negative TABBTM counts up from the paper bottom: 297 − 20 = 277.
void TestRender::tableBottomFromPageBottom()
{
    FreshAccountSet set;
    StageRows(set.app(), 3);
    auto e = Prepared(set.app(), TableLayout(40, -20, 7));
    Draw(*e);
    QCOMPARE(e->tableBottom(), 277.0);
}

// When the table height is not a whole number of rows, the rows are stretched to fill it. For 100
// / 7, 14 rows take 98, and the remaining 2 is shared out as 2/14 per row, giving about 7.142857.
// A height of exactly 70 and a table lower than one row both keep 7.
void TestRender::rowHeightFillsTable_data()
{
    QTest::addColumn<double>("tabTop");
    QTest::addColumn<double>("tabBtm");
    QTest::addColumn<double>("rowHeight");
    QTest::addColumn<double>("adjusted");
    QTest::newRow("100 over 7") << 40.0 << 140.0 << 7.0 << 7.0 + 2.0 / 14.0;
    QTest::newRow("70 over 7") << 40.0 << 110.0 << 7.0 << 7.0;
    QTest::newRow("table lower than a row") << 40.0 << 44.0 << 7.0 << 7.0;
}

void TestRender::rowHeightFillsTable()
{
    QFETCH(double, tabTop);
    QFETCH(double, tabBtm);
    QFETCH(double, rowHeight);
    QFETCH(double, adjusted);
    FreshAccountSet set;
    StageRows(set.app(), 2);
    auto e = Prepared(set.app(), TableLayout(tabTop, tabBtm, rowHeight));
    Draw(*e);
    QVERIFY(qAbs(e->rowHeight() - adjusted) < 1e-5);
    // A second page drawn with the adjusted height changes nothing.
    Draw(*e);
    QVERIFY(qAbs(e->rowHeight() - adjusted) < 1e-5);
}

void TestRender::pageCounters_data()
{
    // Table 40..110, rows 7 high, rule line 7 below the row top: a page takes
    // 10 record rows; the table holds 8 rule lines.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("labMode");
    QTest::addColumn<qint64>("mainRcd");
    QTest::addColumn<int>("mainPages");
    QTest::addColumn<int>("pageRows");
    QTest::addColumn<int>("rowsOnPage");
    QTest::addColumn<qint64>("curRcd");
    // Twenty-five records give three pages of 10 rows, and after page 1, CurRcd stands at 10.
    // PageRows is 10 here, while the single-page rows report 8, the number of rule lines.
    QTest::newRow("three pages") << 25 << 0 << qint64(25) << 3 << 10 << 10 << qint64(10);
    QTest::newRow("single page") << 5 << 0 << qint64(5) << 1 << 8 << 5 << qint64(5);
    // No rows: the variables' look-up raises the page count to the page drawn.
    QTest::newRow("empty") << 0 << 0 << qint64(0) << 1 << 8 << 0 << qint64(0);
    // MainRcd counts table rows, not records. With three to a row, 7 records need ⌈7/3⌉ = 3 rows;
    // with two to a row, 5 records need 3 rows.
    QTest::newRow("labels of three, 7 records") << 7 << 2 << qint64(3) << 1 << 8 << 3 << qint64(3);
    QTest::newRow("labels of two, 4 records") << 4 << 1 << qint64(2) << 1 << 8 << 2 << qint64(2);
    QTest::newRow("labels of two, 5 records") << 5 << 1 << qint64(3) << 1 << 8 << 3 << qint64(3);
}

void TestRender::pageCounters()
{
    QFETCH(int, records);
    QFETCH(int, labMode);
    QFETCH(qint64, mainRcd);
    QFETCH(int, mainPages);
    QFETCH(int, pageRows);
    QFETCH(int, rowsOnPage);
    QFETCH(qint64, curRcd);
    FreshAccountSet set;
    StageRows(set.app(), records);
    auto e = Prepared(set.app(), TableLayout(40, 110, 7, labMode));
    // MainRcd is already set before any drawing; every other counter is read after page 1 has been
    // drawn.
    QCOMPARE(e->MainRcd, mainRcd);
    Draw(*e);
    QCOMPARE(e->MainPages, mainPages);
    QCOMPARE(e->PageRows, pageRows);
    QCOMPARE(e->rowsOnPage(), rowsOnPage);
    QCOMPARE(e->CurRcd, curRcd);
}

void TestRender::lastPageOfSeveralKeepsCounters()
{
    FreshAccountSet set;
    StageRows(set.app(), 24);
    auto e = Prepared(set.app(), TableLayout(40, 110, 7));
    // Pages 1 to 3 are drawn in order, so the counters read afterwards are page 3's. PageRows
    // keeps the full page's 10, and the records end at end of file.
    for (int page = 1; page <= 3; ++page) {
        e->CurPage = page;
        Draw(*e);
    }
    QCOMPARE(e->rowsOnPage(), 3);
    QCOMPARE(e->PageRows, 10);
    QCOMPARE(e->MainPages, 3);
    QVERIFY(e->myrs.eof());
}

void TestRender::pagingNeverRequeries()
{
    FreshAccountSet set;
    StageRows(set.app(), 25);
    auto e = Prepared(set.app(), TableLayout(40, 110, 7));
    Draw(*e);
    // The rows are gone from the table; paging still draws from the snapshot.
    set.db().execute(QStringLiteral("delete from Plist"));
    for (const int page : {3, 2, 1, 3}) {
        e->CurPage = page;
        // PositionOnPage moves myrs to the first record of CurPage. Column 0 there must be 编号21,
        // 编号11 and 编号1 for pages 3, 2 and 1.
        e->PositionOnPage();
        QCOMPARE(e->myrs.text(e->myrs.position(), 0), QStringLiteral("编号%1").arg((page - 1) * 10 + 1));
        Draw(*e);
    }
    QCOMPARE(e->rowsOnPage(), 4);
}

void TestRender::layoutWithoutRecordTable_data()
{
    QTest::addColumn<QStringList>("layout");
    // The first layout has a table whose row height is 0; the second has only a paper size. Both
    // get one plain text item.
    QStringList zero = TableLayout(40, 110, 0);
    QStringList none{QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297")};
    for (QStringList* l : {&zero, &none})
        *l << QStringLiteral("ITEM=合计") << QStringLiteral("LEFT=10") << QStringLiteral("TOP=10")
           << QStringLiteral("RIGHT=60") << QStringLiteral("FONTSIZE=20");
    QTest::newRow("row height 0") << zero;
    QTest::newRow("no record table") << none;
}

// A layout without a usable record table is no fault: its page shows the
// logo behind and nothing else, no message, and printing it prints that one
// page instead of walking the rows for ever.
void TestRender::layoutWithoutRecordTable()
{
    QFETCH(QStringList, layout);
    FreshAccountSet set;
    StageRows(set.app(), 3);
    auto e = Prepared(set.app(), layout);
    ImageSurface page(e->pageWidth(), e->pageHeight(), 96);
    e->PrepareSurface(page);
    e->RenderPage(page);
    QCOMPARE(e->layoutFault(), QString());
    // The record position stays at 0 because no rows are walked.
    QCOMPARE(e->myrs.position(), 0);
    const QImage drawn = page.image();
    int ink = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            ink += qGray(drawn.pixel(x, y)) < 128;
    // Not a single dark pixel is allowed, so even the text item is not drawn.
    QCOMPARE(ink, 0);
    ImageSurface out(210, 297, 96), scratch(210, 297, 96);
    e->PrintPages(0, 0, out, scratch);
    // Printing stops after the one page, which leaves CurPage one past it.
    QCOMPARE(e->CurPage, 2);  // one page walked
    QCOMPARE(e->layoutFault(), QString());
}

void TestRender::columnText_data()
{
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("expected");
    // One staged row holds F1 "A100", F2 "Bolt", F4 "abc" and V1..V7 = 10, 3, 0, 1234.5, 0.1 +
    // 0.2, 1.5, 7, with V3, F3 and F5 set to null. A keyword alias names its operands as 'A&B'.
    // For example, division gives 10 / 3 = 3.33333, the product gives 7 × 1.5 = 10.5, and the sum
    // gives 13.
    QTest::newRow("division") << "V1, V2, 'V1&V2' as 自动除法" << 2 << "3.33333";
    QTest::newRow("division by null") << "V1, V3, 'V1&V3' as 自动除法" << 2 << "";
    QTest::newRow("division, empty value") << "V1, V2, '' as 自动除法" << 2 << "";
    QTest::newRow("product") << "V7, V6, 'V7&V6' as 自动乘法1" << 2 << "10.5";
    QTest::newRow("difference") << "V1, 'V1&V1' as 自动减法" << 1 << "0";
    QTest::newRow("sum") << "V1, V2, 'V1&V2' as 自动加法" << 2 << "13";
    QTest::newRow("join") << "F1, F2, 'F1&F2' as 自动连接" << 2 << "A100 Bolt";
    QTest::newRow("join, null second") << "F1, F3, 'F1&F3' as 自动连接" << 2 << "A100 0";
    QTest::newRow("join, null first") << "F3, F1, 'F3&F1' as 自动连接" << 2 << " A100";
    QTest::newRow("join, number column") << "F1, V5, 'F1&V5' as 自动连接" << 2 << "A100 0.3";
    QTest::newRow("join, two number columns") << "V1, V6, 'V6&V1' as 自动连接" << 2 << "1.5 10";
    // An amount keeps two decimals, 1234.5 → 1234.50. A price goes through PriceFormat "#0.0000" →
    // 1234.5000. Text that is not a number is printed unchanged.
    QTest::newRow("amount") << "V4 as 自动金额" << 0 << "1234.50";
    QTest::newRow("amount, null") << "V3 as 自动金额" << 0 << "0.00";
    QTest::newRow("amount, word after") << "V4 as 金额自动" << 0 << "1234.50";
    QTest::newRow("price") << "V4 as 自动价格" << 0 << "1234.5000";
    QTest::newRow("amount of a number text") << "F1 as 自动金额x, '12.5' as 自动金额" << 1 << "12.50";
    QTest::newRow("amount, not a number") << "'12元' as 自动金额" << 0 << "12元";
    QTest::newRow("price, not a number") << "F2 as 自动价格" << 0 << "Bolt";
    QTest::newRow("other keyword") << "'x' as 自动备注信息" << 0 << "备注";
    // 0.1 + 0.2 prints as 0.3, not with the binary floating-point tail. A null real column prints
    // 0, and a null text column prints empty.
    QTest::newRow("real column") << "V5" << 0 << "0.3";
    QTest::newRow("null real column") << "V3" << 0 << "0";
    QTest::newRow("text column") << "F4" << 0 << "abc";
    QTest::newRow("null text column") << "F5" << 0 << "";
}

void TestRender::columnText()
{
    QFETCH(QString, columns);
    QFETCH(int, col);
    QFETCH(QString, expected);
    FreshAccountSet set;
    set.app().PriceFormat = QStringLiteral("#0.0000");
    PlistPrint job(set.app());
    job.addRow({QStringLiteral("A100"), QStringLiteral("Bolt"), QString(), QStringLiteral("abc")},
               {10, 3, 0, 1234.5, 0.1 + 0.2, 1.5, 7});
    job.stage();
    set.db().execute(QStringLiteral("update Plist set V3=null, F3=null, F5=null"));
    PrintEngine e;
    // PriceFormat is copied from the app by hand because this engine is not built by Prepared.
    // ColumnText reads the record current right after OpenRecords.
    e.PriceFormat = set.app().PriceFormat;
    e.PrnSQL = QStringLiteral("select ") + columns + QStringLiteral(" from Plist");
    QCOMPARE(e.OpenRecords(set.db()), QString());
    QCOMPARE(e.ColumnText(col), expected);
}

// An operand that names no selected column (XX), or an operand list without '&', makes ColumnText
// throw DbError. OpenRecords still reports no problem for either query.
void TestRender::computedColumnWithMissingOperandFails()
{
    FreshAccountSet set;
    StageRows(set.app(), 1);
    PrintEngine e;
    e.PrnSQL = QStringLiteral("select V1, 'V1&XX' as 自动除法 from Plist");
    QCOMPARE(e.OpenRecords(set.db()), QString());
    QVERIFY_THROWS_EXCEPTION(DbError, e.ColumnText(1));
    PrintEngine noAmpersand;
    noAmpersand.PrnSQL = QStringLiteral("select V1, 'V1' as 自动除法 from Plist");
    QCOMPARE(noAmpersand.OpenRecords(set.db()), QString());
    QVERIFY_THROWS_EXCEPTION(DbError, noAmpersand.ColumnText(1));
}

void TestRender::serialNumberRestartsPerPage()
{
    FreshAccountSet set;
    StageRows(set.app(), 12);
    auto e = Prepared(set.app(), TableLayout(40, 110, 7), QStringLiteral("select '' as 自动序号, F1 from Plist order by F0"));
    // The underscores mark column indices, so "_0_" asks for a page total of the serial column.
    // pageTotals uses "_3_" in the same way.
    e->PageSumFldStr = QStringLiteral("_0_");
    Draw(*e);  // rows 1..10: the serial numbers sum to 55
    QCOMPARE(e->fieldProps()[0][PrintEngine::SPageSum], QStringLiteral("55"));
    e->CurPage = 2;
    Draw(*e);  // rows 1..2 again
    QCOMPARE(e->fieldProps()[0][PrintEngine::SPageSum], QStringLiteral("3"));
}

// Positive DEC rounds to that many decimals, and 0 rounds to a whole number; "2.5" acts as 2.
// Negative −1 and −2 multiply by 10 and 100 and keep the whole part: 12.5 → 1250, and 12.57 →
// 125.7 → 125. −3, an empty DEC and non-numeric text are left unchanged.
void TestRender::fieldDec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dec");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no DEC") << "3.456" << "" << "3.456";
    QTest::newRow("2") << "3.456" << "2" << "3.46";
    QTest::newRow("0") << "3.456" << "0" << "3";
    QTest::newRow("2.5 rounds to even 2") << "3.456" << "2.5" << "3.46";
    QTest::newRow("-2") << "12.5" << "-2" << "1250";
    QTest::newRow("-1") << "12.57" << "-1" << "125";
    QTest::newRow("-3") << "12.5" << "-3" << "12.5";
    QTest::newRow("text") << "abc" << "2" << "abc";
}

void TestRender::fieldDec()
{
    QFETCH(QString, text);
    QFETCH(QString, dec);
    QFETCH(QString, expected);
    QCOMPARE(PrintEngine::FieldDecFormat(text, dec), expected);
}

// The currency sign survives scaling: ￥12.5 × 100 → ￥1250. Dates, DEC 9 and hasDec false leave the
// text unchanged. −1 turns 3.456 into 34.56 and keeps the whole part, 34.
void TestRender::itemDec_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasDec");
    QTest::addColumn<int>("dec");
    QTest::addColumn<QString>("expected");
    QTest::newRow("yuan -2") << "￥12.5" << true << -2 << "￥1250";
    QTest::newRow("date stays") << "2024-3-1" << true << 2 << "2024-3-1";
    QTest::newRow("DEC 9 unchanged") << "3.456" << true << 9 << "3.456";
    QTest::newRow("DEC 1") << "3.456" << true << 1 << "3.5";
    QTest::newRow("none") << "3.456" << false << 0 << "3.456";
    QTest::newRow("-1") << "3.456" << true << -1 << "34";
}

void TestRender::itemDec()
{
    QFETCH(QString, text);
    QFETCH(bool, hasDec);
    QFETCH(int, dec);
    QFETCH(QString, expected);
    QCOMPARE(PrintEngine::ItemDecFormat(text, hasDec, dec), expected);
}

void TestRender::variables_data()
{
    QTest::addColumn<int>("curPage");
    QTest::addColumn<int>("mainPages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // On a one-page document the page number variables are empty. SumJE appears only when CurPage
    // equals MainPages. Of two named values that differ only in case, the one added first is
    // returned.
    QTest::newRow("one page: number") << 1 << 1 << "%AUTO_当前页码" << "";
    QTest::newRow("one page: both") << 1 << 1 << "%AUTO_页码页数" << "";
    QTest::newRow("page 2 of 5") << 2 << 5 << "%AUTO_页码页数" << "第 2 页 (共 5 页)";
    QTest::newRow("lower case") << 2 << 5 << "%auto_总页数" << "共 5 页";
    QTest::newRow("page 3 while 2 pages") << 3 << 2 << "%AUTO_总页数" << "共 3 页";
    QTest::newRow("sum on last page") << 5 << 5 << "SumJE" << "99.5";
    QTest::newRow("sum before last page") << 4 << 5 << "SumJE" << "";
    QTest::newRow("upper one wins") << 1 << 2 << "caption" << "上面";
    QTest::newRow("unknown") << 1 << 2 << "Nothing" << "";
    QTest::newRow("page total without PageSumFldStr") << 1 << 2 << "%AUTO_本页合计_3" << "";
    QTest::newRow("page total, not a number") << 1 << 2 << "%AUTO_本页合计_x" << "";
    QTest::newRow("other automatic") << 1 << 2 << "%AUTO_别的" << "";
}

void TestRender::variables()
{
    QFETCH(int, curPage);
    QFETCH(int, mainPages);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    PrintEngine e;
    e.startNamedValues(QStringLiteral("测试公司"));
    e.addNamedValue(QStringLiteral("Caption"), QStringLiteral("上面"));
    e.addNamedValue(QStringLiteral("CAPTION"), QStringLiteral("下面"));
    e.addNamedValue(QStringLiteral("SumJE"), QStringLiteral("99.5"));
    e.CurPage = curPage;
    e.MainPages = mainPages;
    QString n = name;
    // EvalVariable takes the name by reference and upper-cases it in place, which the next check
    // confirms.
    QCOMPARE(e.EvalVariable(n), expected);
    QCOMPARE(n, name.toUpper());
    // MainPages is raised to CurPage when it is smaller. For example, page 3 of 2 leaves MainPages
    // at 3.
    QCOMPARE(e.MainPages, std::max(curPage, mainPages));
}

void TestRender::pageTotals()
{
    FreshAccountSet set;
    StageRows(set.app(), 2);  // V1: 2.5 and 4
    QStringList layout = TableLayout(40, 110, 7);
    // V1 is column 3 of "F1,F2,F3,V1", so the total of the two rows is 2.5 + 4 = 6.5. Column 60
    // does not exist and gives an empty result.
    auto e = Prepared(set.app(), layout, QStringLiteral("select F1,F2,F3,V1 from Plist order by F0"));
    e->PageSumFldStr = QStringLiteral("_3_");
    Draw(*e);
    QString name = QStringLiteral("%AUTO_本页合计_3");
    QCOMPARE(e->EvalVariable(name), QStringLiteral("6.5"));
    name = QStringLiteral("%AUTO_本页合计_60");
    QCOMPARE(e->EvalVariable(name), QString());
}

void TestRender::badSqlIsReported()
{
    FreshAccountSet set;
    PrintEngine e;
    e.PrnSQL = QStringLiteral("select F1 from NoSuchTable");
    // Even after the failed query, the records count as open and sit at end of file, so paging
    // finds no rows instead of failing.
    const QString problem = e.OpenRecords(set.db());
    QVERIFY(problem.contains(QStringLiteral("查询语句有误")));
    QVERIFY(e.recordsOpen());
    QVERIFY(e.myrs.eof());
}

void TestRender::boxTextLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("boxChars");  // box width in widths of "0"
    QTest::addColumn<double>("lineHeight");
    QTest::addColumn<int>("lines");
    // Eight zeros in a box three zeros wide break into 3 + 3 + 2 = 3 lines. A line height of 0
    // allows only one line. Only ordinary spaces count as blank: a tab, an ideographic space or a
    // CR LF each still yields a line. A box half a character wide puts each of the three
    // characters on a line of its own.
    QTest::newRow("eight in three, wrapped") << "00000000" << 3.0 << 5.0 << 3;
    QTest::newRow("one line only") << "0000\r\n0000" << 3.0 << 0.0 << 1;
    QTest::newRow("no box width") << "00000000" << 0.0 << 5.0 << 1;
    QTest::newRow("exact fit") << "000" << 3.0 << 5.0 << 1;
    QTest::newRow("blank") << "   " << 3.0 << 5.0 << 0;
    QTest::newRow("empty") << "" << 3.0 << 5.0 << 0;
    QTest::newRow("a tab is no blank") << "\t" << 3.0 << 5.0 << 1;
    QTest::newRow("an ideographic space is no blank") << QStringLiteral("　") << 3.0 << 5.0 << 1;
    QTest::newRow("a line break is no blank") << "\r\n" << 3.0 << 5.0 << 1;
    QTest::newRow("char wider than the box") << "000" << 0.5 << 5.0 << 3;
}

void TestRender::boxTextLines()
{
    QFETCH(QString, text);
    QFETCH(double, boxChars);
    QFETCH(double, lineHeight);
    QFETCH(int, lines);
    ImageSurface s(210, 297, 96);
    s.FontName = QStringLiteral("宋体");
    s.FontSize = 10;
    // The box width is boxChars times the width of one "0" in the current font.
    const double w = s.TextWidth(QStringLiteral("000")) / 3 * boxChars;
    int size = 0;
    QString font;
    // The size 0 and the empty font come back as the surface's 10 and 宋体.
    QCOMPARE(DrawBoxText(s, 10, 10, size, false, text, w, lineHeight, 0, font, Qt::black, 0), lines);
    QCOMPARE(size, 10);
    QCOMPARE(font, QStringLiteral("宋体"));
    // With a line height of 0, the text is rewritten so that it holds no line feed.
    if (lineHeight == 0)
        QVERIFY(!text.contains(QLatin1Char('\n')));
}

void TestRender::boxLinesAsOneCharacterAtATime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("boxChars");  // box width in widths of "0"
    QTest::addColumn<double>("spacing");
    // Mixed Chinese, Latin, digits, and wide and narrow letters, repeated three times, exercise
    // many break points. In "spaced last line too wide", six zeros fit 6.2 zeros of width without
    // spacing but not with 2.5 of spacing added.
    const QString mixed = QStringLiteral("维罗仓储有限公司 Vorlix Warehouse Co., Ltd. 地址：上海市浦东新区张江路 1024 号，"
                                         "电话 021-5080 1234；备注：货到付款，请于每月 25 日前对账。Line, wide WWW and narrow iii.")
                              .repeated(3);
    QTest::newRow("mixed, 40 mm") << mixed << 20.0 << 0.0;
    QTest::newRow("mixed, 7 mm") << mixed << 3.5 << 0.0;
    QTest::newRow("mixed, spaced") << mixed << 25.0 << 0.8;
    QTest::newRow("spaced last line too wide") << QStringLiteral("000000") << 6.2 << 0.5;
    QTest::newRow("narrower than one character") << QStringLiteral("宽字符") << 0.4 << 0.0;
    QTest::newRow("fits whole") << QStringLiteral("短文本") << 40.0 << 0.0;
    QTest::newRow("no box") << mixed << 0.0 << 0.0;
}

void TestRender::boxLinesAsOneCharacterAtATime()
{
    QFETCH(QString, text);
    QFETCH(double, boxChars);
    QFETCH(double, spacing);
    ImageSurface s(210, 297, 96);
    s.FontName = QStringLiteral("宋体");
    s.FontSize = 10;
    const double w = s.TextWidth(QStringLiteral("000")) / 3 * boxChars;
    const BoxLines expected = CutOneAtATime(s, text, w, spacing);
    // BreakBoxText must match the reference line for line, including lastFits. With its last
    // argument true, it must return only the first line.
    const BoxLines broken = BreakBoxText(s, text, w, spacing, false);
    QCOMPARE(broken.lines, expected.lines);
    QCOMPARE(broken.lastFits, expected.lastFits);
    if (expected.lastFits)
        QCOMPARE(broken.lastWidth, expected.lastWidth);
    // The first line alone is the first of them.
    QCOMPARE(BreakBoxText(s, text, w, spacing, true).lines, expected.lines.mid(0, 1));
}

void TestRender::longTextBreaksIntoFullLines()
{
    // 100 000 characters of a remark in a 60 mm box.
    const QString piece = QStringLiteral("货品备注：Vorlix 仓储 2024-05-17 入库 1,250 件，WWW.iii 检验合格。");
    QString text;
    while (text.size() < 100000)
        text += piece;
    text.truncate(100000);
    ImageSurface s(210, 297, 96);
    s.FontName = QStringLiteral("宋体");
    s.FontSize = 10;
    const double box = 60;
    // The width 60 is passed directly in surface units, not in widths of "0".
    const BoxLines broken = BreakBoxText(s, text, box, 0, false);
    QVERIFY(broken.lines.size() > 1000);
    // Joining the lines must give back the text exactly, so no character is lost or added at any
    // break.
    QCOMPARE(broken.lines.join(QString()), text);
    QVERIFY(broken.lastFits);
    // Every line fits, and each but the last would not with the next character.
    for (qsizetype i = 0, at = 0; i < broken.lines.size(); ++i) {
        const QString& line = broken.lines[i];
        at += line.size();
        QVERIFY2(s.TextWidth(line) <= box, qPrintable(QStringLiteral("line %1 too wide").arg(i)));
        if (i + 1 < broken.lines.size())
            QVERIFY2(s.TextWidth(line + text[at]) > box, qPrintable(QStringLiteral("line %1 not full").arg(i)));
    }
}

void TestRender::code39Patterns()
{
    // The 44 characters are 10 digits, 26 letters, the 7 symbols and the star. Each pattern has 9
    // elements with exactly three '1's, and all 44 are distinct. Lower-case letters and the
    // underscore have no pattern.
    const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
    QSet<QString> seen;
    for (const QChar c : chars) {
        const QString p = Code39Pattern(c);
        QCOMPARE(p.size(), 9);
        QCOMPARE(p.count(QLatin1Char('1')), 3);
        seen.insert(p);
    }
    QCOMPARE(seen.size(), 44);
    QVERIFY(Code39Pattern(QLatin1Char('a')).isEmpty());
    QVERIFY(Code39Pattern(QLatin1Char('_')).isEmpty());
}

VX_REGISTER_TEST(TestRender)
#include "tst_render.moc"
