/*
 * Shows one layout item's properties as grid rows and writes edits back through the LayoutEditor.
 * fill reads the item's VALUE row and the property rows after it into a three-column Grid
 * (caption, hidden key, value), with a header row and one empty row at the end. Clicking a row
 * shows the choice list, the font list or the text box over a cell, and their edits land in the
 * grid at once. The tool buttons change grid values and call ApplyItemProperties, which gathers
 * every row with a key, hands the list to the editor and keeps m_row on the row the editor
 * returns. m_catalogue is shared by clickRow, addChosen and tool: an entry once placed is cleared
 * so it is not offered again.
 */
#include "print/designer/ItemPropertyDialog.h"

#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BackColour.h"
#include "widgets/DesignPlacement.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <QComboBox>
#include <QFocusEvent>
#include <QPalette>
#include <QLineEdit>
#include <QPushButton>

using namespace LayoutWord;

namespace {

// A property the window can offer; kinds holds the digits of the item kinds that may add it, so
// "TABTOP" with "1" is offered only to record-set fields.
struct Property {
    const char* key;
    const char* caption;
    const char* kinds;  // kinds that may add it
};

// The choice list offers the captions in this order, since each kind's m_catalogue is copied from
// it in order.
const Property Catalogue[] = {
    {"LEFT", "左", "0123"},       {"TOP", "顶", "0123"},         {"RIGHT", "右", "0123"},
    {"BOTTOM", "底", "0123"},     {"HEIGHT", "高", "012"},       {"ALIGN", "对齐(0,1,2)", "012"},
    {"FONTNAME", "字体", "012"},  {"FONTSIZE", "字号", "012"},   {"FONTBOLD", "粗体/条码", "012"},
    {"FONTCOLOR", "颜色", "012"}, {"TABTOP", "表顶", "1"},       {"TABBTM", "表底", "1"},
    {"RCDLINELEFT", "线左", "1"}, {"RCDLINERIGHT", "线右", "1"}, {"RCDLINETOP", "线顶位", "1"},
    {"ROWHEIGHT", "行高", "1"},   {"RCDTOP", "记录顶位", "1"},   {"VALUE", "值", "123"},
    {"HIDE", "隐藏", "0123"},     {"DEC", "小数位", "012"},      {"SPAC", "字间距", "0123"},
};

// Both are indexed by kind 0-3; KindWords is compared with the owner column of the editor's rows,
// KindTitles starts the window title.
const char* const KindWords[] = {"", "字段", "常量", "LINE"};
const char* const KindTitles[] = {"变量 ", "字段 ", "常量 ", "表线 "};

// Rounds the number LayoutNumber reads from the text to the nearest whole number, so "12.6"
// becomes 13 before a tool adds or subtracts one.
int Whole(const QString& text)
{
    return int(std::nearbyint(LayoutNumber(text)));
}

}  // namespace

// Searches the whole catalogue whatever the kind, so any known key gets its caption even when this
// kind could not add it.
QString ItemPropertyDialog::CaptionOf(const QString& key)
{
    for (const Property& p : Catalogue)
        if (key == QLatin1String(p.key))
            return QString::fromUtf8(p.caption);
    return QString();
}

// kind indexes KindWords and KindTitles, so it must be 0-3; name only names the item when row does
// not point at one of the kind.
ItemPropertyDialog::ItemPropertyDialog(LayoutEditor& editor, int kind, int row, QWidget* parent, const QString& name)
    : FormDialog(parent), m_editor(editor), m_kind(kind), m_row(row), ValName(name)
{
    setObjectName(QStringLiteral("MyprnDesignBox"));
    m_kindWord = QString::fromUtf8(KindWords[kind]);
    // Keeps the properties whose kinds string holds this kind's digit, e.g. kind 3 gets LEFT but
    // not HEIGHT; the copy belongs to this window alone.
    for (const Property& p : Catalogue)
        if (QByteArray(p.kinds).contains(char('0' + kind)))
            m_catalogue.emplace_back(QString::fromLatin1(p.key), QString::fromUtf8(p.caption));

    // The tool strip across the top holds the buttons from left to right in
    // three groups: moves, length, alignment.
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Picture1"));
    PlaceTwips(strip, 120, 70, 4575, 375);
    // Button i calls tool(i): 0-3 move, 4-5 lengthen and shorten, 6-8 align left, right and
    // centre; the lefts in twips put centre (2760) between left (2400) and right (3120).
    const char* captions[9] = {"←", "↑", "↓", "→", "长", "短", "左", "右", "中"};
    const char* tips[9] = {"左移", "上移", "下移", "右移", "增长", "缩短", "左对齐", "右对齐", "居中"};
    const int lefts[9] = {0, 360, 720, 1080, 1560, 1920, 2400, 3120, 2760};
    for (int i = 0; i < 9; ++i) {
        CmdMove[i] = new QPushButton(QString::fromUtf8(captions[i]), strip);
        CmdMove[i]->setObjectName(QStringLiteral("CmdMove%1").arg(i));
        CmdMove[i]->setToolTip(QString::fromUtf8(tips[i]));
        PlaceTwips(CmdMove[i], lefts[i], 0, 320, 320);
        connect(CmdMove[i], &QPushButton::clicked, this, [this, i] { tool(i); });
    }
    // Up and down are off for fields, and the three alignment buttons for lines.
    if (kind == 1)
        for (int i : {1, 2})
            CmdMove[i]->setEnabled(false);
    if (kind == 3)
        for (int i : {6, 7, 8})
            CmdMove[i]->setEnabled(false);

    GD = new Grid(this);
    GD->setObjectName(QStringLiteral("GD"));
    PlaceTwips(GD, 120, 480, 4575, 3855);
    // The editors stand over the list's cells: light green, the two lists
    // with blue text; each hides when it loses the focus.
    TxtEnter = new QLineEdit(GD->viewport());
    TxtEnter->setObjectName(QStringLiteral("TxtEnter"));
    SetBackColour(TxtEnter, QColor(192, 255, 192));
    CmbEnter = new QComboBox(GD->viewport());
    CmbEnter->setObjectName(QStringLiteral("CmbEnter"));
    CmbFonts = new QComboBox(GD->viewport());
    CmbFonts->setObjectName(QStringLiteral("CmbFonts"));
    CmbFonts->addItems(QFontDatabase::families());
    for (QComboBox* list : {CmbEnter, CmbFonts})
        SetBackColour(list, QColor(192, 255, 192), QColor(0, 0, 255));
    // Each starts hidden; the event filter hides it, or takes its choice, when the focus leaves.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtEnter, CmbEnter, CmbFonts}) {
        w->setVisible(false);
        w->installEventFilter(this);
    }

    auto* back = new QPushButton(QStringLiteral("返 回"), this);
    back->setObjectName(QStringLiteral("Cmd2"));
    auto* ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName(QStringLiteral("Cmd0"));
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    cancel->setObjectName(QStringLiteral("Cmd1"));
    // "返 回" on its own at the left, "确 定" and "取 消" together at the right.
    PlaceTwips(back, 120, 4440, 975, 375);
    PlaceTwips(ok, 2445, 4440, 975, 375);
    PlaceTwips(cancel, 3600, 4440, 975, 375);
    resize(Grid::twipsToPixels(4770), Grid::twipsToPixels(4905));
    // It opens in the middle of the screen, wherever its opener stands: its
    // frame is centred once the frame is known.
    const auto centre = [this, parent] {
        const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        QRect outer = frameGeometry();
        outer.moveCenter(screen->geometry().center());
        move(outer.topLeft());
    };
    // Centred once at the size set above, and again through OnFrameKnown once the frame is known,
    // since frameGeometry includes the frame.
    centre();
    OnFrameKnown(this, centre);
    // Lets eventFilter refit the columns whenever the grid is resized.
    GD->installEventFilter(this);

    fill();
    connect(GD, &Grid::clicked_, this, [this](int row, int) { clickRow(row); });
    // The choice list takes its entry when it loses the focus, so the arrow
    // keys walk the entries first. The font list's choice, by the mouse, the
    // arrow keys or the program, goes into the value cell at once.
    connect(CmbFonts, &QComboBox::activated, this, &ItemPropertyDialog::takeFont);
    // Both signals are joined because the index also changes by the arrow keys and by clickRow,
    // not only on activation.
    connect(CmbFonts, &QComboBox::currentIndexChanged, this, &ItemPropertyDialog::takeFont);
    connect(TxtEnter, &QLineEdit::textChanged, this, &ItemPropertyDialog::editValue);
    // "确 定" and "返 回" write back and close whatever ApplyItemProperties returns; only "返 回" sets
    // the flag returnPressed reports.
    connect(ok, &QPushButton::clicked, this, [this] {
        ApplyItemProperties();
        accept();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        ApplyItemProperties();
        m_return = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// For a variable, m_row must be a valid index: at() reads its owner as the name and the editor
// supplies that variable's list. Other kinds list the VALUE row and its properties only when m_row
// is a VALUE row of this kind; a new field still gets a VALUE row with its name, while a new
// constant or line starts with none.
void ItemPropertyDialog::fill()
{
    const auto& rows = m_editor.rows();
    PropertyList list;
    if (m_kind == 0) {
        ValName = rows.at(size_t(m_row)).owner;
        list = m_editor.variableProperties(ValName);
    } else {
        if (m_row >= 0 && m_row < int(rows.size()))
            ValName = rows[size_t(m_row)].value;
        if (m_row >= 0 && m_row < int(rows.size()) && rows[size_t(m_row)].owner == m_kindWord) {
            list.emplace_back(Value, ValName);
            const PropertyList props = m_editor.properties(m_row);
            list.insert(list.end(), props.begin(), props.end());
        } else if (m_kind == 1) {
            list.emplace_back(Value, ValName);
        }
    }
    GD->setCols(3);
    GD->setFixedRows(1);
    // One header row, one row per property and a trailing empty row: three properties give five
    // rows, the empty one at row 4.
    GD->setRows(int(list.size()) + 2);
    GD->setTextMatrix(0, 0, QStringLiteral("属性"));
    GD->setTextMatrix(0, 2, QStringLiteral("设置"));
    GD->setFixedAlignment(0, Qt::AlignCenter);
    GD->setFixedAlignment(2, Qt::AlignCenter);
    for (int i = 0; i < int(list.size()); ++i) {
        GD->setTextMatrix(i + 1, 0, CaptionOf(list[size_t(i)].first));
        GD->setTextMatrix(i + 1, 1, list[size_t(i)].first);
        GD->setTextMatrix(i + 1, 2, list[size_t(i)].second);
    }
    fitColumns();
    setWindowTitle(QString::fromUtf8(KindTitles[m_kind]) + ValName + QStringLiteral(" 属性"));
}

void ItemPropertyDialog::appendEmptyRow()
{
    GD->setRows(GD->rows() + 1);
}

// Row 0 is the header and only becomes current. An empty caption marks the row for a new property:
// the choice list offers the captions neither used in the grid nor cleared, and m_choiceRow
// remembers where the choice goes.
void ItemPropertyDialog::clickRow(int r)
{
    GD->setRow(r);
    if (r < 1)
        return;
    TxtEnter->setVisible(false);
    CmbFonts->setVisible(false);
    CmbEnter->setVisible(false);
    if (GD->textMatrix(r, 0).isEmpty()) {
        CmbEnter->clear();
        QStringList used;
        // Stops before the last row, which is the trailing empty one.
        for (int i = 1; i < GD->rows() - 1; ++i)
            used << GD->textMatrix(i, 1);
        for (const auto& [key, caption] : m_catalogue)
            if (!caption.isEmpty() && !used.contains(key))
                CmbEnter->addItem(caption);
        if (CmbEnter->count() == 0)
            return;
        m_choiceRow = r;
        const int value = CmbEnter->findText(QStringLiteral("值"));
        // On an item without a VALUE row, clicking row 1 takes "值" at once and puts the name in,
        // so row 1 is the value as ApplyItemProperties requires.
        if (r == 1 && value >= 0) {
            CmbEnter->setCurrentIndex(value);
            addChosen();
            GD->setTextMatrix(1, 2, ValName);
            return;
        }
        CmbEnter->setCurrentIndex(-1);
        placeEditor(CmbEnter, r, 0);
        return;
    }
    const QString key = GD->textMatrix(r, 1);
    // Row 1 holds the name; it stays fixed for fields and for the top and bottom frame lines.
    if (r == 1 && (m_kind == 1 || (m_kind == 3 && (ValName == TopFrame || ValName == BottomFrame))))
        return;
    if (key == QLatin1String("FONTNAME")) {
        // Looks the current font name up without regard to case; an unknown name leaves the list's
        // choice as it is.
        const int at = CmbFonts->findText(GD->textMatrix(r, 2), Qt::MatchFixedString);
        if (at >= 0) {
            CmbFonts->setCurrentIndex(at);
            takeFont();
        }
        placeEditor(CmbFonts, r, 2);
        return;
    }
    TxtEnter->setText(GD->textMatrix(r, 2));
    placeEditor(TxtEnter, r, 2);
}

void ItemPropertyDialog::takeFont()
{
    if (GD->row() >= 1 && CmbFonts->currentIndex() >= 0)
        GD->setTextMatrix(GD->row(), 2, CmbFonts->currentText());
}

void ItemPropertyDialog::placeEditor(QWidget* editor, int row, int col)
{
    // Measured from the list's outer edge: 30 twips right of the columns
    // before the cell, 20 twips above the cell's top, 20 twips narrower than
    // its column; the text box is 270 twips high and the lists 300, whatever
    // the row's height.
    int before = 0;
    for (int c = 0; c < col; ++c)
        before += GD->colWidth(c);
    // The cell top is taken into grid coordinates, raised 20 twips, then mapped back into the
    // viewport together with the left offset, which is counted from the grid's own edge.
    const int top = GD->viewport()->mapTo(GD, GD->cellRect(row, col).topLeft()).y() - Grid::twipsToPixels(20);
    const QPoint at = GD->viewport()->mapFrom(GD, QPoint(Grid::twipsToPixels(before + 30), top));
    const int height = Grid::twipsToPixels(editor == TxtEnter ? 270 : 300);
    // The width never drops below 20 pixels, so a narrow column still shows a usable editor.
    editor->setGeometry(at.x(), at.y(), std::max(Grid::twipsToPixels(GD->colWidth(col) - 20), 20), height);
    editor->setVisible(true);
    editor->raise();
    editor->setFocus();
}

void ItemPropertyDialog::fitColumns()
{
    // Caption and value share the list's width; the key column stays hidden.
    const int half = int(std::lround(Grid::pixelsToTwips(GD->width()) / 2.0)) - 300;
    GD->setColWidth(0, half);
    GD->setColWidth(1, 0);
    GD->setColWidth(2, half);
}

bool ItemPropertyDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == GD && event->type() == QEvent::Resize)
        fitColumns();
    // A focus loss to a popup, such as a combo box's opened list, does not count, so the list
    // stays while its entries are walked.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == CmbEnter && CmbEnter->isVisible())
            addChosen();
        else if (watched == TxtEnter || watched == CmbFonts)
            static_cast<QWidget*>(watched)->setVisible(false);
    }
    // Events are never consumed here: the watched widgets still get their focus and resize events.
    return QDialog::eventFilter(watched, event);
}

// The chosen caption's catalogue entry gives the row its caption and key and is then cleared, so
// the choice list will not offer it again; a new empty row is appended so one always stays at the
// end.
void ItemPropertyDialog::addChosen()
{
    CmbEnter->setVisible(false);
    const QString caption = CmbEnter->currentText();
    if (caption.isEmpty() || m_choiceRow < 1)
        return;
    for (auto& [key, cap] : m_catalogue)
        if (cap == caption) {
            GD->setTextMatrix(m_choiceRow, 0, caption);
            GD->setTextMatrix(m_choiceRow, 1, key);
            key.clear();
            cap.clear();
            break;
        }
    appendEmptyRow();
}

// Used for row 1 of constants and lines: the name grows until the editor finds no item of this
// kind with it. Constants get a "~#" number: "abc" becomes "abc~#1", then "abc~#2". Lines count up
// their last one or two ASCII digits: "L12" becomes "L13", "L99" becomes "L100", "L129" becomes
// "L130", and a name without digits gets "1".
QString ItemPropertyDialog::uniqueName(QString text) const
{
    const auto taken = [this](const QString& t) { return m_editor.findItem(m_kindWord, t) >= 0; };
    while (taken(text)) {
        if (m_kind == 2) {
            const int mark = text.indexOf(QStringLiteral("~#"));
            if (mark < 0)
                text += QStringLiteral("~#1");
            else if (text.endsWith(QStringLiteral("~#")))
                text += QLatin1Char('1');
            else {
                // The number value plus one, in plain decimal; a number too
                // large to grow by one gets a digit instead of naming itself again.
                const QString next = text.left(mark + 2) + ShortNumber(LayoutNumber(text.mid(mark + 2)) + 1);
                text = next == text ? text + QLatin1Char('1') : next;
            }
        } else {
            int digits = 0;
            while (digits < text.size() && text[text.size() - 1 - digits].isDigit() &&
                   text[text.size() - 1 - digits].unicode() < 128)
                ++digits;
            // A name of only one or two digits gets the prefix first: "5" becomes "线5", then "线6".
            if (digits == text.size() && text.size() < 3) {
                text = QStringLiteral("线") + text;
            }
            if (digits == 0) {
                text += QLatin1Char('1');
                continue;
            }
            const int take = std::min(digits, 2);
            text = text.left(text.size() - take) + QString::number(text.right(take).toInt() + 1);
        }
    }
    return text;
}

// setText re-enters this slot once with the trimmed text, which writes the same value; an empty
// box leaves the cell as it was.
void ItemPropertyDialog::editValue(const QString& typed)
{
    QString text = typed.trimmed();
    if (text != typed)
        TxtEnter->setText(text);
    if (text.isEmpty())
        return;
    text.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    const int r = GD->row();
    // A new name for a constant or line is made unique; keeping the current name is not checked.
    if (r == 1 && text != ValName && (m_kind == 2 || m_kind == 3))
        text = uniqueName(text);
    GD->setTextMatrix(r, 2, text);
}

// Matches the caption column, not the key; the first match wins.
int ItemPropertyDialog::rowOf(const QString& caption) const
{
    for (int r = 1; r < GD->rows(); ++r)
        if (GD->textMatrix(r, 0) == caption)
            return r;
    return -1;
}

// When row 1 has no caption yet, the click on the current row runs first, which on row 1 brings in
// the "值" row.
void ItemPropertyDialog::tool(int index)
{
    if (GD->textMatrix(1, 0).isEmpty())
        clickRow(GD->row());
    // Alignment writes the last ALIGN row, or fills the trailing empty row with the catalogue's
    // alignment entry while this kind still has it; otherwise a message asks for it and nothing is
    // written.
    if (index >= 6) {
        int r = -1;
        for (int i = 1; i < GD->rows(); ++i)
            if (GD->textMatrix(i, 1) == QLatin1String("ALIGN"))
                r = i;
        if (r < 0) {
            if (GD->textMatrix(1, 0).isEmpty())
                return;
            r = GD->rows() - 1;
            bool found = false;
            for (auto& [key, cap] : m_catalogue)
                if (cap.contains(QStringLiteral("对齐"))) {
                    GD->setTextMatrix(r, 0, cap);
                    GD->setTextMatrix(r, 1, key);
                    key.clear();
                    cap.clear();
                    found = true;
                    break;
                }
            if (!found) {
                MsgBox(QStringLiteral("请先在下面表格中设置“对齐(1,2,3)”属性。"));
                return;
            }
            appendEmptyRow();
        }
        GD->setTextMatrix(r, 2, index == 6 ? QStringLiteral("0") : index == 7 ? QStringLiteral("1") : QStringLiteral("2"));
        ApplyItemProperties();
        return;
    }
    // across picks the horizontal pair, left and right, for ← and → and for the two length
    // buttons; ↑ and ↓ use top and bottom. Lines also need the second row.
    const bool across = index == 0 || index == 3 || index == 4 || index == 5;
    const QString first = across ? QStringLiteral("左") : QStringLiteral("顶");
    const QString second = index <= 3 ? (across ? QStringLiteral("右") : QStringLiteral("底")) : QStringLiteral("顶");
    const int r1 = rowOf(first);
    if (r1 < 0) {
        MsgBox(QStringLiteral("请在上面表格中设置“") + first + QStringLiteral("”。"));
        return;
    }
    const int r2 = rowOf(second);
    if (r2 < 0 && m_kind == 3) {
        MsgBox(QStringLiteral("请在上面表格中设置“") + second + QStringLiteral("”。"));
        return;
    }
    // A missing row reads 0 and is never written, and a zero second edge counts as unset: with 左
    // 10 and 右 50, ← gives 9 and 49; with 右 0 only 左 moves.
    const auto get = [this](int r) { return r < 0 ? 0 : Whole(GD->textMatrix(r, 2)); };
    const auto put = [this](int r, int v) {
        if (r >= 0)
            GD->setTextMatrix(r, 2, QString::number(v));
    };
    if (index <= 3) {
        const int d = (index == 0 || index == 1) ? -1 : 1;
        put(r1, get(r1) + d);
        if (get(r2) != 0)
            put(r2, get(r2) + d);
    } else {
        // A vertical line (left equal to right) grows at its bottom, a horizontal one (top equal
        // to bottom) at its right; anything else grows on each nonzero edge.
        const int d = index == 4 ? 1 : -1;
        const int rRight = rowOf(QStringLiteral("右")), rBottom = rowOf(QStringLiteral("底"));
        const int left = get(r1), right = get(rRight), top = get(rowOf(QStringLiteral("顶"))), bottom = get(rBottom);
        if (left == right && rBottom >= 0) {
            put(rBottom, bottom + d);
        } else if (top == bottom && rRight >= 0) {
            put(rRight, right + d);
        } else {
            if (right != 0)
                put(rRight, right + d);
            if (bottom != 0)
                put(rBottom, bottom + d);
        }
    }
    ApplyItemProperties();
}

// Gathers rows 1 up to the one before the trailing empty row, skipping rows without a key, with
// keys upper-cased.
bool ItemPropertyDialog::ApplyItemProperties()
{
    PropertyList list;
    for (int r = 1; r < GD->rows() - 1; ++r)
        if (!GD->textMatrix(r, 1).isEmpty())
            list.emplace_back(GD->textMatrix(r, 1).toUpper(), GD->textMatrix(r, 2));
    if (m_kind == 0) {
        m_editor.replaceVariableProperties(ValName, list);
        return true;
    }
    // Other kinds need the VALUE row first; otherwise nothing is written and false is returned.
    if (GD->textMatrix(1, 0) != QStringLiteral("值")) {
        MsgBox(QStringLiteral("第一行属性必须为[值]！请点击取消返回生重新进入本窗口操作！"));
        return false;
    }
    // The item is found by the row it was opened on, not by its text: two
    // constants of the same text are two items, and this window edits one.
    const auto& rows = m_editor.rows();
    const bool still = m_row >= 0 && m_row < int(rows.size()) && rows[size_t(m_row)].owner == m_kindWord &&
                       rows[size_t(m_row)].key.toUpper() == Value;
    // -1 when the opened row no longer holds this kind's VALUE row; the returned row becomes
    // m_row, so the next write-back reaches the same item.
    m_row = m_editor.replaceItem(still ? m_row : -1, m_kindWord, list);
    m_applied = GD->textMatrix(1, 2);
    return true;
}
