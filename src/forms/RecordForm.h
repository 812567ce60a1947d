#pragma once
// The record form: a window that keeps one table of records. Tab 1 lists
// every record of the kind, tab 2 shows the fields of the current one; the
// commands add, edit, delete, query, export, print, save, cancel and return
// work the same way in every member. A member (suppliers, customers,
// departments, categories, goods) builds its boxes on Frm, describes itself in
// a Shape, and supplies the few steps that reach its own table through its
// services; everything else lives here once.
//
// State: Edstu 0 browse, 1 adding, 2 editing. While Edstu is not 0 the tab
// strip is disabled, only Save and Cancel are offered and the window refuses
// to close (CloseWhileEditingGuard); the boxes take the edit colour on focus
// (EditFocusColour), and while browsing pass the focus to the tab strip. The list is a copy of the last query; the boxes show the list row
// CurrentRow plus what the member reads by code; a save writes the boxes back
// and patches that list row in place.
//
// Rights, in the permission word the member names (basic data for the
// unit, category and goods windows): by default Add digit 3, Edit and Delete
// digit 2, Print digit 1; a member may name other digits, and ask one for
// Export too.
//
// The voucher windows are members too: they open the new record's list row
// at once, go back to the list after a save, a cancel or a new list, ask
// before an entry is dropped by closing, and say when there is nothing to
// edit or delete; each is an option of the Shape, off by default.
//
// Layout: the window's area under its menu bar (Client) holds the tab strip
// along its top, the previous/next and import buttons at its top right, and
// the two pages in the tab strip's client area; every control stands at its
// design place in twips, and the window's resize steps (Form_Resize) move
// those that follow the window's size. The boxes stand on Frm where the
// member designed them.

#include "core/Permissions.h"
#include "forms/QueryConditions.h"
#include "forms/RecordList.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <functional>

class Grid;
class QAction;
class CloseWhileEditingGuard;
class EditFocusColour;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
struct App;

class RecordForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Edstu READ edstu)
public:
    ~RecordForm() override;

    int Edstu = 0;         // 0 browse, 1 adding, 2 editing
    QString PubSql;        // hand-over from the query dialog or an import
    int CurrentRow = 1;    // list row of the current record; 0 only after the last one was deleted
    int ListCount = 0;     // records in the list
    QString CodeBeforeEdit;

    int edstu() const { return Edstu; }

    // The commands, as their menu items run them; each runs as this window's
    // MessageScope, so its messages stand over this window.
    void Menu_Add_Click();
    void Menu_edit_Click();
    void Menu_del_Click();
    void Menu_query_Click();
    void Menu_TE_Click();
    void Menu_print_Click();
    void Menu_save_Click();
    void Menu_cancel_Click();
    void Menu_Return_Click();
    void CmDan_Click(int index);

    // Fills the list from a statement (the member adds its kind filter).
    void FillList(const QString& statement);

    // Wide enough for every command of the menu bar: none waits behind "»".
    QSize sizeHint() const override;

    // The start of the refusal of a save or delete whose record another
    // workstation changed or deleted since the window read it.
    static const QString ChangedElsewhereText;
    // Tells the operator a delete was refused so; a member's deleteRecord
    // then answers false.
    static void RefuseChangedElsewhereDelete();

    // Box texts, whatever kind of box (one line or several).
    QString boxText(int i) const;
    void setBoxText(int i, const QString& text);

    QWidget* Client;  // the window's area under its menu bar
    QTabBar* TabS;
    Grid* GD;
    QFrame* Frm;
    QPushButton* CmDan0;
    QPushButton* CmDan1;
    QAction* Menu_Add;
    QAction* Menu_edit;
    QAction* Menu_del;
    QAction* Menu_query;
    QAction* Menu_TE;
    QAction* Menu_print;
    QAction* Menu_save;
    QAction* Menu_cancel;
    QAction* Menu_Return;
    QPushButton* CmdFexcel = nullptr;  // the member's import button, when it has one
    QVector<QWidget*> Txt;  // Txt0, Txt1 ...: QLineEdit or, for long texts, QPlainTextEdit
    QVector<QLabel*> Lab;

protected:
    // What a member says about itself.
    static constexpr int CurrentCellOnly = -2;
    struct Shape {
        QString objectName;       // "A1"
        QString caption;          // window caption
        QString listTab;          // tab 1
        QString detailTab;        // tab 2
        QStringList headers;      // list columns; column 0 is the code
        bool hiddenLastColumn = false;  // the last list column is loaded but not shown
        QList<int> centredColumns;      // list columns whose cells stand centred (the others left, numbers right)
        int colouredColumns = -1;       // a listed row's colours reach its first n columns (-1 = all)
        int listBoxes = 0;        // boxes 0 .. listBoxes-1 show list columns 0 .. listBoxes-1
        QString colourTable;      // table whose BColor/FColor the grid popup writes, keyed by F1
        QString queryHead;        // head of the query dialog's statement
        QVector<QueryField> queryFields;
        int queryDefaultField = 1;
        bool printable = true;    // has a print command
        bool prevNext = true;     // has the previous/next buttons
        bool widenColumns = true; // a cell entered widens its column
        int exportRight = 0;      // digit of the rights word export asks (0 = none)
        QVector<int> enterOrder;  // box that Enter moves to from box i
        int editableFrom = 1;     // boxes editableFrom.. are unlocked in edit mode (box 0 by Add/Edit)
        int editableTo = -1;      // last box unlocked (-1 = the last box)
        bool savedRowToEnd = false;  // a saved record moves to the end of the list
        int columnMargin = 50;    // twips taken off each list column's share
        int listBottomMargin = 400;  // twips the list grid leaves free below it in the tab strip's client area
        QSize designSize;         // twips of the area under the menu bar the window is designed for
        int pageBottomMargin = 0;    // twips the detail page leaves free below it in the tab strip's client area
        bool listTakesFocus = true;  // showing the list tab gives the list the focus
        QString keepOneText;      // refusal when the last record would be deleted
        // Digits of the permission word each command asks.
        int addRight = RightItem1;
        int editRight = RightItem2;
        int deleteRight = RightItem2;
        int printRight = RightItem3;
        // Told when Edit (after its right) or Delete (before its right) finds no
        // record in the current row; "" = nothing is said.
        QString nothingToEditText;
        QString nothingToDeleteText;
        bool copyOnlyPopup = false;  // without a colourTable: the list's popup only copies the current cell
        // Add opens the new record's list row at once (a blank last row is
        // reused); a cancelled add leaves it blank for the next add.
        bool addsListRow = false;
        bool backToList = false;     // a save, a cancel and a new list bring the list tab to the front
        // Asked (Yes/No) when the window is closed while editing; Yes cancels
        // the entry and closes. "" = the window refuses to close (WarnEditing).
        QString closeQuestion;
        // List column the current row's selection reaches: -1 the record rule
        // (the far edge from the left columns, else column 0), CurrentCellOnly
        // none (the row is not shown selected).
        int statusSelectTo = -1;
        // Browsing again after a save or a cancel makes column 0 current (else
        // the current column stays where it was).
        bool browseFromFirstColumn = false;
        QString listFailureText;     // before the database's text when the list cannot be read
        QString deleteFailureText = QStringLiteral("删除失败：");
        QColor focusColour = QColor(192, 255, 255);  // of a box while it has the focus in an edit
        // While browsing, a box a click enters keeps the focus, locked and
        // uncoloured (else the focus moves on to the tab strip).
        bool browsedBoxKeepsFocus = false;
    };

    // `rightGroup`: the permission word (RightGroup) the commands are checked against.
    RecordForm(App& app, int rightGroup, QWidget* parent);

    // Where box i and its caption stand on Frm, in twips: the box's rectangle
    // and the caption's top left corner; a caption without a place stands
    // just before its box, level with the box's text.
    struct BoxPlace {
        QRect box;
        QPoint caption = {-1, -1};
    };
    // Boxes on Frm: box i with its caption label, at its design place.
    QLineEdit* addLineBox(int i, const QString& caption, int maxLength, const BoxPlace& place);
    QPlainTextEdit* addTextBox(int i, const QString& caption, int maxLength, const BoxPlace& place);

    // The import button "Excel数据导入↓", offered to operator "001" on the
    // list tab: `import` runs the import window and answers true when it
    // imported, after which the query command offers a new list.
    void addImportButton(std::function<bool()> import);
    // A menu of the member's own on the bar before Export, shown while browsing only.
    void addListMenu(QMenu* menu);
    // Opening: header, list fill from `statement`, the window's first state.
    void start(const Shape& shape, const QString& statement);
    // The window's resize steps: the previous/next buttons and the import
    // button at the top right, the tab strip along the top, the pages in its
    // client area; then the member's own (layoutExtras).
    void Form_Resize();
    // The tab strip's client area: under its tabs, the window's width.
    QRect tabClientRect() const;
    const Shape& shape() const { return S; }

    // ---- what the member supplies -------------------------------------
    // Reads the list of `statement` into `list`; a read that fails part way leaves the
    // records read before it there, and throws DbError.
    virtual void readList(const QString& statement, RecordList& list) = 0;
    // Saves the boxes through the member's service; on any status the boxes
    // show the texts as cleaned. Throws DbError.
    virtual RecordSaveResult saveRecord() = 0;
    virtual bool codeInUse(const QString& code) = 0;
    virtual bool otherRecordExists(const QString& code) = 0;
    // Deletes the record; false when it refused and has told the operator why
    // (the list then stays). Throws DbError.
    virtual bool deleteRecord(const QString& code) = 0;
    // Optional steps.
    virtual void showRecordExtras() {}
    virtual void enterEditExtras() {}
    virtual void leaveEditExtras() {}
    virtual void addExtras() {}
    virtual void editExtras() {}
    virtual void cancelExtras() {}
    virtual void tabExtras(int tab) { Q_UNUSED(tab) }
    // The member's resize steps, after the frame's; `client` is the tab strip's client area.
    virtual void layoutExtras(const QRect& client) { Q_UNUSED(client) }
    // Runs in Add once its right is granted; false stops the add.
    virtual bool prepareAdd() { return true; }
    // Runs before Add, Edit, Delete, Export, Print, Return, previous/next.
    virtual void beforeCommand() {}
    // Where Enter in box `box` moves the focus: the first of these that is
    // shown and enabled; none such keeps the focus. By default the box that
    // enterOrder names.
    virtual QList<QWidget*> enterTargets(int box) const;
    // True when the member handled Query itself (nothing more happens).
    virtual bool queryHandled() { return false; }
    // Runs first in Save; false stops the save.
    virtual bool beforeSave() { return true; }
    virtual void afterSave() {}
    // Runs last in Save, once the window browses the saved record again.
    virtual void afterSaveShown() {}
    // The question Delete asks before it deletes the record.
    virtual QString deleteQuestion(const QString& code, const QString& name);
    // The list row a saved record gets.
    virtual QStringList savedListRow() const;
    // Numeric columns of the export; the grid and name handed over.
    virtual QList<int> exportNumericColumns() const { return {}; }
    virtual Grid* exportGrid() { return GD; }
    virtual QString exportName() const;
    // Text the export writes before the grid's rows ("" = none).
    virtual QString exportHead() const { return {}; }
    // Print layout id, default template file and the printed columns.
    virtual QString printLayout() const { return QStringLiteral("客户档案"); }
    virtual QString printTemplate() const { return QStringLiteral("pkh.vxp"); }
    // List columns staged as Plist F1, F2 ... and the fields the layout reads.
    virtual QVector<int> printColumns() const { return {0, 1, 2, 3, 4, 5, 6}; }
    virtual QString printFields() const;

    void ShowRecord();
    void ShowStatusLine();
    void EnterEditMode();
    void LeaveEditMode();
    void SetListHeader();
    // Takes list row `row` out; the last one leaves the empty list (header and a blank row).
    void takeListRow(int row);
    void GD_RowColChange();
    void TabS_Click(int tab);
    // Shows tab 0 (the list) or 1 (the detail); on the list, rowChange runs the
    // row change, which writes the status line.
    void showTab(int tab, bool rowChange);
    void setBoxLocked(int i, bool locked);
    void setBoxBack(int i, const QColor& colour);
    // A record stands in the current list row (not the empty list's or an
    // add's blank row).
    bool hasCurrentRecord() const;
    // Brings the list tab to the front, refilling it when it is there already.
    void showListTab();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Spreads the list's columns over the grid's width; called when the header is
    // first set and whenever the grid changes size, never on a refill. A kind with
    // its own widths overrides it.
    virtual void placeListColumns();
    // The list grid's width in twips, the whole of it: its columns are shares of it.
    int listWidthTwips() const;

    App& app;

private:
    // Puts box i with its caption on Frm at its place, locked, in the box colours.
    void setUpBox(int i, const QString& caption, QWidget* box, const BoxPlace& place);
    void showSaveRefusal(const RecordSaveResult& result);
    void showPrevNext();
    void enablePrevNext();
    // The last list row made blank for an add (a blank last row is reused); answers it.
    int openBlankListRow();
    QAction* action(const char* name, const char* caption);

    Shape S;
    QList<EditFocusColour*> FocusColours;  // of the boxes, given the shape's look at the start
    QMenuBar* Menus;
    QList<QAction*> ListMenus;
    CloseWhileEditingGuard* Guard;
    int RightGroupOfForm;
};
