#pragma once
// Behaviours every list grid shares, written once and attached to a Grid by
// its window: the right-click popup (copy a cell, colour a row and store the
// colour with the record), painting stored row colours when a list is filled,
// sorting by a whole selected column, the record position in the main
// window's status line, and giving that line back to the account-set name
// when the window goes away.
//
// Edit state: a window that can be adding or editing a record exposes the Qt
// property `Edstu` (int; 0 = browsing). The main window's exit, the account-set
// switch and the grid popup read it through EditStateOf.
//
// A list window attaches them once, after building its grid; each is owned
// by the grid (or the window) it watches:
//   new GridContextMenu(app, GD, RowColourTarget::byColumn("TA1", "F1", GD, 0));
//   new ColumnSortMenu(GD, [](int c) { return c >= 11 && c <= 13 ? ColumnSortMenu::Kind::Number
//                                                                  : ColumnSortMenu::Kind::Text; }, 4);
//   new RecordStatusLine(app, GD);
//   new StatusPanelRestore(app, this);
// and after each fill from a record set selecting BColor and FColor:
//   RowColourMarks(GD, rs);

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class Grid;
class QWidget;
class RecordSet;
struct App;

// Status panel 4 shows the open account set's name again (the file's base
// name for a set opened from the command line, which has none).
void ShowAccountSetInStatusBar(App& app);
// Status panel 4 shows the "please wait, loading" text.
void ShowLoadingInStatusBar(App& app);

// The edit state of the window that holds `w`: the `Edstu` property of `w`
// or of its nearest ancestor within its window that has one; 0 when none has
// it (a dialog's grid does not take the state of the window that opened it).
int EditStateOf(const QWidget* w);

// Where a grid's row colours are kept: the table and the columns that
// identify a row, with a function giving their values for a grid row.
struct RowColourTarget {
    QString table;          // "" = copy-only grid
    QStringList keyColumns; // e.g. {"F1"} or {"F1", "F0", "Oid"}
    std::function<QVariantList(int row)> keyValues;
    // Asked in the colour's transaction before it is written: "" writes, else the
    // refusal the user is shown, and the row keeps its colours. Empty = always written.
    std::function<QString()> refusal;

    bool copyOnly() const { return table.isEmpty(); }
    // The common case: one key column read from a grid column.
    static RowColourTarget byColumn(const QString& table, const QString& keyColumn, const Grid* grid, int gridCol);
};

// Right-click popup of a list grid: copy the cell text, and on record grids
// set the row's background or text colour, written to the row's record at once.
// Cancelling the colour dialog gives the row its default colour back.
// A right click while the window edits (Edstu >= 1) shows nothing.
class GridContextMenu : public QObject {
    Q_OBJECT
public:
    // Which cell the popup offers to copy.
    enum class CopyFrom {
        // Every list grid, copy-only or not: the cell under the mouse becomes
        // current and is offered; a right click on the header shows nothing.
        ClickedCell,
        // Only the few windows whose popup copies whatever cell is current
        // (the unit picker, the voucher lists): wherever the grid is clicked,
        // header included; nothing moves.
        CurrentCell,
    };
    GridContextMenu(App& app, Grid* grid, RowColourTarget target = {}, CopyFrom from = CopyFrom::ClickedCell);

    // Runs the whole popup for the cell at (row, col): the menu at `globalPos`,
    // then the colour write for the chosen item.
    void popupAt(int row, int col, const QPoint& globalPos);

private:
    void popupCurrent(const QPoint& globalPos);
    QString copyCaption() const;
    void copyCell();
    void chooseColour(int index);
    void writeColour(int row, int index);
    App& m_app;
    Grid* m_grid;
    RowColourTarget m_target;
};

// Paints the stored colours of a filled list: record i of `rs` (columns
// BColor and FColor, null as 0) colours every cell of grid row firstRow + i.
// Colour values as Grid::colorToValue gives them; 0 keeps the default.
void RowColourMarks(Grid* grid, const RecordSet& rs, int firstRow = 1);
// Paints one grid row with stored colours; 0 leaves that colour at the default.
void PaintRowColours(Grid* grid, int row, qint64 back, qint64 fore);

// True when the selection is one whole column of two or more data rows, as a
// click on its header leaves it. Row highlighting leaves such a selection
// alone, so that the header's sort menu is offered; the one cell of a
// one-row list is no such selection.
bool WholeColumnSelected(const Grid* grid);

// Codes, units and telephone numbers are text even when they are all digits:
// every data column stands left but the `numberColumns`, which stand right.
void AlignTextAndNumbers(Grid* grid, const QList<int>& numberColumns);

// A left-button release over a list grid while one whole column of data is
// selected (a click on its header, or a drag down a column from the first
// data row to the last) offers "按<column>排序"; nothing while the window
// edits (Edstu >= 1), unless offerWhileEditing. The header's first click
// offers it too where the window highlights the current row as it moves.
// Text columns sort ascending, then descending on the next text sort (code
// 5 / 6, case ignored); number columns likewise (code 3 / 4). The last sort code is shared by all columns of the grid, and with
// the grids of the window that share it (shareOrderWith). A totals row (a
// last row with a cell "合计…") always stays last, on a grid that may end in
// one. Row colours move with their rows.
class ColumnSortMenu : public QObject {
    Q_OBJECT
public:
    enum class Kind { None, Text, Number };
    // minRows: sorting is offered only when the grid has more rows than this
    // (header and totals row included).
    ColumnSortMenu(Grid* grid, std::function<Kind(int col)> kindOf, int minRows = 1);

    // Offers the sort for column `col` at `globalPos` when the selection is
    // that whole column of data (what a header click gives).
    void offerAt(int col, const QPoint& globalPos);
    // The sort itself, as the menu item runs it.
    void sortBy(int col);
    qint16 lastSortCode() const { return *m_lastCode; }
    // From now on this menu and `other` keep one last sort code: a sort on
    // one grid decides the direction of the next sort on the other.
    void shareOrderWith(ColumnSortMenu* other);
    // The grid's last row is a totals row, labelled or not: it stays last.
    void keepLastRowLast() { m_lastRow = LastRow::Totals; }
    // The grid never ends in a totals row (a list of records): every data row is
    // sorted, also one whose cells begin with "合计".
    void sortEveryRow() { m_lastRow = LastRow::Data; }
    // Only a release over the column's caption offers the sort, whatever the
    // selection in the rows below.
    void offerFromCaptionOnly() { m_captionOnly = true; }
    // The sort is offered also while the window adds or edits a record.
    void offerWhileEditing() { m_whileEditing = true; }

private:
    void offerForRelease(int row, int col);
    Grid* m_grid;
    std::function<Kind(int col)> m_kindOf;
    int m_minRows;
    // What the last row is: a totals row when it is labelled "合计…" (the
    // default), always one, or never one.
    enum class LastRow { TotalsWhenLabelled, Totals, Data };
    LastRow m_lastRow = LastRow::TotalsWhenLabelled;
    bool m_captionOnly = false;
    bool m_whileEditing = false;
    std::shared_ptr<qint16> m_lastCode = std::make_shared<qint16>(0);
};

// Keeps status panel 4 at "共 n 条记录 当前为第 r 条" while the current row
// of a list moves, and highlights the current row.
class RecordStatusLine : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool highlightRow = true;  // stretch the selection along the current row:
        int rightCol = -1;         //   to this column (-1 = the last) when the current column
        int middleCol = -1;        //   lies left of this one (-1 = half the columns), else to column 0
        bool totalsRow = false;    // the last row is a totals row: records = rows - 2, "无信息" when empty
        QString emptyText;         // shown when the list holds no record ("" = count as usual)
        // Where the current row goes from the totals row, and the line counts from there.
        enum class OffTotals {
            Stays,
            FirstOnClick,    // a click on it makes the first data row current
            Previous,        // landing on it makes the row before current, the grid focused (with more than one data row)
            PreviousAlways,  // the same also for the one blank row of an empty list: the header row becomes current
        };
        OffTotals offTotals = OffTotals::Stays;
        // Only a click on a data cell writes the line (also on the current
        // cell, whose line another window or an empty run may have left);
        // moves by the keys leave it as it is.
        bool clicksOnly = false;
    };
    RecordStatusLine(App& app, Grid* grid, Options options);
    RecordStatusLine(App& app, Grid* grid) : RecordStatusLine(app, grid, Options{}) {}

    // Writes the status text for the grid's current row.
    void update();
    // While held, the line stays as it is whatever the grid does (a run
    // emptying and filling the grid).
    void hold(bool on) { m_held = on; }

private:
    App& m_app;
    Grid* m_grid;
    Options m_opt;
    bool m_held = false;
};

// Puts the account-set name back into status panel 4 when `window` is
// hidden or destroyed.
class StatusPanelRestore : public QObject {
    Q_OBJECT
public:
    StatusPanelRestore(App& app, QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    App& m_app;
};
