/*
 * Drives CheckStockOnDate through a table of rows. Each row sets the no-over-issue switch and the
 * attribute name on a fresh account set, builds a ledger from scripted move lines with
 * BuildLedger, and runs one check. It then compares whether the issue was allowed, what the batch
 * argument holds afterwards, and the text of any shortage. In the move lines, a leading "-" marks
 * an unposted line, "d=" a later date and "@" an attribute value. A MessageScript is held across
 * the call so the test can see that the check raises no message of its own.
 */
#include "LedgerScript.h"
#include "core/Posting.h"
#include "platform/Database.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QTest>

// The stock check of an issue against the stock on the document's date.
class TestStockCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void check_data();
    void check();
};

void TestStockCheck::check_data()
{
    QTest::addColumn<int>("noOverIssue");
    QTest::addColumn<QString>("attributeName");
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<double>("qty");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("batch");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("message");
    // Rows that run the check with no attribute name expect the batch cleared afterwards. Rows
    // with the attribute name set, or with over-issue allowed, expect it unchanged.
    QTest::addColumn<QString>("batchAfter");

    const QDate d13(2024, 5, 13);
    const QString batchNo = QStringLiteral("批号");
    // The full text the shortage rows expect when 5 are in stock on the document's date; its
    // carriage returns are compared exactly.
    const QString short5 = QStringLiteral("日期：2024-5-13　：G1  库存数量不足！\r\r当天库存量：5");
    QTest::newRow("nothing to issue") << 1 << batchNo << QStringList{} << "G1" << 0.0 << d13 << "A" << true << ""
                                      << "A";
    // With NoOverIssue 0, issuing 5 against a stock of 1 still passes and no shortage comes back.
    QTest::newRow("issuing beyond stock allowed")
        << 0 << QString() << QStringList{"I G1 1 1"} << "G1" << 5.0 << d13 << "A" << true << "" << "A";
    QTest::newRow("stock covers the issue")
        << 1 << QString() << QStringList{"I G1 5 1"} << "G1" << 5.0 << d13 << "A" << true << "" << "";
    QTest::newRow("shortage") << 1 << QString() << QStringList{"I G1 5 1"} << "G1" << 5.5 << d13 << "" << false
                              << short5 << "";
    // Two receipts on the same date add up to 5 + 3 = 8, which exactly covers an issue of 8.
    QTest::newRow("lines of the same day count whatever their keys")
        << 1 << QString() << QStringList{"I G1 5 1", "I G1 3 1"} << "G1" << 8.0 << d13 << "" << true << "" << "";
    // Only the 5 of the document's date count, so 6 falls short and the text still reports 5.
    QTest::newRow("lines of the next day do not count")
        << 1 << QString() << QStringList{"I G1 5 1", "I G1 3 1 d=2024-05-14"} << "G1" << 6.0 << d13 << "" << false
        << short5 << "";
    // An outgoing 5 dated the next day does not lower the stock at the document's date, so 5 is
    // still covered.
    QTest::newRow("issues dated later are not looked at")
        << 1 << QString() << QStringList{"I G1 5 1", "O G1 5 1 d=2024-05-14"} << "G1" << 5.0 << d13 << "" << true
        << "" << "";
    QTest::newRow("an unposted line does not count")
        << 1 << QString() << QStringList{"I G1 5 1", "- I G1 3 1"} << "G1" << 6.0 << d13 << "" << false << short5
        << "";
    // With the attribute name set, only the 5 received under A count toward batch A, so 6 falls
    // short.
    QTest::newRow("stock of the attribute value")
        << 1 << batchNo << QStringList{"I G1 5 1 @A", "I G1 5 1 @B"} << "G1" << 6.0 << d13 << "A" << false << short5
        << "A";
    QTest::newRow("without an attribute the values add up")
        << 1 << QString() << QStringList{"I G1 5 1 @A", "I G1 5 1 @B"} << "G1" << 10.0 << d13 << "A" << true << ""
        << "";
    // A quote in both the goods code and the attribute value must still match the 5 received.
    QTest::newRow("code and value with apostrophes")
        << 1 << batchNo << QStringList{"I O'Neil 5 1 @A'1"} << "O'Neil" << 5.0 << d13 << "A'1" << true << ""
        << "A'1";
}

void TestStockCheck::check()
{
    QFETCH(int, noOverIssue);
    QFETCH(QString, attributeName);
    QFETCH(QStringList, moves);
    QFETCH(QString, goods);
    QFETCH(double, qty);
    QFETCH(QDate, date);
    QFETCH(QString, batch);
    QFETCH(bool, allowed);
    QFETCH(QString, message);
    QFETCH(QString, batchAfter);

    FreshAccountSet set;
    set.app().NoOverIssue = noOverIssue;
    set.app().HpsxName = attributeName;
    BuildLedger(set.db(), moves);

    // The check itself shows nothing; the window shows the shortage's text.
    MessageScript msgs;
    const std::optional<StockShortage> shortage = CheckStockOnDate(set.app(), goods, qty, date, batch);
    // An issue counts as allowed exactly when no shortage is returned.
    QCOMPARE(!shortage.has_value(), allowed);
    QCOMPARE(batch, batchAfter);
    QCOMPARE(msgs.count(), 0);
    // With no shortage the expected text is the empty string.
    QCOMPARE(shortage ? StockShortageText(*shortage) : QString(), message);
}

VX_REGISTER_TEST(TestStockCheck)
#include "tst_stockcheck.moc"
