/*
 * Exercises the database wrapper: opening and its error kinds, NULL handling, transactions and
 * savepoints, locking between two connections, compaction, error texts and UpdatableRow. init
 * gives each test a new temporary folder. makeFile creates an encrypted file with table t(a TEXT,
 * b INTEGER) and commits all its rows in one transaction. openKind turns the outcome of open into
 * a DbError::Kind and reports Other when open succeeds. FreshAccountSet from the fixtures supplies
 * a template account set that has table TA3.
 */
#include "platform/Database.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <stdexcept>
#include <thread>
#include <unistd.h>

// Lets DbError::Kind be a QTest data column in openIsRefused_data.
Q_DECLARE_METATYPE(DbError::Kind)

class TestDatabase : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void templateOpensWithItsPassword();
    void openIsRefused_data();
    void openIsRefused();
    void readOnlyFileIsNoAccess();
    void nullReadsAsNull();
    void scalarRowTellsNoRowFromNull();
    void transactionRollsBackOnException();
    void nestedTransactionIsSavepoint();
    void secondConnectionWaitsForTheLock();
    void lockHeldPastTimeoutIsBusy();
    void compactionKeepsRowsAndPassword();
    void compactionRefusesExistingTarget();
    void updatableRowFindsAddsAndUpdates();
    void failureTellsTheEnginesMessage_data();
    void failureTellsTheEnginesMessage();
    void damagedFileIsTold();

private:
    QString path(const QString& name) const { return m_dir->path() + QLatin1Char('/') + name; }
    // A new encrypted file with table t(a, b) holding `rows` rows.
    QString makeFile(const QString& name, int rows = 0);
    static DbError::Kind openKind(const QString& file, const QString& password);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDatabase::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestDatabase::cleanup()
{
    m_dir.reset();
}

QString TestDatabase::makeFile(const QString& name, int rows)
{
    const QString file = path(name);
    Database db;
    // Created without a password argument. The "right password" row shows that such a file opens
    // with Database::DefaultPassword.
    db.create(file);
    db.execute(QStringLiteral("CREATE TABLE t (a TEXT, b INTEGER)"));
    // All inserts are committed together. The Database closes when makeFile returns, so callers
    // open the file with a new connection.
    Transaction tx(db);
    Statement insert(db, QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"));
    for (int i = 0; i < rows; ++i) {
        // Each a value is "行i" repeated 20 times; for i = 3 that is 20 copies of "行3". This gives
        // the compaction and damage tests enough bytes to work with.
        insert.bindAll({QStringLiteral("行%1").arg(i).repeated(20), i});
        insert.exec();
    }
    tx.commit();
    return file;
}

DbError::Kind TestDatabase::openKind(const QString& file, const QString& password)
{
    Database db;
    try {
        db.open(file, password);
    } catch (const DbError& e) {
        return e.kind();
    }
    // Other here means open succeeded. An error whose kind is Other would look the same, so a row
    // expecting Other asserts that the open worked.
    return DbError::Kind::Other;
}

void TestDatabase::templateOpensWithItsPassword()
{
    FreshAccountSet set;
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1='000'")).toString(), QStringLiteral("无类别"));
}

void TestDatabase::openIsRefused_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("password");
    QTest::addColumn<DbError::Kind>("kind");
    QTest::newRow("right password") << "encrypted" << Database::DefaultPassword << DbError::Kind::Other;
    QTest::newRow("wrong password") << "encrypted" << "QZK7392" << DbError::Kind::NotADatabase;
    QTest::newRow("no password") << "encrypted" << "" << DbError::Kind::NotADatabase;
    QTest::newRow("plain SQLite file") << "plain" << Database::DefaultPassword << DbError::Kind::NotADatabase;
    QTest::newRow("text file") << "text" << Database::DefaultPassword << DbError::Kind::NotADatabase;
    QTest::newRow("missing file") << "missing" << Database::DefaultPassword << DbError::Kind::NoAccess;
    QTest::newRow("folder") << "folder" << Database::DefaultPassword << DbError::Kind::NoAccess;
}

void TestDatabase::openIsRefused()
{
    QFETCH(QString, setup);
    QFETCH(QString, password);
    QFETCH(DbError::Kind, kind);

    // For the "missing" setup nothing is created at this path.
    QString file = path(QStringLiteral("账套.vxs"));
    if (setup == QLatin1String("encrypted")) {
        makeFile(QStringLiteral("账套.vxs"), 3);
    } else if (setup == QLatin1String("plain")) {
        WritePlainSqliteFile(file);
    } else if (setup == QLatin1String("text")) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Seven Chinese characters take 21 bytes in UTF-8, plus 2 for \r\n, so 400 copies make a
        // 9200-byte file.
        f.write(QByteArray("这不是账套文件\r\n").repeated(400));
    } else if (setup == QLatin1String("folder")) {
        // Puts a folder where the file is expected.
        QVERIFY(QDir().mkpath(file));
    }
    QCOMPARE(openKind(file, password), kind);
}

void TestDatabase::readOnlyFileIsNoAccess()
{
    // root bypasses permission bits, so the read-only file would still open for writing.
    if (geteuid() == 0)
        QSKIP("root may write any file");
    const QString file = makeFile(QStringLiteral("只读.vxs"), 1);
    // With read permission only, open reports NoAccess, so open needs write access.
    QVERIFY(QFile(file).setPermissions(QFileDevice::ReadOwner));
    QCOMPARE(openKind(file, Database::DefaultPassword), DbError::Kind::NoAccess);
}

void TestDatabase::nullReadsAsNull()
{
    Database db;
    db.open(makeFile(QStringLiteral("n.vxs")));
    // An invalid QVariant is bound as SQL NULL.
    db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES (?, ?)"), {QVariant(), 0});
    QCOMPARE(db.scalar(QStringLiteral("SELECT typeof(a) FROM t")).toString(), QStringLiteral("null"));

    const RecordSet rs = db.query(QStringLiteral("SELECT a, b FROM t"));
    QCOMPARE(rs.rowCount(), 1);
    QVERIFY(!rs.value(0, QStringLiteral("a")).isValid());
    // The upper-case "B" still finds column b, so value() matches column names regardless of case.
    QVERIFY(rs.value(0, QStringLiteral("B")).isValid());
    QCOMPARE(rs.value(0, QStringLiteral("b")).toInt(), 0);
    QVERIFY(!db.scalar(QStringLiteral("SELECT a FROM t")).isValid());
    // An unknown column throws DbError instead of returning an invalid value.
    QVERIFY_THROWS_EXCEPTION(DbError, rs.value(0, QStringLiteral("c")));
}

void TestDatabase::scalarRowTellsNoRowFromNull()
{
    Database db;
    db.open(makeFile(QStringLiteral("s.vxs")));
    db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES (NULL, 1)"));

    // scalarRow gives nullopt when there is no row and an invalid QVariant when the row's value is
    // NULL. scalar returns an invalid value in both cases.
    const auto none = db.scalarRow(QStringLiteral("SELECT a FROM t WHERE b = 2"));
    QVERIFY(!none.has_value());
    const auto nullRow = db.scalarRow(QStringLiteral("SELECT a FROM t WHERE b = ?"), {1});
    QVERIFY(nullRow.has_value());
    QVERIFY(!nullRow->isValid());
    QVERIFY(!db.scalar(QStringLiteral("SELECT a FROM t WHERE b = 2")).isValid());
}

void TestDatabase::transactionRollsBackOnException()
{
    Database db;
    db.open(makeFile(QStringLiteral("tx.vxs"), 1));
    try {
        // tx is destroyed without commit while the exception leaves the block, which rolls back
        // both statements.
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 2)"));
        db.execute(QStringLiteral("UPDATE t SET a = 'changed'"));
        throw std::runtime_error("the second step failed");
    } catch (const std::runtime_error&) {
    }
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t WHERE a = 'changed'")).toInt(), 0);

    // A failing statement inside the transaction undoes the earlier ones too.
    QVERIFY_THROWS_EXCEPTION(DbError, [&] {
        // The lambda is called at once. tx is destroyed while the DbError propagates, before the
        // macro catches it.
        Transaction tx(db);
        db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('y', 3)"));
        db.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        tx.commit();
    }());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

void TestDatabase::nestedTransactionIsSavepoint()
{
    Database db;
    db.open(makeFile(QStringLiteral("nested.vxs")));
    {
        Transaction outer(db);
        db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('outer', 1)"));
        try {
            // Inside an open outer transaction this acts as a savepoint. The throw undoes only the
            // 'inner' row.
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('inner', 2)"));
            throw std::runtime_error("inner step failed");
        } catch (const std::runtime_error&) {
        }
        // Rolling back the inner level leaves the outer transaction open.
        QVERIFY(db.inTransaction());
        {
            Transaction inner(db);
            db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('kept', 3)"));
            inner.commit();
        }
        outer.commit();
    }
    // Ordered by b, this gives "outer,kept": the 'inner' row is gone.
    QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(a, ',') FROM (SELECT a FROM t ORDER BY b)")).toString(),
             QStringLiteral("outer,kept"));

    // A committed inner transaction still goes when the outer one rolls back.
    {
        // The outer level is never committed, so its destructor undoes the inner DELETE even
        // though the inner level was committed. Two rows remain.
        Transaction outer(db);
        {
            Transaction inner(db);
            db.execute(QStringLiteral("DELETE FROM t"));
            inner.commit();
        }
    }
    QVERIFY(!db.inTransaction());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 2);
}

void TestDatabase::secondConnectionWaitsForTheLock()
{
    const QString file = makeFile(QStringLiteral("wait.vxs"));
    Database first;
    Database second;
    first.open(file);
    second.open(file);

    // Held through a pointer so the other thread can commit it and the main thread can destroy it
    // after join.
    auto holder = std::make_unique<Transaction>(first);
    first.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('first', 1)"));
    // The committer thread releases the lock after 300 ms. Meanwhile the second connection's
    // transaction has to wait instead of failing, so its default wait must be longer than that.
    std::thread committer([&] {
        QThread::msleep(300);
        holder->commit();
    });
    QElapsedTimer waited;
    waited.start();
    {
        Transaction tx(second);
        second.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('second', 2)"));
        tx.commit();
    }
    const qint64 ms = waited.elapsed();
    committer.join();
    // Reset only after join, so the transaction is not destroyed while the thread may still be
    // using it.
    holder.reset();
    // 250 rather than 300 leaves room for timer coarseness.
    QVERIFY2(ms >= 250, qPrintable(QString::number(ms)));
    QCOMPARE(first.scalar(QStringLiteral("SELECT group_concat(a, ',') FROM (SELECT a FROM t ORDER BY b)")).toString(),
             QStringLiteral("first,second"));
}

void TestDatabase::lockHeldPastTimeoutIsBusy()
{
    const QString file = makeFile(QStringLiteral("busy.vxs"), 1);
    Database first;
    Database second;
    first.open(file);
    second.open(file);
    // The second connection waits only 150 ms for a lock.
    second.setBusyTimeout(150);

    Transaction holder(first);
    first.execute(QStringLiteral("UPDATE t SET a = 'first'"));
    QElapsedTimer waited;
    waited.start();
    try {
        // Starting the transaction already asks for the write lock, as the BEGIN IMMEDIATE in the
        // error text shows, so it fails here with Busy.
        Transaction tx(second);
        QFAIL("the second connection got the write lock");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Busy);
        QCOMPARE(e.description(), QStringLiteral("其它工作站正在使用账套数据，请稍候再试。"));
        QVERIFY(e.technical().contains(QStringLiteral("BEGIN IMMEDIATE")));
    }
    // 100 rather than 150 leaves room for timer coarseness.
    QVERIFY(waited.elapsed() >= 100);
    try {
        // A plain write outside any transaction is refused as Busy in the same way.
        second.execute(QStringLiteral("UPDATE t SET a = 'second'"));
        QFAIL("the second connection wrote past the lock");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Busy);
    }
    holder.commit();
    // After the holder commits, the second connection can write, and the first connection reads
    // its value.
    second.execute(QStringLiteral("UPDATE t SET a = 'second'"));
    QCOMPARE(first.scalar(QStringLiteral("SELECT a FROM t")).toString(), QStringLiteral("second"));
}

void TestDatabase::compactionKeepsRowsAndPassword()
{
    // Of the 3000 rows, the DELETE keeps those with b divisible by 3 (0, 3, …, 2997), which is
    // 1000 rows.
    const QString source = makeFile(QStringLiteral("大账套.vxs"), 3000);
    {
        Database db;
        db.open(source);
        db.execute(QStringLiteral("DELETE FROM t WHERE b % 3 <> 0"));
    }
    const QString target = path(QStringLiteral("压缩.vxs"));
    Database::compactFile(source, target);

    // Two thirds of the rows are gone, so the compacted copy should be less than half the size.
    QVERIFY(QFileInfo(target).size() < QFileInfo(source).size() / 2);
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A plain SQLite file begins with "SQLite format 3"; an encrypted one does not.
    QVERIFY(!f.read(16).startsWith("SQLite format 3"));
    f.close();

    Database db;
    db.open(target);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1000);
    // 3 × (0 + 1 + … + 999) = 3 × 499500 = 1498500.
    QCOMPARE(db.scalar(QStringLiteral("SELECT sum(b) FROM t")).toLongLong(), 3LL * (999LL * 1000 / 2));
    QCOMPARE(db.scalar(QStringLiteral("SELECT a FROM t WHERE b = 2997")).toString(),
             QStringLiteral("行2997").repeated(20));
    db.close();
    // Refusing a wrong password shows the copy is still encrypted with the default password.
    QCOMPARE(openKind(target, QStringLiteral("QZK7392")), DbError::Kind::NotADatabase);
}

void TestDatabase::compactionRefusesExistingTarget()
{
    const QString source = makeFile(QStringLiteral("源.vxs"), 10);
    // The existing target holds 1 row. The check below shows it was left untouched after the
    // refusal.
    const QString target = makeFile(QStringLiteral("已有.vxs"), 1);
    try {
        Database::compactFile(source, target);
        QFAIL("an existing file was overwritten");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::NoAccess);
    }
    Database db;
    db.open(target);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1);
}

void TestDatabase::failureTellsTheEnginesMessage_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("script");
    QTest::addColumn<QString>("engine");
    // script selects executeScript instead of query. The engine column is the engine's message
    // expected inside both texts.
    QTest::newRow("a table that is not there") << "SELECT nothing FROM nowhere" << false << "no such table: nowhere";
    QTest::newRow("a condition the engine refuses")
        << "SELECT * FROM t WHERE a = 'x' AND AND b = 1" << false << "near \"AND\": syntax error";
    QTest::newRow("a script") << "CREATE TABLE t (F1 TEXT)" << true << "table t already exists";
}

// A failure of no kind the program names is told by the program's sentence with the
// engine's own message on the next line; the statement stays with the error for the developer.
void TestDatabase::failureTellsTheEnginesMessage()
{
    QFETCH(QString, sql);
    QFETCH(bool, script);
    QFETCH(QString, engine);
    const QString file = makeFile(QStringLiteral("错.vxs"), 1);
    Database db;
    db.open(file);
    try {
        if (script)
            db.executeScript(sql);
        else
            db.query(sql);
        QFAIL("a bad statement ran");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Other);
        // The program's fixed sentence, a carriage return, then the engine's message.
        QCOMPARE(e.description(), QStringLiteral("数据库操作出错。\r") + engine);
        QVERIFY(e.technical().contains(engine));
        QVERIFY(e.technical().contains(sql));
    }
}

void TestDatabase::damagedFileIsTold()
{
    const QString file = makeFile(QStringLiteral("坏.vxs"), 3000);
    {
        // Scramble pages in the middle of the file: the header still decrypts.
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Writing from half the file's size onward leaves the start intact, so open still succeeds
        // and the damage only shows when pages are read.
        f.seek(f.size() / 2);
        f.write(QByteArray(40000, '\x5a'));
    }
    try {
        Database db;
        db.open(file);
        // Reading every row's a forces the engine through the scrambled pages.
        db.query(QStringLiteral("SELECT count(*), sum(length(a)) FROM t"));
        QFAIL("a damaged file was read");
    } catch (const DbError& e) {
        // Depending on what the engine finds, the damage can come out as either kind, so both are
        // accepted.
        QVERIFY2(e.kind() == DbError::Kind::Damaged || e.kind() == DbError::Kind::NotADatabase,
                 qPrintable(e.technical()));
        QVERIFY2(e.description().contains(QStringLiteral("损坏")) || e.description().contains(QStringLiteral("不是有效的账套文件")),
                 qPrintable(e.description()));
        // The engine's English wording must not reach the user-facing description.
        QVERIFY2(!e.description().contains(QStringLiteral("malformed")), qPrintable(e.description()));
    }
}

void TestDatabase::updatableRowFindsAddsAndUpdates()
{
    FreshAccountSet set;
    Database& db = set.db();

    UpdatableRow row(db, QStringLiteral("TA3"));
    // A search with no match returns false and leaves the row marked new.
    QVERIFY(!row.find(QStringLiteral("F1 = ?"), {QStringLiteral("999")}));
    QVERIFY(row.isNew());

    QVERIFY(row.find(QStringLiteral("F1 = ?"), {QStringLiteral("000")}));
    // The lower-case "f2" still finds F2.
    QCOMPARE(row.get(QStringLiteral("f2")).toString(), QStringLiteral("无类别"));
    row.set(QStringLiteral("BColor"), 255);
    // The update writes BColor, and the F2 check below shows the other fields keep the values they
    // were found with.
    row.update();
    QCOMPARE(db.scalar(QStringLiteral("SELECT BColor FROM TA3 WHERE F1 = '000'")).toInt(), 255);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = '000'")).toString(), QStringLiteral("无类别"));

    row.addNew();
    QVERIFY(row.isNew());
    row.set(QStringLiteral("F1"), QStringLiteral("0012"));
    row.set(QStringLiteral("F2"), QStringLiteral("五金"));
    // Setting the same field twice keeps the last value.
    row.set(QStringLiteral("F2"), QStringLiteral("五金件"));
    row.update();
    // After the update the row counts as stored, so the next update changes it instead of
    // inserting another; the count stays at 2.
    QVERIFY(!row.isNew());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TA3")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = '0012'")).toString(), QStringLiteral("五金件"));

    // Stored fields read back, and a second update changes the same row.
    row.set(QStringLiteral("F2"), QStringLiteral("五金配件"));
    row.update();
    QCOMPARE(row.get(QStringLiteral("F1")).toString(), QStringLiteral("0012"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM TA3")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1 = '0012'")).toString(), QStringLiteral("五金配件"));
}

VX_REGISTER_TEST(TestDatabase)
#include "tst_database.moc"
