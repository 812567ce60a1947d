// Column widths of the grid: the least width set by code or dragged by the
// user, what the headings and the texts need, and the tool tip of a text
// longer than its column. Every fill of the model ends here, so no window
// widens its columns on its own.
#include "platform/Grid.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <memory>

namespace {

// A text longer than this many Chinese characters counts only up to their
// width: one long remark must not push every other column off the window.
constexpr int CapCharacters = 32;
// The widest texts by the table, measured whole as well.
constexpr int Measured = 4;

// The advances of one font's characters, each looked up once: a text's width
// is the sum of its characters', so the widest text of a column is found
// without laying out every cell.
class CharWidths {
public:
    explicit CharWidths(const QFont& font) : m_metrics(font), m_advance(0x10000, -1.0f)
    {
        for (char16_t c = 0; c < 128; ++c)
            m_ascii[c] = float(m_metrics.horizontalAdvance(QChar(c)));
    }

    double of(const QString& text)
    {
        float sum = 0;
        const QChar* p = text.constData();
        for (qsizetype i = 0, n = text.size(); i < n; ++i) {
            const char16_t c = p[i].unicode();
            if (c < 128) {
                sum += m_ascii[c];
                continue;
            }
            if (QChar::isSurrogate(c))
                return exact(text);
            float& a = m_advance[c];
            if (a < 0)
                a = float(m_metrics.horizontalAdvance(QChar(c)));
            sum += a;
        }
        return sum;
    }
    double exact(const QString& text) const { return m_metrics.horizontalAdvance(text); }

private:
    QFontMetricsF m_metrics;
    float m_ascii[128];  // figures and codes, kept close
    std::vector<float> m_advance;
};

// One table per font, shared by every grid.
CharWidths& widthsOf(const QFont& font)
{
    static std::map<QString, std::unique_ptr<CharWidths>> tables;
    std::unique_ptr<CharWidths>& t = tables[font.key()];
    if (!t)
        t = std::make_unique<CharWidths>(font);
    return *t;
}

// A figure (digits with their signs, separators and point) is never capped:
// a figure shown in part can be misread.
bool isFigure(const QString& text)
{
    bool digit = false;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c != u'.' && c != u',' && c != u'-' && c != u'+' && c != u' ' && c != u'%')
            return false;
    }
    return digit;
}

// The widest texts of one column by the table.
struct Widest {
    double estimate[Measured] = {};
    const QString* text[Measured] = {};
    double capped = 0;  // a long text counted at the cap

    void offer(double w, const QString* t)
    {
        if (w <= estimate[Measured - 1])
            return;
        int i = Measured - 1;
        for (; i > 0 && estimate[i - 1] < w; --i) {
            estimate[i] = estimate[i - 1];
            text[i] = text[i - 1];
        }
        estimate[i] = w;
        text[i] = t;
    }
    // Whole pixels: the table's sum (characters laid out one by one), or the
    // whole text's own width when that is more.
    int pixels(const CharWidths& widths) const
    {
        double w = std::max(estimate[0], capped);
        for (int i = 0; i < Measured && text[i]; ++i)
            w = std::max(w, widths.exact(*text[i]));
        return w > 0 ? int(std::ceil(w)) : 0;
    }
};

}  // namespace

void Grid::connectWidths()
{
    connect(m_model, &QAbstractItemModel::modelReset, this, &Grid::measureAll);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
        // Colours, alignment and a sort leave every text as wide as it was.
        if (m_reordering || (!roles.isEmpty() && !roles.contains(Qt::DisplayRole)))
            return;
        const int f = fixedRows();
        // A change of every data row (the end of a redraw-off batch) measures
        // its columns afresh; a change of some rows can only widen.
        const bool whole = tl.row() == 0 && br.row() == m_model->rowCount() - 1;
        measureData(tl.row() + f, br.row() + f, tl.column(), br.column(), whole);
        applyWidths(tl.column(), br.column());
    });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o != Qt::Horizontal)
            return;
        measureHeadings(first, last);
        applyWidths(first, last);
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        measureData(first + fixedRows(), last + fixedRows(), 0, cols() - 1, false);
        applyWidths(0, cols() - 1);
    });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_model->rowCount() > 0)
            return;
        for (ColumnWidth& w : m_widths)
            w.content = 0;
        applyWidths(0, cols() - 1);
    });
    connect(m_model, &QAbstractItemModel::columnsInserted, this, [this](const QModelIndex&, int first, int last) {
        m_widths.insert(m_widths.begin() + std::min<std::ptrdiff_t>(first, std::ptrdiff_t(m_widths.size())),
                        size_t(last - first + 1), ColumnWidth());
        columnsChanged();
        measureHeadings(first, last);
        measureData(fixedRows(), rows() - 1, first, last, true);
        applyWidths(0, cols() - 1);
    });
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, [this](const QModelIndex&, int first, int last) {
        if (first < int(m_widths.size()))
            m_widths.erase(m_widths.begin() + first, m_widths.begin() + std::min(last + 1, int(m_widths.size())));
        columnsChanged();
        applyWidths(0, cols() - 1);
    });
    // A column the user drags keeps that width as its least.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (m_applying || !m_headerPressed || size <= 0 || col < 0 || col >= int(m_widths.size()))
            return;
        m_widths[size_t(col)].least = size;
    });
}

void Grid::columnsChanged()
{
    m_widths.resize(size_t(cols()));
}

int Grid::cellPadding() const
{
    // The delegate leaves the focus frame's margin and a pixel each side of
    // the text; the grid line takes one more, and one is kept for rounding.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return 2 * margin + (showGrid() ? 1 : 0) + 1;
}

int Grid::textCap() const
{
    return int(std::ceil(widthsOf(font()).exact(QString(CapCharacters, QChar(0x6C49)))));
}

void Grid::measureHeadings(int col1, int col2)
{
    columnsChanged();
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols() - 1);
    const CharWidths& widths = widthsOf(horizontalHeader()->font());
    // The header paints its text TextMargin in from each side of the section,
    // whose last pixel is its rule.
    const int padding = 2 * TextMargin + 2;
    for (int c = col1; c <= col2; ++c) {
        double w = 0;
        for (int r = 0; r < fixedRows(); ++r) {
            // A caption merged over several columns has their room together.
            const auto [first, last] = m_model->mergedSpan(r, c);
            const QString& t = m_model->cellText(r, c);
            if (first == last && !t.isEmpty())
                w = std::max(w, widths.exact(t));
        }
        m_widths[size_t(c)].heading = w > 0 ? int(std::ceil(w)) + padding : 0;
    }
}

void Grid::measureData(int row1, int row2, int col1, int col2, bool fresh)
{
    columnsChanged();
    row1 = std::max(row1, fixedRows());
    row2 = std::min(row2, rows() - 1);
    col1 = std::max(col1, 0);
    col2 = std::min(col2, cols() - 1);
    if (col1 > col2)
        return;
    CharWidths& widths = widthsOf(font());
    const double cap = textCap();
    std::vector<Widest> widest(size_t(col2 - col1 + 1));
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            const QString& t = m_model->cellText(r, c);
            if (t.isEmpty())
                continue;
            Widest& w = widest[size_t(c - col1)];
            const double estimate = widths.of(t);
            if (estimate > cap && !isFigure(t))
                w.capped = cap;
            else
                w.offer(estimate, &t);
        }
    }
    const int padding = cellPadding();
    for (int c = col1; c <= col2; ++c) {
        const int text = widest[size_t(c - col1)].pixels(widths);
        const int need = text > 0 ? text + padding : 0;
        int& content = m_widths[size_t(c)].content;
        content = fresh ? need : std::max(content, need);
    }
}

void Grid::measureAll()
{
    measureHeadings(0, cols() - 1);
    measureData(fixedRows(), rows() - 1, 0, cols() - 1, true);
    applyWidths(0, cols() - 1);
}

void Grid::applyWidths(int col1, int col2)
{
    columnsChanged();
    // Shares give way together: a change of one column moves the others.
    if (m_shareWidth) {
        col1 = 0;
        col2 = cols() - 1;
    }
    const std::vector<int> given = givenUp();
    for (int c = std::max(col1, 0); c <= std::min(col2, cols() - 1); ++c)
        applyWidth(c, given.empty() ? 0 : given[size_t(c)]);
}

int Grid::wantedWidth(int col) const
{
    const ColumnWidth& w = m_widths[size_t(col)];
    if (w.least == 0)
        return 0;
    const int least = w.least < 0 ? horizontalHeader()->defaultSectionSize() : w.least;
    return std::max({least, w.heading, w.content});
}

std::vector<int> Grid::givenUp() const
{
    if (!m_shareWidth)
        return {};
    const int n = int(m_widths.size());
    std::vector<int> surplus(size_t(n), 0);
    int wanted = 0;
    for (int c = 0; c < n; ++c) {
        const int full = wantedWidth(c);
        wanted += full;
        if (full > 0)
            surplus[size_t(c)] = full - std::max({m_widths[size_t(c)].heading, m_widths[size_t(c)].content, 1});
    }
    const int over = wanted - columnRoom();
    if (over <= 0)
        return {};
    // Every surplus is cut down to one level: the highest at which the cuts
    // together make up what the columns are over (none below zero).
    std::vector<int> sorted = surplus;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    int level = 0;
    long long sum = 0;
    for (int k = 0; k < n; ++k) {
        sum += sorted[size_t(k)];
        const int next = k + 1 < n ? sorted[size_t(k + 1)] : 0;
        const long long l = (sum - over) / (k + 1);  // rounded down: the cuts make up at least `over`
        if (l >= next) {
            level = int(std::max(0LL, l));
            break;
        }
    }
    std::vector<int> given(size_t(n), 0);
    for (int c = 0; c < n; ++c)
        given[size_t(c)] = std::max(0, surplus[size_t(c)] - level);
    return given;
}

void Grid::applyWidth(int col, int givenUp)
{
    const ColumnWidth& w = m_widths[size_t(col)];
    QScopedValueRollback<bool> applying(m_applying, true);
    if (w.least == 0 && !w.enterable) {
        if (!isColumnHidden(col))
            setColumnHidden(col, true);
        return;
    }
    if (isColumnHidden(col))
        setColumnHidden(col, false);
    const int shown = wantedWidth(col) - givenUp;
    if (columnWidth(col) != shown)
        setColumnWidth(col, shown);
}

void Grid::setColumnsShareWidth(bool on)
{
    m_shareWidth = on;
    applyWidths(0, cols() - 1);
}

void Grid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    if (m_shareWidth)
        applyWidths(0, cols() - 1);
}

int Grid::wantedColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < int(m_widths.size()) && c < cols(); ++c)
        width += wantedWidth(c);
    return width;
}

int Grid::columnsBeyondSetWidths() const
{
    int beyond = 0;
    for (int c = 0; c < int(m_widths.size()) && c < cols(); ++c)
        if (m_widths[size_t(c)].least > 0)
            beyond += wantedWidth(c) - m_widths[size_t(c)].least;
    return beyond;
}

int Grid::colWidth(int col) const
{
    if (col < 0 || col >= cols() || isColumnHidden(col))
        return 0;
    return pixelsToTwips(columnWidth(col));
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    columnsChanged();
    m_widths[size_t(col)].least = twips < 0 ? -1 : twipsToPixels(twips);
    m_widths[size_t(col)].enterable = false;
    applyWidths(col, col);
}

void Grid::setColWidthZero(int col)
{
    if (col < 0 || col >= cols())
        return;
    columnsChanged();
    m_widths[size_t(col)].least = 0;
    m_widths[size_t(col)].enterable = true;
    applyWidths(col, col);
}

bool Grid::colEnterable(int col) const
{
    return col >= 0 && col < cols() && !isColumnHidden(col);
}

int Grid::neededWidth(int col) const
{
    if (col < 0 || col >= int(m_widths.size()))
        return 0;
    return std::max(m_widths[size_t(col)].heading, m_widths[size_t(col)].content);
}

int Grid::shownColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < cols(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

int Grid::columnRoom() const
{
    return width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
}

void Grid::showFirstColumn()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
}

QSize Grid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    const int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + wantedColumnsWidth();
    constexpr int ShownRows = 10;
    const int height = 2 * frameWidth() + (horizontalHeader()->isVisible() ? fixedRows() * rowHeight() : 0) +
                       ShownRows * rowHeight() + horizontalScrollBar()->sizeHint().height();
    return {std::max(hint.width(), width), std::max(hint.height(), height)};
}

bool Grid::viewportEvent(QEvent* e)
{
    // A text wider than its column (a long remark past the cap) shows whole
    // in its tool tip.
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.isValid() ? m_model->text(index.row() + fixedRows(), index.column()) : QString();
        const double need = text.isEmpty() ? 0 : widthsOf(font()).exact(text) + cellPadding();
        if (index.isValid() && need > columnWidth(index.column()))
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(e);
}
