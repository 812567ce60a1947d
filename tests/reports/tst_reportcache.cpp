#include "ReportBooks.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "reports/DocStatistics.h"
#include "reports/StockMovement.h"
#include "reports/StockStatistics.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <functional>

// A report that comes back to its pages reads on a page cache sized to the
// book from the first run of a fresh connection: on the default cache an
// encrypted book is decrypted page by page many times over. A list that
// reads each page once (the document statistics; the stock list: the goods
// in code order; the summary and the detail: the period's lines in key
// order) keeps the connection's cache: a large one would only take fresh
// memory for every page it reads.
class TestReportCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunCache_data();
    void firstRunCache();
};

namespace {

using Run = std::function<void(Database&)>;

StockMovementFilter year2024()
{
    StockMovementFilter f;
    f.from = QDate(2024, 1, 1);
    f.to = QDate(2024, 12, 31);
    return f;
}

}  // namespace

Q_DECLARE_METATYPE(Run)

void TestReportCache::firstRunCache_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<bool>("sized");
    const auto statistics = [](StatMember member, DocKind kind) {
        StatFilter f;
        f.member = member;
        f.kind = kind;
        f.from = QDate(2024, 1, 1);
        f.to = QDate(2024, 12, 31);
        return f;
    };
    QTest::newRow("summary, every goods") << Run([](Database& db) {
        SummaryReport r;
        GenerateAllGoodsSummary(db, year2024(), QStringLiteral("#0.00"), r);
    }) << false;
    QTest::newRow("summary, moved goods") << Run([](Database& db) {
        SummaryReport r;
        GenerateMovedGoodsSummary(db, year2024(), QStringLiteral("#0.00"), r);
    }) << false;
    QTest::newRow("detail") << Run([](Database& db) {
        DetailReport r;
        GenerateStockDetail(db, year2024(), r);
    }) << false;
    QTest::newRow("stock list") << Run([](Database& db) { ListStock(db, {}, PriceBasis::Cost); }) << false;
    QTest::newRow("stock list, the window's grid")
        << Run([](Database& db) { ListStockGrid(db, {}, PriceBasis::Cost, StockListView()); }) << false;
    QTest::newRow("stock per attribute value") << Run([](Database& db) { ListBatchStock(db, {}); }) << true;
    QTest::newRow("document statistics, lines")
        << Run([=](Database& db) { ListStatLines(db, statistics(StatMember::Lst, DocKind::Inbound)); }) << false;
    QTest::newRow("document statistics, grid of issues")
        << Run([=](Database& db) { ListStatGrid(db, statistics(StatMember::Lst, DocKind::Outbound), StatView()); })
        << false;
    QTest::newRow("document statistics, stocktaking")
        << Run([=](Database& db) { ListStatGrid(db, statistics(StatMember::C3, DocKind::Stocktaking), StatView()); })
        << false;
}

void TestReportCache::firstRunCache()
{
    QFETCH(Run, run);
    QFETCH(bool, sized);
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    PostMoves(set.app(), {"I G1 10 2 2024-05-13 @A", "O G1 3 0 2024-05-14 @A", "I G2 5 1 2024-06-01"});

    Database db;
    db.open(set.setPath());
    const int wanted = WalkCacheKiBFor(db.fileSize());
    const int before = db.cacheSizeKiB();
    QVERIFY(before < wanted);
    run(db);
    QCOMPARE(db.cacheSizeKiB(), sized ? wanted : before);
}

VX_REGISTER_TEST(TestReportCache)
#include "tst_reportcache.moc"
