// The grid widget: its header of fixed rows, the current cell and
// selection, widths and colours, loading rows, and keeping the view in step
// with the model. Mouse and keys are in GridInput.cpp, the picture of the
// whole grid in GridPicture.cpp, the model in GridModel.cpp.
#include "platform/Grid.h"

#include "platform/Database.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Blanks the data cells that a merged column shows as part of the cell above.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The delegate sees model indexes, whose rows count data rows from 0, so the fixed rows
        // are added back to get the grid row the model's merge test expects.
        if (m_model->mergesWithAbove(index.row() + m_model->fixedRows(), index.column()))
            option->text.clear();
        // A number too wide for its cell would lose its leading digits to the
        // clip (3300.00 showing as "300.00"): it ends in "…" instead, which
        // cannot be misread. Left-aligned text keeps its plain clip.
        if (!(option->displayAlignment & Qt::AlignLeft))
            option->textElideMode = Qt::ElideRight;
    }

private:
    const GridModel* m_model;
};

}  // namespace

// ---------------------------------------------------------------- GridHeader

// The horizontal header paints all fixed rows of the grid, one above the
// other, with their merges, colours and alignment; it reports the fixed row
// and column under the mouse to the grid.
class GridHeader : public QHeaderView {
public:
    // A minimum section size of 1 lets columns be narrowed to a single pixel, and a minimum height
    // of 0 lets the header collapse when there are no fixed rows.
    explicit GridHeader(Grid* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setMouseTracking(true);
        setSectionResizeMode(QHeaderView::Interactive);
        setMinimumHeight(0);
        setMinimumSectionSize(1);
    }

    QSize sizeHint() const override
    {
        QSize s = QHeaderView::sizeHint();
        // The header is as tall as all fixed rows stacked, e.g. 2 fixed rows of 22 pixels give 44.
        s.setHeight(m_grid->fixedRows() * m_grid->rowHeight());
        return s;
    }

    QPoint lastGlobalPos;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int col) const override
    {
        const GridModel* model = m_grid->gridModel();
        const int h = m_grid->rowHeight();
        for (int k = 0; k < model->fixedRows(); ++k) {
            // Fixed row k occupies the k-th band of the section, each one rowHeight() tall.
            const QRect cell(rect.x(), rect.y() + k * h, rect.width(), h);
            const auto [first, last] = model->mergedSpan(k, col);
            QRect span = cell;
            // For a merged run the frame spans from the first to the last column of the run; a
            // negative viewport position falls back to this section's own edge.
            if (first != last) {
                span.setLeft(sectionViewportPosition(first) >= 0 ? sectionViewportPosition(first) : cell.left());
                const int lastPos = sectionViewportPosition(last);
                span.setRight(lastPos >= 0 ? lastPos + sectionSize(last) - 1 : cell.right());
            }
            painter->save();
            // Each column of a run paints the whole span clipped to its own cell, so the adjacent
            // pieces join into one frame with one text.
            painter->setClipRect(cell, Qt::IntersectClip);
            QStyleOptionHeader opt;
            opt.initFrom(this);
            opt.rect = span;
            opt.section = col;
            opt.orientation = Qt::Horizontal;
            opt.state |= QStyle::State_Raised | QStyle::State_Horizontal;
            opt.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
            // Colours, alignment and text are taken from the run's first column, so every column
            // of the run draws the same picture.
            const QColor back = model->backColor(k, first);
            if (back.isValid())
                painter->fillRect(span.adjusted(0, 0, -1, -1), back);
            const QColor fore = model->foreColor(k, first);
            painter->setPen(fore.isValid() ? fore : palette().color(QPalette::ButtonText));
            painter->drawText(span.adjusted(Grid::TextMargin, 0, -Grid::TextMargin, 0), int(model->effectiveAlignment(k, first)),
                              model->text(k, first));
            painter->restore();
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        track(e->position().toPoint());
        // Tells the grid that a left drag on the header is under way, so a width change in it
        // counts as the user's least width.
        m_grid->m_headerPressed = e->button() == Qt::LeftButton;
        m_rightPressed = e->button() == Qt::RightButton;
        QHeaderView::mousePressEvent(e);
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        track(e->position().toPoint());
        QHeaderView::mouseMoveEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        track(e->position().toPoint());
        // Stored before the base handler runs, because QHeaderView emits sectionClicked from its
        // release handler and headerSectionClicked reads this position.
        lastGlobalPos = e->globalPosition().toPoint();
        QHeaderView::mouseReleaseEvent(e);
        // Cleared only after the base release, so a resize finished by this release still counts
        // as the user's.
        m_grid->m_headerPressed = false;
        // As on the cells, the popup opens when the right button is let go.
        if (e->button() == Qt::RightButton) {
            const bool pressed = m_rightPressed;
            m_rightPressed = false;
            // The popup needs both the press and the release on the header; mouseRow() was just
            // set by track(), and is -1 when the release is outside the fixed rows.
            if (pressed && m_grid->mouseRow() >= 0)
                Q_EMIT m_grid->headerRightClicked(m_grid->mouseRow(), m_grid->mouseCol(), lastGlobalPos);
        }
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // A right double click counts as a right press, so its release still opens the popup.
        m_rightPressed = e->button() == Qt::RightButton;
        QHeaderView::mouseDoubleClickEvent(e);
    }

    // The platform's context-menu event (at the press on some) opens nothing:
    // the release does.
    void contextMenuEvent(QContextMenuEvent* e) override { e->accept(); }

private:
    bool m_rightPressed = false;
    void track(const QPoint& pos)
    {
        const int col = logicalIndexAt(pos);
        // Guards the division below against a zero row height.
        const int h = std::max(m_grid->rowHeight(), 1);
        const int row = pos.y() >= 0 ? pos.y() / h : -1;
        const bool inside = col >= 0 && row >= 0 && row < m_grid->fixedRows();
        m_grid->trackHeaderMouse(inside ? row : -1, inside ? col : -1);
    }

    Grid* m_grid;
};

// ---------------------------------------------------------------- Grid

QColor Grid::colorFromValue(qint64 value)
{
    // Zero or negative means the grid's default, so the colour is left invalid.
    if (value <= 0)
        return {};
    // Red is the low byte, e.g. 255 + 256 * 128 gives (255, 128, 0).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 Grid::colorToValue(const QColor& c)
{
    if (!c.isValid())
        return 0;
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this)), m_header(new GridHeader(this))
{
    verticalHeader()->setMinimumSectionSize(1);
    // Six pixels above the font height give every row, fixed or data, the same height that
    // rowHeight() reads back.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();

    setHorizontalHeader(m_header);
    setModel(m_model);
    // A clicked column is selected from the first data row, as the windows'
    // sort offer expects (the view alone would start at the top visible row).
    connect(m_header, &QHeaderView::sectionClicked, this, &Grid::headerSectionClicked);

    setItemDelegate(new GridDelegate(m_model, this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse and keys are handled here; the view only shows the selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setMouseTracking(true);

    connect(m_model, &QAbstractItemModel::modelReset, this, &Grid::afterStructureChange);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &Grid::afterStructureChange);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &Grid::afterStructureChange);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &Grid::afterStructureChange);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &Grid::afterStructureChange);
    connectWidths();
    // Called once by hand so the known counts and the current cell match the empty model before
    // any signal arrives.
    afterStructureChange();
}

void Grid::setFixedRows(int fixed)
{
    m_model->setFixedRows(fixed);
    // With no fixed rows the header is hidden, leaving only the data rows.
    m_header->setVisible(m_model->fixedRows() > 0);
    m_header->updateGeometry();
    updateGeometries();
}

void Grid::setHeaders(const QStringList& captions)
{
    // Columns are only added, never removed, so more columns than captions keep their cells.
    if (cols() < captions.size())
        setCols(int(captions.size()));
    for (int c = 0; c < captions.size(); ++c)
        setTextMatrix(0, c, captions.at(c));
}

void Grid::load(int dataRows, int cols, std::vector<QString> cells)
{
    m_model->setData(dataRows, cols, std::move(cells));
}

int Grid::loadQuery(Database& db, const QString& sql, const QVariantList& params)
{
    Statement st(db, sql);
    st.bindAll(params);
    const int cols = st.columnCount();
    std::vector<QString> cells;
    int rows = 0;
    // Cells are pushed row by row, the order GridModel::setData expects for dataRows x cols texts.
    while (st.step()) {
        for (int c = 0; c < cols; ++c)
            cells.push_back(st.text(c));
        ++rows;
    }
    // The whole result goes in with a single reset rather than one insertion per row.
    load(rows, cols, std::move(cells));
    return rows;
}

bool Grid::isDataCell(int row, int col) const
{
    return row >= fixedRows() && row < rows() && col >= 0 && col < cols();
}

void Grid::setRow(int row)
{
    // Only the range is checked, so code may make a fixed row current, as the header promises.
    if (row < 0 || row >= rows())
        return;
    m_row = m_rowSel = row;
    m_colSel = m_col;
    syncView();
    notifyCurrent();
}

void Grid::setCol(int col)
{
    if (col < 0 || col >= cols())
        return;
    m_col = m_colSel = col;
    m_rowSel = m_row;
    syncView();
    notifyCurrent();
}

void Grid::setCurrent(int row, int col)
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return;
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    syncView();
    notifyCurrent();
}

void Grid::setRowSel(int row)
{
    if (row < 0 || row >= rows())
        return;
    // The current cell does not move, so no rowColChanged is sent.
    m_rowSel = row;
    syncView();
}

void Grid::setColSel(int col)
{
    if (col < 0 || col >= cols())
        return;
    m_colSel = col;
    syncView();
}

void Grid::selectRows(int fromRow, int toRow)
{
    // Without columns colSel would become -1, so the call does nothing.
    if (fromRow < 0 || fromRow >= rows() || toRow < 0 || toRow >= rows() || cols() == 0)
        return;
    m_row = fromRow;
    m_rowSel = toRow;
    m_col = 0;
    m_colSel = cols() - 1;
    syncView();
    notifyCurrent();
}

void Grid::selectColumn(int col)
{
    if (col < 0 || col >= cols())
        return;
    // With no data rows the row part of the selection stays as it was and only the column changes.
    if (rows() > fixedRows()) {
        m_row = fixedRows();
        m_rowSel = rows() - 1;
    }
    m_col = m_colSel = col;
    syncView();
    notifyCurrent();
}

int Grid::topRow() const
{
    // rowAt answers a model row, or -1 when no row is under the top edge; e.g. with one fixed row,
    // model row 4 at the top is grid row 5, and an empty grid answers 1.
    const int r = rowAt(0);
    return r < 0 ? fixedRows() : r + fixedRows();
}

void Grid::setTopRow(int row)
{
    if (row < fixedRows() || row >= rows())
        return;
    // The column currently leftmost is kept, so the scroll moves only vertically.
    scrollTo(m_model->index(row - fixedRows(), std::max(columnAt(0), 0)), QAbstractItemView::PositionAtTop);
}

int Grid::rowHeight() const
{
    return verticalHeader()->defaultSectionSize();
}

void Grid::setRowColors(int row, const QColor& back, const QColor& fore)
{
    m_model->setRowBackColor(row, back);
    m_model->setRowForeColor(row, fore);
}

QColor Grid::defaultBackColor() const
{
    return palette().color(QPalette::Base);
}

QColor Grid::defaultForeColor() const
{
    return palette().color(QPalette::Text);
}

void Grid::addItem(const QString& tabSeparated, int row)
{
    m_model->insertRow(row < 0 ? rows() : row, tabSeparated.split(QLatin1Char('\t')));
}

void Grid::removeItem(int row)
{
    m_model->removeRow(row);
}

void Grid::sortByColumn(int col, bool ascending)
{
    const QScopedValueRollback<bool> reordering(m_reordering, true);
    m_model->sortByColumn(col, ascending);
}

void Grid::sortRows(int col, GridModel::SortKind kind, bool ascending, int fromRow, int toRow)
{
    const QScopedValueRollback<bool> reordering(m_reordering, true);
    m_model->sortRows(col, kind, ascending, fromRow, toRow);
}

void Grid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    m_redraw = on;
    // While redraw is off the model batches its change signals; switching it on ends the batch and
    // announces them once.
    m_model->setBatch(!on);
    setUpdatesEnabled(on);
    if (on) {
        syncView();
        viewport()->update();
        m_header->viewport()->update();
    }
}

QRect Grid::cellRect(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return {};
    if (row >= fixedRows())
        return visualRect(m_model->index(row - fixedRows(), col));
    const int h = rowHeight();
    const int width = isColumnHidden(col) ? 0 : columnWidth(col);
    // Fixed rows lie above the viewport: with 2 fixed rows of 22 pixels, row 0 starts at y = -44
    // and row 1 at y = -22.
    return QRect(columnViewportPosition(col), -(fixedRows() - row) * h, width, h);
}

QRect Grid::floatingEditorRect(int row, int col, const QWidget* frame, QPoint offsetTwips) const
{
    // twipsToPixels answers 0 for negative input, so the sign is split off and put back, e.g. -30
    // twips gives -2 pixels.
    const auto px = [](int twips) { return twips < 0 ? -twipsToPixels(-twips) : twipsToPixels(twips); };
    QRect place = cellRect(row, col);
    // The cell's place in the grid, shifted by the offsets, is read as a point on `frame` and then
    // mapped back into the viewport.
    const QPoint onFrame = viewport()->mapTo(this, place.topLeft()) + QPoint(px(offsetTwips.x()), px(offsetTwips.y()));
    place.moveTopLeft(viewport()->mapFrom(frame, onFrame));
    return place;
}

void Grid::afterStructureChange()
{
    const int f = fixedRows();
    // True only when the grid had no data rows before and has some now, e.g. a first load after an
    // empty start.
    const bool dataAppeared = m_knownRows <= f && rows() > f;
    if (m_row >= rows())
        m_row = std::max(rows() - 1, 0);
    if (dataAppeared && m_row < f)
        m_row = f;
    if (m_rowSel >= rows() || dataAppeared)
        m_rowSel = m_row;
    if (m_col >= cols())
        m_col = std::max(cols() - 1, 0);
    // Before any columns were known colSel had nothing to follow, so it collapses onto the current
    // column.
    if (m_colSel >= cols() || m_knownCols == 0)
        m_colSel = m_col;
    m_knownRows = rows();
    m_knownCols = cols();
    m_header->updateGeometry();
    syncView();
    notifyCurrent();
}

void Grid::syncView()
{
    QItemSelectionModel* sm = selectionModel();
    // Setting the current index can emit signals that call back here; m_syncing stops that
    // re-entry, and nothing syncs while redraw is off.
    if (!m_redraw || m_syncing || !sm)
        return;
    QScopedValueRollback<bool> guard(m_syncing, true);
    const int f = fixedRows();
    if (isDataCell(m_row, m_col))
        sm->setCurrentIndex(m_model->index(m_row - f, m_col), QItemSelectionModel::NoUpdate);
    else
        sm->clearCurrentIndex();
    // The selection is clamped to the data rows, which alone have model indexes; e.g. current row
    // 0, rowSel 3, one fixed row selects rows 1 to 3.
    const int r1 = std::max(std::min(m_row, m_rowSel), f);
    const int r2 = std::min(std::max(m_row, m_rowSel), rows() - 1);
    const int c1 = std::max(std::min(m_col, m_colSel), 0);
    const int c2 = std::min(std::max(m_col, m_colSel), cols() - 1);
    // An empty range, such as a grid without data rows, leaves no selection at all.
    if (r1 <= r2 && c1 <= c2)
        sm->select(QItemSelection(m_model->index(r1 - f, c1), m_model->index(r2 - f, c2)),
                   QItemSelectionModel::ClearAndSelect);
    else
        sm->clearSelection();
}

void Grid::notifyCurrent()
{
    // Only a real move is announced, so repeated sets of the same cell emit nothing.
    if (m_row == m_lastRow && m_col == m_lastCol)
        return;
    m_lastRow = m_row;
    m_lastCol = m_col;
    Q_EMIT rowColChanged(m_row, m_col);
}

// ------------------------------------------------------------ mouse and keys

void Grid::headerSectionClicked(int col)
{
    selectColumn(col);
    // The click selects the column again after the current cell's move is
    // told: a window that highlights the current row as it moves
    // (rowColChanged) does not undo the column's selection, which the
    // header's sort offer reads. A handler that moved the current cell
    // elsewhere keeps its choice.
    if (rows() > fixedRows() && m_row == fixedRows() && m_col == col) {
        m_rowSel = rows() - 1;
        m_colSel = col;
        syncView();
    }
    // lastGlobalPos was stored by the header before this slot ran, so the click's screen position
    // is that of the releasing click.
    Q_EMIT headerClicked(col, m_header->lastGlobalPos);
}

void Grid::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // A font change alters the row height, which also sets the header's height and the needed
        // column widths, so all of them are measured again.
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        m_header->updateGeometry();
        updateGeometries();
        measureAll();
    }
}
