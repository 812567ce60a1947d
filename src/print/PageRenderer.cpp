/*
 * Draws one page of a print run onto a PageSurface and keeps the run's page counts. SetUpPage or
 * SetUpPrinterPage fix the page size and orientation. PositionOnPage moves the record set to the
 * page's first record. RenderPage then draws rows from wherever the record set stands until it
 * runs out or the table is full, adds to the page totals and pads the last page with empty ruled
 * rows. It recounts PageRows and MainPages from what fitted, then draws the layout's free items
 * through drawItems. CurPage, MainPages, PageRows, CurRcd and the page-sum slots carry over from
 * call to call, so the order of these calls matters.
 */
#include "print/PrintEngine.h"

#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/SqlFunctions.h"
#include "platform/Printing.h"
#include "print/PageSurface.h"
#include "print/PrinterSettings.h"
#include "print/Primitives.h"

#include <algorithm>
#include <cmath>

using namespace LayoutWord;

namespace {

// Paragraph break inside a fault message, used between the two sentences of the row-count fault.
const QString Para = QStringLiteral("\r\r");

// A value of the layout (the item table, a field's slot).
double Num(const QString& text)
{
    // Layout values are read by LayoutNumber's rule, unlike record values (see ValueNumber).
    return LayoutNumber(text);
}

// A record's or named value's text read as a number: plain numbers (nearly
// every cell) are converted directly; anything else goes through the general
// reader, which also reads the exponent form the program's general number
// text takes for very small and very large figures ("5.55111512312578E-17",
// a page total's rounding rest), where the layout's rule would read 5.55.
double ValueNumber(const QString& text)
{
    bool plain = !text.isEmpty();
    for (const QChar c : text)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.') && c != QLatin1Char('-')) {
            plain = false;
            break;
        }
    if (plain) {
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (ok)
            return v;
    }
    return LeadingNumber(text);
}

double RoundEven(double v)
{
    // Under the default rounding mode, halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
    // 4. Decimal counts and font sizes are rounded this way.
    return std::nearbyint(v);
}

// A record value as text: a number column's value in the general decimal
// form of at most 15 significant digits (0.1 + 0.2 is "0.3"), anything else
// as it is stored.
QString ValueText(const QVariant& v)
{
    return v.typeId() == QMetaType::Double ? GeneralNumberText(v.toDouble()) : v.toString();
}

// Formats a text that is a number with n decimals; other texts pass unchanged.
QString FormatIfNumber(const QString& text, int n)
{
    // Surrounding spaces are ignored, so " 3.5 " counts as a number, but the untrimmed text is
    // what passes through when it is not one.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        return text;
    return FormatDecimals(v, n);
}

QString WholeText(double v)
{
    // Floors rather than rounds, so -1.5 gives "-2", and 3.5 scaled by 100 gives "350".
    return QString::number(qint64(std::floor(v)));
}

bool LooksLikeDate(const QString& text)
{
    QString t = text.trimmed();
    // The year and month characters become dashes and the day character is dropped, so a
    // written-out date takes the dashed form. Only a text then holding '-' or '/' is tried as a
    // SQL date.
    t.replace(QStringLiteral("年"), QStringLiteral("-")).replace(QStringLiteral("月"), QStringLiteral("-"));
    t.remove(QStringLiteral("日"));
    return t.contains(QLatin1Char('-')) || t.contains(QLatin1Char('/')) ? ParseSqlDate(t).has_value() : false;
}

}  // namespace

void PrintEngine::SetUpPage()
{
    m_pageW = drawnPaperW();
    m_pageH = drawnPaperH();
    // Orientation 2 swaps width and height. Sorientation records the orientation the page was set
    // up with.
    if (Porientation == 2)
        std::swap(m_pageW, m_pageH);
    Sorientation = Porientation;
}

bool PrintEngine::SetUpPrinterPage()
{
    SetUpPage();
    // With no printer installed, the drawn page stands and the call reports success.
    if (Printers().printerNames().isEmpty())
        return true;
    tryToChange(Porientation);
    // The paper goes with every job; a custom paper the printer lacks is
    // added to the custom forms here already.
    const bool selected = SelectTemplatePaper().has_value();
    // When the job paper was found but the printer's orientation differs, the page is turned to
    // the printer's. Sorientation always follows the printer here. The return value is false only
    // when no job paper could be chosen.
    const int printer = PrinterSettings::DefaultOrientation(currentPrinter());
    if (selected && printer != Porientation) {
        std::swap(m_pageW, m_pageH);
        Porientation = printer;
    }
    Sorientation = printer;
    return selected;
}

std::optional<PaperForm> PrintEngine::SelectTemplatePaper() const
{
    return PrinterSettings::JobPaper(currentPrinter(), PaperName, drawnPaperW(), drawnPaperH());
}

PrintMessage PrintEngine::PaperRefused() const
{
    return {QStringLiteral("找不到自定义纸张类型“") + PaperName + QStringLiteral("”！"), 48,
            QStringLiteral("操作失败")};
}

void PrintEngine::tryToChange(int orientation)
{
    // Does nothing unless ChangePrinterOrientation is set. Otherwise it sets the printer's default
    // orientation, then selects MyPrinterName when it is installed, or else the system's default
    // printer.
    if (!ChangePrinterOrientation)
        return;
    PrinterSettings::SetDefaultOrientation(currentPrinter(), orientation);
    selectPrinter(Printers().printerNames().contains(MyPrinterName) ? MyPrinterName
                                                                     : Printers().defaultPrinterName());
}

void PrintEngine::PrepareSurface(PageSurface& surface) const
{
    const double designW = drawnDesignWidth();
    // A design width of zero or less falls back to the page width, so the horizontal scale becomes
    // 1.
    surface.setLayout(m_pageW, m_pageH, designW > 0 ? designW : m_pageW, drawnLeftMargin(), drawnTopMargin());
}

void PrintEngine::PositionOnPage()
{
    // k is the number of records side by side in one row (labels plus one). With PageRows 20,
    // CurPage 3 and 2 labels, startRow is 40 and the move is 120 records, clamped to the record
    // count. CurRcd counts rows, not records.
    const qint64 k = labels() + 1;
    if (CurPage < 1)
        CurPage = 1;
    const qint64 startRow = qint64(CurPage - 1) * PageRows;
    myrs.moveFirst();
    myrs.move(int(std::min<qint64>(startRow * k, myrs.rowCount())));
    CurRcd = startRow;
}

QString PrintEngine::ColumnText(int col) const
{
    const QString name = myrs.columnNames().value(col);
    const QVariant v = myrs.field(col);
    // Ordinary columns: numbers go through NumText, with null counting as 0; null text is empty.
    // Columns whose name holds the auto marker are computed from the two characters that follow
    // it.
    if (!name.contains(QStringLiteral("自动"))) {
        if (myrs.isRealColumn(col) || v.typeId() == QMetaType::Double)
            return NumText(v.isNull() ? 0.0 : v.toDouble());
        return v.isNull() ? QString() : v.toString();
    }
    QString keyword = name;
    keyword.remove(QStringLiteral("自动"));
    keyword = keyword.left(2);
    const QString own = v.isNull() ? QString() : v.toString();
    if (keyword == QStringLiteral("序号"))
        return QString::number(m_rowOnPage);
    const bool arithmetic = keyword == QStringLiteral("加法") || keyword == QStringLiteral("减法") ||
                            keyword == QStringLiteral("乘法") || keyword == QStringLiteral("除法");
    if (arithmetic || keyword == QStringLiteral("连接")) {
        // The computed column's own value names two columns as "A&B". A missing '&' or an unknown
        // name stops the drawing with a DbError.
        if (own.isEmpty())
            return QString();
        const int amp = own.indexOf(QLatin1Char('&'));
        if (amp < 0)
            throw DbError(-1, QStringLiteral("计算列 %1 的值 %2 没有用 & 分开的两个字段名").arg(name, own));
        const int a = myrs.columnIndex(own.left(amp));
        const int b = myrs.columnIndex(own.mid(amp + 1));
        if (a < 0 || b < 0)
            throw DbError(-1, QStringLiteral("计算列 %1 引用的字段不存在：%2").arg(name, own));
        const QVariant va = myrs.field(a);
        const QVariant vb = myrs.field(b);
        // Concatenation joins the two values with a space; a null second value shows as "0".
        if (keyword == QStringLiteral("连接"))
            return (va.isNull() ? QString() : ValueText(va)) + QLatin1Char(' ') +
                   (vb.isNull() ? QStringLiteral("0") : ValueText(vb));
        const double x = va.isNull() ? 0 : ValueNumber(va.toString());
        const double y = vb.isNull() ? 0 : ValueNumber(vb.toString());
        double r = 0;
        if (keyword == QStringLiteral("加法")) r = x + y;
        else if (keyword == QStringLiteral("减法")) r = x - y;
        else if (keyword == QStringLiteral("乘法")) r = x * y;
        else {
            // Null operands count as 0, and division by zero gives an empty cell. Results are
            // rounded to 5 decimals.
            if (y == 0)
                return QString();
            r = x / y;
        }
        return NumText(RoundToDecimals(r, 5));
    }
    if (keyword == QStringLiteral("价格") || keyword == QStringLiteral("金额")) {
        // A null value counts as 0; a text that is no number passes unchanged.
        const QString& pattern = keyword == QStringLiteral("价格") ? PriceFormat : AmountFormat;
        bool number = false;
        const double d = v.isNull() ? 0 : own.trimmed().toDouble(&number);
        return v.isNull() || number ? FormatNumber(d, pattern) : own;
    }
    // Any other keyword prints the keyword itself.
    return keyword;
}

QString PrintEngine::FieldDecFormat(const QString& text, const QString& decSlot)
{
    // An empty slot leaves the text. 0 or more gives that many decimals (rounded half-even, so 2.5
    // gives 2). -2 and -1 scale by 100 and 10 and floor, so "3.5" with -2 gives "350". Other
    // negative values leave the text.
    if (decSlot.isEmpty())
        return text;
    const double d = Num(decSlot);
    if (d >= 0)
        return FormatIfNumber(text, int(RoundEven(d)));
    if (d == -2)
        return WholeText(ValueNumber(text) * 100);
    if (d == -1)
        return WholeText(ValueNumber(text) * 10);
    return text;
}

QString PrintEngine::ItemDecFormat(const QString& text, bool hasDec, int dec)
{
    if (!hasDec)
        return text;
    // A date-like text with a nonzero leading number keeps its form, so decimals are never applied
    // to dates.
    if (LooksLikeDate(text) && ValueNumber(text) != 0)
        return text;
    // Only 0 to 7 decimals are applied; larger counts leave the text unchanged.
    if (dec >= 0 && dec <= 7)
        return FormatIfNumber(text, dec);
    const QString yuan = QStringLiteral("￥");
    // With -2, a leading yuan sign is kept and only the rest is scaled.
    if (dec == -2)
        return text.startsWith(yuan) ? yuan + WholeText(ValueNumber(text.mid(1)) * 100)
                                     : WholeText(ValueNumber(text) * 100);
    if (dec == -1)
        return WholeText(ValueNumber(text) * 10);
    return text;
}

QString PrintEngine::EvalVariable(QString& name)
{
    // Upper-cases the caller's name in place. MainPages is raised to at least the current page, so
    // page texts never show a total below the page number.
    name = name.toUpper();
    if (CurPage > MainPages)
        MainPages = CurPage;
    const QString autoPrefix = QStringLiteral("%AUTO_");
    if (name.startsWith(autoPrefix)) {
        if (name == QStringLiteral("%AUTO_当前页码"))
            return MainPages == 1 ? QString() : QStringLiteral("第 %1 页").arg(CurPage);
        if (name == QStringLiteral("%AUTO_总页数"))
            return MainPages == 1 ? QString() : QStringLiteral("共 %1 页").arg(MainPages);
        if (name == QStringLiteral("%AUTO_页码页数"))
            return MainPages == 1 ? QString() : QStringLiteral("第 %1 页 (共 %2 页)").arg(CurPage).arg(MainPages);
        if (name == QStringLiteral("%AUTO_打印日期"))
            return DateText(QDate::currentDate());
        const QString sumPrefix = QStringLiteral("%AUTO_本页合计_");
        if (name.startsWith(sumPrefix)) {
            const QString n = name.mid(sumPrefix.size());
            bool ok = false;
            const double v = n.toDouble(&ok);
            // The suffix must be a whole number from 0 to 50 that reads the same by both rules. It
            // must also appear as _n_ in PageSumFldStr. The answer is that field's running total
            // for this page.
            if (!ok || Num(n) != v || v < 0 || v > 50 || v != std::floor(v))
                return QString();
            if (!PageSumFldStr.contains(QLatin1Char('_') + n + QLatin1Char('_')))
                return QString();
            return m_fieldProps[size_t(v)][SPageSum];
        }
        return QString();
    }
    // Otherwise the value row of the item whose owner is this name. Names starting SUM show only
    // on the last page.
    for (const ItemRow& r : GdM)
        if (r.owner.toUpper() == name && r.key.toUpper() == Value) {
            if (name.startsWith(QLatin1String("SUM")))
                return CurPage == MainPages ? r.value : QString();
            return r.value;
        }
    return QString();
}

void PrintEngine::drawRuleRow(PageSurface& s, int row)
{
    // Rule for table row `row`, at the line offset inside the table. It turns red while the
    // records' rule line is the selection.
    const double y = table.tabTop + table.rcdLineTop + row * table.rowHeight;
    const bool selected = selection.kind == Field && selection.name == QStringLiteral("记录集横线");
    DrawRule(s, table.rcdLineLeft, y, table.rcdLineRight, y, ruleWidth(), selected ? Qt::red : Qt::black);
}

void PrintEngine::drawField(PageSurface& s, int j, const QString& columnText, double xOffset)
{
    auto& p = m_fieldProps[size_t(j)];
    FieldNumbers& n = m_fieldNumbers[size_t(j)];
    // A field without a LEFT slot, or hidden, is not drawn.
    if (!n.placed || n.hide == 1)
        return;
    const double v = n.bold;
    // FONTBOLD values 2 to 7 turn the field into a Code 39 bar code. Odd values show the text
    // under it, and 2–3, 4–5 and 6–7 pick widths 3, 4 and 5.
    const bool barcode = v >= 2 && v <= 7 && v == std::floor(v);
    const bool bold = v == 1;
    QString text = FieldDecFormat(columnText, p[SDec]);
    // A field lower than two row heights is clamped to that. The slot text is rewritten too, so
    // the clamp persists in the layout.
    if (n.top > 2 * table.rowHeight) {
        p[STop] = SingleText(float(2 * table.rowHeight));
        n.top = Num(p[STop]);
    }
    // In label mode, a field starting beyond one label's width is not drawn, since the copies
    // beside it would overlap.
    if (labels() > 0 && n.left > drawnDesignWidth() / (labels() + 1))
        return;
    if (AllRcdHide)
        return;
    const double x = n.left + xOffset;
    const double y = table.tabTop + table.rcdTop + m_rowOnPage * table.rowHeight + n.top;
    const bool selected = selection.wholeRow || (selection.kind == Field && Num(p[SLeft]) == selection.left &&
                                                  Num(selection.name) == j);
    const QColor colour = selected ? Qt::red : Qt::black;
    int size = int(RoundEven(n.fontSize));
    if (barcode) {
        const int iv = int(v);
        DrawCode39(s, text, 1, iv % 2 == 1 ? 1 : 0, x, y, colour, size, iv <= 3 ? 3 : (iv <= 5 ? 4 : 5));
        return;
    }
    QString font = p[SFontName];
    DrawBoxText(s, x, y, size, bold, text, n.right - n.left, 0, int(RoundEven(n.align)), font, colour, n.spac);
}

void PrintEngine::RenderPage(PageSurface& s)
{
    m_layoutFault.clear();
    readFieldProps(m_pageH);
    rebuildFieldNumbers();
    // A background logo is drawn first, so the records cover it.
    if (!LogoPic.isEmpty() && !LogoHide && LogoBG)
        s.PaintPicture(logoPicture, drawnLogoLeft(), drawnLogoTop());

    // A layout without a usable record table draws its logo behind and
    // nothing else; that is no fault of the layout.
    // So is a table whose bottom lies past any paper (a page size that came
    // from elsewhere than the file): its rows could never be counted.
    if (m_tableBottom == 0 || table.rowHeight <= 0 || !(std::abs(m_tableBottom) <= 2 * MaxLayoutExtent))
        return;
    // Spread the rest of the table height over the rows, so whole rows fill it.
    const double H = m_tableBottom - table.tabTop;
    // Example: table height 1000 with row height 300 leaves 100 over three whole rows. The row
    // height becomes 300 + 100/3, so three rows end exactly at the table's bottom.
    const qint64 h = qint64(RoundEven(H));
    const qint64 r = qint64(RoundEven(table.rowHeight));
    const double fit = std::floor(H / table.rowHeight);
    if (r != 0 && fit != 0 && h % r != 0)
        table.rowHeight = float(table.rowHeight + double(h % r) / fit);

    m_rowOnPage = 0;
    const int labMode = labels();
    // c starts past labMode so the first record opens a new row. With 2 labels and design width
    // 3000, the records of one row go at x offsets 0, 1000 and 2000, then a new row starts.
    int c = labMode + 1;
    const int cols = myrs.columnCount();
    std::vector<int> summed;
    // Page-summed columns are those among 0–50 listed as _j_ in PageSumFldStr.
    for (int j = 0; j < std::min(cols, 51); ++j)
        if (PageSumFldStr.contains(QLatin1Char('_') + QString::number(j) + QLatin1Char('_')))
            summed.push_back(j);
    while (!myrs.eof()) {
        double xOffset = 0;
        if (labMode <= 0 || c > labMode) {
            ++CurRcd;
            ++m_rowOnPage;
            c = labMode <= 0 ? 0 : 1;
        } else {
            xOffset = drawnDesignWidth() / (labMode + 1) * c;
            ++c;
        }
        for (int j = 0; j < cols; ++j) {
            const QString text = ColumnText(j);
            // A field has properties for columns 0-50 only. The drawing stops
            // at the first column past them, and what the page holds so far
            // (this record's columns before it, the rows above) stays drawn.
            if (j >= int(m_fieldProps.size()))
                throw DbError(-1, QStringLiteral("打印数据的字段超过51个"));
            if (std::find(summed.begin(), summed.end(), j) != summed.end()) {
                QString& total = m_fieldProps[size_t(j)][SPageSum];
                // The total is kept as general number text in the field's page-sum slot, where
                // EvalVariable reads it.
                total = GeneralNumberText(ValueNumber(total) + ValueNumber(text));
            }
            drawField(s, j, text, xOffset);
        }
        // In label mode, c is 1 only after the row's first record, so each row gets a single rule.
        if (table.rcdLineRight > 0 && c < 2 && !AllLineHide)
            drawRuleRow(s, m_rowOnPage);
        myrs.moveNext();
        // Stops once the next row's top would fall below the table's bottom. A label row is always
        // finished before stopping.
        const float t = float(table.tabTop + table.rcdTop + (m_rowOnPage + 1) * table.rowHeight);
        if (t > float(m_tableBottom) && (labMode <= 0 || c > labMode))
            break;
    }

    int R = m_rowOnPage;
    const bool room = float(table.tabTop + table.rcdLineTop + (R + 1) * table.rowHeight) < float(m_tableBottom);
    const bool lastOfSeveral = CurPage == MainPages && MainPages > 1;
    // When records remain or no row fits, the page ends with its drawn rows. Otherwise, on the
    // run's last page, ruled empty rows continue down to the table's bottom, and R counts them.
    if (!myrs.eof() || !room) {
        m_rowsOnPage = R;
    } else {
        m_rowsOnPage = (lastOfSeveral && R > 1) ? R - 1 : R;
        for (int k = R + 1; float(table.tabTop + table.rcdLineTop + k * table.rowHeight) < float(m_tableBottom); ++k) {
            if (table.rcdLineRight > 0 && !AllLineHide)
                drawRuleRow(s, k);
            R = k;
        }
    }
    // On the last of several pages, an existing PageRows is kept. PositionOnPage goes on using the
    // full page's row count, not that of a short last page.
    if (!(lastOfSeveral && PageRows != 0))
        PageRows = R;
    if (!(CurPage == MainPages && MainPages >= 2)) {
        if (PageRows > 0) {
            // Rounds up: MainRcd 45 and PageRows 20 give 3 pages. The page count is not recomputed
            // on the last page of two or more.
            MainPages = int((MainRcd + PageRows - 1) / PageRows);
        } else {
            m_layoutFault = QStringLiteral("版面中的记录表放不下一行记录，无法计算页数！") + Para +
                            QStringLiteral("请在“设置记录集”中调整表顶、表底或行高。");
            MainPages = std::max(1, CurPage);
        }
    }
    // Items are drawn after the records, so page totals already include this page's rows. A
    // foreground logo then goes over everything.
    drawItems(s);
    if (!LogoPic.isEmpty() && !LogoHide && !LogoBG)
        s.PaintPicture(logoPicture, drawnLogoLeft(), drawnLogoTop());
}

void PrintEngine::drawItems(PageSurface& s)
{
    // GdM is a flat list: a row whose key is Value starts an item, whose owner gives its kind, and
    // the rows after it set that item's properties. The pending item is drawn when the next one
    // starts, and once more at the end. A left of -1 leaves an item undrawn until a LEFT row sets
    // it.
    struct Pending {
        enum Kind { None, Text, Line } kind = None;
        QString text;
        double left = -1, top = 1, right = 0, bottom = 0, height = 0;
        int fontSize = 10;
        QString fontName = QStringLiteral("宋体");
        int fontBold = 0;
        int align = 0, hide = 0;
        bool hasDec = false;
        int dec = 0;
        double spac = 0;
    } it;
    const auto draw = [this, &s](Pending& p) {
        if (p.kind == Pending::Text) {
            if (p.text.isEmpty() || p.hide == 1 || p.left < 0)
                return;
            // A negative top counts up from the page's bottom: -200 on a page 2970 high gives
            // 2770.
            const double y = p.top < 0 ? m_pageH + p.top : p.top;
            QString text = ItemDecFormat(p.text, p.hasDec, p.dec);
            const bool selected = selection.kind != Line && float(selection.left) == float(p.left) &&
                                  float(selection.top) == float(y);
            const QColor colour = selected ? Qt::red : Qt::black;
            if (p.fontBold > 1) {
                const int v = p.fontBold;
                const int show = (v == 2 || v == 4 || v == 6) ? 0 : 1;
                DrawCode39(s, text, 1, show, p.left, y, colour, p.fontSize, v <= 3 ? 3 : (v <= 5 ? 4 : 5));
            } else {
                DrawBoxText(s, p.left, y, p.fontSize, p.fontBold == 1, text, p.right - p.left, p.height, p.align,
                            p.fontName, colour, p.spac);
            }
        } else if (p.kind == Pending::Line) {
            if (p.left < 0 || p.hide == 1 || AllLineHide)
                return;
            const double y1 = p.top < 0 ? m_pageH + p.top : p.top;
            const double y2 = p.bottom < 0 ? m_pageH + p.bottom : p.bottom;
            const bool selected = selection.kind == Line && float(selection.left) == float(p.left) &&
                                  float(selection.top) == float(y1) && float(selection.right) == float(p.right) &&
                                  float(selection.bottom) == float(y2);
            DrawRule(s, p.left, y1, p.right, y2, p.fontSize, selected ? Qt::red : Qt::black);
        }
    };
    for (int i = 0; i < int(GdM.size()); ++i) {
        const ItemRow& r = GdM[size_t(i)];
        if (r.key == Value) {
            draw(it);
            it = Pending();
            if (r.owner == Const) {
                it.kind = Pending::Text;
                // Text from a "~#" marker on is dropped, unless the marker opens the text.
                const int cut = r.value.indexOf(QStringLiteral("~#"));
                it.text = AllTxtHide ? QString() : (cut >= 1 ? r.value.left(cut) : r.value);
            } else if (r.owner == Line) {
                it.kind = Pending::Line;
                it.top = 0;
                it.fontSize = 1;
            } else if (r.owner == Field) {
                it.kind = Pending::None;
            } else {
                it.kind = Pending::Text;
                QString name = r.owner;
                it.text = AllValHide ? QString() : EvalVariable(name);
            }
            continue;
        }
        // Field rows' properties belong to the records (drawField); here they are skipped.
        if (r.owner == Field || it.kind == Pending::None)
            continue;
        const QString& k = r.key;
        // A value the print cannot draw leaves the item as without its row.
        if (!LayoutValueInRange(k, Num(r.value)))
            continue;
        // Positions and sizes are floored to whole numbers. SPAC keeps its fraction, and FONTNAME
        // takes the raw text.
        const double whole = std::floor(Num(r.value));
        if (k == QLatin1String("LEFT")) it.left = whole;
        else if (k == QLatin1String("TOP")) it.top = whole;
        else if (k == QLatin1String("RIGHT")) it.right = whole;
        else if (k == QLatin1String("BOTTOM")) it.bottom = whole;
        else if (k == QLatin1String("HEIGHT")) it.height = whole;
        else if (k == QLatin1String("FONTSIZE")) it.fontSize = int(whole);
        else if (k == QLatin1String("FONTNAME")) it.fontName = r.value;
        else if (k == QLatin1String("FONTBOLD")) it.fontBold = int(whole);
        else if (k == QLatin1String("ALIGN")) it.align = int(whole);
        else if (k == QLatin1String("HIDE")) it.hide = int(whole);
        else if (k == QLatin1String("DEC")) { it.hasDec = true; it.dec = int(whole); }
        else if (k == QLatin1String("SPAC")) it.spac = Num(r.value);
    }
    draw(it);
}


void PrintEngine::rebuildFieldNumbers()
{
    // The slots' numbers, read once per page instead of once per cell.
    for (size_t j = 0; j < m_fieldProps.size(); ++j) {
        const auto& p = m_fieldProps[j];
        // A field counts as placed exactly when its LEFT slot is non-empty.
        m_fieldNumbers[j] = {!p[SLeft].isEmpty(), Num(p[SLeft]), Num(p[STop]), Num(p[SRight]), Num(p[SAlign]),
                             Num(p[SFontSize]), Num(p[SHide]), Num(p[SFontBold]), Num(p[SSpac])};
    }
}
