/*
 * Text helpers for SQL and for numbers and dates as the program shows and reads them. Numbers go
 * through Decimal: toDecimal rounds a double to at most 15 significant digits, and writePlain,
 * plainText and generalText write it either positionally or with an exponent. NumText and
 * NumTextValue build on these to cap the shown decimals at eight. SqlScalar and SqlScalarChecked
 * turn one query result into such text; ParseDate and the date helpers read and write
 * year-month-day forms; the remaining functions clean typed text, check typed numbers and build
 * LIKE patterns.
 */
#include "core/SqlText.h"

#include "core/CodeOfItem.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A number split into its 15 significant decimal digits (trailing zeros
// dropped) and the decimal exponent of the first digit.
struct Decimal {
    bool negative = false;
    int count = 0;  // digits in use; 0 for zero
    // The power of ten of digits[0]: 123.4 has digits "1234" and exponent 2, and 0.05 has digits
    // "5" and exponent -2.
    int exponent = 0;
    // Digits are kept as ASCII characters. There is room for 24, more than the 17 that a shortest
    // double text can have or the 15 of the fallback.
    char digits[24] = {};
};

// Reads "d.ddde+XX" (any number of digits) into `d`, trailing zeros dropped.
void readScientific(const char* text, const char* end, Decimal& d)
{
    // Collects every digit before 'e' and skips the point, so "1.2340e+02" gives digits "1234"
    // once trailing zeros are dropped; digits past 24 are discarded. The exponent digits are read
    // without checks, so the text has to be as to_chars or QString::number writes it.
    const char* p = text;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.count < int(sizeof d.digits))
            d.digits[d.count++] = *p;
    while (d.count > 0 && d.digits[d.count - 1] == '0')
        --d.count;
    int exponent = 0;
    bool below = false;
    if (p < end)
        ++p;
    // A "-" makes the exponent negative: "5e-02" gives exponent -2.
    if (p < end && (*p == '-' || *p == '+'))
        below = *p++ == '-';
    for (; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    d.exponent = below ? -exponent : exponent;
}

Decimal toDecimal(double value)
{
    Decimal d;
    // Zero, the infinities and NaN give count 0, which every writer below shows as "0".
    if (value == 0.0 || !std::isfinite(value))
        return d;
    d.negative = value < 0;
    // The shortest text that reads back as the value. With 15 digits or fewer
    // it is also the value rounded to 15 significant digits: a normal double
    // lies within a tenth of a unit of the 15th digit of it. Longer ones, and
    // the subnormal numbers below 2.2E-308, are rounded to 15 digits the long
    // way, which settles exact halves as before.
    const bool normal = std::fabs(value) >= std::numeric_limits<double>::min();
    if (normal) {
        char buf[40];
        const auto shortest = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
        readScientific(buf, shortest.ptr, d);
    }
    // A shortest text longer than 15 digits, such as 0.1 + 0.2, which to_chars writes as
    // 3.0000000000000004e-01, is redone with QString::number at 14 decimals. That form has 15
    // significant digits, "3.00000000000000e-01", and reads back as the single digit "3".
    if (!normal || d.count > 15) {
        // count is reset because readScientific appends to the digits already there.
        d.count = 0;
        const QByteArray e = QString::number(std::fabs(value), 'e', 14).toLatin1();  // "1.23450000000000e+02"
        readScientific(e.constData(), e.constData() + e.size(), d);
    }
    return d;
}

// Writes the decimal in positional notation into `out` (room for
// 26 + |exponent| characters); answers the length.
int writePlain(const Decimal& d, char* out)
{
    // Exponent 2 with digits "1234" gives "123.4"; exponent 4 with "12" pads to "12000"; exponent
    // -3 with "5" writes "0.", then -exponent - 1 = 2 zeros, then "5", giving "0.005".
    int n = 0;
    if (d.count == 0) {
        out[n++] = '0';
        return n;
    }
    if (d.negative)
        out[n++] = '-';
    if (d.exponent >= 0) {
        for (int i = 0; i <= d.exponent; ++i)
            out[n++] = i < d.count ? d.digits[i] : '0';
        if (d.count > d.exponent + 1) {
            out[n++] = '.';
            for (int i = d.exponent + 1; i < d.count; ++i)
                out[n++] = d.digits[i];
        }
    } else {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = 0; i < -d.exponent - 1; ++i)
            out[n++] = '0';
        for (int i = 0; i < d.count; ++i)
            out[n++] = d.digits[i];
    }
    return n;
}

// The decimal in positional notation, without exponent ("0.000000123").
QString plainText(const Decimal& d)
{
    // 26 + |exponent| covers a sign, a leading "0." or a point, up to 24 digits, and the zeros
    // between the point and the digits.
    QByteArray text(26 + std::abs(d.exponent), Qt::Uninitialized);
    return QString::fromLatin1(text.constData(), writePlain(d, text.data()));
}

// The general text of the decimal: positional from 1E-06 up to below 1E+15,
// else "d.dddE+XX".
QString generalText(const Decimal& d)
{
    char out[48];
    if (d.count == 0)
        return QStringLiteral("0");
    // Exponents from -6 through 14 are written positionally, so 1e-6 gives "0.000001" while 1e15
    // gives "1E+15" and 1e-7 gives "1E-07".
    if (d.exponent >= -6 && d.exponent < 15)
        return QString::fromLatin1(out, writePlain(d, out));
    int n = 0;
    if (d.negative)
        out[n++] = '-';
    out[n++] = d.digits[0];
    if (d.count > 1) {
        out[n++] = '.';
        for (int i = 1; i < d.count; ++i)
            out[n++] = d.digits[i];
    }
    out[n++] = 'E';
    out[n++] = d.exponent < 0 ? '-' : '+';
    const int e = std::abs(d.exponent);
    // The exponent always has at least two digits and gets a third only from 100 upward: 1e-300
    // gives "1E-300".
    if (e >= 100)
        out[n++] = char('0' + e / 100);
    out[n++] = char('0' + e / 10 % 10);
    out[n++] = char('0' + e % 10);
    return QString::fromLatin1(out, n);
}

// Rounds a plain decimal text to `decimals` places, half away from zero.
QString roundPlain(const QString& text, int decimals)
{
    // Only the first dropped digit decides, so "0.123456785" to 8 places gives "0.12345679". A
    // carry runs left through 9s and can add a digit: "9.999" to 2 places becomes "999", then
    // "1000", then "10.00". A text with no point or with few enough decimals is returned
    // unchanged.
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString body = negative ? text.mid(1) : text;
    const int point = body.indexOf(QLatin1Char('.'));
    if (point < 0 || body.size() - point - 1 <= decimals)
        return text;
    const bool up = body.at(point + 1 + decimals) >= QLatin1Char('5');
    QString digits = body.left(point) + body.mid(point + 1, decimals);
    if (up) {
        int i = digits.size() - 1;
        while (i >= 0 && digits.at(i) == QLatin1Char('9'))
            digits[i--] = QLatin1Char('0');
        if (i >= 0)
            digits[i] = QChar(digits.at(i).unicode() + 1);
        else
            digits.prepend(QLatin1Char('1'));
    }
    const int intLen = digits.size() - decimals;
    const QString s = digits.left(intLen) + QLatin1Char('.') + digits.mid(intLen);
    return negative ? QLatin1Char('-') + s : s;
}

// Trims blanks only (U+0020), as the cleaning rules expect: a line break
// after a blank keeps that blank.
QString trimBlanks(const QString& s)
{
    // Tabs and other white space are kept at both ends; only U+0020 is trimmed.
    int from = 0;
    int to = s.size();
    while (from < to && s.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

QString scalarText(const QVariant& v)
{
    // An invalid or null value gives a null QString, which SqlScalarChecked still reports as
    // Found. Doubles go through GeneralNumberText, so 0.1 + 0.2 reads "0.3"; dates go through
    // DateText; every other type uses QVariant's own conversion.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return GeneralNumberText(v.toDouble());
    case QMetaType::QDate:
        return DateText(v.toDate());
    default:
        return v.toString();
    }
}

// The date forms taken as they stand: year-month-day with "-", "/" or "."
// between the parts, optionally followed by a time of day.
std::optional<QDate> recogniseDate(const QString& text)
{
    // Month and day may have one or two digits, and the two separators need not match, so
    // "yyyy/m.dd" is accepted. A time after a blank or a "T" is allowed and then ignored.
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // QDate refuses a day past the month's end or a month above 12, so such text gives none.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Position of the first blank at the second character or later, or -1.
int blankAfterFirst(const QString& t)
{
    // Searching from index 1 means a leading blank is never taken as the split point.
    return t.indexOf(QLatin1Char(' '), 1);
}

}  // namespace

ScalarAnswer SqlScalarChecked(const Database& db, const QString& sql, const QVariantList& params)
{
    // The state tells a missing row (NoRow) from a failed read (Failed), although the text is
    // empty in both cases; Found can also carry empty text, for a null value.
    ScalarAnswer answer;
    try {
        const std::optional<QVariant> row = db.scalarRow(sql, params);
        if (!row) {
            answer.state = ScalarAnswer::State::NoRow;
            return answer;
        }
        answer.text = scalarText(*row);
        answer.state = ScalarAnswer::State::Found;
    } catch (...) {
        answer.state = ScalarAnswer::State::Failed;
        answer.text.clear();
    }
    return answer;
}

QString SqlScalar(const Database& db, const QString& sql, const QVariantList& params)
{
    // Drops the state, so a missing row, a null value and a failed query all give empty text.
    return SqlScalarChecked(db, sql, params).text;
}

QString SqlSafe(QString& text)
{
    // Blanks are trimmed before CR, LF and tab are removed, so a blank just before a line break
    // survives: "ab \r\n" ends as "ab ".
    QString s = trimBlanks(text);
    s.remove(QChar(13));
    s.remove(QChar(10));
    s.remove(QChar(9));
    // The cleaned text is written back into the caller's variable as well as returned.
    text = s;
    return s;
}

QString SqlLiteral(const QString& text)
{
    // Doubles every single quote and wraps the result: it's becomes 'it''s'.
    QString s = text;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

QString SqlSafe(const QString& text)
{
    // Works on a copy, so the caller's text stays as it was.
    QString copy = text;
    return SqlSafe(copy);
}

QString GeneralNumberText(double value)
{
    return generalText(toDecimal(value));
}

QString NumText(double value)
{
    const Decimal d = toDecimal(value);
    // Positional text with at most eight decimals is already the answer.
    if (d.count == 0 || (d.exponent >= -6 && d.exponent < 15 && d.count - d.exponent - 1 <= 8))
        return generalText(d);
    QString t = generalText(d);
    const int point = t.indexOf(QLatin1Char('.'));
    // A text with more than eight digits after its point is rounded half away from zero to 8
    // places and read back: 0.123456789 gives "0.12345679".
    if (point >= 0 && t.size() - point - 1 > 8) {
        const QString rounded = roundPlain(plainText(d), 8);
        t = GeneralNumberText(rounded.toDouble());
    }
    QString sign;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        sign = t.left(1);
        t.remove(0, 1);
    }
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    return sign + t;
}

// Non-finite values read as 0.0 rather than passing through the text.
double NumTextValue(double value)
{
    // When the shortest text of the value is what NumText shows, that text
    // reads back as the value itself; only longer figures need their text.
    if (!std::isfinite(value))
        return 0.0;
    char buf[40];
    const auto shortest = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    Decimal d;
    readScientific(buf, shortest.ptr, d);
    // value + 0.0 turns a negative zero into positive zero. Values with more decimals are replaced
    // by the number that NumText's text reads as, so 0.123456789 becomes the double nearest
    // 0.12345679.
    if (value == 0.0 || (d.count <= 15 && d.exponent >= -6 && d.exponent < 15 && d.count - d.exponent - 1 <= 8))
        return value + 0.0;
    return LeadValue(NumText(value));
}

// The cap is written back into the caller's variable: 3 gives "#0.000", and 15 becomes 12 with
// twelve zeros after the point.
QString FormatPattern(int& decimals)
{
    if (decimals > 12)
        decimals = 12;
    if (decimals <= 0)
        return QStringLiteral("#0");
    return QStringLiteral("#0.") + QString(decimals, QLatin1Char('0'));
}

QString DateText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // No zero padding: month 3 and day 5 are written as "-3-5". An invalid date gives a null
    // QString.
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString StoredDateText(const QString& stored)
{
    // Drops a leading 0 of the month and the day, so "yyyy-03-05" becomes "yyyy-3-5". Text shorter
    // than 10 characters, or without "-" at positions 4 and 7, is returned as it is; anything
    // after the tenth character, such as a time, is dropped.
    if (stored.size() < 10 || stored[4] != QLatin1Char('-') || stored[7] != QLatin1Char('-'))
        return stored;
    QString shown = stored.left(5);
    if (stored[5] != QLatin1Char('0'))
        shown += stored[5];
    shown += stored[6];
    shown += QLatin1Char('-');
    if (stored[8] != QLatin1Char('0'))
        shown += stored[8];
    shown += stored[9];
    return shown;
}

QString DateTextFormat()
{
    return QStringLiteral("yyyy-M-d");
}

QString SqlDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Zero padding makes these texts sort in date order.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate ParseDate(QString& text)
{
    // Cleaning also changes the caller's text through SqlSafe. Empty text gives today's date.
    const QString cleaned = SqlSafe(text);
    if (cleaned.isEmpty())
        return QDate::currentDate();
    if (const auto d = recogniseDate(cleaned))
        return *d;

    QString s;
    s.reserve(cleaned.size());
    // Every non-digit becomes a blank, and two passes of collapsing double blanks follow, so
    // separators of any kind split the number groups.
    for (const QChar c : cleaned)
        s += (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c : QLatin1Char(' ');
    s.replace(QLatin1String("  "), QLatin1String(" "));
    s.replace(QLatin1String("  "), QLatin1String(" "));
    s = s.trimmed();

    QString year;
    bool yearFirst = false;
    // Years are tried in ascending order, and remove() takes out every occurrence of the first one
    // found. A year found at the front means the groups after it are month and then day; otherwise
    // the groups are read as day and then month.
    for (int y = 2000; y <= 2029; ++y) {
        const QString digits = QString::number(y);
        const int at = s.indexOf(digits);
        if (at >= 0) {
            year = digits;
            yearFirst = at == 0;
            s.remove(digits);
            s = s.trimmed();
            break;
        }
    }
    // Without such a year the text needs at least two groups. The first group keeps its last two
    // digits, zero-padded to two, after "20": "123" gives year 2023 and "7" gives 2007. The
    // remaining groups are read as month and then day.
    if (year.isEmpty()) {
        const int blank = blankAfterFirst(s);
        if (blank < 0)
            return QDate::currentDate();
        QString group = s.left(blank);
        if (group.size() > 2)
            group = group.right(2);
        year = QStringLiteral("20") + QStringLiteral("%1").arg(group.toInt(), 2, 10, QLatin1Char('0'));
        s = s.mid(blank + 1).trimmed();
        yearFirst = true;
    }
    // Nothing left after the year means month 1, day 1; a single group left means that month and
    // day 1.
    if (s.isEmpty())
        s = QStringLiteral("1 1");

    QString first = s;
    QString second = QStringLiteral("1");
    const int blank = blankAfterFirst(s);
    if (blank >= 0) {
        first = s.left(blank);
        const QString rest = s.mid(blank + 1).trimmed();
        const int next = rest.indexOf(QLatin1Char(' '));
        second = next < 0 ? rest : rest.left(next);
    }
    const QString built = yearFirst ? year + QLatin1Char('-') + first + QLatin1Char('-') + second
                                    : year + QLatin1Char('-') + second + QLatin1Char('-') + first;
    const auto d = recogniseDate(built);
    // When the assembled text is not a valid date, DateError carries that text.
    if (!d)
        throw DateError{built};
    return *d;
}

bool IsDateText(const QString& text)
{
    // Only the direct forms count: text that ParseDate would have to rebuild, or empty text it
    // would turn into today, gives false here.
    return recogniseDate(SqlSafe(text)).has_value();
}

double LeadValue(const QString& text)
{
    QString t = trimBlanks(text);
    if (t.isEmpty())
        return 0;
    // Only the text before the first blank after the first character is read: "12 pcs" passes just
    // "12" to LeadingNumber.
    const int blank = blankAfterFirst(t);
    if (blank >= 0)
        t = t.left(blank);
    return LeadingNumber(t);
}

double BoxValue(const QString& text)
{
    QString t = text;
    // All blanks, tabs and line breaks are removed first, so "1 234" is read as "1234", unlike
    // LeadValue, which stops at the blank.
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return LeadingNumber(t);
}

namespace {

QString withoutBlanks(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    return t;
}

// A decimal number as typed: sign, digits with at most one point, exponent.
bool writtenAsNumber(const QString& t)
{
    // Accepts "5", "5.", ".5" and "-1.2e3"; refuses a lone ".", a second point or any thousands
    // separator.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(t).hasMatch();
}

}  // namespace

bool KeptNumber(double value)
{
    // The limit is strict, and NaN and the infinities fail as well.
    return std::isfinite(value) && std::fabs(value) < TypedNumberLimit;
}

std::optional<double> TypedNumber(const QString& text)
{
    // Blanks inside the text are removed as well, so "1 000" reads as 1000; empty or all-blank
    // input gives 0, not a refusal.
    const QString t = withoutBlanks(text);
    if (t.isEmpty())
        return 0.0;
    if (!writtenAsNumber(t))
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // A conversion fails only past the range of a double: too large, or so small it is 0.
    if ((!ok && v != 0) || !KeptNumber(v))
        return std::nullopt;
    return v;
}

bool WrittenAsNumber(const QString& text)
{
    return writtenAsNumber(withoutBlanks(text));
}

QString NotANumberText(const QString& text)
{
    // Text in a number's form is refused only for its size in TypedNumber, so it gets the
    // too-large message; any other text gets the invalid-number one.
    if (WrittenAsNumber(text))
        return QStringLiteral("[%1]数值太大，不能超过15位整数！").arg(text.trimmed());
    return QStringLiteral("[%1]不是有效的数字，请重新输入！").arg(text.trimmed());
}

QString UnkeptNumberText(double value)
{
    if (KeptNumber(value))
        return QString();
    // Empty for a kept value. NaN and the infinities use QString::number, since GeneralNumberText
    // would write them as "0".
    return NotANumberText(std::isfinite(value) ? GeneralNumberText(value) : QString::number(value));
}

QString AfterSpace(const QString& text)
{
    // After trimming blanks, "A01 Widget" gives "Widget". With no blank after the first character
    // the answer is a null QString.
    const QString t = trimBlanks(text);
    const int blank = blankAfterFirst(t);
    if (blank < 0)
        return QString();
    return t.mid(blank + 1);
}

QString UnitName(const Database& db, const QString& codeText)
{
    const QString c = CodeOfItem(codeText, {.trimmed = true});
    // Ta1 finds the table TA1, since SQLite table names ignore case, and F1 is a NOCASE column.
    const QString name = SqlScalar(db, QStringLiteral("select F2 from Ta1 where F1=?"), {c});
    // The cleaned code stands in for the name when the row is missing, the name is empty or null,
    // or the query fails, since SqlScalar gives empty text in each case.
    return name.isEmpty() ? c : name;
}

QString LikePattern(const QString& typed, Wildcards wildcards)
{
    // '*' always becomes '%'. '?' becomes '_' only with StarAndQuestion and is otherwise kept as
    // typed. '%', '_' and '\' get a backslash before them, which in SQLite takes effect only in a
    // LIKE that declares ESCAPE '\': "a_b*" becomes "a\_b%".
    QString pattern;
    pattern.reserve(typed.size());
    for (const QChar c : typed) {
        if (c == QLatin1Char('*')) {
            pattern += QLatin1Char('%');
        } else if (c == QLatin1Char('?') && wildcards == Wildcards::StarAndQuestion) {
            pattern += QLatin1Char('_');
        } else {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
    }
    return pattern;
}
