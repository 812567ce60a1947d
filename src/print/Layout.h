#pragma once
// The layout of one print: the template's page settings and the item table.
//
// The item table is the one source of a layout: rendering, saving and the
// designer read it. An item is its VALUE row (kind word or a named value's
// name, "VALUE", value) followed by its property rows (owner, key, value) up
// to the next VALUE row; a variable's properties stand under its named value.
// The per-column cache of record-set field properties is rebuilt from the
// table on every page.

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One row of the item table: owner (a kind word or a name), key ("VALUE" or
// a property key) and value.
struct ItemRow {
    QString owner;
    QString key;
    QString value;
    bool operator==(const ItemRow&) const = default;
};

// Words of the item table.
namespace LayoutWord {
inline const QString Value = QStringLiteral("VALUE");
inline const QString Field = QStringLiteral("字段");
inline const QString Const = QStringLiteral("常量");
inline const QString Line = QStringLiteral("LINE");
inline const QString TopFrame = QStringLiteral("顶框线");
inline const QString BottomFrame = QStringLiteral("底框线");
}  // namespace LayoutWord

// The number value of a layout value, of what the designer's boxes hold and
// of every number the designer reads from its item table: the number the
// text begins with, after leading blanks an optional sign and ASCII digits
// with at most one decimal point ("12.5mm" 12.5, "1 5" 1, "2e2" 2, "abc" 0).
// A run of digits past what a double holds reads as infinity. The program
// writes its own numbers in this form (ShortNumber), so they read back.
double LayoutNumber(const QString& text);
// A number's whole part, rounded down, saturating at the ends of the 64-bit
// range.
qint64 WholePart(double v);
// The whole part of a text's number value (LayoutNumber), rounded down.
qint64 LayoutWholePart(const QString& text);
// The whole part of a number, rounded down, as the item table holds it
// ("12" for 12.7, "-1" for -0.5; a large value written out in full).
QString WholePartText(double v);

// The largest page side and the farthest position a layout may name, in
// millimetres or layout units: the largest page a PDF file can hold (200
// inches). Larger values are no page anyone prints.
inline constexpr double MaxLayoutExtent = 5000;
// The largest font size (points) and line width (pixels) a layout may name.
inline constexpr double MaxLayoutFontSize = 1000;
// The most records side by side across a label page, minus one.
inline constexpr int MaxLabMode = 19;
// True when `v` is a value the print can draw for a layout key (header,
// property or record-table key, upper case): page sides and the design
// width from 1 (PAPERW, PAPERH from above 0) up to MaxLayoutExtent, positions,
// margins and spacing within plus or minus MaxLayoutExtent (a row height of
// more than 0 from 1 up: the item table keeps whole numbers), font sizes and
// line widths from 0 to MaxLayoutFontSize, LABMODE 0 to MaxLabMode, codes
// (ALIGN, HIDE, DEC, FONTBOLD) within the 16-bit range, and any finite
// number for the other numeric keys. Keys holding text are always in range.
// A layout keeps whatever its file or the designer gives it; the print
// draws a value out of range as if its row were missing, and the page
// settings within these limits (PrintLayout's drawn values).
bool LayoutValueInRange(const QString& key, double v);
// Shortest decimal text of a number (210, 5.5, 241.3), never with an
// exponent, to fifteen significant digits.
QString ShortNumber(double v);
// A page setting held in single precision, as the print set-up shows it:
// the nearest single-precision value to seven significant digits, shortest
// form and never with an exponent (9.722222 for 10 / (216 / 210), 12.34568
// for 12.3456789, 0.00001 for 1e-5, 0 for minus zero).
QString SingleText(float v);
// True for the property keys an item may carry (LEFT ... SPAC).
bool IsPropertyKey(const QString& key);
// True for the record table keys of record-set field 0 (TABTOP ... RCDLINERIGHT).
bool IsTableKey(const QString& key);

// The record table as the field item 0 places it.
struct TableGeometry {
    double tabTop = 0, tabBtm = 0, rowHeight = 0, rcdTop = 0, rcdLineTop = 0, rcdLineLeft = 0, rcdLineRight = 0;
    // Puts one record-table value (TABTOP ... RCDLINERIGHT) into its member.
    void set(const QString& key, double v);
};

class PrintLayout {
public:
    // ---- page settings (the template's header)
    QString PrnSQL;
    QString PaperName = QStringLiteral("A4");
    double PaperW = 210;
    double PaperH = 297;
    int Porientation = 1;
    double TopMargin = 0;
    double LeftMargin = 0;
    double DesignWidth = 0;
    QString LogopicPath;
    QString LogoPic;
    double LogoLeft = 0;
    double LogoTop = 0;
    bool LogoHide = false;
    bool LogoBG = false;
    int LabMode = 0;
    bool AllLineHide = false;
    bool AllTxtHide = false;
    int RcdLineH = 1;
    double TemplateVersion = 0;
    // The installed printer the template names ("" none).
    QString PrinterFromTemplate;

    // ---- the page settings as the print draws them. The layout keeps
    // what its file or the designer says; the page, its picture and every
    // division by a setting take it within the limits a page can be drawn
    // with (LayoutValueInRange), so a hostile value neither hangs nor breaks
    // the print.
    // Paper sides up to MaxLayoutExtent.
    double drawnPaperW() const;
    double drawnPaperH() const;
    // The design width from 1 to MaxLayoutExtent; 0 while none is set.
    double drawnDesignWidth() const;
    // Margins and the logo's place within plus or minus MaxLayoutExtent.
    double drawnLeftMargin() const;
    double drawnTopMargin() const;
    double drawnLogoLeft() const;
    double drawnLogoTop() const;
    // Records side by side across the page, minus one: 0 to MaxLabMode.
    int labels() const;
    // The record rule lines' width: 0 to MaxLayoutFontSize.
    int ruleWidth() const;

    // The item table (named values and layout items).
    std::vector<ItemRow> GdM;

    // Starts the table for a print run: row 0 is "RegName" with the company name.
    void startNamedValues(const QString& companyName);
    // Adds one named value below the others.
    void addNamedValue(const QString& name, const QString& value);

    static QString ClearNote(const QString& text);
    static QString GetNote(const QString& text);
    // 0 renames old frame line names; 1 / -1 the row of the top / bottom frame line or -1.
    int SeekDdLine(int which);
    // Appends a field, constant or line property; puts a variable's property under its named value.
    void SetItemProperty(const QString& name, const ItemRow& row);

    // The logo picture (LogopicPath + LogoPic); null when none is loaded.
    QImage logoPicture;
    // Loads the logo picture; answers the name, "" when it cannot be loaded.
    QString LoadLogoPIC(const QString& fileName);

    // FieldProps slots.
    enum Slot { SLeft, STop, SRight, SAlign, SFontSize, SFontName, SHide, SHeight, SPageSum, SFontBold, SDec, SSpac };
    using FieldProps = std::array<std::array<QString, 12>, 51>;
    const FieldProps& fieldProps() const { return m_fieldProps; }
    FieldProps& fieldProps() { return m_fieldProps; }
    // FieldProps slot of a property key, -1 for none.
    static int SlotOf(const QString& key);

    // The record table, from the template or the last rebuild.
    TableGeometry table;

    // Rebuilds the record table and the field cache from the item table;
    // pageHeight resolves a table bottom counted from the page bottom. Throws
    // DbError for a field number outside 0-50.
    void readFieldProps(double pageHeight);
    // The table bottom as a place on the page, from the last rebuild.
    double tableBottom() const { return m_tableBottom; }

    // Row of item `row`'s next VALUE row (or the table's end).
    int itemEnd(int row) const;

protected:
    FieldProps m_fieldProps;
    double m_tableBottom = 0;
};
