/*
 * Exercises the document-number functions on a fresh account set, whose TB1 table holds the
 * documents and whose DanNo table holds number reservations. Rows written straight into DanNo act
 * as reservations left by other workstations or earlier days, and a Workstation opens a second App
 * on the same file. NextDocNumber proposes the prefix, the date as yyMMdd and a four-digit serial;
 * ReserveNextDocNumber and ReserveNumber write a reservation row, IsDocNumberFree reads them and
 * ReleaseNumber deletes them. Locking is checked by holding a write transaction on one connection
 * while the other proposes, and by tracing the statements one reservation runs.
 */
#include "core/DocNumbers.h"
#include "platform/sqlcipher.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDateTime>
#include <QTest>

namespace {

// A reservation row as another workstation or an earlier day left it.
void AddReservation(Database& db, const QString& number, const QString& who, int daysAgo = 0)
{
    // DTTM is stored as local time text, so the days back decide whether the row counts as
    // today's; Flg is 1 on every row written here.
    const QDateTime when = QDateTime::currentDateTime().addDays(-daysAgo);
    db.execute(QStringLiteral("INSERT INTO DanNo (DanF1, Flg, Other, DTTM) VALUES (?, 1, ?, ?)"),
               {number, who, when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

int ReservationCount(const Database& db, const QString& number)
{
    // Counts every reservation row of the number, whoever made it.
    return db.scalar(QStringLiteral("SELECT count(*) FROM DanNo WHERE DanF1=?"), {number}).toInt();
}

QString ReservedBy(const Database& db, const QString& number)
{
    // scalar yields one value, so this only means something while the number has a single
    // reservation row.
    return db.scalar(QStringLiteral("SELECT Other FROM DanNo WHERE DanF1=?"), {number}).toString();
}

// Collects the statements a connection runs (sqlite3_trace_v2 callback).
int RecordStatement(unsigned, void* context, void* statement, void*)
{
    auto* statements = static_cast<QStringList*>(context);
    // sqlite3_expanded_sql fills in the bound values and returns memory that must go back through
    // sqlite3_free; when it returns null the statement's own text is recorded instead, and freeing
    // null does nothing.
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
    *statements << QString::fromUtf8(sql ? sql : sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    sqlite3_free(sql);
    return 0;
}

// A second workstation on the same account-set file.
struct Workstation {
    App app;
    // Opens its own connection, so its locks and transactions are separate from the fixture's.
    explicit Workstation(const QString& path, const QString& operatorName)
    {
        app.CurrentDatabase.open(path);
        app.OperatorName = operatorName;
    }
};

}  // namespace

// Each test builds its own FreshAccountSet; logging in as 001 gives the operator name that the
// same-operator rows use.
class TestDocNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nextDocNumber_data();
    void nextDocNumber();
    void reserveNextDocNumberReservesTheProposal();
    void fullMonthReservesTheNoNumberText();
    void secondWorkstationGetsAnotherNumber();
    void proposalWaitsForAnotherWorkstationsWrite();
    void searchAndReservationShareOneWriteLock();
    void isDocNumberFree_data();
    void isDocNumberFree();
    void isDocNumberFreeTrimsCallersText();
    void reserveNumberSkipsEmptyNumbers_data();
    void reserveNumberSkipsEmptyNumbers();
    void reserveNumberKeepsOneRowPerNumber();
    void reserveNumberReplacesAnyReservation_data();
    void reserveNumberReplacesAnyReservation();
    void releaseNumberRemovesEveryReservation();
    void unreadableReservationsCountAsFree();
    void failedDeleteDoesNotStopTheInsert_data();
    void failedDeleteDoesNotStopTheInsert();
};

void TestDocNumbers::nextDocNumber_data()
{
    // Reservations are "number|operator name|days ago".
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<QStringList>("reservations");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // For May 12, 2024 the proposal is the prefix plus 240512 plus a serial; a document counts
    // when it shares the prefix plus 2405 and is as long as a full number.
    const QDate may12(2024, 5, 12);
    QTest::newRow("first of the month") << QStringList() << QStringList() << "RK" << may12 << "RK2405120001";
    // The latest day in May is the 10th, whose highest serial is 3, so the proposal is 0004 even
    // though the 3rd reached 7.
    QTest::newRow("after the latest day's highest serial")
        << QStringList{"RK2405030007", "RK2405100003"} << QStringList() << "RK" << may12 << "RK2405120004";
    // Serials must be unused in the whole month: 0004 is already on the 1st, so the search moves
    // on to 0005.
    QTest::newRow("serial used on another day is skipped")
        << QStringList{"RK2405030007", "RK2405100003", "RK2405010004"} << QStringList() << "RK" << may12
        << "RK2405120005";
    // Each is skipped: April, another prefix, one character too many and one too few, so the month
    // counts as empty.
    QTest::newRow("other months, prefixes and lengths do not count")
        << QStringList{"RK2404300050", "CK2405100009", "RK24051000001", "RK240510003"} << QStringList() << "RK"
        << may12 << "RK2405120001";
    // Case is ignored when matching the prefix, so rk counts as RK.
    QTest::newRow("lower-case number counts")
        << QStringList{"rk2405100003"} << QStringList() << "RK" << may12 << "RK2405120004";
    // Another operator's reservation of today blocks 0001, while the operator's own does not.
    QTest::newRow("reserved today by another operator")
        << QStringList() << QStringList{"RK2405120001|张三|0"} << "RK" << may12 << "RK2405120002";
    QTest::newRow("reserved today by the same operator")
        << QStringList() << QStringList{"RK2405120001|系统管理员|0"} << "RK" << may12 << "RK2405120001";
    QTest::newRow("yesterday's reservation does not block")
        << QStringList() << QStringList{"RK2405120001|张三|1"} << "RK" << may12 << "RK2405120001";
    // No serial is left above 9999, so the no-number text comes back instead of a number.
    QTest::newRow("latest serial 9999") << QStringList{"RK2405109999"} << QStringList() << "RK" << may12
                                        << "请录入单据号";
    // 9998 and 9999 are reserved today by other operators, so nothing above 9997 is free.
    QTest::newRow("every serial above used or reserved")
        << QStringList{"RK2405109997"} << QStringList{"RK2405129998|张三|0", "RK2405129999|李四|0"} << "RK"
        << may12 << "请录入单据号";
    // A latest serial that is not a number counts as none, so the search starts at 0001.
    QTest::newRow("last four not digits") << QStringList{"RK240510ABCD"} << QStringList() << "RK" << may12
                                          << "RK2405120001";
    QTest::newRow("month and day padded") << QStringList() << QStringList() << "PD" << QDate(2024, 1, 5)
                                          << "PD2401050001";
    // The October document lies outside the month and the 30th's 0012 is the latest, giving 0013.
    QTest::newRow("September stem") << QStringList{"RK2409300012", "RK2410010001"} << QStringList() << "RK"
                                    << QDate(2024, 9, 30) << "RK2409300013";
}

void TestDocNumbers::nextDocNumber()
{
    QFETCH(QStringList, documents);
    QFETCH(QStringList, reservations);
    QFETCH(QString, prefix);
    QFETCH(QDate, date);
    QFETCH(QString, expected);

    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    for (const QString& number : documents) {
        DocSpec doc;
        doc.number = number;
        // Only the number of each document is set; the rest of DocSpec keeps its defaults.
        AddDocument(set.db(), doc);
    }
    for (const QString& r : reservations) {
        const QStringList parts = r.split(QLatin1Char('|'));
        // Each reservation string splits at the bar into number, operator and days back.
        AddReservation(set.db(), parts[0], parts[1], parts[2].toInt());
    }
    // The operator name lets the operator's own reservations of today through.
    QCOMPARE(NextDocNumber(set.db(), prefix, QStringLiteral("TB1"), date, set.app().OperatorName), expected);
}

void TestDocNumbers::reserveNextDocNumberReservesTheProposal()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    const QDate date(2024, 5, 12);

    // The last argument is the Flg written on the reservation row.
    QCOMPARE(ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), date, 1),
             QStringLiteral("RK2405120001"));
    const RecordSet row = set.db().query(QStringLiteral("SELECT Flg, Other, DTTM FROM DanNo WHERE DanF1=?"),
                                         {QStringLiteral("RK2405120001")});
    QCOMPARE(row.rowCount(), 1);
    QCOMPARE(row.value(0, 0).toInt(), 1);
    QCOMPARE(row.text(0, 1), QStringLiteral("系统管理员"));
    // DTTM is the time of reserving, not the document date passed in.
    QVERIFY(row.text(0, 2).startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));

    // The operator's own reservation does not make the number taken for that operator.
    QCOMPARE(ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), date, 0),
             QStringLiteral("RK2405120001"));
    // The second call keeps the same number and rewrites the row's Flg with its own value.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT Flg FROM DanNo WHERE DanF1=?"), {QStringLiteral("RK2405120001")})
                 .toInt(),
             0);
}

void TestDocNumbers::fullMonthReservesTheNoNumberText()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    DocSpec doc;
    doc.number = QStringLiteral("RK2405109999");
    AddDocument(set.db(), doc);
    // With no number free, the no-number text itself is reserved under the operator's name.
    QCOMPARE(ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), QDate(2024, 5, 12), 1),
             NoFreeDocNumber);
    QCOMPARE(ReservationCount(set.db(), NoFreeDocNumber), 1);
    QCOMPARE(ReservedBy(set.db(), NoFreeDocNumber), QStringLiteral("系统管理员"));
}

void TestDocNumbers::secondWorkstationGetsAnotherNumber()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    Workstation other(set.setPath(), QStringLiteral("张三"));
    const QDate date(2024, 5, 12);

    const QString first = ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), date, 1);
    // The second connection sees the first one's 0001 reservation and moves on.
    const QString second = ReserveNextDocNumber(other.app, QStringLiteral("RK"), QStringLiteral("TB1"), date, 1);
    QCOMPARE(first, QStringLiteral("RK2405120001"));
    QCOMPARE(second, QStringLiteral("RK2405120002"));
    QCOMPARE(ReservedBy(set.db(), second), QStringLiteral("张三"));
}

void TestDocNumbers::proposalWaitsForAnotherWorkstationsWrite()
{
    // While one workstation writes, another may still read: a search done
    // outside the write lock would propose a number the writer is taking.
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    Workstation other(set.setPath(), QStringLiteral("张三"));
    // A short busy timeout makes the blocked call fail with Busy quickly instead of waiting.
    sqlite3_busy_timeout(other.app.CurrentDatabase.handle(), 50);
    const QDate date(2024, 5, 12);

    // The insert inside this open transaction holds the write lock on the file until commit.
    Transaction writing(set.db());
    AddReservation(set.db(), QStringLiteral("RK2405120001"), QStringLiteral("系统管理员"));
    try {
        ReserveNextDocNumber(other.app, QStringLiteral("RK"), QStringLiteral("TB1"), date, 1);
        QFAIL("the proposal did not wait for the other workstation's write");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Busy);
    }
    writing.commit();

    // After the commit, 0001 is reserved today by the first operator, so the second gets 0002.
    QCOMPARE(ReserveNextDocNumber(other.app, QStringLiteral("RK"), QStringLiteral("TB1"), date, 1),
             QStringLiteral("RK2405120002"));
}

void TestDocNumbers::searchAndReservationShareOneWriteLock()
{
    // Another workstation must not slip its reservation in between the search
    // and the reservation: both run after the write lock is taken.
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    QStringList statements;
    // Records every statement this connection runs during one reservation, then the trace is
    // switched off.
    sqlite3_trace_v2(set.db().handle(), SQLITE_TRACE_STMT, RecordStatement, &statements);
    ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), QDate(2024, 5, 12), 1);
    sqlite3_trace_v2(set.db().handle(), 0, nullptr, nullptr);

    // Finds the first recorded statement that starts with the text, ignoring leading blanks and
    // case, or -1.
    auto indexOf = [&](const QString& start) {
        for (int i = 0; i < statements.size(); ++i)
            if (statements[i].trimmed().startsWith(start, Qt::CaseInsensitive))
                return i;
        return -1;
    };
    // BEGIN IMMEDIATE takes the write lock at once, so the TB1 search and the DanNo insert must
    // both come after it and before COMMIT.
    const int begin = indexOf(QStringLiteral("BEGIN IMMEDIATE"));
    const int search = indexOf(QStringLiteral("select F1 from TB1"));
    const int insert = indexOf(QStringLiteral("insert into DanNo"));
    const int commit = indexOf(QStringLiteral("COMMIT"));
    QVERIFY2(begin >= 0 && search > begin && insert > search && commit > insert,
             qPrintable(statements.join(QLatin1Char('\n'))));
}

void TestDocNumbers::isDocNumberFree_data()
{
    // An empty reservedBy writes no row; otherwise one row is written for RK2405120001, the given
    // days back.
    QTest::addColumn<QString>("reservedBy");  // "" = no reservation
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("free");
    QTest::newRow("not reserved") << "" << 0 << "RK2405120001" << true;
    QTest::newRow("reserved today by another operator") << "张三" << 0 << "RK2405120001" << false;
    QTest::newRow("reserved today by the same operator") << "系统管理员" << 0 << "RK2405120001" << true;
    QTest::newRow("reserved yesterday") << "张三" << 1 << "RK2405120001" << true;
    // Lookup ignores case, so the lower-case number still meets the upper-case reservation.
    QTest::newRow("other case") << "张三" << 0 << "rk2405120001" << false;
    // The quote is looked up as part of the number and finds no reservation.
    QTest::newRow("quote in the number") << "" << 0 << "RK'01" << true;
}

void TestDocNumbers::isDocNumberFree()
{
    QFETCH(QString, reservedBy);
    QFETCH(int, daysAgo);
    QFETCH(QString, number);
    QFETCH(bool, free);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    if (!reservedBy.isEmpty())
        AddReservation(set.db(), QStringLiteral("RK2405120001"), reservedBy, daysAgo);
    QCOMPARE(IsDocNumberFree(set.db(), number, set.app().OperatorName), free);
}

void TestDocNumbers::isDocNumberFreeTrimsCallersText()
{
    FreshAccountSet set;
    // No login is needed here: IsDocNumberFree is given the operator name directly.
    AddReservation(set.db(), QStringLiteral("RK2405120001"), QStringLiteral("张三"));
    // IsDocNumberFree takes the number by reference and trims it in place before looking it up.
    QString number = QStringLiteral("  RK2405120001 ");
    QVERIFY(!IsDocNumberFree(set.db(), number, QStringLiteral("系统管理员")));
    QCOMPARE(number, QStringLiteral("RK2405120001"));
}

void TestDocNumbers::reserveNumberSkipsEmptyNumbers_data()
{
    QTest::addColumn<QString>("number");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "    ";
}

void TestDocNumbers::reserveNumberSkipsEmptyNumbers()
{
    QFETCH(QString, number);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // The number is trimmed in place; when nothing is left, no row is written.
    ReserveNumber(set.app(), number, 1);
    QCOMPARE(number, QString());
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT count(*) FROM DanNo")).toInt(), 0);
}

void TestDocNumbers::reserveNumberKeepsOneRowPerNumber()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    QString number = QStringLiteral(" RK2405120007 ");
    ReserveNumber(set.app(), number, 1);
    QCOMPARE(number, QStringLiteral("RK2405120007"));
    // Reserving the same number again leaves one row, now carrying the later Flg.
    ReserveNumber(set.app(), number, 2);
    QCOMPARE(ReservationCount(set.db(), number), 1);
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT Flg FROM DanNo WHERE DanF1=?"), {number}).toInt(), 2);
}

void TestDocNumbers::reserveNumberReplacesAnyReservation_data()
{
    QTest::addColumn<int>("daysAgo");
    // Yesterday's reservation is replaced the same way as today's.
    QTest::newRow("another operator's of today") << 0;
    QTest::newRow("another operator's of yesterday") << 1;
}

// A reservation is taken over whoever made it: the number then has the one row
// of the operator who reserved it last.
void TestDocNumbers::reserveNumberReplacesAnyReservation()
{
    QFETCH(int, daysAgo);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    AddReservation(set.db(), QStringLiteral("RK2405120007"), QStringLiteral("张三"), daysAgo);
    ReserveNumber(set.app(), QStringLiteral("RK2405120007"), 2);
    QCOMPARE(ReservationCount(set.db(), QStringLiteral("RK2405120007")), 1);
    QCOMPARE(ReservedBy(set.db(), QStringLiteral("RK2405120007")), QStringLiteral("系统管理员"));
    // The row now carries this operator's Flg.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT Flg FROM DanNo WHERE DanF1=?"), {QStringLiteral("RK2405120007")}).toInt(), 2);
    // The number is free for its new holder and taken for the operator whose reservation was
    // replaced.
    QVERIFY(IsDocNumberFree(set.db(), QStringLiteral("RK2405120007"), set.app().OperatorName));
    QVERIFY(!IsDocNumberFree(set.db(), QStringLiteral("RK2405120007"), QStringLiteral("张三")));
}

void TestDocNumbers::releaseNumberRemovesEveryReservation()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    AddReservation(set.db(), QStringLiteral("RK2405120001"), QStringLiteral("张三"));
    ReserveNumber(set.app(), QStringLiteral("RK2405120002"), 1);
    AddReservation(set.db(), QStringLiteral("RK2405120003"), QStringLiteral("李四"));

    // Release deletes every row of the number, whoever reserved it, and trims the number it is
    // given.
    ReleaseNumber(set.app(), QStringLiteral("RK2405120001"));
    ReleaseNumber(set.app(), QStringLiteral(" RK2405120002 "));

    QCOMPARE(ReservationCount(set.db(), QStringLiteral("RK2405120001")), 0);
    QCOMPARE(ReservationCount(set.db(), QStringLiteral("RK2405120002")), 0);
    // Reservations of other numbers stay untouched.
    QCOMPARE(ReservedBy(set.db(), QStringLiteral("RK2405120003")), QStringLiteral("李四"));
}

// A DanNo that cannot be read holds no reservation: the number is proposed as if none were
// reserved, and reserving and releasing say nothing. Documents that cannot be read are told.
void TestDocNumbers::unreadableReservationsCountAsFree()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    AddReservation(set.db(), QStringLiteral("RK2405120001"), QStringLiteral("张三"));
    // Renaming the table makes every later read and write of DanNo fail.
    set.db().execute(QStringLiteral("ALTER TABLE DanNo RENAME TO DanNo_gone"));
    const QDate date(2024, 5, 12);
    const QString me = set.app().OperatorName;

    // The failed reservation read counts as no reservations, so 0001 is proposed despite the row
    // written above.
    QCOMPARE(NextDocNumber(set.db(), QStringLiteral("RK"), QStringLiteral("TB1"), date, me),
             QStringLiteral("RK2405120001"));
    QCOMPARE(ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), date, 1),
             QStringLiteral("RK2405120001"));
    QVERIFY(IsDocNumberFree(set.db(), QStringLiteral("RK2405120001"), me));
    // Neither call throws although DanNo is gone.
    ReserveNumber(set.app(), QStringLiteral("RK2405120002"), 1);
    ReleaseNumber(set.app(), QStringLiteral("RK2405120001"));

    // Without TB1 the search for used numbers cannot run, and that failure is thrown with the
    // table's name in it.
    set.db().execute(QStringLiteral("ALTER TABLE TB1 RENAME TO TB1_gone"));
    try {
        NextDocNumber(set.db(), QStringLiteral("RK"), QStringLiteral("TB1"), date, me);
        QFAIL("documents that cannot be read gave a number");
    } catch (const DbError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("TB1")), qPrintable(e.description()));
    }
}

void TestDocNumbers::failedDeleteDoesNotStopTheInsert_data()
{
    QTest::addColumn<bool>("proposed");  // through the proposal of a new document, else ReserveNumber
    QTest::newRow("reserving a number") << false;
    QTest::newRow("proposing a number") << true;
}

// A reservation that cannot be deleted (here yesterday's, which blocks nothing) does not keep
// the operator's own from being written.
void TestDocNumbers::failedDeleteDoesNotStopTheInsert()
{
    // Both paths try to delete the number's earlier rows before inserting, as the replacement test
    // shows; here the delete fails and the insert must still happen.
    QFETCH(bool, proposed);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    Database& db = set.db();
    AddReservation(db, QStringLiteral("RK2405120001"), QStringLiteral("张三"), 1);
    // The trigger aborts every delete on DanNo, so the other operator's row of yesterday cannot be
    // removed.
    db.execute(QStringLiteral("CREATE TRIGGER keep_danno BEFORE DELETE ON DanNo BEGIN "
                              "SELECT RAISE(ABORT, 'reservation kept by the test'); END"));
    if (proposed)
        QCOMPARE(ReserveNextDocNumber(set.app(), QStringLiteral("RK"), QStringLiteral("TB1"), QDate(2024, 5, 12), 1),
                 QStringLiteral("RK2405120001"));
    else
        ReserveNumber(set.app(), QStringLiteral("RK2405120001"), 1);
    // Both rows remain, ordered by DTTM: yesterday's of the other operator first, then today's
    // own.
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(Other) FROM (SELECT Other FROM DanNo WHERE DanF1=? "
                                      "ORDER BY DTTM)"),
                       {QStringLiteral("RK2405120001")})
                 .toString(),
             QStringLiteral("张三,系统管理员"));
    // The operator's own row of today now makes the number taken for the other operator.
    QVERIFY(!IsDocNumberFree(db, QStringLiteral("RK2405120001"), QStringLiteral("张三")));
}

VX_REGISTER_TEST(TestDocNumbers)
#include "tst_docnumbers.moc"
