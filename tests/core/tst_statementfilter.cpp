/*
 * Tests `StatementFilter`, which appends `AND` conditions to a caller's statement text and adds
 * the matching values to the caller's bound-value list, leaving values out of the text.
 * `conditions` checks the exact text and values each call produces. `typedTextsFindWhatIsStored`
 * runs the filtered statement against a temporary table to show that quotes, `%` and `_` typed by
 * the operator match only the rows that literally hold them.
 */
#include "core/StatementFilter.h"
#include "platform/Database.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>

// The conditions a report adds to its statement: text and values bound apart.
class TestStatementFilter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditions_data();
    void conditions();
    void typedTextsFindWhatIsStored_data();
    void typedTextsFindWhatIsStored();
};

namespace {

// Chooses which `StatementFilter` call `apply` makes.
enum Kind { Code, LikeWhole, LikeAnywhere, Equals };

// Every kind filters column `c`; the code test calls `code` on `k` directly.
void apply(StatementFilter& f, int kind, const QString& typed)
{
    switch (kind) {
    case Code: f.code(QStringLiteral("c"), typed); break;
    case LikeWhole: f.like(QStringLiteral("c"), typed); break;
    case LikeAnywhere: f.like(QStringLiteral("c"), typed, StatementFilter::Anywhere); break;
    case Equals: f.equals(QStringLiteral("c"), typed); break;
    }
}

}  // namespace

void TestStatementFilter::conditions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    // Code is trimmed. Without wildcards it becomes an equality test; `*` and `?` turn it into a
    // `LIKE` with `%` and `_`. Blank input adds nothing.
    QTest::newRow("code plain") << int(Code) << " G1 " << " AND c = ?" << QVariantList{"G1"};
    QTest::newRow("code pattern") << int(Code) << "G?1*" << " AND c LIKE ? ESCAPE '\\'" << QVariantList{"G_1%"};
    QTest::newRow("code empty") << int(Code) << "  " << "" << QVariantList{};
    // `like` maps `*` to `%`, escapes a typed `%` with a backslash and keeps `?` literal;
    // `Anywhere` trims the text and wraps it in `%`.
    QTest::newRow("like whole") << int(LikeWhole) << "a*b" << " AND c LIKE ? ESCAPE '\\'" << QVariantList{"a%b"};
    QTest::newRow("like keeps ? and %") << int(LikeWhole) << "a?%" << " AND c LIKE ? ESCAPE '\\'"
                                        << QVariantList{"a?\\%"};
    QTest::newRow("like anywhere") << int(LikeAnywhere) << " x " << " AND c LIKE ? ESCAPE '\\'" << QVariantList{"%x%"};
    // `equals` binds the text unchanged, apostrophe included; empty text adds no condition.
    QTest::newRow("equals") << int(Equals) << "O'K" << " AND c = ?" << QVariantList{"O'K"};
    QTest::newRow("equals empty") << int(Equals) << "" << "" << QVariantList{};
}

void TestStatementFilter::conditions()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QString statement = QStringLiteral("SELECT 1 WHERE 1 = 1");
    // Starts with one value so the test proves new values are appended after existing ones.
    QVariantList bound{42};
    StatementFilter f(statement, bound);
    apply(f, kind, typed);
    QCOMPARE(statement, QStringLiteral("SELECT 1 WHERE 1 = 1") + sql);
    QCOMPARE(bound, QVariantList{42} + params);
}

// Quotes, percent signs and underscores typed by the operator reach the
// database as values: they find the row holding them and nothing else.
void TestStatementFilter::typedTextsFindWhatIsStored_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");
    // The rows below find only keys holding the typed text literally: "a_b" misses "axb", and the
    // quoted text matches nothing.
    QTest::newRow("apostrophe") << int(LikeAnywhere) << "'s" << QStringList{"G1"};
    QTest::newRow("percent") << int(LikeAnywhere) << "50%" << QStringList{"G2"};
    QTest::newRow("underscore") << int(LikeWhole) << "a_b" << QStringList{"G3"};
    QTest::newRow("injection") << int(Equals) << "x' OR '1'='1" << QStringList{};
    QTest::newRow("code pattern") << int(Code) << "g*" << QStringList{"G1", "G2", "G3"};
}

void TestStatementFilter::typedTextsFindWhatIsStored()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    FreshAccountSet set;
    Database& db = set.db();
    // `NOCASE` on both columns lets the code pattern `g*` match G1 to G3 but not H1.
    db.executeScript(QStringLiteral("CREATE TEMP TABLE t (k TEXT COLLATE NOCASE, c TEXT COLLATE NOCASE);"
                                    "INSERT INTO t VALUES ('G1', 'Joe''s');"
                                    "INSERT INTO t VALUES ('G2', '50% off');"
                                    "INSERT INTO t VALUES ('G3', 'a_b');"
                                    "INSERT INTO t VALUES ('H1', 'axb');"));
    QString sql = QStringLiteral("SELECT k FROM t WHERE 1 = 1");
    QVariantList params;
    StatementFilter f(sql, params);
    if (kind == Code)
        f.code(QStringLiteral("k"), typed);
    else
        apply(f, kind, typed);
    // Appended after the filter's conditions so the keys come back in a fixed order.
    sql += QStringLiteral(" ORDER BY k");
    Statement st(db, sql);
    st.bindAll(params);
    QStringList keys;
    while (st.step())
        keys << st.text(0);
    QCOMPARE(keys, found);
}

VX_REGISTER_TEST(TestStatementFilter)
#include "tst_statementfilter.moc"
