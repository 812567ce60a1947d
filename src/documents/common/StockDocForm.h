#pragma once
// The one window of every stock-document kind: a list tab (GD) and a detail
// tab (header, line grid GdMx with its in-cell editor TxtEnter, footer), in
// browse state or adding/editing (Edstu). What the kinds differ in comes from
// the StockDocPolicy; what the window computes is done by StockDocService,
// which reads the documents from the database. Controls carry the names the
// other windows and the tests know them by (Txt0..Txt8, Lab0..Lab9, CmbLB,
// CmbK, TxtHPBM, TxtSL, CmdEnter, Menu_Add, Menu_Ok ...).

#include "documents/common/StockDocPolicy.h"
#include "documents/common/StockDocService.h"
#include "documents/common/LineEditor.h"

#include <QWidget>
#include <array>
#include <functional>

class Grid;
class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QTabBar;
struct App;

class StockDocForm : public QWidget, private LineEditorOwner {
    Q_OBJECT
    Q_PROPERTY(int Edstu READ edstu)
public:
    StockDocForm(App& app, StockDocPolicy policy, QWidget* parent = nullptr);
    ~StockDocForm() override;

    // True in department mode (the policy's counter-party is a department).
    bool F3isBm() const { return m_policy.department(); }
    // The document type the window was loaded for.
    DocType docType() const { return m_policy.type; }
    int edstu() const { return Edstu; }
    // What the window's kind is and how it stands.
    const StockDocPolicy& policy() const { return m_policy; }
    int Edstu = 0;  // 0 browse, 1 adding, 2 editing

    // The line grid with its cell editor and quick-entry strip: the LineGridHost
    // the pickers and the line import fill.
    LineEditor& lines() { return *m_lines; }

    // Loads the list of the documents that `condition` selects (see ListStockDocs).
    void LoadDocList(const QString& condition, const QVariantList& params, bool orphansToo = false);
    // A document saved outside the window's own save (the automatic document): its list row is
    // added after the rows the list holds, becomes the current row and is shown on the detail tab.
    void ListAddedDocument(const QString& number);

    // The window as designed, and wide enough for the columns of its list and of its lines.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    // Hooks for a kind's own header controls (the outbound assembly row).
    virtual void editStateChanged() {}                       // after entering or leaving an edit state
    // After ShowDocument: the stored document shown (null while adding, or when none is stored).
    virtual void documentShown(const StockDoc*) {}
    virtual void fillHeaderExtras(StockDocHeader&) const {}  // the save reads the header
    // The text of the header box that shows the field, as it stands (the amount box, the unit
    // combo ...); nullopt for a field no box shows (the auditor, a fixed counter-party).
    virtual std::optional<QString> boxOfField(ListField field) const;
    // What the list row a save leaves shows in `column`, a column of the field, for a document
    // added or (`edited`) rewritten; nullopt where the row takes the header saved.
    std::optional<QString> savedListCell(ListField field, int column, bool edited) const;
    // True for a field whose saved list row shows its box: right after the save the row keeps
    // the box's text, not the stored header's.
    bool savedRowKeepsBox(ListField field) const;
    // The cell of the field in the list row of the document shown ("" when the kind's list
    // has no such column).
    QString listCell(ListField field) const;
    // The header frame (FrmTop): a kind's own header controls stand on it at their
    // design places, in a row below the first that shows when the header is that high.
    QWidget* headerFrame() const { return m_frmTop; }
    void setHeaderHeight(int twips);
    bool extraItemShown() const;  // the header shows the extra item (it has a caption)
    // Takes a kind's own header controls into the keyboard order after the header's
    // own, in the order given; their boxes behave as the header's (watchHeaderBox).
    void addHeaderControls(const QList<QWidget*>& controls);
    const QString& caption() const { return m_caption; }
    // The window's client area below its menu bar, on which every control stands.
    QWidget* clientArea() const { return m_surface; }

private:
    bool headerEnter(QObject* watched);
    void checkLeftUnit();
    // While browsing a header box passes the focus on to the tab strip; while
    // editing it takes the edit colour and selects its text.
    void watchHeaderBox(QWidget* box);
    void buildFrame();
    void buildDetail();
    // The window's resize steps: the tab strip, the list, the detail frame with the header,
    // the lines and the footer, the buttons and the quick-entry strip of the tab strip's row.
    void placeFrame();
    // The header narrowed to end after the unit box when it shows no extra item.
    void fitHeaderToExtraItem();
    // The least width of the lines at which their columns show whole, found once by trying.
    int linesShowingWidth();
    void orderTabs();
    void buildMenus(QMenuBar* bar);
    void applyMode();

    // Frame and display.
    void SetListGridHeader();
    QString listHeader(ListField field) const;  // the list's header over a column of the field
    void fitColumns();
    void SetLineGridHeader();  // empty lines under the role headers
    void ShowListStatus();
    // Adds a document's list row after the rows the list holds, in place of the empty
    // row of an empty list, and makes it DocListRow; each cell holds its text whole.
    void appendListRow(const QStringList& cells);
    // What the list row of the document shown takes from the stored document.
    enum class ListRowFrom {
        Stored,  // the header stored now, perhaps changed at another workstation since the list was read
        Save,    // the same, but for the boxes a save has just listed as they stand (savedRowKeepsBox)
    };
    // Shows the document of DocListRow: `read` when the caller has just read it, else read here.
    void ShowDocument(const StockDoc* read = nullptr, ListRowFrom row = ListRowFrom::Stored);
    void LoadDocLines(const StockDoc* read, ListRowFrom row);  // fills m_shown and the line grid
    void FillUnitCombo();
    void FillSettlementCombo(int index);
    void EnterEditMode(const StockDoc* read = nullptr);
    void LeaveEditMode();
    void selectTab(int index);
    void moveDocument(int step);
    void setStatus(const QString& text);
    bool amountsHidden() const { return m_lines->amountsHidden(); }
    bool listShowsAmount() const { return !amountsHidden() && m_policy.pricing.listShowsAmount; }
    int settlementSetting() const;     // the kind's setting of the paid amount and settlement (22 / 23)
    bool settlementSettingOn() const;  // the paid amount and settlement are in use (the setting is not 0)
    bool settlementLabelShown() const; // the settlement text shows while browsing (the setting is 1)
    QString unitOfForm() const;  // the counter-party code chosen in CmbLB (or fixed), "" when none
    bool fixedUnit() const { return m_policy.docType().fixedUnit != nullptr; }
    QDate dateOfForm() const;    // the document date in Txt1 (today when it holds none)

    // Commands.
    void addDocument();
    void editDocument();
    void deleteDocument();
    void cancelEdit();
    void saveDocument();
    void auditDocuments();
    void unauditDocument();
    void printDocument(int plan);
    bool refusedBy(const std::function<QString(const Database&)>& check);

    // LineEditorOwner
    bool linesEditable() const override { return Edstu != 0; }
    QDate lineDate() const override { return dateOfForm(); }
    QString lineCounterParty() const override { return unitOfForm(); }
    QString lineGoodsFilter() const override;
    void lineMoved(int lines, int current) override;
    void lineTotalChanged(double amount) override;
    void showAmountSign();

    // Hand-overs to the shared dialogs: unit picker, search, export, line import.
    void CmdQGys_Click();
    void Menu_query_Click();
    void Menu_TE_Click();
    void CmdFexcel_Click();
    void dateChanged();
    void numberEdited();
    void holdNumber(const QString& number);
    bool dateRefused(const QDate& date);
    int reservationFlag() const;
    bool postShown();
    void showAuditRefusal(const AuditedDoc& done);

    StockDoc docFromForm() const;
    StockDoc printed() const;

    App& m_app;
    StockDocPolicy m_policy;
    QString m_caption;  // the document type's name
    QString DocNumberPrefix;
    int DocListRow = 1;
    QString DocHeldNumber;
    std::optional<StockDoc> m_shown;  // the stored document the detail shows (none while adding)
    // The number of the document ShowDocument loaded: the commands act on it, whatever a box shows.
    QString DocLoadedNumber;
    double DocKeptSN = 0;
    bool m_filling = false;
    bool m_opening = false;  // the first list is loading: a row change leaves the status line

    QTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    Grid* m_gd = nullptr;
    QWidget* m_surface = nullptr;  // below the menus: the controls stand on it as designed
    QGroupBox* m_frm = nullptr;
    QWidget* m_frmTop = nullptr;
    QWidget* m_frmBtm = nullptr;
    QSize m_headerTwips;  // FrmTop's size now
    int m_linesWidthHint = 0;  // pixels (linesShowingWidth)
    LineEditor* m_lines = nullptr;
    std::array<QLineEdit*, 9> m_txt{};
    QVector<QObject*> m_rowBoxes;  // the boxes among a kind's own header controls
    QList<QWidget*> m_ownHeader;  // a kind's own header controls (addHeaderControls)
    std::array<QLabel*, 10> m_lab{};
    QDateEdit* m_dtp = nullptr;
    QComboBox* m_cmbLB = nullptr;
    QComboBox* m_cmbK = nullptr;
    QPushButton* m_cmdQGys = nullptr;
    std::array<QPushButton*, 2> m_cmDan{};
    QPushButton* m_cmdFexcel = nullptr;
    QAction* m_menuAdd = nullptr;
    QAction* m_menuEdit = nullptr;
    QAction* m_menuDel = nullptr;
    QAction* m_menuOk = nullptr;
    QAction* m_menuNoOk = nullptr;
    QAction* m_menuQuery = nullptr;
    QAction* m_menuTE = nullptr;
    QAction* m_menuPrint = nullptr;
    QAction* m_menuSave = nullptr;
    QAction* m_menuCancel = nullptr;
    QAction* m_menuReturn = nullptr;
    QVector<QAction*> m_menuPrn;
};
