#pragma once
// The members of the statistics family as one table. A member's row says
// what its statement reads (the document kinds, the period key, the line
// figures and their signs, the order), the columns of its grid with their
// headings and totals, the filter boxes of its window, its modes and
// captions, whose prices it shows, and its prints. The list, the cells, the
// window and the prints read their member's row; none of them asks which
// member it is.

#include "reports/DocStatistics.h"

#include <QList>
#include <QString>
#include <array>
#include <vector>

// ---------------------------------------------------------------- statement

// How a line figure is signed when read.
enum class StatSign {
    AsStored,
    Member,   // times the member's sign of the kind (StatSignOf)
    Against,  // times minus that sign
};

// A line figure: the column of the line (TB11) it is read from.
struct StatFigure {
    const char* column = nullptr;  // nullptr = not read
    StatSign sign = StatSign::AsStored;
};

// Which documents a member lists.
enum class StatKinds {
    Mode,           // the mode's kind
    ModeAndReturn,  // the mode's kind and its return kind (its code + 1)
    Stocktaking,    // stocktaking documents, whatever the mode
};

// The parts of a member's statement: the audited documents of `kinds` whose
// posting key ("S" + the document's date) lies in the period, with their
// lines, the figures read from the line columns named, in `order`. The
// conditions of the filter are the same for every member.
struct StatStatement {
    StatKinds kinds = StatKinds::Mode;
    bool signedByKind = true;  // lines stored negative (returns to suppliers, issues) listed positive
    StatFigure qty, price, amount, salePrice, saleAmount, book, counted;
    const char* order = "d.SN, d.F1, l.Oid, l.rowid";
};

// ------------------------------------------------------------------ columns

// What a grid column shows of a line.
enum class StatCell {
    DocNo,
    Date,
    OrderNo,
    UnitName,
    DocNote,
    Goods,
    Name,
    Spec,
    CategoryCode,
    CategoryName,
    Measure,    // the unit of measure, or the attribute value where the member shows attributes
    Quantity,   // the quantity (stocktaking: the difference)
    Delivered,  // the quantity of a delivery; empty on a return
    Returned,   // the quantity of a return, positive; empty on a delivery
    Book,       // stocktaking: the quantity in the book
    Counted,    // stocktaking: the quantity counted
    Price,
    Amount,
    SalePrice,
    SaleAmount,
    Profit,  // sale amount less cost amount, each as shown
    Remark,
    Key,       // the line's posting key, hidden
    UnitCode,  // the counter-party's code, hidden
};

// A column of the grid. In headings "%w" stands for the mode's word, "%x"
// for the caption of the extra header item, "%g" for the goods term and "%m"
// for the measure column's heading (the attribute's name where the member
// shows attributes and one is configured, else "单位").
struct StatColumn {
    StatCell cell;
    const char* heading;
    bool totalled = false;  // summed into the totals row
};

// When quantities carry their unit of measure ("5 个").
enum class StatQtyUnit { Never, WithAttribute, Always };

// The roles of the grid's columns in the window.
struct StatShape {
    int goods = 5;           // goods code; its name is the next column
    QList<int> alwaysHidden;  // the category code, the line key and what only the prints read
    int measure = 10;        // unit of measure or attribute value: half width
    int firstNumber = 11;    // sorted as numbers
    int lastNumber = 13;
    int firstExported = 12;  // exported as numbers
    int lastExported = 13;
    QList<int> hiddenWithAmounts;  // the price and amount columns the operator may not see
    QList<int> widenedByHidden;    // for each of them, the column that takes its width (-1 none)
    int narrowFrom = -1;           // the number columns from here on are a 14th of the grid (-1 none)
    int selectedTo = 14;           // the current row shows from its cell to this column (left of column 8)
    // The current row leaves the last row whatever the count: from the blank
    // row of an empty list it goes to the header row (else only with more
    // than one data row).
    bool offLastRowAlways = false;
};

// ---------------------------------------------------------- modes and window

// A mode of a member: the word in its caption and headings, the kind it
// lists and its fixed caption ("" = the chosen type's name + "统计").
struct StatModeRow {
    const char* whoami;
    const char* word;
    DocKind kind;
    const char* caption;
};

// The document-type list a member offers.
enum class StatTypeList {
    Single,  // each type of the mode's side, and all of them
    Pairs,   // each delivery type with its return type, and all of them
    Sales,   // sales issues, customer returns, and both
    None,
};

// The filter boxes of the window.
struct StatFilterBoxes {
    bool ownTypeBox = false;        // the type list is a box of its own ("CmbDan"), not CmbS2
    bool unitBox = true;            // the unit box with its picker
    bool attributeBox = false;      // the attribute box, when an attribute is configured
    bool extendedFilter = false;    // name, spec, unit, number, note and remark boxes
    const char* unitCaption = "相关单位";
    int extraItemSetting = 0;       // 0 = the chosen type's extra item; else the setting that names it
};

// A control of the filter frame at its design rectangle, in twips inside
// the frame. A label is as large as its caption needs and never smaller than
// the width and height designed (0: none designed).
struct StatPlace {
    const char* name;
    int left, top, width = 0, height = 0;
};

// The filter frame as designed: its height (the extended rows, when the
// member has them, lie below it and show when it unfolds) and its controls'
// places; how the run button Cmd moves.
struct StatFrame {
    int height = 1095;
    std::vector<StatPlace> places;
    // Every layout of the window places Cmd: beside the extra item, or
    // after the attribute box, narrowed to the frame ("查询") when too wide.
    bool layoutPlacesCmd = false;
    // Unfolding puts Cmd on the third row right of the extra item's box,
    // folding puts it back under that box; else only its top moves.
    bool foldPlacesCmdBesideExtraItem = false;
};

// Whose prices the member shows.
enum class StatPrices {
    BySide,  // the inbound side needs cost prices, the outbound side sale prices
    Cost,    // cost prices
    Always,
};

// ------------------------------------------------------------------- prints

struct StatMemberRow;
// Stages a print of the member's grid rows (as shown, the totals row left
// out); `totals` is the totals row as shown (empty when the list has none).
using StatStager = void (*)(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                            const QStringList& totals, const StatPrintContext& context, PrintJob& job);

// A print of the menu: its item's name and caption, whether it needs the
// print item of the side's rights, and whether it asks for a printer before
// that right and the rows (else after them).
struct StatPrintItem {
    const char* name;
    const char* caption;
    StatPrintKind kind;
    bool needsRight;
    bool printerFirst;
};

// A print's layout id and default template, by StatPrintKind.
struct StatLayout {
    const char* pid = nullptr;
    const char* templateFile = nullptr;
};

struct StatPrints {
    std::vector<StatPrintItem> items;
    StatStager stage = nullptr;
    std::array<StatLayout, 3> layouts;
    StatCell quantity = StatCell::Quantity;  // the quantity printed and totalled
    const char* quantityTotal = "SumSL";     // the name of its total
    // The summary's first text is the goods name, so it lists by name, and the
    // code comes last; else the code comes first and the name after it.
    bool summaryByName = false;
    // The detail prints the price and amount the list holds even while the
    // window hides the amount: the member hides it only in an account set
    // that keeps no prices, never from an operator who may not see it (the
    // print menu is off for those).
    bool detailPrintsHiddenAmounts = false;
};

// The three shapes of print: one quantity and one amount (document lists,
// outbound cost, stocktaking), delivered and returned quantities
// (reconciliation statements), cost and sale (gross profit).
void StagePlainPrint(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                     const QStringList& totals, const StatPrintContext& context, PrintJob& job);
void StageReconciliationPrint(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                              const QStringList& totals, const StatPrintContext& context, PrintJob& job);
void StageGrossProfitPrint(const StatMemberRow& row, StatPrintKind kind, const std::vector<QStringList>& rows,
                           const QStringList& totals, const StatPrintContext& context, PrintJob& job);

// ---------------------------------------------------------------- the table

struct StatMemberRow {
    StatMember member;
    std::vector<StatModeRow> modes;  // the first is the default
    StatTypeList types;
    StatStatement statement;
    std::vector<StatColumn> columns;
    bool showsAttribute;  // the measure column shows the attribute value when one is configured
    StatQtyUnit qtyUnit;
    StatShape shape;
    StatFilterBoxes boxes;
    StatPrices prices;
    StatPrints prints;
    StatFrame frame;
};

// The row of a member.
const StatMemberRow& StatMemberOf(StatMember member);

// The column of `cell` in the member's grid, -1 when it has none.
int StatColumnOf(const StatMemberRow& row, StatCell cell);

// The mode of `whoami` among the member's modes, else its first.
const StatModeRow& StatModeRowOf(const StatMemberRow& row, const QString& whoami);

// The TB1.LB codes a run of the member's statement lists for the chosen kind.
QList<int> StatKindCodes(const StatStatement& statement, DocKind kind);
