#pragma once
// What the stock-document kinds differ in. One StockDocForm window and one
// StockDocService serve every kind; a policy is the document type (its row of
// the DocTypes table) and a few small parts: texts, storage, balance rule,
// audit rule, pricing and print. The shared code asks the policy instead of
// testing the kind. A new kind adds a policy, never a copy of the window or
// the service.

#include "core/DocTypes.h"
#include "core/Posting.h"
#include "documents/common/LineRoles.h"
#include "exchange/ImportOpeners.h"

#include <QColor>
#include <QDate>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

struct App;
class Database;
class QWidget;
struct StockDoc;

// Which right lets the operator see a kind's prices: the cost right or the profit right.
enum class PriceRight { Cost, Profit };

// One print plan of a kind, its layout id and default template those of the type's
// layout of the same place (DocTypeInfo::layouts).
struct PrintPlan {
    QString menuCaption;
    bool perGoods = false;  // one printed row per goods instead of one per line
    QString caption;        // the named value "Caption"; "" = the document type's name
    // A look-up or a staged row that fails ends the print, told, without the preview;
    // otherwise it is passed over (its values or row left out) and the print goes on.
    bool stopsAtFailure = false;
};

// What a column of the document list holds: a value of the document's header (or the
// counter-party's name).
enum class ListField {
    Number,           // TB1.F1
    Date,             // F2
    UnitName,         // TA1.F2
    EnteredBy,        // F5
    Auditor,          // F6
    Amount,           // F9
    Note,             // F10
    UnitCode,         // F3
    AssemblyProduct,  // ZZCP
    AssemblyQty,      // ZZSL
    AssemblyName,     // MCGG
    Paid,             // K9
    Settlement,       // K
    SettlementText,   // Kstr
    Extra,            // OD
};
constexpr int ListFieldCount = int(ListField::Extra) + 1;
// The list's first seven columns are shown; the others are narrowed to nothing.
constexpr int StockDocListShownColumns = 7;
// The list of most kinds: twelve columns, the header's values after the note.
QVector<ListField> StandardListColumns();

// The captions and names of the window's own controls.
struct StockDocTexts {
    QString numberLabel;    // Lab(0)
    QString dateLabel;      // Lab(1)
    QString unitLabel;      // Lab(2)
    QString amountLabel;    // Lab(5)
    QString paidLabel;      // Lab(7)
    QString unitCodeHeader; // list column 7
    QString unitListHeader = QStringLiteral("供货单位");  // list column 2, in both modes
    QString listAmountHeader = QStringLiteral("金额");    // list column 5
    // What the list's columns hold, in order. A column of the extra item takes the item's
    // caption as its header, as the unit code takes unitCodeHeader; the columns after the
    // note have none.
    QVector<ListField> listColumns = StandardListColumns();
    QString windowCaption;  // "" = the document type's name
    QString tabNoun;        // the tabs' "<noun>列表", "<noun>明细"; "" = the type's name
    QString lineNoun;       // "入库" in "不能保存空的单据！请录入入库货品！"
    QString unitPickerCaption;
    QString importCaption;  // the line import dialog's caption
    QStringList boxNames;   // objectNames of the header boxes Txt0..Txt8 ("" or missing = "Txt<n>")
    // Enter in a header box moves on as Tab does, instead of to the unit combo.
    bool headerEnterAsTab = false;
    // Leaving the unit combo with a code no business unit has is refused at once: the
    // combo is emptied and keeps the focus (else the save refuses the code).
    bool unitCheckedOnLeaving = false;
    // The cancel lets the edit's boxes be left first: the focus passes through the number box
    // to the lines while the edit still stands, so that what leaving them does runs and tells
    // what it tells (the number box's reservation, the unit combo's check, the open cell's
    // commit). Otherwise the edit is dropped as it stands, the open cell neither committed
    // nor checked.
    bool cancelLeavesBoxes = true;
    // The save leaves the unit combo with the code alone as it was typed (the stored code is
    // upper-cased all the same); otherwise the combo shows the code as stored.
    bool unitBoxKeepsTypedCode = false;
    // The save puts the amount box into its number text (NumText, "10" for "10.00") once its
    // number was found not empty, and the saved list row shows it so until the list is read
    // again; otherwise the box and the row keep the amount pattern's form.
    bool savedAmountAsNumberText = true;
    // The save does so also before it looks at the number, and the audit too puts the
    // posted amount into the document's list row as its number text.
    bool amountAsNumberText = false;
    // The footer amount (Lab(5)'s box) is blue when 0 or more and red when negative.
    bool amountSignColours = false;
    QString emptyListStatus = QStringLiteral("无单据信息");  // the status line of an empty list
    // A list read (the opening list, a search) makes its first row current in column 0 and
    // selects that cell alone; otherwise only the row moves to the first, the current column
    // staying where the clerk left it (a clicked column stays current after a search).
    bool listReadFromFirstColumn = true;
    // The list row a save leaves shows the header boxes until the list is read again: trimmed
    // for a new document (the extra item in its own column as it stands, the paid amount as
    // its number, the settlement as its index), as they stand for an edited one. Otherwise it
    // shows the header saved, the amount and the counter-party's code as their boxes hold them.
    bool savedRowListsBoxes = false;
    // What a code typed into a line's code cell that no goods has is told, from the goods
    // word and the code column's caption; empty = the long text that points to the picker.
    std::function<QString(const QString& goodsTerm, const QString& codeHeader)> unknownCellGoods;
    // The status line of a document without lines, from the goods word.
    std::function<QString(const QString& goodsTerm)> emptyLinesStatus = [](const QString& goodsTerm) {
        return QStringLiteral("无") + goodsTerm + QStringLiteral("信息");
    };
    QString attributePickerCaption = QStringLiteral("∵");  // the attribute picker's button over a cell
    QColor cellEditorBack;  // the cell editor's background (invalid = the box's own)
    QString unitPickerToolTip;  // the unit picker button's tool tip ("" = none)
    // With the list's amount column hidden, its note column takes a quarter of the list's width.
    bool wideNoteWithoutAmount = false;
    // The fields of the search dialog's statement head, as the kind's list query names them
    // ("" = the receipts'). The list is loaded by the answer's condition alone.
    QString searchColumns;
    // The most characters the header and footer boxes other than the number and the note
    // take (the extra header item, for one); 0 = no limit of the window's own.
    int boxMaxLength = 0;
};

// A kind whose documents a service of its own writes (stocktaking): the base service
// hands the save on to it. Empty = the base's own. Its audit and unaudit are the base's,
// with the kind's refusals as the audit rule's hooks.
struct StockDocRoutes {
    std::function<QString(App&, StockDoc&, const QString& oldNumber)> save;
};

// How a document is stored. The signs and sides come from the type (DocTypeInfo);
// the policy names the line columns and what the save refuses or adds.
struct StockDocStorage {
    QVector<LineColumn> columns;
    bool refusesZeroQuantity = false;  // the save refuses a line with quantity 0
    // The lines draw on the stock of their attribute value: the picker lists only values that
    // have stock.
    bool attributeOut = false;
    // The save refuses a line without a value whose goods is kept under values.
    bool refusesLineWithoutAttribute = false;
    bool attributeFromPicker = false;  // the attribute cell takes only values the picker offers
    // A code typed over a line's code keeps the line's attribute value (a receipt's batch is
    // the clerk's, whatever goods the line is corrected to); otherwise the value is dropped.
    bool codeChangeKeepsAttribute = false;
    // A quantity the stock does not cover leaves the line's quantity as it was; otherwise
    // the refused line's quantity becomes 0.
    bool refusedQuantityKept = false;
    // The returns' number rule. The window holds the number its add reserved (or the edited
    // document's own, not reserved); leaving the number box reserves nothing, and a cancel
    // releases the held number only after an add. The save goes to the number box without
    // leaving it, so a number typed there is checked as typed: one that another operator
    // reserved today and that is not the number the window holds is refused ("系统内已经有其它单据使用了
    // N 这个单号!"). The saved number stays reserved, the reservation moving to it when the
    // number was changed. Otherwise a number typed into the box is reserved when the box is
    // left, the save leaves the number box first (a typed number becomes the window's own) and
    // releases the window's number, and a cancel releases it in either edit state.
    bool numberKeptReserved = false;
    // The flag the window's reservations carry in DanNo: its edit state (1 adding, 2 editing),
    // or 0 whatever the state.
    bool reservedWithEditState = true;
    // The save gives up the window's reservation before it looks the number up among the
    // stored documents: a number refused as taken stays in the box, held but not reserved,
    // until the number box or the date changes. Otherwise the reservation lasts until the
    // document is written.
    bool numberReleasedBeforeLookUp = false;
    // A new date proposes the date's next number and moves the window's reservation to it;
    // otherwise the number is only proposed, and the save reserves it.
    bool dateChangeReserves = true;
    // The save takes the blanks and line breaks out of the number only after the date
    // questions and the counter-party check: a No or a refusal there leaves it as typed.
    bool numberCleanedAfterChecks = false;
    // The extra header item is stored trimmed; otherwise it is stored as typed.
    bool extraItemTrimmed = false;
    LineImportLayout importLayout = LineImportLayout::standard();
    // The role the quick-entry strip's quantity adds to. Another role than the quantity
    // takes the sum through its own commit; a new line leaves that role's cell empty.
    LineRole stripRole = LineRole::Quantity;
    // The strip's goods-code box is fed by a scanner (a count's): it selects its text on
    // focus without the edit tint, Enter in it adds nothing, and the strip's picker leaves
    // the focus where it is. Otherwise the box is tinted too, Enter adds its code at one
    // piece, and a pick moves on to the quantity.
    bool stripCodeScanned = false;
    // A click on a line's code cell selects the line up to this column (-1 = its remark).
    int codeClickSelectsTo = -1;
    // The column whose text carries the unit behind the figure (the attribute picker names it).
    LineRole unitRole = LineRole::Quantity;
    // Goods put on a line while the stock is checked (NoOverIssue) are held to it at once: a
    // code typed into the code cell starts at quantity 0, and the strip's increase of a line is
    // checked. Otherwise a typed code starts at one piece and the strip adds unchecked; only a
    // quantity typed into the cell, and the audit, are checked.
    bool entryHeldToStock = false;
    // The text the strip gives the amount of a line it adds to: the plain number (NumText,
    // at most eight decimals) or the general text of the product (GeneralNumberText).
    QString (*stripIncreasedAmountText)(double) = NumText;
    // With fixed suppliers on (and the supplier records offered), the goods pickers of the
    // lines list only the chosen supplier's goods and those of no fixed supplier.
    bool goodsPickerBySupplier = false;
    // The goods pickers of the lines offer "→ 新 增 资 料" to an operator with the basic-data add right.
    bool pickerQuickAdd = true;
    // The line columns the export writes as numbers (the rest go out as text).
    QVector<LineRole> exportNumbers{LineRole::OriginalPrice, LineRole::Discount, LineRole::Price, LineRole::Amount};
    // Run inside the save's transaction after the rows are written.
    std::function<void(App&, const StockDoc&)> saveExtras;
    StockDocRoutes service;

    int columnOf(LineRole role) const;  // -1 when the kind has no such column
};

// Every column of `storage` that is ever shown takes `share` of the line grid's width.
void UseLineShares(StockDocStorage& storage, const LineShare& share);

// The counter-party's account: how the stored amounts move its balance.
struct BalanceRule {
    // YF/FK are negated for units of this kind (and, with negateUnknownUnit, for a unit gone from TA1).
    std::optional<UnitKind> negateFor;
    bool negateUnknownUnit = false;
    // The settlement combo's items: [0] to the account, [1] settled; unpaid and paid texts.
    QStringList unpaidSettlement;
    QStringList paidSettlement;
    // The save stores index 1 whatever the amounts do (department modes); the posting, as
    // for every kind, follows the index the document is stored with.
    bool alwaysSettled = false;
    // The paid amount and settlement controls are offered (not in department modes; a
    // department document that is not always settled is booked wholly to the account).
    bool settlementOffered = true;
    bool paidOnIssue = false;    // the paid amount follows ReceivedOnIssue instead of PaidOnReceipt

    QString settlementText(double paid, int index) const;
};

// The stocktaking exclusivity every other kind keeps: "" unless a stocktaking is unaudited.
QString RefuseWhileStocktaking(const Database& db);
QString RefuseUnauditWhileStocktaking(const Database& db);

// Why an audit is refused: the text the window shows, after the check's own message
// (`notice`, "" = none) in a box of its own, information icon and empty title.
struct AuditRefusal {
    AuditRefusal(QString refusal = {}) : text(std::move(refusal)) {}
    AuditRefusal(QString checkNotice, QString refusal) : notice(std::move(checkNotice)), text(std::move(refusal)) {}
    QString notice;
    QString text;
};

// How an audit is asked for.
enum class AuditConfirmation {
    ScopeDialog,  // the audit-scope dialog: the shown document or every unaudited one
    YesNo,        // one question; the shown document only
};

// Auditing and unauditing, and when a document may be added, audited or unaudited at all.
struct AuditRule {
    AuditConfirmation confirmation = AuditConfirmation::ScopeDialog;
    // The audit's question (%1 = the goods word).
    QString auditQuestion = QStringLiteral("审核操作将对库存%1进行更新，审核后单据将不可修改！\r\r真的要继续吗？");
    OutPriceRule outPrice = OutPriceRule::Zero;
    bool checksStock = false;  // NoOverIssue: a committed quantity and the audit check the stock
    // Refusals ("" = allowed), asked before anything is shown or written. The defaults keep
    // every kind but stocktaking still while a stocktaking is unaudited.
    std::function<QString(const Database&)> canAdd = RefuseWhileStocktaking;
    std::function<QString(const Database&)> canUnaudit = RefuseUnauditWhileStocktaking;
    // An exclusive kind: the add refuses a busy account set before it asks for the operator's
    // right, and the unaudit asks its warnings before it refuses.
    bool exclusive = false;
    // The refusal of a document date ("" = allowed; empty = every date): a new document
    // proposes the latest document's date instead of today, and the date picker puts the
    // previous date back.
    std::function<QString(const Database&, const QDate&)> canDate;
    // The scope dialog offers only the shown document, under this caption ("" = the dialog's).
    bool auditsShownOnly = false;
    QString shownCaption;
    // Checked inside the audit's transaction before anything is written: no text posts, else the refusal.
    std::function<AuditRefusal(App&, const StockDoc&)> canAudit;
    QString canAuditTitle = QStringLiteral("提示");  // the title canAudit's refusal is shown with
    // Run inside the transaction after posting and after unposting.
    std::function<void(App&, const StockDoc&)> afterPosting;
    // Run inside the audit's transaction after posting (not on unaudit).
    std::function<void(App&, const StockDoc&)> afterAudit;
    // The posting sets the header total from the lines as it leaves them, by the rule the
    // save totals with, even when no walk changed a line amount.
    bool retotals = false;
    // Unaudit: the first warning's text (%1 = the goods word), the question after it.
    QString unauditWarning;
    QString unauditQuestion = QStringLiteral("真的要继续吗？");
    bool unauditYesByDefault = false;  // the first unaudit question has Yes as its default button
    bool unauditWarnsTwice = true;
    bool unauditDoneMessage = true;
    bool unauditKeepsLineAuditor = false;  // the lines keep SH when the audit is taken back
};

// Which commands hold the whole window (no input to its menus, boxes or grids, the
// window greyed behind their messages) while they run. A command that is not held
// leaves the window usable all along.
struct BusyRule {
    bool save = true;     // from the checks (after the open cell is committed) to the saved hint
    bool audit = true;    // from the confirmation until the last document is posted
    bool unaudit = true;  // from the warnings until the document is taken back
    // A list or a document's lines that could not be read are told while the window is
    // still held, before the rows read show; otherwise the window takes input again first.
    bool readFailure = false;
    // The step a posting ends with (the cost roll-up of the products built from the lines)
    // runs with the window taking no input, the pointer as it is.
    bool afterPosting = false;
};

// Prices: who sees them, whether they are typed, and the one proposal for a new line.
struct PricingRule {
    PriceRight priceRight = PriceRight::Cost;
    bool listShowsAmount = true;  // the list's amount column (hidden when prices are hidden anyway)
    int discountSetting = 0;      // sysinfo row whose setval 1 puts the discount columns in use; 0 = never
    bool pricesEditable = true;   // the price and amount cells open in the line editor
    // The quick-entry strip proposes the price for the chosen counter-party; otherwise it
    // proposes the goods' own price, the one proposed for no counter-party.
    bool stripPriceForParty = true;
    // The price proposed for a goods put on a line, for the counter-party and date.
    std::function<double(const App&, const QString& goods, const QString& unit, const QDate& date)> proposePrice;
    // How a line put on by its typed code shows the proposed `price`: the price pattern's form
    // for a price of the counter-party or of the date, the plain number (NumText) for the goods'
    // own; its amount then shows as the plain number of the price pattern's rounding. Empty =
    // price and amount in their patterns' forms.
    std::function<QString(const App&, const QString& goods, const QString& unit, const QDate& date, double price)>
        typedPriceText;
};

// One document line as the print stages it: the texts F1..F13 and numbers V1..V3 of its
// Plist row, and what it adds to the totals SumSl and SumJe.
struct PrintedLine {
    QStringList texts;
    QList<double> numbers;
    double qty = 0;
    double amount = 0;
};

// The steps a print runs before it stages anything, in the kind's order; the first
// that refuses ends the print with its message.
enum class PrintStep {
    Right,         // the print right of the type's rights group
    Printer,       // a printer is installed
    ShowDocument,  // from the list tab, the current row's document is shown first
    Lines,         // the document has a line ("无数据可打印！")
    Rule,          // the print rule of the settings allows the document's audit state
};

// Printing: the plans of the print menu, the steps before a print, and what a kind
// adds to the shared staging (StageStockDocPrint).
struct PrintRule {
    QVector<PrintPlan> plans;
    QVector<PrintStep> steps{PrintStep::Right, PrintStep::Printer, PrintStep::ShowDocument, PrintStep::Lines,
                             PrintStep::Rule};
    // The export (list or lines) needs the print right of the type's rights group.
    bool exportNeedsRight = false;
    // The staged row of line number n, from the line and its goods' name, spec and unit;
    // empty = the standard row (see StageStockDocPrint).
    std::function<PrintedLine(const App&, const StockDocLine&, const QStringList& goods, int n, bool pricesShown)>
        stageLine;
    // The print's record-set query over the staged rows, one row per line.
    QString lineSql = QStringLiteral("select F1,F2,F3,F4,F6,F7,F8,F9,F11,F10 from plist order by F0");
    // The named value of the counter-party's code ("" = none), and those read from its TA1
    // row (name, column). The code is staged only for a unit TA1 holds, as its row's values
    // are, unless unitCodeWithoutRecord: then also for a unit gone from TA1.
    QString unitCodeValue = QStringLiteral("单位编码");
    bool unitCodeWithoutRecord = false;
    // The unit's record values follow the "Caption" value instead of its code's.
    bool unitValuesAfterCaption = false;
    // The counter-party label's caption is handed over as "KHtype" (a kind with a counter-party).
    bool unitLabelValue = true;
    QVector<QPair<QString, QString>> unitValues = {
        {QStringLiteral("单位地址"), QStringLiteral("F3")}, {QStringLiteral("单位电话"), QStringLiteral("F4")},
        {QStringLiteral("单位传真"), QStringLiteral("F5")}, {QStringLiteral("联系人"), QStringLiteral("F6")},
        {QStringLiteral("手机号"), QStringLiteral("MT")}};
};

// Where the window's controls stand, in twips (DesignPlacement.h), and the figures of its
// resize steps. The header (FrmTop) and the footer (FrmBtm) stand centred on the detail
// frame (Frm), the lines (GdMx) between them. The header holds the number, the date, the
// unit and the extra item (Lab0-2 and Lab9, Txt0-2 and Txt8, with DTP1, CmbLB and CmdQGys),
// the footer the rest; each rectangle is on its frame.
struct StockDocDesign {
    int windowWidth = 14235;    // the window as designed
    int detailHeight = 6070;    // Frm as designed
    QSize header{10770, 480};   // FrmTop
    QSize footer{10455, 1230};  // FrmBtm
    int headerTop = 150;        // FrmTop's top on Frm
    int linesGap = 200;         // GdMx's top: the header's height and this
    int linesRest = 600;        // GdMx's height: Frm's, less the header's, the footer's and this
    int browseTop = 0;          // the previous/next buttons' top
    int stripWidth = 6000;      // the quick-entry strip PicLRQ
    // The list's columns 0 to 6 take a seventh of its width less this many twips each.
    int listColumnLess = 0;
    // Without an extra header item the header ends this far after the unit box.
    int afterUnit = 500;
    // The cell editor TxtEnter on Frm: the current cell's place within GdMx moved right by
    // `left` and down by `top`, or by `tallTop` while the header is taller than 1000 twips
    // (figures that hold GdMx's own place on Frm). Unset: the editor lies on the cell.
    struct CellEditorPlace {
        int left = 0;
        int top = 0;
        int tallTop = 0;
    };
    std::optional<CellEditorPlace> cellEditor;
    // Lab8, the settlement text, stands where the settlement combo CmbK stands.
    std::array<QRect, 10> labels{QRect(60, 105, 795, 330),   QRect(2460, 105, 990, 330), QRect(4980, 105, 780, 330),
                                 QRect(6555, 225, 855, 330), QRect(8580, 225, 735, 330), QRect(60, 225, 1065, 330),
                                 QRect(60, 735, 1065, 330),  QRect(2415, 225, 810, 330), QRect(4560, 225, 1950, 330),
                                 QRect(8385, 105, 870, 330)};
    // Txt1's place is the date picker's too, 150 wider.
    std::array<QRect, 9> boxes{QRect(900, 105, 1485, 330),  QRect(3495, 105, 1290, 330), QRect(5805, 105, 2535, 330),
                               QRect(7455, 225, 1080, 330), QRect(9360, 225, 990, 330),  QRect(1170, 225, 1200, 330),
                               QRect(1170, 735, 9315, 330), QRect(3270, 225, 1200, 330), QRect(9300, 105, 1365, 330)};
};

struct StockDocPolicy {
    DocType type = DocType::PurchaseReceipt;
    // What the type is: kind, signs, counter-parties, settings rows, rights group, layouts.
    const DocTypeInfo& docType() const { return DocTypeOf(type); }
    // The F3isBm mode: the counter-party is a department.
    bool department() const { return docType().department(); }

    StockDocTexts texts;
    StockDocStorage storage;
    BalanceRule balance;
    AuditRule audit;
    BusyRule busy;
    PricingRule pricing;
    PrintRule print;
    StockDocDesign design;

    int columnOf(LineRole role) const { return storage.columnOf(role); }
    // The list column that holds the field (the last, where two do), -1 when none does.
    int listColumnOf(ListField field) const;
    // The department mode of a kind (production receipts, department issues): the
    // department captions, and the document never touches the department's account.
    void useDepartments();
    // The supplier's side (receipts, returns to suppliers): the supplier captions and the
    // payable; a customer offered as a dual-role unit is booked the other way.
    void useSupplierAccount();
    // The customer's side (deliveries, returns to stock): the customer picker and the
    // receivable, moved by the received amount; a supplier offered as a dual-role unit,
    // or a unit gone from TA1, is booked the other way.
    void useCustomerAccount();
    // The unaudit asks once, warning of errors in prices and amounts, and says nothing when done.
    void useCarefulUnaudit();
    // Lines valued at cost (department issues and returns): the price column "成本单价",
    // proposed at the cost on the document's date (in the price pattern; the goods' cost,
    // when the date has none, as its plain number), never typed, seen with the cost right.
    void useCostPrices();
};

// The price proposals the kinds share: the goods' cost price TA4.F7, and the inbound
// reference price TA4.RkF7 while that setting is on, else the cost price.
double ProposeCostPrice(const App& app, const QString& goods, const QString& unit, const QDate& date);
double ProposeReferenceOrCost(const App& app, const QString& goods, const QString& unit, const QDate& date);
// The text of a proposed price that is the goods' own (its cost or sale price): the plain
// number, as the price pattern rounded it.
QString GoodsPriceText(const App& app, const QString& goods, const QString& unit, const QDate& date, double price);
