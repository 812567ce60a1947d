/*
 * Pins the text and number helpers used around SQL and data entry. These cover scalar reads from
 * the account database, input cleaning, number and date formatting and parsing, leading-value
 * reads, entry checks for typed numbers, and code-to-name lookup. Database cases each open a
 * FreshAccountSet, whose seeded tables (TA3, TE1) supply the known rows, while pure text cases
 * need none. Several helpers take their argument by non-const reference and rewrite it, so those
 * tests compare both the return value and the caller's variable afterward.
 */
#include "core/SqlText.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <limits>

class TestSqlText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sqlScalar_data();
    void sqlScalar();
    void sqlScalarCheckedTellsNoRowFromFailure_data();
    void sqlScalarCheckedTellsNoRowFromFailure();
    void sqlScalarWithoutOpenDatabase();
    void sqlSafe_data();
    void sqlSafe();
    void numText_data();
    void numText();
    void formatPattern_data();
    void formatPattern();
    void dateTexts_data();
    void dateTexts();
    void parseDate_data();
    void parseDate();
    void parseDateRewritesCallersText();
    void isDateText_data();
    void isDateText();
    void leadValue_data();
    void leadValue();
    void boxValue_data();
    void boxValue();
    void typedNumber_data();
    void typedNumber();
    void keptNumber_data();
    void keptNumber();
    void afterSpace_data();
    void afterSpace();
    void unitName_data();
    void unitName();
};

// SqlScalar answers with the first field of the first row as text. It gives empty text alike for
// no row, a null, a syntax error and a missing table or column, and whole reals lose their
// fraction (12.0 → "12").
void TestSqlText::sqlScalar_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no row") << "select F2 from TA3 where F1='nope'" << "";
    QTest::newRow("null field") << "select null" << "";
    QTest::newRow("syntax error") << "selec F2 frm TA3" << "";
    QTest::newRow("missing table") << "select F1 from NoSuchTable" << "";
    QTest::newRow("missing column") << "select Nope from TA3" << "";
    QTest::newRow("text") << "select F2 from TA3 where F1='000'" << "无类别";
    QTest::newRow("empty text") << "select ''" << "";
    QTest::newRow("integer") << "select 1111" << "1111";
    QTest::newRow("real") << "select 0.5" << "0.5";
    QTest::newRow("whole real") << "select 12.0" << "12";
    // Only the first row in F1 order and its first field are returned, here "000".
    QTest::newRow("first row, first field") << "select F1, F2 from TA3 order by F1" << "000";
}

void TestSqlText::sqlScalar()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    FreshAccountSet set;
    QCOMPARE(SqlScalar(set.db(), sql), expected);
}

// SqlScalarChecked separates the cases that SqlScalar folds into empty text. A null value is still
// Found with empty text, a row-less query is NoRow, and a missing table is Failed.
void TestSqlText::sqlScalarCheckedTellsNoRowFromFailure_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("found") << "select F3 from TE1 where F1='001'" << int(ScalarAnswer::State::Found) << "";
    QTest::newRow("found null") << "select null" << int(ScalarAnswer::State::Found) << "";
    QTest::newRow("no row") << "select F3 from TE1 where F1='nobody'" << int(ScalarAnswer::State::NoRow) << "";
    QTest::newRow("failed") << "select F3 from TE9 where F1='001'" << int(ScalarAnswer::State::Failed) << "";
    QTest::newRow("value") << "select F2 from TE1 where F1='001'" << int(ScalarAnswer::State::Found)
                           << "系统管理员";
}

void TestSqlText::sqlScalarCheckedTellsNoRowFromFailure()
{
    QFETCH(QString, sql);
    QFETCH(int, state);
    QFETCH(QString, text);
    FreshAccountSet set;
    const ScalarAnswer answer = SqlScalarChecked(set.db(), sql);
    QCOMPARE(int(answer.state), state);
    QCOMPARE(answer.text, text);
}

// A Database that was never opened gives empty text and a failed answer rather than a throw.
void TestSqlText::sqlScalarWithoutOpenDatabase()
{
    Database closed;
    QCOMPARE(SqlScalar(closed, QStringLiteral("select 1")), QString());
    QVERIFY(SqlScalarChecked(closed, QStringLiteral("select 1")).failed());
}

// SqlSafe drops tabs and line breaks anywhere and trims blanks at both ends. It leaves quotes,
// question marks, * and % as typed. The blank before "\r\n" survives, so end trimming does not see
// through a line break that is then removed.
void TestSqlText::sqlSafe_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("quote and question mark stay as typed") << "  O'Brien?  " << "O'Brien?";
    QTest::newRow("only spaces") << "     " << "";
    QTest::newRow("star stays") << "*" << "*";
    QTest::newRow("percent stays") << "%" << "%";
    QTest::newRow("double quote stays") << "say \"hi\"" << "say \"hi\"";
    QTest::newRow("blank before line break stays") << "abc \r\n" << "abc ";
    QTest::newRow("tabs removed") << "a\tb" << "ab";
    // The line break is removed with nothing put in its place, joining "b" and "c".
    QTest::newRow("line breaks inside go") << "a'b\nc??" << "a'bc??";
    // Full-width punctuation is not treated like its ASCII counterparts.
    QTest::newRow("full-width left alone") << "？’" << "？’";
}

// With a non-const string, SqlSafe rewrites the caller's variable. With a const one it only
// returns the cleaned copy and the original stays as input.
void TestSqlText::sqlSafe()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QString variable = input;
    QCOMPARE(SqlSafe(variable), expected);
    QCOMPARE(variable, expected);
    const QString constant = input;
    QCOMPARE(SqlSafe(constant), expected);
    QCOMPARE(constant, input);
}

// NumText keeps at most eight decimals, rounds half away from zero, drops trailing zeros and the
// point, and writes negative zero as "0". 1e-7 switches to exponent form while 1e-6 stays plain,
// and a fifteen-digit whole number stays plain while 1e15 becomes "1E+15".
void TestSqlText::numText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("minus half") << -0.5 << "-0.5";
    QTest::newRow("third") << 1.0 / 3.0 << "0.33333333";
    QTest::newRow("minus third") << -1.0 / 3.0 << "-0.33333333";
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("100") << 100.0 << "100";
    QTest::newRow("rounding drops zeros") << 2.000000001 << "2";
    // The ninth decimal 5 rounds the eighth up, from 8 to 9.
    QTest::newRow("half away from zero") << 0.123456785 << "0.12345679";
    QTest::newRow("tiny in exponent form") << 1e-7 << "1E-07";
    QTest::newRow("millionth") << 1e-6 << "0.000001";
    // Only eight decimals are kept even for a small value, so 0.000001234567891 becomes
    // "0.00000123".
    QTest::newRow("small rounded") << 0.000001234567891 << "0.00000123";
    QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("large in exponent form") << 1e15 << "1E+15";
    // 0.1+0.2 is not exactly 0.3 as a double, but rounding at eight decimals hides the error.
    QTest::newRow("binary fraction") << 0.1 + 0.2 << "0.3";
    QTest::newRow("price") << 1234.56 << "1234.56";
}

void TestSqlText::numText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumText(value), expected);
}

// FormatPattern takes the decimals by reference. Above 12 it lowers the caller's variable to 12,
// while a negative count is left as it is and gives the same "#0" as zero.
void TestSqlText::formatPattern_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("after");
    QTest::newRow("13 is lowered") << 13 << "#0.000000000000" << 12;
    QTest::newRow("12") << 12 << "#0.000000000000" << 12;
    QTest::newRow("2") << 2 << "#0.00" << 2;
    QTest::newRow("0") << 0 << "#0" << 0;
    QTest::newRow("negative is kept") << -1 << "#0" << -1;
}

void TestSqlText::formatPattern()
{
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QFETCH(int, after);
    QCOMPARE(FormatPattern(decimals), expected);
    QCOMPARE(decimals, after);
}

// The shown form is year-month-day without padding, and the stored form pads month and day to two
// digits.
void TestSqlText::dateTexts_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("month and day of one digit") << QDate(2025, 1, 1) << "2025-1-1" << "2025-01-01";
    QTest::newRow("day of one digit") << QDate(2026, 12, 5) << "2026-12-5" << "2026-12-05";
    QTest::newRow("month of one digit") << QDate(2026, 3, 20) << "2026-3-20" << "2026-03-20";
    QTest::newRow("two digits each") << QDate(2024, 12, 31) << "2024-12-31" << "2024-12-31";
}

// A date is shown one way, whether made from a date or read back from its stored text.
void TestSqlText::dateTexts()
{
    QFETCH(QDate, date);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QCOMPARE(DateText(date), shown);
    QCOMPARE(SqlDate(date), stored);
    QCOMPARE(StoredDateText(stored), shown);
    // StoredDateText drops a time part after the stored date.
    QCOMPARE(StoredDateText(stored + QStringLiteral(" 10:20:30")), shown);
    QCOMPARE(date.toString(DateTextFormat()), shown);
    // A text that is no stored date stays as it is.
    QCOMPARE(StoredDateText(shown), shown);
}

// A four-digit group is taken as the year wherever it stands. A year last or in the middle makes
// the other two groups day then month (5 2024 7 → 5 July 2024). Years in these rows always land in
// 20xx: 24 → 2024, 7 → 2007, 1999 → 2099. A missing month or day becomes 1. Text without two or
// more groups answers today, while an out-of-range month or day, or digits run together, throws
// DateError.
void TestSqlText::parseDate_data()
{
    // A null expected date stands for today.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<bool>("fails");
    QTest::newRow("empty") << "" << QDate() << false;
    QTest::newRow("padded dashes") << "2024-05-07" << QDate(2024, 5, 7) << false;
    QTest::newRow("slashes") << "2024/5/7" << QDate(2024, 5, 7) << false;
    QTest::newRow("with time") << "2024-5-7 10:30:00" << QDate(2024, 5, 7) << false;
    QTest::newRow("Chinese words") << "2024年5月7日" << QDate(2024, 5, 7) << false;
    QTest::newRow("year last: day then month") << "5月7日2024年" << QDate(2024, 7, 5) << false;
    QTest::newRow("two-digit year") << "24 5 7" << QDate(2024, 5, 7) << false;
    QTest::newRow("year only") << "2024" << QDate(2024, 1, 1) << false;
    QTest::newRow("year and month") << "2024 5" << QDate(2024, 5, 1) << false;
    QTest::newRow("letters") << "abc" << QDate() << false;
    QTest::newRow("one group") << "12" << QDate() << false;
    // Two groups read as year 12 and month 25, and the month is out of range.
    QTest::newRow("month above 12") << "12 25" << QDate() << true;
    QTest::newRow("year in the middle") << "5 2024 7" << QDate(2024, 7, 5) << false;
    QTest::newRow("year beyond 2029") << "2030 1 1" << QDate(2030, 1, 1) << false;
    QTest::newRow("last century") << "1999 5 7" << QDate(2099, 5, 7) << false;
    QTest::newRow("one-digit year") << "7 3 5" << QDate(2007, 3, 5) << false;
    QTest::newRow("digits run together") << "20240507" << QDate() << true;
    QTest::newRow("invalid day") << "2024-02-30" << QDate() << true;
}

// A failing row must throw DateError. Every other row compares with its date, and today stands in
// for a null one.
void TestSqlText::parseDate()
{
    QFETCH(QString, input);
    QFETCH(QDate, expected);
    QFETCH(bool, fails);
    QString text = input;
    if (fails) {
        QVERIFY_THROWS_EXCEPTION(DateError, ParseDate(text));
        return;
    }
    QCOMPARE(ParseDate(text), expected.isValid() ? expected : QDate::currentDate());
}

// ParseDate trims the caller's text in place, and all-blank text becomes empty and answers today.
// Separators such as "?" are left in the text, though they still split the groups.
void TestSqlText::parseDateRewritesCallersText()
{
    QString text = QStringLiteral("  2024/5/7 ");
    QCOMPARE(ParseDate(text), QDate(2024, 5, 7));
    QCOMPARE(text, QStringLiteral("2024/5/7"));

    text = QStringLiteral("   ");
    QCOMPARE(ParseDate(text), QDate::currentDate());
    QCOMPARE(text, QString());

    text = QStringLiteral("2024?5?7");
    QCOMPARE(ParseDate(text), QDate(2024, 5, 7));
    QCOMPARE(text, QStringLiteral("2024?5?7"));
}

// A text is a date as it stands, or it is none, even where ParseDate reads a
// date from its digits or answers today.
void TestSqlText::isDateText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("isDate");
    QTest::newRow("padded dashes") << "2024-05-07" << true;
    QTest::newRow("unpadded") << "2024-5-7" << true;
    QTest::newRow("slashes") << "2024/5/7" << true;
    QTest::newRow("with time") << "2024-5-7 10:30:00" << true;
    QTest::newRow("blanks around") << "  2024-5-7 " << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("letters") << "abc" << false;
    QTest::newRow("one group") << "12" << false;
    QTest::newRow("groups of digits") << "24 5 7" << false;
    QTest::newRow("year only") << "2024" << false;
    QTest::newRow("invalid day") << "2024-02-30" << false;
    QTest::newRow("digits run together") << "20240507" << false;
}

void TestSqlText::isDateText()
{
    QFETCH(QString, input);
    QFETCH(bool, isDate);
    QCOMPARE(IsDateText(input), isDate);
    // Every text that IsDateText accepts must also parse to a valid date.
    if (isDate) {
        QString text = input;
        QVERIFY(ParseDate(text).isValid());
    }
}

// LeadValue reads the number the text starts with, after skipping leading blanks, and stops where
// the number ends ("42abc" → 42). Text that starts with a letter gives 0.
void TestSqlText::leadValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("code and name") << "12 Box" << 12.0;
    QTest::newRow("leading blank") << " 7" << 7.0;
    QTest::newRow("letter first") << "A1 x" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("decimal") << "2.5 kg" << 2.5;
    QTest::newRow("negative") << "-3 y" << -3.0;
    QTest::newRow("no blank") << "42abc" << 42.0;
}

void TestSqlText::leadValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(LeadValue(text), expected);
}

// BoxValue first drops blanks, tabs and line breaks anywhere, so " 1 2.5 " joins into 12.5. It
// then reads the leading number, ignores a trailing unit ("5kg" → 5) and gives 0 when no number
// leads.
void TestSqlText::boxValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("plain") << "12.5" << 12.5;
    QTest::newRow("blanks inside are dropped") << " 1 2.5 " << 12.5;
    QTest::newRow("tab and line break") << "\t3\r\n" << 3.0;
    QTest::newRow("unit after the number") << "5kg" << 5.0;
    QTest::newRow("no number") << "kg" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("negative") << "-2" << -2.0;
}

void TestSqlText::boxValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(BoxValue(text), expected);
}

// TypedNumber drops blanks as BoxValue does, but refuses any other stray character, including a
// unit, a thousands comma or a second point. Empty text is 0, and a leading or trailing point is
// accepted. Magnitudes of 1e15 and up, including ones past a double's range, get the too-large
// refusal, while nan and inf get the invalid one.
void TestSqlText::typedNumber_data()
{
    const QString tooLarge = QStringLiteral("数值太大，不能超过15位整数！");
    const QString invalid = QStringLiteral("不是有效的数字，请重新输入！");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refusal");  // "" = taken
    QTest::newRow("plain") << "12.5" << 12.5 << "";
    QTest::newRow("blanks inside are dropped") << " 1 2.5 " << 12.5 << "";
    QTest::newRow("empty is nothing") << "" << 0.0 << "";
    QTest::newRow("negative") << "-2" << -2.0 << "";
    QTest::newRow("leading point") << ".5" << 0.5 << "";
    QTest::newRow("trailing point") << "5." << 5.0 << "";
    // The exponent form NumText writes is accepted back.
    QTest::newRow("as NumText writes a small one") << "1E-07" << 1e-7 << "";
    // A value below a double's range underflows to 0 and is taken.
    QTest::newRow("below a double's range") << "1e-400" << 0.0 << "";
    QTest::newRow("largest kept") << "999999999999999" << 999999999999999.0 << "";
    QTest::newRow("letters") << "abc" << 0.0 << invalid;
    QTest::newRow("two points") << "12..5" << 0.0 << invalid;
    QTest::newRow("thousands comma") << "1,000" << 0.0 << invalid;
    QTest::newRow("unit after the number") << "5kg" << 0.0 << invalid;
    QTest::newRow("letters after the digits") << "12abc" << 0.0 << invalid;
    QTest::newRow("too large") << "1e308" << 0.0 << tooLarge;
    QTest::newRow("beyond double") << "1e400" << 0.0 << tooLarge;
    // 309 nines lies beyond a double's range and counts as too large, not as invalid.
    QTest::newRow("309 nines") << QString(309, QLatin1Char('9')) << 0.0 << tooLarge;
    QTest::newRow("20 digits") << "12345678901234567890" << 0.0 << tooLarge;
    QTest::newRow("1E+15") << "1000000000000000" << 0.0 << tooLarge;
    QTest::newRow("not a number") << "nan" << 0.0 << invalid;
    QTest::newRow("NaN") << "NaN" << 0.0 << invalid;
    QTest::newRow("infinity") << "inf" << 0.0 << invalid;
    QTest::newRow("minus infinity") << "-inf" << 0.0 << invalid;
}

// A taken value must also pass KeptNumber. A refused one yields NotANumberText: the trimmed text
// in brackets followed by the refusal message.
void TestSqlText::typedNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, refusal);
    const std::optional<double> v = TypedNumber(text);
    QCOMPARE(v.has_value(), refusal.isEmpty());
    if (v) {
        QCOMPARE(*v, value);
        QVERIFY(KeptNumber(*v));
    } else {
        QCOMPARE(NotANumberText(text), QLatin1Char('[') + text.trimmed() + QLatin1Char(']') + refusal);
    }
}

// A figure handed to a service is held to the rule a typed one is.
void TestSqlText::keptNumber_data()
{
    // The bound is strict on both sides: 999999999999999 is kept, while 1e15 and -2e15 are
    // refused. NaN and both infinities are refused as invalid. The refusal brackets the value in
    // NumText's exponent form (1e15 → [1E+15]).
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("refusal");  // "" = kept
    QTest::newRow("negative") << -5.0 << "";
    QTest::newRow("largest kept") << 999999999999999.0 << "";
    QTest::newRow("1E+15") << 1e15 << "[1E+15]数值太大，不能超过15位整数！";
    QTest::newRow("1E+308") << 1e308 << "[1E+308]数值太大，不能超过15位整数！";
    QTest::newRow("below -1E+15") << -2e15 << "[-2E+15]数值太大，不能超过15位整数！";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "[nan]不是有效的数字，请重新输入！";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "[inf]不是有效的数字，请重新输入！";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "[-inf]不是有效的数字，请重新输入！";
}

// KeptNumber and UnkeptNumberText must agree, with empty text exactly when the value is kept.
void TestSqlText::keptNumber()
{
    QFETCH(double, value);
    QFETCH(QString, refusal);
    QCOMPARE(KeptNumber(value), refusal.isEmpty());
    QCOMPARE(UnkeptNumberText(value), refusal);
}

// AfterSpace trims the ends, then returns what follows the first blank. Only that one blank is
// consumed, so "A001  x" gives " x", and text with no blank gives empty text.
void TestSqlText::afterSpace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("code and name") << "A001 Main store" << "Main store";
    QTest::newRow("code only") << "A001" << "";
    QTest::newRow("two blanks") << "A001  x" << " x";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("surrounding blanks") << " A001 x " << "x";
}

void TestSqlText::afterSpace()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(AfterSpace(text), expected);
}

// The code is the part before the first '.', trimmed and matched regardless of case, and the
// unit's stored name is returned. An unknown code comes back as the code itself, and a quote in
// the code still yields the code.
void TestSqlText::unitName_data()
{
    QTest::addColumn<QString>("codeText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("code dot name") << "A001.Main store" << "主仓库";
    QTest::newRow("code only") << " A001 " << "主仓库";
    QTest::newRow("lower-case code") << "a001.x" << "主仓库";
    QTest::newRow("unknown unit") << "Z999.Nobody" << "Z999";
    QTest::newRow("quote in the code") << "O'Hara.x" << "O'Hara";
}

void TestSqlText::unitName()
{
    QFETCH(QString, codeText);
    QFETCH(QString, expected);
    FreshAccountSet set;
    // Seeds unit A001 so that the lookups have a row to find.
    set.db().execute(QStringLiteral("INSERT INTO TA1 (F1, F2, LB) VALUES ('A001', '主仓库', 0)"));
    QCOMPARE(UnitName(set.db(), codeText), expected);
}

// Registers the class with the test registry. The .moc include supplies the meta-object code that
// Q_OBJECT needs for a class declared in a .cpp file.
VX_REGISTER_TEST(TestSqlText)
#include "tst_sqltext.moc"
