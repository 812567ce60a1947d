#pragma once
// What each stock-document type is: its kind, the signs it stores, the
// counter-parties it takes, the settings rows of its name and extra header
// item, the rights group that guards it, its print layouts, its main-menu
// items, the edition that offers it and how the settings wizard names it. The
// eight configurable types keep their name and number prefix in a settings
// row; stocktaking carries both here, with its one fixed counter-party.
// Policies, services, statistics, ledgers, the settings loader, the wizard and
// the window registration read this one table; no code reaches a type by
// arithmetic on its number.

#include "core/Kinds.h"

#include <array>
#include <optional>
#include <vector>

// Which side of the in/out reports or of the flow columns a type's lines stand on.
enum class StockSide { In, Out };

// One print layout of a type: the layout id the print engine picks the template
// by, and the default template in the program folder.
struct DocLayout {
    const char* layoutId = nullptr;
    const char* templateFile = nullptr;
};

// A type's place in the main menu: the item that carries its name and opens
// its window, the item shown and hidden with it (a separator), the menu that
// holds the item, and a report item that needs the type in use.
struct DocTypeMenu {
    const char* item = nullptr;
    const char* companion = nullptr;
    const char* parent = nullptr;
    const char* reportItem = nullptr;
};

// How the settings wizard offers a configurable type: the frame of its
// document page (one per flow: receipts from suppliers, receipts from
// departments, issues to departments, deliveries to customers) that holds it,
// the flow caption before its name, and its default name and number prefix.
// A frame holds one receipt or issue type and its returns, each return with
// its own switch.
struct DocTypeWizard {
    int frame = -1;
    const char* flowCaption = nullptr;
    const char* defaultName = nullptr;
    const char* defaultPrefix = nullptr;
};

struct DocTypeInfo {
    DocType type;
    DocKind kind;
    UnitKind counterParty;  // Supplier, Customer or Department
    bool dualRoleUnits;     // units marked SCSF join the counter-parties (setting 1616)
    // Stored signs: TB11.F6/F8 = lineSign x the shown quantity and amount,
    // TB1.F9/K9 = headerSign x the shown amounts.
    int lineSign;
    int headerSign;
    StockSide reportSide;  // R6-R8 (in) or C6-C8 (out)
    StockSide flowSide;    // R146-R148 (in) or C236-C238 (out)
    int rightGroup;        // the permission word of edit, audit and print (RightGroup)
    std::array<DocLayout, 3> layouts;  // plans one, two and (sales) the delivery note
    DocTypeMenu menu;
    bool warehouseEdition;  // the warehouse edition offers it (else its item is hidden there)
    DocTypeWizard wizard;
    // A type without a name row: its fixed name, number prefix, counter-party code and
    // extra-item settings row (nullptr / 0 for the configurable types).
    const char* fixedName = nullptr;
    const char* fixedPrefix = nullptr;
    const char* fixedUnit = nullptr;
    int fixedExtraItemSetting = 0;

    bool department() const { return counterParty == UnitKind::Department; }
    bool configurable() const { return fixedName == nullptr; }
    // sysinfo row: in use, name, number prefix; 0 for a type with a fixed name.
    int nameSetting() const { return configurable() ? code(type) : 0; }
    // sysinfo row of the extra header item.
    int extraItemSetting() const { return configurable() ? code(type) + 100 : fixedExtraItemSetting; }
    // A return of goods: its wizard entry is switched on and off beside its receipt or issue.
    bool isReturn() const { return kind == DocKind::SupplierReturn || kind == DocKind::StockReturn; }
};

// The configurable types: the eight shipped ones in the order of their
// numbers, then any a test has registered.
const std::vector<DocTypeInfo>& DocTypes();
const DocTypeInfo& DocTypeOf(DocType type);
// The type of a configurable kind in department mode or not; nullopt for other kinds.
std::optional<DocType> DocTypeFor(DocKind kind, bool department);
// The type whose name is kept in settings row `id`; nullopt for other rows.
std::optional<DocType> DocTypeOfSetting(int id);

// The signs a stored document carries (DocTypeInfo::lineSign, headerSign) by its kind and
// department flag (TB1.LB, V1 = 0); 1 and 1 for a kind with no such type (stocktaking).
struct StoredSigns {
    int line = 1;
    int header = 1;
};
StoredSigns StoredSignsOf(DocKind kind, bool department);

// Adds a configurable type to the table for as long as the registration lives
// (a test's throw-away type); registrations end in the reverse order of their
// start. The shipped table is never changed otherwise.
class DocTypeRegistration {
public:
    explicit DocTypeRegistration(const DocTypeInfo& row);
    ~DocTypeRegistration();
    DocTypeRegistration(const DocTypeRegistration&) = delete;
    DocTypeRegistration& operator=(const DocTypeRegistration&) = delete;
};
