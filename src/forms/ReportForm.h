#pragma once
// The report window base: a menu bar, a filter frame the member fills (with
// the filter parts of ReportFilters.h, the period and the run button from
// here), the report grid with its caption rows and an optional totals row,
// the status line, the copy popup, export and the hand-over to the print
// window.
//
// While a run goes on, a window without a busy panel is disabled as a whole
// under the hourglass, and the run neither yields nor stops. A member with
// the busy panel shows it over the grid and keeps only its filter frame and
// run button waiting; a run that polls keepGoing() between its steps stops
// at the panel's cancel button and keeps what it has written, as the member
// says. A window closed during a run closes when the run has let go (a
// cancellable run is cancelled first).
//
// A member builds its controls in its constructor, then calls openReport()
// or runs itself; generate() fills the grid from the inputs and answers
// whether it left a whole report (a cancelled run answers false unless the
// member finishes it as a whole one).

#include "widgets/GridBehaviours.h"

#include <QList>
#include <QSize>
#include <functional>
#include <QString>
#include <QWidget>

class CancellableBusyPanel;
class Grid;
class QAction;
class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QMenuBar;
class QPushButton;
struct App;

// A report list handed to the print window: the rows of the grid below its
// caption rows, and as named values the window caption and the totals the
// report names, nothing else.
struct ReportListPrint {
    // A named value taken from the totals row (the grid's last row), as shown.
    struct Total {
        QString name;
        int column = 0;
    };
    QString pid;           // layout id
    QString templateFile;  // default template in the program folder
    int lastCol = 0;       // columns 0..lastCol are staged as F1..
    QList<Total> totals;   // handed over after "Caption", in this order
    bool goodsRowsOnly = false;  // leave out rows without a goods code (the totals row)
    bool rowNumber = false;      // stage the grid row number after the cells
};

class ReportForm : public QWidget {
    Q_OBJECT
public:
    // Runs the report with the inputs as they stand (the run button). A run
    // without the busy panel (a choice that only draws the report again)
    // cannot be cancelled.
    enum class BusyPanel { Shown, Hidden };
    void Run(BusyPanel panel = BusyPanel::Shown);
    bool running() const { return m_running; }

    QMenuBar* MenuBar;
    QFrame* Frm;
    Grid* GD;
    QDateEdit* DTP0 = nullptr;  // the period, when the report has one
    QDateEdit* DTP1 = nullptr;
    QPushButton* RunButton = nullptr;
    CancellableBusyPanel* cancelfrm = nullptr;

    // At least the designed size (when the member has one) and what the menu
    // bar, the filter frame and the grid's columns ask.
    QSize sizeHint() const override;

protected:
    ReportForm(App& app, const QString& caption, QWidget* parent);

    // ---- building the window
    // A command on the menu bar, named as its documented control.
    QAction* addMenuItem(const char* name, const QString& caption);
    // The filter frame's grid, for the member's boxes and the filter parts;
    // null once the member places its controls by design.
    QGridLayout* FrmLayout;
    // The frame and the grid stand where the member's `layoutStep` puts them
    // (design positions in twips on Client, the area below the menu bar), and
    // so do the frame's controls: nothing is left to layouts. The step runs on
    // every resize of the window. Called first, before the frame is filled.
    // `frameRimTwips` is how much narrower than the window's outer width the
    // step makes the frame: the window opens wide enough for the frame to
    // show its shown controls whole.
    void placeByDesign(std::function<void()> layoutStep, int frameRimTwips = 0);
    QWidget* Client = nullptr;
    // A grid height (twips) from the member's layout step, at most the room
    // Client has below `top`: the step reckons with the window's outer
    // height, and a grid reaching past the window's bottom would hide its
    // last rows and its scroll bar.
    int gridHeightWithin(int top, int height) const;
    // The same for a width (twips) from `left`: a grid that ends past the
    // window's right edge would hide its last column and its scroll bar.
    int widthWithin(int left, int width) const;
    // The period "统计日期：由" DTP0 "至" DTP1 at row, col (four cells; not
    // placed when the member places by design).
    void addPeriod(int row, int col, int toSpan = 1);
    QLabel* PeriodFrom = nullptr;
    QLabel* PeriodTo = nullptr;
    // The run button "生成报表↓", named `name`, at the right of the frame
    // (the member places it when it places by design).
    QPushButton* addRunButton(const char* name, int row, int col, int rowSpan);
    // The size the window is designed at, in twips, below its menu bar: it
    // opens at least that large (where the main window has room).
    void setDesignSize(int widthTwips, int heightTwips) { m_designSize = {widthTwips, heightTwips}; }
    // The busy panel over the grid whose cancel button stops a run.
    void addBusyPanel();
    // The grid's popup: copy, and row colours written to `target` when it has one.
    void addPopup(RowColourTarget target = {},
                  GridContextMenu::CopyFrom from = GridContextMenu::CopyFrom::ClickedCell);
    // The grid column holding a row's goods code, its name standing right of
    // it: a double click shows the picture of the goods of the current row
    // (or of the row double-clicked), when that row has a code.
    enum class PictureRow { Current, UnderMouse };
    void setPictureGoodsColumn(int col, PictureRow row = PictureRow::Current)
    {
        m_pictureGoodsCol = col;
        m_pictureRow = row;
    }
    // The width of the window's outer frame in twips (the child window's frame
    // in the main window): the share its columns are laid out by.
    int outerWidthTwips() const;
    // The status line of the grid's rows (kept up to date after each run).
    void addStatusLine(const RecordStatusLine::Options& options);

    // ---- what the member supplies
    virtual bool generate() = 0;
    // The run button's click: a run with the inputs as they stand; a member
    // that takes its filter from the panel first reads it here.
    virtual void runClicked() { Run(); }
    // Resets GD to its caption rows (before each run).
    virtual void setupGrid() {}
    // Column widths for the window width and the mode; run again on every
    // resize of the grid.
    virtual void layoutColumns() {}
    // Where the frame's shown controls end on the right (pixels in the frame)
    // as the member's layout places them; a frame placed by design asks for
    // that much room (sizeHint).
    virtual int frameContentsRight() const;

    // ---- steps a member uses
    // For the services: shows progress, lets the window breathe, answers
    // whether the run may go on (always true without a busy panel).
    bool keepGoing(const QString& progress = QString());
    // Writes `text` into status panel 4.
    void setStatus(const QString& text);
    // The columns of GD that hold numbers: they stand right after each run,
    // every other column (codes, names, units, phone numbers) left.
    void setNumberColumns(const QList<int>& columns) { m_numberColumns = columns; }
    // Export of GD through the grid export, numbers in `numericColumns`.
    void exportGrid(const QList<int>& numericColumns);
    // Whether the grid holds a report to print (its first data row has a
    // code); tells the operator when not.
    bool readyToPrint();
    // The print item of the rights `group`, then an installed printer; tells the
    // operator what is missing.
    bool mayPrint(int group);
    // The list print: the reports' print right, a list with rows, then the
    // print window with the grid's rows staged.
    void printList(const ReportListPrint& print);
    // The busy panel's caption for the runs after the first one has ended
    // (completed or cancelled); "" = the first run's caption every time.
    void setLaterBusyCaption(const QString& caption) { m_laterBusyCaption = caption; }
    // Which runs write the status line; the others leave it as it was until the
    // operator moves in the grid or clicks it.
    enum class StatusAfterRun {
        Always,       // every whole run
        WithRecords,  // a run that found records; an empty list is counted once the operator moves in it
        Never,
    };
    void setStatusAfterRun(StatusAfterRun when) { m_statusAfterRun = when; }

    // A run that fails (generate() throws DbError) tells the error's text, titled "提示",
    // and keeps what it wrote into the grid; a member that stops part way writes its rows
    // with the grid's drawing off, and they show once the failure is told. Whether the
    // operator is told while the window still takes no input (the rule), or once it
    // takes input again with the normal pointer, is the member's.
    enum class FailureTold { WhileHeld, WhenReleased };
    void setFailureTold(FailureTold when) { m_failureTold = when; }
    // The hourglass from here until the run ends, a failure told while held included: for
    // a member whose run shows it only from one of its steps on.
    void showRunHourglass();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    App& app;
    RecordStatusLine* m_status = nullptr;

private:
    bool m_running = false;
    FailureTold m_failureTold = FailureTold::WhileHeld;
    bool m_runHourglass = false;  // showRunHourglass() set the pointer for this run
    bool m_panelShown = false;  // the busy panel stands over this run
    StatusAfterRun m_statusAfterRun = StatusAfterRun::Always;
    bool m_closeWhenDone = false;
    bool m_ranHidden = false;  // a run ended before the window was shown
    QList<int> m_numberColumns;
    QSize m_designSize;  // twips; empty: none
    int m_frameRim = 0;  // twips (placeByDesign)
    int m_pictureGoodsCol = -1;  // -1: a double click shows no picture
    PictureRow m_pictureRow = PictureRow::Current;
    QString m_busyCaption = QStringLiteral("请稍候，正在整理数据……");
    QString m_laterBusyCaption;
};
