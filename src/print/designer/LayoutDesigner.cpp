/*
 * Turns a rubber band drawn on the page into a selection, keeps which tools that selection allows,
 * and applies a pressed tool by rewriting property rows through the LayoutEditor. selectBand and
 * hitTest fill m_sel and call enableFor. press then finds the selected item with findSelected and
 * passes it to applyOrdinary, or to applyRecordSettings for the record table settings; both
 * rewrite rows through walk, and frameLineRule follows for frame lines. The logo position and the
 * page margins are changed on the PrintEngine directly. selectionChanged and toolsChanged tell the
 * view; the dialogs and the barcode question are optional callbacks, each checked before it is
 * called.
 */
#include "print/designer/LayoutDesigner.h"

#include "print/PrintEngine.h"

using namespace LayoutWord;

namespace {

// A kind no item row carries, marking the logo as the selection; RuleLines, as the name of a Field
// selection, marks the record rule lines rather than an item.
const QString LogoKind = QStringLiteral("#LOGO");
const QString RuleLines = QStringLiteral("记录集横线");

// Numbers go back into the table as ShortNumber text.
QString Text(double v)
{
    return ShortNumber(v);
}

}  // namespace

LayoutDesigner::LayoutDesigner(PrintEngine& engine, LayoutEditor& editor, QObject* parent)
    : QObject(parent), m_engine(engine), m_editor(editor), m_sel(engine.selection)
{
}

void LayoutDesigner::clearSelection()
{
    m_sel = Selection();
    // In edit mode the tools are those of nothing selected.
    if (m_editing)
        enableFor();
    Q_EMIT selectionChanged();
}

// Only the kind is cleared; the rest of the selection stays.
void LayoutDesigner::forgetLogo()
{
    if (m_sel.kind != LogoKind)
        return;
    m_sel.kind.clear();
    Q_EMIT selectionChanged();
}

// Entering or leaving edit mode drops the selection and every tool; turning it on gives the same
// set enableFor gives to an empty selection.
void LayoutDesigner::setEditing(bool on)
{
    m_editing = on;
    m_sel = Selection();
    m_enabled.fill(false);
    if (on) {
        enable({MoveLeft, MoveUp, MoveDown, MoveRight, Properties, Logo});
        m_engine.SeekDdLine(0);
    }
    Q_EMIT selectionChanged();
    Q_EMIT toolsChanged();
}

void LayoutDesigner::enable(std::initializer_list<int> tools, bool on)
{
    for (int t : tools)
        m_enabled[size_t(t)] = on;
}

// Negative positions count from the page bottom: with pageHeight 297, -20 resolves to 277.
double LayoutDesigner::resolved(double v) const
{
    return v < 0 ? m_engine.pageHeight() + v : v;
}

// Millimetres come from the image's dots per metre, or from 96 dots per inch when it has none;
// only the width is scaled by design width over page width. 200 pixels at 96 dpi are 52.9 mm, and
// with a design width of 210 on a 297 page they become 37.4. Empty when no logo is loaded.
QSizeF LayoutDesigner::logoSize() const
{
    const QImage& p = m_engine.logoPicture;
    if (m_engine.LogoPic.isEmpty() || p.isNull())
        return {};
    const double wMm = p.dotsPerMeterX() > 0 ? p.width() * 1000.0 / p.dotsPerMeterX() : p.width() * 25.4 / 96;
    const double hMm = p.dotsPerMeterY() > 0 ? p.height() * 1000.0 / p.dotsPerMeterY() : p.height() * 25.4 / 96;
    const double pageW = m_engine.pageWidth() > 0 ? m_engine.pageWidth() : m_engine.PaperW;
    const double designW = m_engine.drawnDesignWidth() > 0 ? m_engine.drawnDesignWidth() : pageW;
    return {wMm * designW / pageW, hMm};
}

bool LayoutDesigner::selectBand(const QRectF& band, const QPointF& release)
{
    const QSizeF logo = logoSize();
    // The logo is where the page draws it.
    const double logoLeft = m_engine.drawnLogoLeft(), logoTop = m_engine.drawnLogoTop();
    // A release point strictly inside a shown logo selects it without testing the band and leaves
    // only the move and logo tools.
    if (!m_engine.LogoPic.isEmpty() && !m_engine.LogoHide && release.x() > logoLeft &&
        release.x() < logoLeft + logo.width() && release.y() > logoTop && release.y() < logoTop + logo.height()) {
        m_sel.kind = LogoKind;
        m_enabled.fill(false);
        enable({MoveLeft, MoveUp, MoveDown, MoveRight, Logo});
        Q_EMIT selectionChanged();
        Q_EMIT toolsChanged();
        return true;
    }
    const bool any = hitTest(band);
    Q_EMIT selectionChanged();
    return any;
}

// The rows are read as items: each VALUE row starts one and the rows after it fill its fields, so
// test runs on the previous item at each VALUE row and once after the loop, and started keeps the
// empty first Item out. LEFT, TOP and RIGHT stay -100 when an item lacks them.
bool LayoutDesigner::hitTest(const QRectF& band)
{
    m_sel = Selection();
    const double x0 = band.left(), x1 = band.right(), y0 = band.top(), y2 = band.bottom();
    const double bw = band.width(), bh = band.height();
    if (bw <= 0 || bh <= 0)
        return false;
    const TableGeometry& g = m_engine.table;
    const double firstRow = g.tabTop + g.rowHeight + g.rcdTop;
    const double pageW = m_engine.pageWidth();
    struct Item {
        QString kind, value;
        double left = -100, top = -100, right = -100, bottom = 0, hide = 0;
    } it;
    bool started = false;
    const auto choose = [&](const Item& i, double top, double bottom) {
        m_sel.kind = i.kind;
        m_sel.name = i.value;
        m_sel.left = i.left;
        m_sel.top = top;
        m_sel.right = i.right;
        m_sel.bottom = bottom;
    };
    const auto test = [&](const Item& i) {
        if (!started || i.hide == 1)
            return;
        // An item is hit by its top-left corner strictly inside the band; an item with HIDE 1
        // never is.
        const bool inX = x0 < i.left && i.left < x1;
        if (i.kind != Field) {
            if (!(inX && y0 < i.top && i.top < y2))
                return;
            const bool lineSelected = m_sel.kind == Line;
            if (i.kind == Line) {
                // A horizontal line needs a band more than three times wider than tall, a vertical
                // one the reverse; a line of neither shape is never chosen. Among lines the
                // topmost horizontal or leftmost vertical wins, and a later equal one replaces the
                // earlier.
                if (i.top == i.bottom && bw / bh > 3) {
                    if (!(lineSelected && m_sel.top < i.top))
                        choose(i, i.top, i.bottom);
                } else if (i.left == i.right && bh / bw > 3) {
                    if (!(lineSelected && m_sel.left < i.left))
                        choose(i, i.top, i.bottom);
                }
                return;
            }
            // Another item replaces the choice when nothing is chosen, or when no line is and it
            // stands at or above and left of the chosen one; a chosen line keeps its place against
            // such items.
            if (m_sel.kind.isEmpty() || (!lineSelected && i.left <= m_sel.left && i.top <= m_sel.top))
                choose(i, i.top, i.bottom);
            return;
        }
        // Both rules hold only while no line is selected.
        const bool noLine = m_sel.kind != Line;
        // Fields are drawn in the record rows: firstRow, the top of the first one, is tabTop +
        // rowHeight + rcdTop, e.g. 40 + 6 + 2 = 48. A band crossing firstRow, or firstRow plus the
        // field's TOP, hits the field, which is then selected from firstRow to the table bottom.
        const bool ruleB = noLine && inX && y0 < firstRow && firstRow < y2;
        const bool ruleC = noLine && !ruleB && inX && y0 < firstRow + i.top && firstRow + i.top < y2;
        if (!ruleB && !ruleC)
            return;
        if (m_sel.kind.isEmpty() || (firstRow <= m_sel.top && i.left <= m_sel.left)) {
            choose(i, firstRow, m_engine.tableBottom());
            // Field "0" with a band at least two thirds of the page wide, 140 on a page 210 wide,
            // selects the whole record row.
            if (i.value == QLatin1String("0") && x1 - x0 >= 2 * pageW / 3)
                m_sel.wholeRow = true;
        }
    };
    for (const ItemRow& r : m_editor.rows()) {
        const QString key = r.key.toUpper();
        if (key == Value) {
            test(it);
            it = Item();
            it.kind = r.owner;
            it.value = r.value;
            started = true;
            continue;
        }
        const double v = LayoutNumber(r.value);
        if (key == QLatin1String("LEFT")) it.left = v;
        else if (key == QLatin1String("TOP")) it.top = resolved(v);
        else if (key == QLatin1String("RIGHT")) it.right = v;
        else if (key == QLatin1String("BOTTOM")) it.bottom = resolved(v);
        else if (key == QLatin1String("HIDE")) it.hide = v;
    }
    test(it);

    // The rule lines between the record rows: a band across most of the page
    // width (the page's millimetres, whatever the layout's design width).
    if (m_sel.kind.isEmpty() && y0 > g.tabTop && y2 < m_engine.tableBottom() && pageW / bw < 1.3) {
        m_sel.kind = Field;
        m_sel.name = RuleLines;
    }
    // Last, a band that holds the whole logo selects it.
    if (m_sel.kind.isEmpty() && !m_engine.LogoPic.isEmpty()) {
        const QSizeF logo = logoSize();
        const double logoLeft = m_engine.drawnLogoLeft(), logoTop = m_engine.drawnLogoTop();
        if (logoLeft > x0 && logoTop > y0 && logoLeft + logo.width() < x1 && logoTop + logo.height() < y2)
            m_sel.kind = LogoKind;
    }
    enableFor();
    return !m_sel.kind.isEmpty();
}

// The tool set follows the selection: nothing, the logo, a line or the rule lines, the whole
// record row, and otherwise every tool whose id is at most Bold.
void LayoutDesigner::enableFor()
{
    m_enabled.fill(false);
    const QString& k = m_sel.kind;
    if (k.isEmpty())
        enable({MoveLeft, MoveUp, MoveDown, MoveRight, Properties, Logo});
    else if (k == LogoKind)
        enable({MoveLeft, MoveUp, MoveDown, MoveRight, Logo});
    else if (k == Line || (k == Field && m_sel.name == RuleLines))
        enable({MoveLeft, MoveUp, MoveDown, MoveRight, Longer, Shorter, Larger, Smaller, Properties, Bold});
    else if (k == Field && m_sel.name == QLatin1String("0") && m_sel.wholeRow)
        enable({MoveUp, MoveDown, Properties});
    else
        for (int t = 0; t <= Bold; ++t)
            m_enabled[size_t(t)] = true;
    Q_EMIT toolsChanged();
}

int LayoutDesigner::findSelected() const
{
    // Items of the selection's kind and name in table order: a later one
    // replaces the candidate, and the scan ends at the first other item
    // after a candidate. A candidate's property rows must agree with the
    // selection; one that disagrees is dropped, and the one before it, which
    // agreed, stands again: of two items "合计" at one place the later is
    // the one the page shows selected, and of two at different places the
    // one at the selection's place is meant, even when the other follows it.
    const auto& t = m_editor.rows();
    // candidate is the item being checked, agreed the last whose rows all agreed. Example: "合计" at
    // LEFT 10, "合计" at LEFT 20, then "x", with the selection at 10: the second becomes candidate,
    // its LEFT disagrees, the first stands again, and "x" ends the scan returning the first.
    int candidate = -1, agreed = -1;
    bool checking = false;  // the rows below belong to the candidate
    for (size_t r = 0; r < t.size(); ++r) {
        const ItemRow& row = t[r];
        if (row.key == Value) {
            const bool matches = row.owner == m_sel.kind && row.value == m_sel.name;
            if (checking)
                agreed = candidate;  // it reached its end agreeing
            if (!matches) {
                if (agreed >= 0)
                    break;
                checking = false;
                continue;
            }
            candidate = int(r);
            checking = true;
            continue;
        }
        if (!checking)
            continue;
        const double v = LayoutNumber(row.value);
        bool mismatch = false;
        // Fields are not compared on TOP, since the selection shows them at the first record row;
        // right and bottom are compared for lines only.
        if (row.key == QLatin1String("LEFT"))
            mismatch = v != m_sel.left;
        else if (row.key == QLatin1String("TOP") && m_sel.kind != Field)
            mismatch = resolved(v) != m_sel.top;
        else if (m_sel.kind == Line && row.key == QLatin1String("RIGHT"))
            mismatch = v != m_sel.right;
        else if (m_sel.kind == Line && row.key == QLatin1String("BOTTOM"))
            mismatch = resolved(v) != m_sel.bottom;
        if (mismatch) {
            candidate = agreed;
            checking = false;
        }
    }
    if (checking)
        agreed = candidate;
    return agreed;
}

void LayoutDesigner::press(int tool, int shift)
{
    if (tool == Logo) {
        // As the logo command of the settings menu: a selected logo is let go first.
        forgetLogo();
        if (showLogo)
            showLogo();
        return;
    }
    // shift 0 moves by one unit, shift 1 by two.
    const int step = shift + 1;
    // Held for the whole press, across every row it rewrites.
    LayoutEditor::Batch batch(m_editor);
    PrintEngine& e = m_engine;
    // A shown logo moves by step; Properties lets it go and opens the logo dialog. The editor is
    // touched only when the position changed.
    if (m_sel.kind == LogoKind && !e.LogoPic.isEmpty() && !e.LogoHide) {
        const double before[2] = {e.LogoLeft, e.LogoTop};
        if (tool == MoveLeft) e.LogoLeft -= step;
        else if (tool == MoveRight) e.LogoLeft += step;
        else if (tool == MoveUp) e.LogoTop -= step;
        else if (tool == MoveDown) e.LogoTop += step;
        else if (tool == Properties) {
            m_sel.kind.clear();
            if (showLogo)
                showLogo();
        }
        if (before[0] != e.LogoLeft || before[1] != e.LogoTop)
            m_editor.touch();
        return;
    }
    // A logo selected while it is hidden or gone is looked up as an item:
    // none matches, so the press goes to the record table settings.
    if (m_sel.kind.isEmpty()) {
        // With nothing selected, Properties opens the paper setup and the moves change the
        // margins: MoveLeft adds to LeftMargin, MoveUp adds to TopMargin; other tools do nothing.
        if (tool == Properties) {
            if (showPaperSetup)
                showPaperSetup();
            return;
        }
        if (tool == MoveLeft) e.LeftMargin += step;
        else if (tool == MoveRight) e.LeftMargin -= step;
        else if (tool == MoveUp) e.TopMargin += step;
        else if (tool == MoveDown) e.TopMargin -= step;
        else return;
        m_editor.touch();
        return;
    }
    int target = findSelected();
    const bool ruleLines = m_sel.kind == Field && m_sel.name == RuleLines;
    // The record table settings live on field "0"; without it the press does nothing.
    const bool settings = target < 0 || ruleLines;
    if (settings) {
        target = m_editor.findItem(Field, QStringLiteral("0"));
        if (target < 0)
            return;
    }
    if (tool == Properties) {
        const QString& owner = m_editor.rows()[size_t(target)].owner;
        // The property window's kind: 3 line, 1 field, 2 constant, 0 for any other owner.
        const int kind = owner == Line ? 3 : owner == Field ? 1 : owner == Const ? 2 : 0;
        if (showProperties)
            showProperties(kind, target);
        return;
    }
    if (settings)
        applyRecordSettings(target, tool, step, shift);
    else
        applyOrdinary(target, tool, step, shift, m_sel.wholeRow);
    // A frame line carries the table and the items anchored beside it also
    // when the line itself was not found (changed since it was selected).
    if ((tool == MoveUp || tool == MoveDown) && m_sel.kind == Line &&
        (m_sel.name == TopFrame || m_sel.name == BottomFrame))
        frameLineRule(tool, step);
}

bool LayoutDesigner::applyOrdinary(int target, int tool, int step, int shift, bool wholeRow)
{
    // vertical and horizontal come from the selection, not from the rows.
    const bool line = m_sel.kind == Line;
    const bool vertical = line && m_sel.left == m_sel.right;
    const bool horizontal = line && m_sel.top == m_sel.bottom;
    // Moving right stops short of the page picture's width, which is the
    // page's width in millimetres after its orientation, whatever the
    // layout's design width.
    const double pageW = m_engine.pageWidth();
    const double pageH = m_engine.pageHeight();
    bool metTop = false, metSize = false, metBold = false;
    // walk hands each property row of the item to this rule, which returns the new value. LEFT
    // moves left only while it exceeds step + 2, e.g. with step 1 from 3.5 to 2.5 but not from 3,
    // and right while it stays under pageW; the selection moves with it.
    walk(target, [&](const QString& key, double v) {
        double n = v;
        if (key == QLatin1String("LEFT")) {
            if (tool == MoveLeft && v > step + 2) {
                n = v - step;
                m_sel.left -= step;
                m_sel.right -= step;
            } else if (tool == MoveRight && v + step < pageW) {
                n = v + step;
                m_sel.left += step;
                m_sel.right += step;
            }
        } else if (key == QLatin1String("RIGHT")) {
            if (tool == MoveLeft && v > step + 2)
                n = v - step;
            else if (tool == MoveRight && v + step < pageW)
                n = v + step;
            else if (tool == Longer && !vertical) {
                if (horizontal) {
                    m_sel.right += step;
                    n = m_sel.right;
                } else {
                    n = v + step;
                    m_sel.right = n;
                }
            } else if (tool == Shorter && !vertical && v - step > m_sel.left) {
                if (horizontal) {
                    m_sel.right -= step;
                    n = m_sel.right;
                } else {
                    n = v - step;
                    m_sel.right = n;
                }
            }
        } else if ((key == QLatin1String("TOP") && !wholeRow) || key == QLatin1String("BOTTOM")) {
            const bool top = key == QLatin1String("TOP");
            if (tool == MoveUp || tool == MoveDown)
                metTop = true;
            if (tool == MoveUp && (v > step || (v < 0 && pageH + v > step))) {
                n = v - step;
                if (top) {
                    m_sel.top -= step;
                    m_sel.bottom -= step;
                }
            } else if (tool == MoveDown && ((v >= 0 && v < pageH - step) || (v < 0 && -v > step))) {
                n = v + step;
                if (top) {
                    m_sel.top += step;
                    m_sel.bottom += step;
                }
            } else if (!top && vertical && tool == Longer) {
                if (v > 0) {
                    m_sel.bottom += step;
                    n = m_sel.bottom;
                } else if (v < 0 && v + step < 0) {
                    n = v + step;
                    m_sel.bottom = pageH + n;
                }
            } else if (!top && vertical && tool == Shorter) {
                if (v > m_sel.top) {
                    m_sel.bottom -= step;
                    n = m_sel.bottom;
                } else if (v < 0 && pageH + v > m_sel.top) {
                    n = v - step;
                    m_sel.bottom = pageH + n;
                }
            }
        } else if (key == QLatin1String("RCDTOP") && wholeRow) {
            // RCDTOP is written to the engine too, so the first record row moves at once.
            if (tool == MoveUp || tool == MoveDown) {
                metTop = true;
                n = m_engine.table.rcdTop + (tool == MoveUp ? -step : step);
                m_engine.table.rcdTop = n;
            }
        } else if (key == QLatin1String("FONTSIZE")) {
            // Sizes stay within 6-48 for text and 1-10 for lines. Bold on a line changes its
            // thickness: without shift 1 becomes 2, 2 becomes 1, 3 becomes 2; with shift it only
            // grows.
            if (tool == Larger || tool == Smaller || (tool == Bold && line))
                metSize = true;
            if (tool == Larger && v < (line ? 10 : 48))
                n = v + 1;
            else if (tool == Smaller && v > (line ? 1 : 6))
                n = v - 1;
            else if (tool == Bold && line)
                n = shift == 0 ? (v < 2 ? v + 1 : v - 1) : v + 1;
        } else if (key == QLatin1String("ALIGN")) {
            if (tool == AlignLeft) n = 0;
            else if (tool == AlignRight) n = 1;
            else if (tool == Centre) n = 2;
        } else if (key == QLatin1String("FONTBOLD")) {
            if (tool == Bold) {
                metBold = true;
                // 0 and 1 toggle; any other value disables the text tools instead.
                if (v == 0 || v == 1)
                    n = 1 - v;
                else
                    enable({Bold, Longer, Shorter, AlignLeft, AlignRight, Centre, Larger, Smaller}, false);
            } else if (tool == Barcode) {
                metBold = true;
                const QString answer = askBarcode ? askBarcode(int(v)) : QString();
                // The answer's digits a and b give 2a + b - 1: "11" gives 2, "12" 3, "32" 7; "0"
                // resets a value above 1 to 0. The text tools come back only when the result is 0
                // or 1.
                static const QStringList codes = {"11", "12", "21", "22", "31", "32"};
                if (answer == QLatin1String("0") && v > 1)
                    n = 0;
                else if (codes.contains(answer))
                    n = 2 * answer.left(1).toInt() + answer.mid(1).toInt() - 1;
                enable({Bold, Longer, Shorter, AlignLeft, AlignRight, Centre, Larger, Smaller}, n <= 1);
            }
        }
        return n;
    });
    Q_EMIT toolsChanged();
    // Missing-row rule: the press only inserts the row it would have acted on.
    const QString owner = m_sel.kind;
    // Only the first matching case inserts a row: TOP 0, FONTSIZE 2 for a line or 10 otherwise, or
    // FONTBOLD 0; Bold on a line looks for FONTSIZE, on anything else for FONTBOLD.
    if ((tool == MoveUp || tool == MoveDown) && !metTop) {
        m_editor.insertProperty(target, owner, QStringLiteral("TOP"), QStringLiteral("0"));
        // The selection keeps describing the item, which now stands at TOP 0.
        if (!wholeRow)
            m_sel.top = 0;
    }
    else if ((tool == Larger || tool == Smaller) && !metSize)
        m_editor.insertProperty(target, owner, QStringLiteral("FONTSIZE"), line ? QStringLiteral("2") : QStringLiteral("10"));
    else if (tool == Barcode && !metBold)
        m_editor.insertProperty(target, owner, QStringLiteral("FONTBOLD"), QStringLiteral("0"));
    else if (tool == Bold && line && !metSize)
        m_editor.insertProperty(target, owner, QStringLiteral("FONTSIZE"), QStringLiteral("2"));
    else if (tool == Bold && !line && !metBold)
        m_editor.insertProperty(target, owner, QStringLiteral("FONTBOLD"), QStringLiteral("0"));
    return true;
}

// Visits the rows after target up to the engine's itemEnd, upper-casing each key; a value is
// written back as Text only when the rule changes it.
void LayoutDesigner::walk(int target, const std::function<double(const QString& key, double value)>& rule)
{
    const int end = m_engine.itemEnd(target);
    for (int r = target + 1; r < end; ++r) {
        const ItemRow row = m_editor.rows()[size_t(r)];
        const double v = LayoutNumber(row.value);
        const double n = rule(row.key.toUpper(), v);
        if (n != v)
            m_editor.setValue(r, Text(n));
    }
}

bool LayoutDesigner::applyRecordSettings(int target, int tool, int step, int shift)
{
    // The rule lines' thickness RcdLineH changes as a line's size does: 1 to 2, 2 to 1, 3 to 2
    // without shift; shift adds one.
    if (tool == Bold) {
        int& h = m_engine.RcdLineH;
        h = shift == 0 ? (h > 1 ? h - 1 : h + 1) : h + 1;
        m_editor.touch();
    }
    walk(target, [&](const QString& key, double v) {
        double n = v;
        // Both rule line ends follow the arrows; lengthening and shortening move only the right
        // end. The rule line top moves one unit whatever the step, within 0-50, and the row height
        // stays within 5-50.
        if (key == QLatin1String("RCDLINELEFT")) {
            if (tool == MoveLeft) n = v - step;
            else if (tool == MoveRight) n = v + step;
        } else if (key == QLatin1String("RCDLINERIGHT")) {
            if (tool == MoveLeft || tool == Shorter) n = v - step;
            else if (tool == MoveRight || tool == Longer) n = v + step;
        } else if (key == QLatin1String("RCDLINETOP")) {
            if (tool == MoveUp && v > 0) n = v - 1;
            else if (tool == MoveDown && v < 50) n = v + 1;
        } else if (key == QLatin1String("ROWHEIGHT")) {
            if (tool == Larger && v < 50) n = v + 1;
            else if (tool == Smaller && v > 5) n = v - 1;
        }
        return n;
    });
    return true;
}

// Moves the table edge and other items with a frame line in one pass over all rows, tracking each
// item's owner and name from its VALUE row. The top frame moves TABTOP and positive TOP and BOTTOM
// values; the bottom frame moves TABBTM and negative ones, counted from the page bottom. Fields
// and the selected frame line itself, already moved, are skipped.
bool LayoutDesigner::frameLineRule(int tool, int step)
{
    const bool topFrame = m_sel.name == TopFrame;
    const double tableBottom = m_engine.tableBottom();
    const bool up = tool == MoveUp;
    QString owner, value;
    for (size_t r = 0; r < m_editor.rows().size(); ++r) {
        const ItemRow row = m_editor.rows()[r];
        const QString key = row.key.toUpper();
        if (key == Value) {
            owner = row.owner;
            value = row.value;
            continue;
        }
        const double v = LayoutNumber(row.value);
        double n = v;
        if (key == QLatin1String("TABTOP") && topFrame) {
            // TABTOP moves up while above step, and down only while the new top stays above the
            // table bottom.
            if (up && v > step) n = v - step;
            else if (!up && v > 0 && v + step < tableBottom) n = v + step;
        } else if (key == QLatin1String("TABBTM") && !topFrame) {
            // TABBTM is negative, counted from the bottom, so up makes it more negative, -10 to
            // -11, and down stops before it reaches 0.
            if (up && v < 0) n = v - step;
            else if (!up && -v > step) n = v + step;
        } else if ((key == QLatin1String("TOP") || key == QLatin1String("BOTTOM")) && owner != Field &&
                   !(owner == Line && value == m_sel.name)) {
            if (topFrame) {
                if (up && v > step) n = v - step;
                else if (!up && v > 0 && v < tableBottom) n = v + step;
            } else {
                if (up && v < 0 && -v + step < m_engine.PaperH) n = v - step;
                else if (!up && v < 0 && -v - step > 0) n = v + step;
            }
        }
        if (n != v)
            m_editor.setValue(int(r), Text(n));
    }
    return true;
}
