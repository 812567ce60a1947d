/*
 * Reads layout numbers from text, writes them back without exponents so they read again, bounds
 * them to what the print can draw, and edits and reads PrintLayout's item table GdM. Walks of the
 * table rely on row order: an item's VALUE row comes first, and the property rows after it, up to
 * the next VALUE row, belong to it.
 */
#include "print/Layout.h"

#include "core/Files.h"
#include "core/Rounding.h"
#include "platform/Database.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

using namespace LayoutWord;

namespace {

const QString NoteMark = QStringLiteral("//;;");

}  // namespace

// Flooring first makes -0.5 give -1, not 0.
qint64 WholePart(double v)
{
    v = std::floor(v);
    // 2^63 is the first double past the range.
    if (v >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    // Negated so that NaN, which fails every comparison, also yields the minimum.
    if (!(v >= -9223372036854775808.0))
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}

qint64 LayoutWholePart(const QString& text)
{
    return WholePart(LayoutNumber(text));
}

QString WholePartText(double v)
{
    // Adding 0 turns a negative zero into 0.
    return ShortNumber(std::floor(v) + 0.0);
}

// Scans the leading number by hand so that trailing units are ignored: "  -12.5mm" skips the
// blanks, takes the sign, stops at 'm' and gives -12.5. A text with no digit, such as "-", gives
// plain 0.
double LayoutNumber(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const auto digit = [&text](qsizetype at) { return text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); };
    const qsizetype start = i;
    qsizetype digits = 0;
    while (i < n && digit(i))
        ++i, ++digits;
    // Only one point is taken: "1.2.3" reads 1.2, and ".5" reads 0.5.
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && digit(i))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // The span excludes the sign, which the flag applies, so the fixed format parses all of it.
    const QByteArray number = QStringView(text).mid(start, i - start).toLatin1();
    double v = 0;
    const auto [end, fault] = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::fixed);
    if (fault == std::errc::result_out_of_range)
        v = std::numeric_limits<double>::infinity();
    return negative ? -v : v;
}

bool LayoutValueInRange(const QString& key, double v)
{
    enum Kind { Text, Side, Width, Extent, RowHeight, Size, Labels, Code, Number };
    // Built once; keys match exactly in upper case, and an unlisted key falls to Text and passes,
    // so FONTNAME passes even though its text reads as 0.
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> k;
        for (const char* key : {"PAPERW", "PAPERH"})
            k.insert(QLatin1String(key), Side);
        k.insert(QStringLiteral("DESIGNWIDTH"), Width);
        for (const char* key : {"TOPMARGIN", "LEFTMARGIN", "LOGOLEFT", "LOGOTOP", "LEFT", "TOP", "RIGHT", "BOTTOM",
                                "HEIGHT", "SPAC", "TABTOP", "TABBTM", "RCDTOP", "RCDLINETOP",
                                "RCDLINELEFT", "RCDLINERIGHT"})
            k.insert(QLatin1String(key), Extent);
        k.insert(QStringLiteral("ROWHEIGHT"), RowHeight);
        for (const char* key : {"FONTSIZE", "RCDLINEH"})
            k.insert(QLatin1String(key), Size);
        k.insert(QStringLiteral("LABMODE"), Labels);
        for (const char* key : {"ALIGN", "HIDE", "DEC", "FONTBOLD"})
            k.insert(QLatin1String(key), Code);
        for (const char* key : {"VERSION", "ORIENTATION"})
            k.insert(QLatin1String(key), Number);
        return k;
    }();
    // NaN fails each numeric test.
    switch (kinds.value(key, Text)) {
    case Text:
        return true;
    case Side:
        return v > 0 && v <= MaxLayoutExtent;
    case Width:
        return v >= 1 && v <= MaxLayoutExtent;
    case Extent:
        return std::abs(v) <= MaxLayoutExtent;
    // Example: 0.5 is refused; -3, 0 and 2 pass.
    case RowHeight:
        // 0 or less: no record table; else a row of a millimetre at the least.
        return v <= 0 ? v >= -MaxLayoutExtent : v >= 1 && v <= MaxLayoutExtent;
    case Size:
        return v >= 0 && v <= MaxLayoutFontSize;
    case Labels:
        return v >= 0 && v <= MaxLabMode;
    case Code:
        return std::abs(v) <= 32767;
    case Number:
        return std::isfinite(v);
    }
    return true;
}

QString ShortNumber(double v)
{
    QString text = QString::number(v, 'g', 15);
    if (!std::isfinite(v) || !text.contains(QLatin1Char('e')))
        return text;
    // The same fifteen digits without an exponent, which no layout value
    // reads: 1e+20 is written out in full, 1e-07 as 0.0000001.
    const int exponent = int(std::floor(std::log10(std::abs(v))));
    // Fourteen minus the exponent gives the decimals that keep fifteen significant digits: 1e-07
    // gets 21 before the trailing zeros are trimmed; 340 covers the smallest subnormals.
    text = QString::number(v, 'f', std::clamp(14 - exponent, 0, 340));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QString SingleText(float v)
{
    if (v == 0)
        return QStringLiteral("0");
    const QString text = QString::number(double(v), 'g', 7);
    const int e = text.indexOf(QLatin1Char('e'));
    if (!std::isfinite(v) || e < 0)
        return text;
    // The same seven digits written out: 1.234568e+07 as 12345680, 1e-05 as
    // 0.00001.
    const int exponent = text.mid(e + 1).toInt();
    // Reparsing the seven-digit text, not v, zeroes the digits past the seventh: 12345678 gives
    // 1.234568e+07, exponent 7, no decimals, then 12345680.
    QString out = QString::number(text.toDouble(), 'f', std::max(0, 6 - exponent));
    if (out.contains(QLatin1Char('.'))) {
        while (out.endsWith(QLatin1Char('0')))
            out.chop(1);
        if (out.endsWith(QLatin1Char('.')))
            out.chop(1);
    }
    return out;
}

bool IsPropertyKey(const QString& key)
{
    static const QStringList keys = {"LEFT", "TOP", "RIGHT", "BOTTOM", "HEIGHT", "FONTSIZE", "FONTNAME",
                                     "FONTBOLD", "ALIGN", "HIDE", "DEC", "SPAC"};
    return keys.contains(key);
}

bool IsTableKey(const QString& key)
{
    static const QStringList keys = {"TABTOP", "TABBTM", "ROWHEIGHT", "RCDTOP", "RCDLINETOP", "RCDLINELEFT",
                                     "RCDLINERIGHT"};
    return keys.contains(key);
}

void TableGeometry::set(const QString& key, double v)
{
    if (key == QLatin1String("TABTOP")) tabTop = v;
    else if (key == QLatin1String("TABBTM")) tabBtm = v;
    else if (key == QLatin1String("ROWHEIGHT")) rowHeight = v;
    else if (key == QLatin1String("RCDTOP")) rcdTop = v;
    else if (key == QLatin1String("RCDLINETOP")) rcdLineTop = v;
    else if (key == QLatin1String("RCDLINELEFT")) rcdLineLeft = v;
    else if (key == QLatin1String("RCDLINERIGHT")) rcdLineRight = v;
}

int PrintLayout::SlotOf(const QString& key)
{
    // The order follows the Slot enum; the empty entry holds SPageSum's place so that no key maps
    // to it.
    static const QStringList keys = {"LEFT", "TOP", "RIGHT", "ALIGN", "FONTSIZE", "FONTNAME",
                                     "HIDE", "HEIGHT", "",      "FONTBOLD", "DEC", "SPAC"};
    // Without this check indexOf would find the empty entry and answer slot 8.
    return key.isEmpty() ? -1 : keys.indexOf(key);
}

namespace {

// `v` within lo and hi.
double Within(double v, double lo, double hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

double PrintLayout::drawnPaperW() const
{
    return std::min(PaperW, MaxLayoutExtent);
}

double PrintLayout::drawnPaperH() const
{
    return std::min(PaperH, MaxLayoutExtent);
}

double PrintLayout::drawnDesignWidth() const
{
    // NaN and values of 0 or less give 0; 0.5 gives 1, and 6000 gives 5000.
    return DesignWidth > 0 ? Within(DesignWidth, 1, MaxLayoutExtent) : 0;
}

double PrintLayout::drawnLeftMargin() const
{
    return Within(LeftMargin, -MaxLayoutExtent, MaxLayoutExtent);
}

double PrintLayout::drawnTopMargin() const
{
    return Within(TopMargin, -MaxLayoutExtent, MaxLayoutExtent);
}

double PrintLayout::drawnLogoLeft() const
{
    return Within(LogoLeft, -MaxLayoutExtent, MaxLayoutExtent);
}

double PrintLayout::drawnLogoTop() const
{
    return Within(LogoTop, -MaxLayoutExtent, MaxLayoutExtent);
}

int PrintLayout::labels() const
{
    return std::clamp(LabMode, 0, MaxLabMode);
}

int PrintLayout::ruleWidth() const
{
    return std::clamp(RcdLineH, 0, int(MaxLayoutFontSize));
}

void PrintLayout::startNamedValues(const QString& companyName)
{
    // Clearing drops the layout items too, so this comes before any item is added.
    GdM.clear();
    GdM.push_back({QStringLiteral("RegName"), Value, companyName});
}

void PrintLayout::addNamedValue(const QString& name, const QString& value)
{
    GdM.push_back({name, Value, value});
}

QString PrintLayout::ClearNote(const QString& text)
{
    // Only the first mark counts: "a//;;b//;;c" splits into "a" and "b//;;c".
    const int at = text.indexOf(NoteMark);
    return at < 0 ? text : text.left(at);
}

QString PrintLayout::GetNote(const QString& text)
{
    const int at = text.indexOf(NoteMark);
    return at < 0 ? QString() : text.mid(at + NoteMark.size());
}

int PrintLayout::SeekDdLine(int which)
{
    // The first pass skips the last row; an old-name match is renamed wherever it stands, but it
    // is reported as -1 when it is the last row.
    const auto seek = [this](const QString& name, const QString& oldName) {
        const int last = int(GdM.size()) - 1;
        for (int r = 0; r < last; ++r)
            if (GdM[r].owner == Line && GdM[r].key == Value && GdM[r].value == name)
                return r;
        for (int r = 0; r <= last; ++r)
            if (GdM[r].owner == Line && GdM[r].key == Value && GdM[r].value == oldName) {
                GdM[r].value = name;
                return r < last ? r : -1;
            }
        return -1;
    };
    // 0 converts both names and returns 0; 1 and -1 each search one name; other values return 0.
    if (which == 0 || which == 1) {
        const int top = seek(TopFrame, QStringLiteral("上框线"));
        if (which == 1)
            return top;
    }
    if (which == 0 || which == -1) {
        const int bottom = seek(BottomFrame, QStringLiteral("下框线"));
        return which == -1 ? bottom : 0;
    }
    return 0;
}

void PrintLayout::SetItemProperty(const QString& name, const ItemRow& row)
{
    // Kind words append at the end, under the item whose VALUE row came last.
    if (name == Const || name == Line || name == Field) {
        GdM.push_back(row);
        return;
    }
    // Other names match owners case-insensitively; the row goes right after the first match, so a
    // later property of one named value stands above earlier ones, and an unmatched name adds
    // nothing.
    const QString upper = name.toUpper();
    for (size_t r = 0; r < GdM.size(); ++r)
        if (GdM[r].owner.toUpper() == upper) {
            GdM.insert(GdM.begin() + qsizetype(r) + 1, row);
            return;
        }
}

QString PrintLayout::LoadLogoPIC(const QString& fileName)
{
    const QString path = LogopicPath + fileName;
    // The path is plain concatenation, so LogopicPath carries its own separator; on any failure
    // the earlier picture is kept.
    if (fileName.isEmpty() || FileExists(path).isEmpty())
        return QString();
    QImage picture;
    if (!picture.load(path))
        return QString();
    logoPicture = picture;
    return fileName;
}

void PrintLayout::readFieldProps(double pageHeight)
{
    // Slots are emptied first, so a property missing from the table leaves its slot empty rather
    // than holding the previous page's value.
    for (auto& line : m_fieldProps)
        line.fill(QString());
    // Properties before any field VALUE row fill field 0.
    int n = 0;
    for (const ItemRow& r : GdM) {
        if (r.owner != Field)
            continue;
        if (r.key == Value) {
            // The field number is the whole part, saturated into int: "3.9" gives 3, and "x" gives
            // 0.
            n = int(std::clamp<qint64>(LayoutWholePart(r.value), std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max()));
            continue;
        }
        // A value the print cannot draw is passed over as if its row were
        // missing: the table keeps its previous value, a slot stays empty.
        if (!LayoutValueInRange(r.key, LayoutNumber(r.value)))
            continue;
        // Table keys are applied before the field number is checked, so they never raise the range
        // error.
        if (IsTableKey(r.key)) {
            table.set(r.key, LayoutNumber(r.value));
            if (r.key == QLatin1String("TABBTM"))
                m_tableBottom = table.tabBtm > 0 ? table.tabBtm : pageHeight + table.tabBtm;
            continue;
        }
        const int slot = SlotOf(r.key);
        if (slot < 0)
            continue;
        // Thrown only when a slot property follows the bad number; the slots filled so far stay.
        if (n < 0 || n > 50)
            throw DbError(-1, QStringLiteral("记录集字段编号 %1 超出范围 0-50").arg(n));
        m_fieldProps[size_t(n)][size_t(slot)] = r.value;
    }
}

int PrintLayout::itemEnd(int row) const
{
    // Rows VALUE, prop, prop, VALUE give 3 for row 0; from the last item it returns the table
    // size.
    int r = row + 1;
    while (r < int(GdM.size()) && GdM[size_t(r)].key != Value)
        ++r;
    return r;
}
