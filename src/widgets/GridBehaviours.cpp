/*
 * Implements the shared list-grid behaviours: the status panel 4 texts, the edit-state lookup, the
 * copy and row-colour popup, painting stored colours, the column sort offer, the record-position
 * line and its restoring. Each helper object is parented to the grid or window it watches. The
 * popup keeps its state in App: PopupCellText holds the text to copy. PopupRowColors slot 0 holds
 * which colour item ran, and slots 1 and 2 hold the back and text colour values. The menu's
 * actions fill these, and popupAt reads them once menu.exec returns.
 */
#include "widgets/GridBehaviours.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QPointer>

void ShowAccountSetInStatusBar(App& app)
{
    if (app.MainWindow)
        app.MainWindow->setStatusText(4, app.CurrentSetName);
}

void ShowLoadingInStatusBar(App& app)
{
    if (app.MainWindow)
        app.MainWindow->setStatusText(4, QStringLiteral("请稍候，系统正在读入数据……"));
}

int EditStateOf(const QWidget* w)
{
    // The walk starts at w itself; the first widget found with the property decides, even when its
    // value is 0.
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QVariant v = p->property("Edstu");
        if (v.isValid())
            return v.toInt();
        // A dialog has its own state, not the one of the window that opened it.
        if (p->isWindow())
            break;
    }
    return 0;
}

RowColourTarget RowColourTarget::byColumn(const QString& table, const QString& keyColumn, const Grid* grid, int gridCol)
{
    RowColourTarget t;
    t.table = table;
    t.keyColumns = {keyColumn};
    // The grid is held weakly: once it is destroyed, keyValues yields a single null QVariant
    // instead of reading a dead grid.
    QPointer<const Grid> g(grid);
    t.keyValues = [g, gridCol](int row) -> QVariantList {
        return {g ? QVariant(g->textMatrix(row, gridCol)) : QVariant()};
    };
    return t;
}

// ---- GridContextMenu ----------------------------------------------------

namespace {

// A cell's colour as the popup hands it to the colour dialog: 0 when the cell
// shows the grid's own colour, whether painted so or never painted.
qint64 colourValueOf(const QColor& cell, const QColor& plain)
{
    return !cell.isValid() || cell == plain ? 0 : Grid::colorToValue(cell);
}

}  // namespace

GridContextMenu::GridContextMenu(App& app, Grid* grid, RowColourTarget target, CopyFrom from)
    : QObject(grid), m_app(app), m_grid(grid), m_target(std::move(target))
{
    if (from == CopyFrom::CurrentCell) {
        // Both data and header clicks open the popup on the current cell; the clicked row and
        // column are ignored.
        connect(grid, &Grid::rightClicked, this, [this](int, int, const QPoint& at) { popupCurrent(at); });
        connect(grid, &Grid::headerRightClicked, this, [this](int, int, const QPoint& at) { popupCurrent(at); });
    } else {
        connect(grid, &Grid::rightClicked, this, &GridContextMenu::popupAt);
    }
}

void GridContextMenu::popupCurrent(const QPoint& globalPos)
{
    const int row = m_grid->row(), col = m_grid->col();
    // The current cell is checked against the grid's size, so an out-of-range current cell offers
    // an empty copy instead of reading outside the grid.
    const bool cell = row >= 0 && row < m_grid->rows() && col >= 0 && col < m_grid->cols();
    if (EditStateOf(m_grid) >= 1)
        return;
    // Slot 0 is cleared so that no colour choice left from an earlier popup lingers; this popup
    // has no colour items.
    m_app.PopupRowColors[0] = 0;
    m_app.PopupCellText = cell ? m_grid->textMatrix(row, col) : QString();
    QMenu menu(m_grid);
    menu.setObjectName(QStringLiteral("Menu_Clip"));
    QAction* copy = menu.addAction(copyCaption());
    copy->setObjectName(QStringLiteral("Menu_ClipCopy"));
    connect(copy, &QAction::triggered, this, &GridContextMenu::copyCell);
    menu.exec(globalPos);
}

QString GridContextMenu::copyCaption() const
{
    // An empty cell gets the bare caption; otherwise the cell text is quoted after it.
    return m_app.PopupCellText.isEmpty() ? QStringLiteral("&C.复制")
                                         : QStringLiteral("&C.复制“") + m_app.PopupCellText + QStringLiteral("”");
}

void GridContextMenu::popupAt(int row, int col, const QPoint& globalPos)
{
    if (EditStateOf(m_grid) >= 1)
        return;
    // Clicks on fixed rows or outside the grid show nothing; a valid cell becomes current before
    // the menu opens.
    if (row < m_grid->fixedRows() || row >= m_grid->rows() || col < 0 || col >= m_grid->cols())
        return;
    m_grid->setCurrent(row, col);

    auto& colours = m_app.PopupRowColors;
    colours[0] = 0;
    // Colour items need a record table and a non-empty first column in the clicked row, so a blank
    // row offers copying only.
    const bool colourItems = !m_target.copyOnly() && !m_grid->textMatrix(row, 0).isEmpty();
    if (colourItems) {
        // Slots 1 and 2 receive the cell's present colours, so the colour dialog opens on them,
        // with 0 standing for the default.
        colours[1] = colourValueOf(m_grid->cellBackColor(row, col), m_grid->defaultBackColor());
        colours[2] = colourValueOf(m_grid->cellForeColor(row, col), m_grid->defaultForeColor());
    }
    m_app.PopupCellText = m_grid->textMatrix(row, col);

    QMenu menu(m_grid);
    menu.setObjectName(QStringLiteral("Menu_Clip"));
    QAction* copy = menu.addAction(copyCaption());
    copy->setObjectName(QStringLiteral("Menu_ClipCopy"));
    connect(copy, &QAction::triggered, this, &GridContextMenu::copyCell);
    if (colourItems) {
        menu.addSeparator()->setObjectName(QStringLiteral("Menu_SetColor0"));
        QAction* back = menu.addAction(QStringLiteral("&B.设置当前行背景颜色"));
        back->setObjectName(QStringLiteral("Menu_SetColor1"));
        connect(back, &QAction::triggered, this, [this] { chooseColour(1); });
        QAction* fore = menu.addAction(QStringLiteral("&F.设置当前行文字颜色"));
        fore->setObjectName(QStringLiteral("Menu_SetColor2"));
        connect(fore, &QAction::triggered, this, [this] { chooseColour(2); });
    }
    // The grid may be destroyed inside menu.exec's nested event loop; the guard stops the write on
    // a dead grid.
    QPointer<Grid> guard(m_grid);
    menu.exec(globalPos);
    if (!guard)
        return;

    // The write runs after the menu closes and only when chooseColour put 1 or 2 in slot 0; the
    // slot is then reset for the next popup.
    if (colourItems && (colours[0] == 1 || colours[0] == 2))
        writeColour(row, int(colours[0]));
    colours[0] = 0;
}

void GridContextMenu::copyCell()
{
    QClipboard* clip = QApplication::clipboard();
    // The clipboard is cleared first, so copying an empty cell leaves it empty rather than still
    // holding older text.
    clip->clear();
    if (!m_app.PopupCellText.isEmpty())
        clip->setText(m_app.PopupCellText);
    m_app.PopupCellText.clear();
    m_app.PopupRowColors[0] = 0;
}

void GridContextMenu::chooseColour(int index)
{
    m_app.PopupRowColors[0] = index;
    // Slot 0 records which item ran, so popupAt knows what to write after the menu; the dialog
    // opens on the value popupAt put in the slot.
    const std::optional<QColor> chosen = Dialogs().pickColour(Grid::colorFromValue(m_app.PopupRowColors[index]));
    // Cancelling the colour dialog chooses the default colour (0): it is the
    // one way to give a coloured row its plain look back.
    m_app.PopupRowColors[index] = chosen ? Grid::colorToValue(*chosen) : 0;
}

void GridContextMenu::writeColour(int row, int index)
{
    // The current column is the clicked one, because popupAt made that cell current.
    const int col = m_grid->col();
    const QColor present = index == 1 ? m_grid->cellBackColor(row, col) : m_grid->cellForeColor(row, col);
    const QColor plain = index == 1 ? m_grid->defaultBackColor() : m_grid->defaultForeColor();
    const qint64 wanted = m_app.PopupRowColors[index];
    // Nothing to write when the row already shows what was chosen: the default (0)
    // for a row in the grid's own colour, painted or not, or the very colour the
    // cell shows, be it painted or the grid's own (white chosen for a plain row).
    const QColor shown = present.isValid() ? present : plain;
    if ((shown == plain && wanted == 0) || Grid::colorToValue(shown) == wanted)
        return;

    // The stored colour changes first: a failed write leaves the row as it was painted.
    QStringList where;
    // The first parameter is the new colour, followed by the key values in keyColumns order. For
    // example, {F1, F0} gives "F1=? AND F0=?" with params {wanted, f1, f0}.
    for (const QString& c : m_target.keyColumns)
        where << c + QStringLiteral("=?");
    QVariantList params{wanted};
    params += m_target.keyValues(row);
    QString refused;
    try {
        Database& db = m_app.CurrentDatabase;
        // The refusal check and the update share the transaction, and commit() is called only when
        // the update ran; a refusal or a DbError leaves the block without committing.
        Transaction tx(db);
        refused = m_target.refusal ? m_target.refusal() : QString();
        if (refused.isEmpty()) {
            db.execute(QStringLiteral("UPDATE %1 SET %2=? WHERE %3")
                           .arg(m_target.table, index == 1 ? QStringLiteral("BColor") : QStringLiteral("FColor"),
                                where.join(QStringLiteral(" AND "))),
                       params);
            tx.commit();
        }
    } catch (const DbError& e) {
        // A database error is shown the same way as a refusal, and the grid keeps its present
        // colours.
        refused = e.description();
    }
    if (!refused.isEmpty()) {
        MsgBox(refused);
        return;
    }

    // The whole row is repainted, not just the clicked cell, and only after the stored write
    // succeeded.
    const QColor c = Grid::colorFromValue(wanted);
    if (index == 1)
        m_grid->setRowBackColor(row, c);
    else
        m_grid->setRowForeColor(row, c);
}

// ---- RowColourMarks -----------------------------------------------------

void PaintRowColours(Grid* grid, int row, qint64 back, qint64 fore)
{
    // A zero value paints nothing, so a colour painted on the row earlier stays.
    if (back != 0)
        grid->setRowBackColor(row, Grid::colorFromValue(back));
    if (fore != 0)
        grid->setRowForeColor(row, Grid::colorFromValue(fore));
}

void RowColourMarks(Grid* grid, const RecordSet& rs, int firstRow)
{
    const int b = rs.columnIndex(QStringLiteral("BColor"));
    const int f = rs.columnIndex(QStringLiteral("FColor"));
    // A record set with neither column leaves the grid untouched.
    if (b < 0 && f < 0)
        return;
    // Redraw is turned off for the loop and then set back to what it was, so a caller that had it
    // off keeps it off.
    const bool redraw = grid->redraw();
    grid->setRedraw(false);
    // The loop stops at whichever ends first. For example, 10 records with firstRow 1 on a 6-row
    // grid paint rows 1 to 5 only.
    for (int i = 0; i < rs.rowCount() && firstRow + i < grid->rows(); ++i) {
        const qint64 back = b < 0 ? 0 : rs.value(i, b).toLongLong();
        const qint64 fore = f < 0 ? 0 : rs.value(i, f).toLongLong();
        PaintRowColours(grid, firstRow + i, back, fore);
    }
    grid->setRedraw(redraw);
}

// ---- ColumnSortMenu -----------------------------------------------------

namespace {

bool isTotalsRow(const Grid* grid, int row)
{
    if (row < grid->fixedRows())
        return false;
    for (int j = 0; j < grid->cols(); ++j)
        if (grid->textMatrix(row, j).remove(QLatin1Char(' ')).startsWith(QStringLiteral("合计")))
            return true;
    return false;
}

}  // namespace

bool WholeColumnSelected(const Grid* g)
{
    // In a list of one row the column is the current cell alone: nothing tells
    // a click on the caption from the cell the list started on, and no sort is
    // offered for one row, so the row is highlighted as in a longer list.
    return g->rows() > g->fixedRows() + 1 && g->row() == g->fixedRows() && g->rowSel() + 1 == g->rows() &&
           g->col() == g->colSel();
}

void AlignTextAndNumbers(Grid* grid, const QList<int>& numberColumns)
{
    // Fixed columns get the alignment too, always vertically centred.
    for (int c = 0; c < grid->cols(); ++c)
        grid->setColAlignment(c, (numberColumns.contains(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

ColumnSortMenu::ColumnSortMenu(Grid* grid, std::function<Kind(int col)> kindOf, int minRows)
    : QObject(grid), m_grid(grid), m_kindOf(std::move(kindOf)), m_minRows(minRows)
{
    // A header click offers the sort directly, while a release over the rows offers it at the
    // cursor through offerForRelease.
    connect(grid, &Grid::headerClicked, this, &ColumnSortMenu::offerAt);
    connect(grid, &Grid::clicked_, this, &ColumnSortMenu::offerForRelease);
}

void ColumnSortMenu::offerForRelease(int, int col)
{
    // A drag down one column, released over the rows: the same offer as its header's.
    if (!m_captionOnly)
        offerAt(col, QCursor::pos());
}

void ColumnSortMenu::offerAt(int col, const QPoint& globalPos)
{
    const Grid* g = m_grid;
    const bool wholeColumn = WholeColumnSelected(g) && g->col() == col;
    // For example, minRows 4 on a grid of 4 rows offers nothing. The selected column must be this
    // very one.
    if (g->rows() <= m_minRows || !wholeColumn || (!m_whileEditing && EditStateOf(g) >= 1))
        return;
    // Under two caption rows the column's own caption is the lower one; the group
    // caption above it offers nothing.
    const int captionRow = g->fixedRows() - 1;
    // A negative mouseRow passes this check, but fails the caption-only check below.
    if (g->mouseRow() >= 0 && g->mouseRow() < captionRow)
        return;
    if (m_captionOnly && g->mouseRow() != captionRow)
        return;
    QMenu menu(m_grid);
    menu.setObjectName(QStringLiteral("Menu_sort"));
    QAction* by = menu.addAction(QStringLiteral("按") + g->textMatrix(captionRow, col) + QStringLiteral("排序"));
    by->setObjectName(QStringLiteral("Menu_sortBy"));
    connect(by, &QAction::triggered, this, [this, col] { sortBy(col); });
    menu.exec(globalPos);
}

void ColumnSortMenu::sortBy(int col)
{
    // Without a kind function, or for a None column, the menu item does nothing.
    const Kind kind = m_kindOf ? m_kindOf(col) : Kind::None;
    if (kind == Kind::None)
        return;
    bool ascending;
    qint16& last = *m_lastCode;
    // The shared code decides the direction: two text sorts in a row give 5, then 6, then 5 again.
    // A number sort right after a text sort finds 5, not 3, and so sorts ascending.
    if (kind == Kind::Text) {
        ascending = last != 5;
        last = ascending ? 5 : 6;
    } else {
        ascending = last != 3;
        last = ascending ? 3 : 4;
    }
    int lastRow = m_grid->rows() - 1;
    // The last row leaves the sort range when it is always a totals row, or, by default, when a
    // cell of it starts with the label.
    if (m_lastRow == LastRow::Totals || (m_lastRow == LastRow::TotalsWhenLabelled && isTotalsRow(m_grid, lastRow)))
        --lastRow;
    m_grid->sortRows(col, kind == Kind::Text ? GridModel::SortKind::Text : GridModel::SortKind::Number, ascending,
                     m_grid->fixedRows(), lastRow);
}

void ColumnSortMenu::shareOrderWith(ColumnSortMenu* other)
{
    // other gives up its own code for this menu's; a third menu that shared other's old code keeps
    // that one.
    other->m_lastCode = m_lastCode;
}

// ---- RecordStatusLine ---------------------------------------------------

RecordStatusLine::RecordStatusLine(App& app, Grid* grid, Options options)
    : QObject(grid), m_app(app), m_grid(grid), m_opt(std::move(options))
{
    if (m_opt.clicksOnly) {
        connect(grid, &Grid::clicked_, this, [this](int row, int) {
            // A click on the last row of a totals list, when that row is not the first data row,
            // moves to the first data row before the line is written.
            if (m_opt.totalsRow && m_opt.offTotals == Options::OffTotals::FirstOnClick &&
                row == m_grid->rows() - 1 && row > m_grid->fixedRows())
                m_grid->setRow(m_grid->fixedRows());
            update();
        });
        return;
    }
    connect(grid, &Grid::rowColChanged, this, &RecordStatusLine::update);
    // In this mode rowColChanged drives update, so this click handler only moves the row.
    if (m_opt.totalsRow && m_opt.offTotals == Options::OffTotals::FirstOnClick)
        connect(grid, &Grid::clicked_, this, [this](int row, int) {
            if (row == m_grid->rows() - 1 && row > m_grid->fixedRows())
                m_grid->setRow(m_grid->fixedRows());  // tells update() through rowColChanged
        });
}

void RecordStatusLine::update()
{
    if (m_held)
        return;
    // Records and positions count data rows only, whatever the header's height.
    const int first = m_grid->fixedRows();
    const int rows = m_grid->rows();
    // Previous leaves the totals row only when there are at least two data rows; PreviousAlways
    // leaves it whenever there is any row below the header. For example, with first 1 and rows 2,
    // Previous stays, while PreviousAlways moves to row 0, the header.
    const bool offLast = m_opt.offTotals == Options::OffTotals::PreviousAlways
                             ? rows > first
                             : m_opt.offTotals == Options::OffTotals::Previous && rows > first + 1;
    if (m_opt.totalsRow && offLast && m_grid->row() == rows - 1) {
        m_grid->setFocus(Qt::OtherFocusReason);
        m_grid->setRow(rows - 2);  // tells update() again through rowColChanged
        return;
    }
    if (!m_app.MainWindow)
        return;
    // A totals list whose only data row has a blank first cell counts as holding nothing.
    if (m_opt.totalsRow && rows <= first + 1 && m_grid->textMatrix(first, 0).trimmed().isEmpty()) {
        m_app.MainWindow->setStatusText(4, QStringLiteral("无信息"));
        return;
    }
    // For example, 1 fixed row, 12 rows and a totals row give 10 records.
    const int records = rows - first - (m_opt.totalsRow ? 1 : 0);
    if (records <= 0 && !m_opt.emptyText.isEmpty()) {
        m_app.MainWindow->setStatusText(4, m_opt.emptyText);
        return;
    }
    const int row = m_grid->row();
    if (m_opt.highlightRow && row >= first && m_grid->cols() > 0 && !WholeColumnSelected(m_grid)) {
        // The selection runs along the current row, away from the current column.
        const int right = m_opt.rightCol >= 0 ? m_opt.rightCol : m_grid->cols() - 1;
        const int middle = m_opt.middleCol >= 0 ? m_opt.middleCol : m_grid->cols() / 2;
        // Signals are blocked so that stretching the selection triggers no further update through
        // the grid.
        QSignalBlocker block(m_grid);
        m_grid->setRowSel(row);
        // For example, with 8 columns the middle is 4: current column 2 stretches the selection to
        // column 7, and column 5 stretches it back to column 0.
        m_grid->setColSel(m_grid->col() < middle ? right : 0);
    }
    m_app.MainWindow->setStatusText(
        4, QStringLiteral("共 %1 条记录 当前为第 %2 条").arg(records).arg(row - first + 1));
}

// ---- StatusPanelRestore -------------------------------------------------

StatusPanelRestore::StatusPanelRestore(App& app, QWidget* window) : QObject(window), m_app(app)
{
    window->installEventFilter(this);
    App* a = &app;
    // The lambda captures the App and uses the window as its context, not this helper, which as
    // the window's child may already be gone when destroyed fires.
    connect(window, &QObject::destroyed, window, [a] { ShowAccountSetInStatusBar(*a); });
}

bool StatusPanelRestore::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide)
        ShowAccountSetInStatusBar(m_app);
    // The Hide event is never consumed, so the window hides as usual.
    return QObject::eventFilter(watched, event);
}
