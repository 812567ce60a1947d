/*
 * Loads the setup wizard's values from sysinfo rows and App's globals, works out from the four
 * flow modes which document types are in use, and saves everything back. LoadWizardSettings starts
 * from each type's defaults and overlays the stored rows. FramesOfFlowModes, ApplyFlowModes,
 * ExtraItemSlots and DocTypeInUse turn the modes into frames, enabled name boxes and in-use types.
 * SaveWizardSettings writes all rows inside one transaction; only after the commit does it copy
 * the new values into App, rename menus, call confirm and show menus. Extra item entries travel as
 * "shown/hidden word-caption" texts, built and read by ExtraItemEntryText, ExtraItemShown and
 * ExtraItemCaption. A slot is an index into DocTypes().
 */
#include "admin/WizardSettings.h"

#include "core/App.h"
#include "core/DocTypes.h"
#include "core/Kinds.h"
#include "core/SchemaUpgrades.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

int slotCount()
{
    // Slots run from 0 to this count minus 1. Every per-type vector in the file is sized by it.
    return int(DocTypes().size());
}

const DocTypeInfo& slotType(int slot)
{
    return DocTypes()[size_t(slot)];
}

// The wizard's slot of the document type whose name is kept in settings row `id`; -1 for other rows.
int docTypeSlot(int id)
{
    // Linear search; the first type whose name row matches wins.
    for (size_t k = 0; k < DocTypes().size(); ++k)
        if (DocTypes()[k].nameSetting() == id)
            return int(k);
    return -1;
}

const QString ShownWord = QStringLiteral("显示");
const QString HiddenWord = QStringLiteral("隐藏");

// The settings rows of the types' names, lowest and highest.
std::pair<int, int> nameSettingRange()
{
    // The query over this range can return rows of other options. docTypeSlot maps those to -1 and
    // callers skip them.
    int low = slotType(0).nameSetting();
    int high = low;
    for (const DocTypeInfo& t : DocTypes()) {
        low = std::min(low, t.nameSetting());
        high = std::max(high, t.nameSetting());
    }
    return {low, high};
}

// The numeric value of a fetched text is exactly 1 ("" and other texts read as 0).
bool readsOne(const QString& text)
{
    // Surrounding blanks are ignored, so " 1 " and "1.0" read as one, while "", "2" and "abc" do
    // not.
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v == 1.0;
}

int flag(int value)
{
    // Any nonzero global counts as set: -1 gives 1.
    return value != 0 ? 1 : 0;
}

// Replaces every row of the ID by one row (setstr left null when not given).
void rewriteRow(Database& db, int id, int setval, const std::optional<QString>& setstr = std::nullopt)
{
    // Deleting first collapses any duplicate rows of the ID into the single inserted row.
    db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {id});
    if (setstr)
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"), {id, setval, *setstr});
    else
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (?, ?)"), {id, setval});
}

// Gives the documents of each renamed type its new name in one statement, so
// that names passed on between types (A to B while B becomes C) never mix.
void renameDocuments(Database& db, const QVector<QString>& from, const QVector<QString>& to,
                     const QVector<bool>& renamed)
{
    QString cases;
    QStringList matches;
    QVariantList caseParams;
    QVariantList matchParams;
    // The CASE parameters come before the WHERE parameters, matching the order of the placeholders
    // in the statement.
    for (int k = 0; k < slotCount(); ++k) {
        if (!renamed[k])
            continue;
        cases += QStringLiteral(" WHEN S2 = ? AND LB = ? THEN ?");
        // The type's kind code is matched together with the old name, so a document of another
        // kind that carries the same name is left unchanged.
        caseParams << from[k] << code(slotType(k).kind) << to[k];
        matches << QStringLiteral("(S2 = ? AND LB = ?)");
        matchParams << from[k] << code(slotType(k).kind);
    }
    if (matches.isEmpty())
        return;
    // Each row's new S2 is chosen from its old value in one pass. With A renamed to B and B
    // renamed to C, documents named A end as B, not C, which two separate updates would give.
    db.execute(QStringLiteral("UPDATE TB1 SET S2 = CASE") + cases + QStringLiteral(" END WHERE ")
                   + matches.join(QStringLiteral(" OR ")),
               caseParams + matchParams);
}

// Rows 0 to 2 are kept by updating in place; a set that lacks one gets it.
void updateOrInsertRow(Database& db, int id, int setval)
{
    db.execute(QStringLiteral("UPDATE sysinfo SET setval = ? WHERE ID = ?"), {setval, id});
    // If no row was updated, the ID has no row yet, so one is inserted.
    if (db.changes() == 0)
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (?, ?)"), {id, setval});
}

// Rows 1616 and 1617: updated when present, inserted when missing, only when changed.
void writeUnitOption(Database& db, int id, int value, const QString& newText)
{
    const std::optional<QVariant> row = db.scalarRow(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = ?"), {id});
    // A missing row reads as 0. So saving 0 with no row writes nothing, while saving 1 inserts the
    // row with its descriptive text.
    const double current = row ? row->toDouble() : 0.0;
    if (current == value)
        return;
    if (row)
        db.execute(QStringLiteral("UPDATE sysinfo SET setval = ? WHERE ID = ?"), {value, id});
    else
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"), {id, value, newText});
}

// Halves to the even neighbour, as the settings are rounded everywhere else.
int roundHalfEven(double v)
{
    // Uses the default round-to-nearest mode: 2.5 gives 2, 3.5 gives 4.
    return int(std::nearbyint(v));
}

// What the save decides before it writes: the new values of the globals.
struct NewGlobals {
    // The save edits this copy and copies it into App only after the commit. If writing throws
    // before that point, App's globals stay as they were.
    int NoOverIssue, LockDocPrice, FreezeCost, NoNegativeQty, WithPrices, AlarmBelowMin, AlarmAboveMax;
    int AdminEditStock, AdminEditOpening, ExcelLineImport, InboundRefPrice, CostPlusFeePrice, AutoDeductParts;
    int PriceDecimals, AmountDecimals, ReportStartDay, OfferCustomerPrice, PaidOnReceipt, ReceivedOnIssue;
    QString PriceFormat, AmountFormat, ProductTerm, GoodsTerm, PartTerm, HpsxName;
};

NewGlobals currentGlobals(const App& a)
{
    // The member order must match NewGlobals' declaration order, because brace initialisation
    // assigns by position.
    return {a.NoOverIssue, a.LockDocPrice, a.FreezeCost, a.NoNegativeQty, a.WithPrices, a.AlarmBelowMin,
            a.AlarmAboveMax, a.AdminEditStock, a.AdminEditOpening, a.ExcelLineImport, a.InboundRefPrice,
            a.CostPlusFeePrice, a.AutoDeductParts, a.PriceDecimals, a.AmountDecimals, a.ReportStartDay,
            a.OfferCustomerPrice, a.PaidOnReceipt, a.ReceivedOnIssue, a.PriceFormat, a.AmountFormat,
            a.ProductTerm, a.GoodsTerm, a.PartTerm, a.HpsxName};
}

void storeGlobals(App& a, const NewGlobals& g)
{
    a.NoOverIssue = g.NoOverIssue;
    a.LockDocPrice = g.LockDocPrice;
    a.FreezeCost = g.FreezeCost;
    a.NoNegativeQty = g.NoNegativeQty;
    a.WithPrices = g.WithPrices;
    a.AlarmBelowMin = g.AlarmBelowMin;
    a.AlarmAboveMax = g.AlarmAboveMax;
    a.AdminEditStock = g.AdminEditStock;
    a.AdminEditOpening = g.AdminEditOpening;
    a.ExcelLineImport = g.ExcelLineImport;
    a.InboundRefPrice = g.InboundRefPrice;
    a.CostPlusFeePrice = g.CostPlusFeePrice;
    a.AutoDeductParts = g.AutoDeductParts;
    a.PriceDecimals = g.PriceDecimals;
    a.AmountDecimals = g.AmountDecimals;
    a.ReportStartDay = g.ReportStartDay;
    a.OfferCustomerPrice = g.OfferCustomerPrice;
    a.PaidOnReceipt = g.PaidOnReceipt;
    a.ReceivedOnIssue = g.ReceivedOnIssue;
    a.PriceFormat = g.PriceFormat;
    a.AmountFormat = g.AmountFormat;
    a.ProductTerm = g.ProductTerm;
    a.GoodsTerm = g.GoodsTerm;
    a.PartTerm = g.PartTerm;
    a.HpsxName = g.HpsxName;
}

// Menus named by a save: the types' names and items, the goods words' items.
// Every type's item takes its name, in use or not: a type switched on later
// shows the name it was saved with.
void nameMenus(App& app, const WizardSettings& s, const QVector<bool>& inUse)
{
    // nameMenus runs after storeGlobals, so the goods, parts and products words used here are the
    // newly saved ones.
    MenuModel& m = app.Menus;
    for (int k = 0; k < slotCount(); ++k) {
        m.setCaption(QLatin1String(slotType(k).menu.item), s.TxtDan[k].trimmed());
        ShowDocTypeItems(m, slotType(k), inUse[k]);
    }

    m.setCaption(QStringLiteral("Menu_AA6"), app.ProductTerm + QStringLiteral("档案"));
    m.setCaption(QStringLiteral("Menu_AA4"), app.GoodsTerm + QStringLiteral("类别"));
    // The separate products file menu (Menu_AA6) shows only when parts and products are kept apart
    // (ChK[23]). Otherwise Menu_AA5 takes the goods word.
    if (s.ChK[23] == 1) {
        m.setCaption(QStringLiteral("Menu_AA5"), app.PartTerm + QStringLiteral("档案"));
        m.setVisible(QStringLiteral("Menu_AA6"), true);
    } else {
        m.setCaption(QStringLiteral("Menu_AA5"), app.GoodsTerm + QStringLiteral("档案"));
        m.setVisible(QStringLiteral("Menu_AA6"), false);
    }
    m.notifyChanged();
}

// Menus after the confirmation: the accounts and report items by the sides in
// use, the warehouse edition without its accounts menu, then the numbering.
// The document items and their separators stay as the types in use left them:
// unlike start-up, the save hides no separator for the edition.
void showMenus(App& app, const DocTypeSides& sides)
{
    MenuModel& m = app.Menus;
    // The supplier-side items show only when a type in use raised sides.supplier; the customer
    // items depend on sides.customer in the same way.
    for (const char* name : {"Menu_AA0", "Menu_E00", "Menu_EE0", "Menu_EE3", "Menu_EE4"})
        m.setVisible(QString::fromLatin1(name), sides.supplier);
    for (const char* name : {"Menu_AA1", "Menu_E01", "Menu_EE1", "Menu_EE5", "Menu_EE6"})
        m.setVisible(QString::fromLatin1(name), sides.customer);
    // The accounts menu shows only when some side is in use and prices are kept. Menu_Eml also
    // needs the customer side.
    if (!sides.supplier && !sides.customer) {
        m.setVisible(QStringLiteral("Menu_E"), false);
        m.setVisible(QStringLiteral("Menu_Eml"), false);
    } else if (app.WithPrices == 1) {
        m.setVisible(QStringLiteral("Menu_E"), true);
        m.setVisible(QStringLiteral("menu_Ecb"), true);
        m.setVisible(QStringLiteral("Menu_Ell"), true);
        m.setVisible(QStringLiteral("Menu_Eml"), sides.customer);
    } else {
        for (const char* name : {"Menu_E", "menu_Ecb", "Menu_Eml", "Menu_Ell"})
            m.setVisible(QString::fromLatin1(name), false);
    }
    // The edition check comes after the price rules, so it hides Menu_E in every case.
    if (app.isWarehouseEdition(App::TitleWordAt::AfterFirst))
        m.setVisible(QStringLiteral("Menu_E"), false);
    m.setVisible(QStringLiteral("Menu_AA2"), sides.department);
    m.setVisible(QStringLiteral("Menu_BB7"), sides.supplierReturnStats);
    m.setVisible(QStringLiteral("Menu_DD7"), sides.stockReturnStats);

    // Numbering runs after every visibility change above.
    NumberMainMenu(m);
    m.notifyChanged();
}

// The texts as they may be stored: the document windows and readers of these
// rows build SQL text from them, so no quote character may pass.
WizardSettings storableTexts(const WizardSettings& typed)
{
    WizardSettings s = typed;
    for (int k = 0; k < slotCount(); ++k) {
        // Each type's name and prefix go through SqlSafe.
        s.TxtDan[k] = SqlSafe(s.TxtDan[k]);
        s.TxtH[k] = SqlSafe(s.TxtH[k]);
    }
    // The finished-products word is stored as it stands, blanks included.
    for (QString* text : {&s.CmbHP, &s.CmbLj, &s.CmbSX, &s.Txt9181, &s.TxtHPSX})
        *text = SqlSafe(*text);
    for (ExtraItemEntry& e : s.extraItems) {
        // The first three characters (the shown/hidden word and its dash) are kept, and only the
        // caption after them is cleaned. Entries of three characters or fewer are stored as they
        // are.
        if (e.entry.size() > 3)
            e.entry = e.entry.left(3) + SqlSafe(e.entry.mid(3));
    }
    return s;
}

}  // namespace

int WizardBaseSlot(int slot)
{
    const DocTypeInfo& t = slotType(slot);
    // A return type's base is the first non-return type on the same wizard frame. Non-return
    // types, and returns with no such type, give -1.
    if (!t.isReturn())
        return -1;
    for (int k = 0; k < slotCount(); ++k)
        if (!slotType(k).isReturn() && slotType(k).wizard.frame == t.wizard.frame)
            return k;
    return -1;
}

QString ExtraItemEntryText(bool shown, const QString& caption)
{
    return (shown ? ShownWord : HiddenWord) + QLatin1Char('-') + caption;
}

bool ExtraItemShown(const QString& entry)
{
    // Only the leading word is checked, so an empty entry counts as hidden.
    return entry.startsWith(ShownWord);
}

QString ExtraItemCaption(const QString& entry)
{
    // Drops the two-character word and its dash: "显示-X" gives "X", and "显示-" gives an empty
    // caption.
    return entry.size() > 3 ? entry.mid(3) : QString();
}

WizardSettings LoadWizardSettings(App& app)
{
    Database& db = app.CurrentDatabase;
    WizardSettings s;
    for (int k = 0; k < slotCount(); ++k) {
        // Defaults first; stored rows override them below.
        s.TxtDan[k] = QString::fromUtf8(slotType(k).wizard.defaultName);
        s.TxtH[k] = QString::fromLatin1(slotType(k).wizard.defaultPrefix);
        s.TxtDanEnabled[k] = !slotType(k).isReturn();
    }
    // Defaults for a fresh set: Txt[4] is "1", and the two options that cannot be switched off
    // (ChK[10], ChK[11]) are on.
    s.Txt[4] = QStringLiteral("1");
    s.ChK[10] = 1;
    s.ChK[11] = 1;

    // Flow modes: four digits of row 80, first digit the first mode.
    if (app.isWarehouseEdition(App::TitleWordAt::AfterFirst)) {
        // The warehouse edition always uses the second mode only. This matches the 100 that the
        // save writes for it.
        s.ChKmoshi = {0, 1, 0, 0};
    } else {
        s.ChK[16] = readsOne(SqlScalar(db, QStringLiteral("select setval from sysinfo where id=?"), {SetDualRoleUnits})) ? 1 : 0;
        const int word = int(LeadingNumber(SqlScalar(db, QStringLiteral("select setval from sysinfo where id=?"), {SetFlowModes})));
        // Example: a stored value of 110 becomes "0110", which gives modes {0,1,1,0}. Only the
        // first four digits are read.
        const QString digits = QString::number(word).rightJustified(4, QLatin1Char('0'));
        for (int k = 0; k < 4; ++k)
            s.ChKmoshi[k] = digits.at(k) == QLatin1Char('1') ? 1 : 0;
    }

    const auto [firstRow, lastRow] = nameSettingRange();
    const RecordSet types = db.query(QStringLiteral(
        "select id,setval,setstr,shuoming from sysinfo where id>=? and id<=? order by id"),
        {firstRow, lastRow});
    for (int r = 0; r < types.rowCount(); ++r) {
        const int i = docTypeSlot(types.value(r, 0).toInt());
        if (i < 0)
            continue;
        const QVariant name = types.value(r, 2);
        // A row with a null name gets a placeholder name. A null prefix keeps the type's default
        // prefix.
        s.TxtDan[i] = name.isNull() ? QStringLiteral("未定义单据") : name.toString().trimmed();
        const QVariant prefix = types.value(r, 3);
        if (!prefix.isNull())
            s.TxtH[i] = prefix.toString().trimmed();
    }
    // Every return type is offered as in use when the wizard opens.
    for (int k = 0; k < slotCount(); ++k) {
        if (slotType(k).isReturn()) {
            s.ChKDan[k] = 1;
            s.TxtDanEnabled[k] = true;
        }
    }

    s.CmbHP = QStringLiteral("货品");
    s.CmbLj = QStringLiteral("零件");
    s.CmbCP = app.ProductTerm;
    const QString goodsWord = SqlScalar(db, QStringLiteral("select setstr from sysinfo where id=? and setval=1"), {SetGoodsWord});
    // A goods word is in use only when its row has setval 1 and non-empty text; otherwise the
    // default word stays.
    s.ChkHP[0] = goodsWord.isEmpty() ? 0 : 1;
    if (!goodsWord.isEmpty())
        s.CmbHP = goodsWord;
    const QString partWord = SqlScalar(db, QStringLiteral("select setstr from sysinfo where id=? and setval=1"), {SetPartWord});
    s.ChkHP[1] = partWord.isEmpty() ? 0 : 1;
    if (!partWord.isEmpty())
        s.CmbLj = partWord;
    // ChkHP[2] mirrors ChkHP[1], as ChkHP_Click keeps it.
    s.ChkHP[2] = s.ChkHP[1];

    s.Txt9181 = SqlScalar(db, QStringLiteral("select setstr from sysinfo where id=? and setval=1"), {SetStocktakeExtraItem});
    s.ChK[19] = SqlScalar(db, QStringLiteral("select setstr from sysinfo where id=? and setval=1"), {SetAutoDeductParts}).isEmpty() ? 0 : 1;
    s.ChK[24] = 1;
    s.ChK[25] = readsOne(SqlScalar(db, QStringLiteral("select setval from sysinfo where id=?"), {SetSalesDiscount})) ? 1 : 0;

    s.ChK[0] = flag(app.NoOverIssue);
    s.ChK[1] = flag(app.LockDocPrice);
    s.ChK[2] = flag(app.FreezeCost);
    s.ChK[3] = flag(app.NoNegativeQty);
    // The box means "no prices", the inverse of WithPrices. With prices off, the discount option
    // is cleared, as ChK_Click does.
    s.ChK[5] = app.WithPrices == 0 ? 1 : 0;
    if (s.ChK[5] == 1)
        s.ChK[25] = 0;
    s.ChK[6] = flag(app.AlarmBelowMin);
    s.ChK[7] = flag(app.AlarmAboveMax);
    s.ChK[8] = flag(app.AdminEditStock);
    s.ChK[9] = flag(app.AdminEditOpening);
    s.Txt[9] = QString::number(app.PriceDecimals);
    s.Txt[0] = QString::number(app.AmountDecimals);
    s.ChK[12] = flag(app.OfferCustomerPrice);
    // Days 1 to 28 become list indexes 0 to 27. Any other day gives -1, which the save stores as
    // day 1.
    s.CmbDay = (app.ReportStartDay >= 1 && app.ReportStartDay <= 28) ? app.ReportStartDay - 1 : -1;
    s.ChKnext = 0;
    s.ChK[18] = flag(app.InboundRefPrice);
    s.ChK[20] = flag(app.CostPlusFeePrice);
    // ChK[20] needs ChK[18], so 20 being set forces 18 on.
    if (s.ChK[20] == 1)
        s.ChK[18] = 1;
    s.ChK[13] = flag(app.PaidOnReceipt);
    s.ChK[14] = flag(app.ReceivedOnIssue);
    s.ChK[15] = app.ExcelLineImport == 1 ? 1 : 0;
    s.ChK[17] = readsOne(SqlScalar(db, QStringLiteral("select setval from sysinfo where id=?"), {SetUnitFolders})) ? 1 : 0;
    CreateKhPriceTable(db);
    // cancelHidden is set when the title stored in thever differs from the running application's
    // title.
    s.cancelHidden = SqlScalar(db, QStringLiteral("select exename from thever")) != app.AppTitle;
    if (app.AutoDeductParts == 1)
        s.ChK[19] = 1;
    s.ChK[21] = readsOne(SqlScalar(db, QStringLiteral("select setval from sysinfo where id=?"), {SetFixedSupplier})) ? 1 : 0;
    s.CmbSX = SqlScalar(db, QStringLiteral("select setstr from sysinfo where id=?"), {SetExtraGoodsAttr}).trimmed();
    s.ChK[22] = s.CmbSX.isEmpty() ? 0 : 1;
    s.ChK[23] = app.Menus.isVisible(QStringLiteral("Menu_AA6")) ? 1 : 0;
    const QString printRule = SqlScalar(db, QStringLiteral("select setval from sysinfo where id=?"), {SetPrintRule});
    // The print rule becomes 1 when the row reads exactly 1, 2 when its leading number is 2, and 0
    // otherwise.
    s.CmbDanPrint = readsOne(printRule) ? 1 : (LeadingNumber(printRule) == 2.0 ? 2 : 0);
    s.TxtHPSX = app.HpsxName;
    return s;
}

std::array<bool, 4> FramesOfFlowModes(const std::array<int, 4>& modes)
{
    // Each mode set to exactly 1 switches on two frames. For example, modes {0,1,1,0} give frames
    // 0 and 2 plus 1 and 3, which is all four.
    std::array<bool, 4> frames{};
    if (modes[0] == 1)
        frames[0] = frames[3] = true;
    if (modes[1] == 1)
        frames[0] = frames[2] = true;
    if (modes[2] == 1)
        frames[1] = frames[3] = true;
    if (modes[3] == 1)
        frames[1] = frames[2] = true;
    return frames;
}

void ApplyFlowModes(const App& app, WizardSettings& s)
{
    const std::array<bool, 4> frames = FramesOfFlowModes(s.ChKmoshi);
    for (int k = 0; k < slotCount(); ++k) {
        const int frame = slotType(k).wizard.frame;
        // Only non-return types follow the frames; return types keep their own box. A type whose
        // frame is outside 0..3 is disabled.
        if (!slotType(k).isReturn())
            s.TxtDanEnabled[k] = frame >= 0 && frame < int(frames.size()) && frames[size_t(frame)];
    }
    // The warehouse edition has no payment-with-document options, so both are cleared in the
    // settings.
    if (app.isWarehouseEdition(App::TitleWordAt::AfterFirst))
        s.ChK[13] = s.ChK[14] = 0;
}

QVector<ExtraItemEntry> ExtraItemSlots(const WizardSettings& s)
{
    const std::array<bool, 4> frames = FramesOfFlowModes(s.ChKmoshi);
    QVector<ExtraItemEntry> listed;
    // Entries come ordered by frame and then by slot, include return types on a selected frame,
    // and start with an empty entry text.
    for (int k = 0; k < int(frames.size()); ++k) {
        if (!frames[size_t(k)])
            continue;
        for (int slot = 0; slot < slotCount(); ++slot)
            if (slotType(slot).wizard.frame == k)
                listed.push_back({slotType(slot).extraItemSetting(), s.TxtDan[slot], QString()});
    }
    return listed;
}

QString ExtraItemRowEntry(const Database& db, int id)
{
    const RecordSet row = db.query(QStringLiteral("SELECT setval, setstr FROM sysinfo WHERE ID = ?"), {id});
    if (row.isEmpty())
        return QString();
    const QVariant setval = row.value(0, 0);
    // A null setval counts as shown, and only a stored 0 hides. For example, setval 0 with setstr
    // "X" gives "隐藏-X".
    const bool hidden = !setval.isNull() && setval.toDouble() == 0.0;
    return ExtraItemEntryText(!hidden, row.text(0, 1));
}

// Runs the same steps as the form's page-2 rebuild, without widgets: modes, enabled types, then
// each listed type's stored entry.
void RebuildDocumentPage(const App& app, WizardSettings& s)
{
    ApplyFlowModes(app, s);
    s.extraItems = ExtraItemSlots(s);
    for (ExtraItemEntry& e : s.extraItems)
        e.entry = ExtraItemRowEntry(app.CurrentDatabase, e.id);
}

bool DocTypeInUse(const WizardSettings& s, int slot)
{
    // A return type is in use only when both its own box and its base type's box are enabled.
    if (!s.TxtDanEnabled[slot])
        return false;
    if (!slotType(slot).isReturn())
        return true;
    const int base = WizardBaseSlot(slot);
    return base >= 0 && s.TxtDanEnabled[base];
}

void SaveWizardSettings(App& app, const WizardSettings& typed, const std::function<void()>& confirm)
{
    const WizardSettings s = storableTexts(typed);
    Database& db = app.CurrentDatabase;
    NewGlobals g = currentGlobals(app);

    // Schema steps first: they only add columns and ignore their own errors.
    const bool dualRoleRow = db.scalarRow(QStringLiteral("SELECT setval FROM sysinfo WHERE ID = ?"), {SetDualRoleUnits}).has_value();
    // The schema steps run before the transaction starts. The dual-role column is added only when
    // its option row is absent.
    if (!dualRoleRow)
        AddUnitDualRoleColumn(db);
    AddUnitDocDirColumn(db);

    QVector<bool> inUse(slotCount(), false);
    QVector<bool> renamed(slotCount(), false);
    DocTypeSides sides;

    Transaction tx(db);

    // Rows 0 to 2, updated in place when changed.
    const struct { int id; int value; int* global; } inPlace[] = {
        {SetNoOverIssue, s.ChK[0], &g.NoOverIssue}, {SetLockDocPrice, s.ChK[1], &g.LockDocPrice},
        {SetFreezeCost, s.ChK[2], &g.FreezeCost}};
    // Rows 0 to 2 are written only when the box differs from the current global, and the copy is
    // updated to match.
    for (const auto& r : inPlace) {
        if (r.value != *r.global) {
            updateOrInsertRow(db, r.id, r.value);
            *r.global = r.value;
        }
    }

    // Option rows rewritten when their box differs from the global.
    auto rewriteWhenChanged = [&db](int id, int value, int& global) {
        if (value != global) {
            global = value;
            rewriteRow(db, id, value);
        }
    };
    rewriteWhenChanged(SetNoNegativeQty, s.ChK[3], g.NoNegativeQty);
    // The stored value is the inverse of the "no prices" box.
    rewriteWhenChanged(SetWithPrices, 1 - s.ChK[5], g.WithPrices);
    rewriteWhenChanged(SetAlarmBelowMin, s.ChK[6], g.AlarmBelowMin);
    rewriteWhenChanged(SetAlarmAboveMax, s.ChK[7], g.AlarmAboveMax);
    rewriteWhenChanged(SetAdminEditStock, s.ChK[8], g.AdminEditStock);
    rewriteWhenChanged(SetAdminEditOpening, s.ChK[9], g.AdminEditOpening);
    rewriteWhenChanged(SetExcelLineImport, s.ChK[15], g.ExcelLineImport);
    rewriteWhenChanged(SetInboundRefPrice, s.ChK[18], g.InboundRefPrice);
    rewriteWhenChanged(SetCostPlusFeePrice, s.ChK[20], g.CostPlusFeePrice);

    writeUnitOption(db, SetDualRoleUnits, s.ChK[16], QStringLiteral("1:允许往来单位双重身份"));
    writeUnitOption(db, SetUnitFolders, s.ChK[17], QStringLiteral("1:允许往来单位文件夹链接"));

    rewriteWhenChanged(SetAutoDeductParts, s.ChK[19], g.AutoDeductParts);

    // Decimal places: the number the text begins with, limited to 0 to 12.
    auto writeDecimals = [&db](int id, const QString& text, int& global, QString& format) {
        const double typed = LeadingNumber(text);
        // The typed value is compared before rounding. For example, "2.5" against a global of 2
        // differs, rounds half-even to 2 and rewrites 2. A negative number is stored as 0.
        if (typed == global)
            return;
        global = std::max(0, roundHalfEven(typed));
        format = FormatPattern(global);
        rewriteRow(db, id, global);
    };
    writeDecimals(SetPriceDecimals, s.Txt[9], g.PriceDecimals, g.PriceFormat);
    writeDecimals(SetAmountDecimals, s.Txt[0], g.AmountDecimals, g.AmountFormat);

    // A list index of -1 (no day chosen) saves as day 1.
    const int day = s.CmbDay < 0 ? 1 : s.CmbDay + 1;
    if (day != g.ReportStartDay) {
        g.ReportStartDay = day;
        rewriteRow(db, SetReportStartDay, day);
    }

    rewriteWhenChanged(SetOfferCustomerPrice, s.ChK[12], g.OfferCustomerPrice);

    // The modes are packed as digits with the first mode first: {1,0,1,1} gives 1011. The
    // warehouse edition always stores 100.
    int flowWord = 100;
    if (!app.isWarehouseEdition(App::TitleWordAt::AfterFirst))
        flowWord = s.ChKmoshi[0] * 1000 + s.ChKmoshi[1] * 100 + s.ChKmoshi[2] * 10 + s.ChKmoshi[3];
    rewriteRow(db, SetFlowModes, flowWord);

    // Document types: every row rewritten; a renamed type carries its documents along.
    const auto [firstRow, lastRow] = nameSettingRange();
    // The old names are read before any name row is rewritten, because they are needed to carry
    // documents over to the new names.
    const RecordSet before = db.query(QStringLiteral("SELECT ID, setstr FROM sysinfo WHERE ID >= ? AND ID <= ?"),
                                        {firstRow, lastRow});
    QVector<QString> previousName(slotCount());
    QVector<QString> newName(slotCount());
    for (int r = 0; r < before.rowCount(); ++r) {
        const int k = docTypeSlot(before.value(r, 0).toInt());
        if (k >= 0)
            previousName[k] = before.text(r, 1).trimmed();
    }
    for (int k = 0; k < slotCount(); ++k) {
        inUse[k] = DocTypeInUse(s, k);
        const QString name = s.TxtDan[k].trimmed();
        const int row = slotType(k).nameSetting();
        db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {row});
        // setval records whether the type is in use, so every type keeps a row whether switched on
        // or not.
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr, shuoming) VALUES (?, ?, ?, ?)"),
                   {row, inUse[k] ? 1 : 0, name, s.TxtH[k].trimmed()});
        newName[k] = name;
        // A type with no stored name before is not counted as renamed, so its documents are left
        // alone.
        renamed[k] = !previousName[k].isEmpty() && name != previousName[k];
        if (inUse[k])
            RaiseDocTypeSides(sides, slotType(k));
    }
    // Documents are renamed inside the same transaction as the name rows.
    renameDocuments(db, previousName, newName, renamed);

    // Words for goods, parts and finished products.
    rewriteRow(db, SetGoodsWord, s.ChkHP[0], s.CmbHP);
    rewriteRow(db, SetPartWord, s.ChkHP[1], s.CmbLj);
    rewriteRow(db, SetSeparatePartFiles, s.ChK[23], QStringLiteral("基础数据-货品档案"));
    // The products word row is always stored as in use.
    rewriteRow(db, SetProductWord, 1, s.CmbCP);
    g.ProductTerm = s.CmbCP;
    g.GoodsTerm = s.CmbHP;
    g.PartTerm = s.CmbLj;

    rewriteRow(db, SetRunWizard, s.ChKnext, QStringLiteral("启动时运行向导"));

    const QString storedTitle = SqlScalar(db, QStringLiteral("select exename from thever"));
    // With no stored title, the table is emptied and refilled with one row of edition and title.
    if (storedTitle.isEmpty()) {
        db.execute(QStringLiteral("DELETE FROM thever"));
        db.execute(QStringLiteral("INSERT INTO thever (versn, exename) VALUES (?, ?)"),
                   {app.EditionName, app.AppTitle});
    } else if (storedTitle != app.AppTitle) {
        db.execute(QStringLiteral("UPDATE thever SET exename = ?"), {app.AppTitle});
    }

    // Payments with documents only exist where the accounts menu does.
    const bool accountsShown = app.Menus.isVisible(QStringLiteral("Menu_E"));
    rewriteWhenChanged(SetPaidOnReceipt, accountsShown ? s.ChK[13] : 0, g.PaidOnReceipt);
    rewriteWhenChanged(SetReceivedOnIssue, accountsShown ? s.ChK[14] : 0, g.ReceivedOnIssue);

    // An entry of three characters or fewer carries no caption, so its row is removed and nothing
    // is inserted.
    for (const ExtraItemEntry& e : s.extraItems) {
        db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {e.id});
        if (e.entry.size() > 3)
            db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"),
                       {e.id, ExtraItemShown(e.entry) ? 1 : 0, ExtraItemCaption(e.entry)});
    }

    db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {SetStocktakeExtraItem});
    // An empty stocktaking caption leaves no row at all.
    if (!s.Txt9181.isEmpty())
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                   {SetStocktakeExtraItem, s.Txt9181});
    rewriteRow(db, SetLinesInEntryOrder, s.ChK[24]);
    rewriteRow(db, SetPrintRule, s.CmbDanPrint);
    rewriteRow(db, SetSalesDiscount, s.ChK[25], QStringLiteral("销价折扣功能"));

    rewriteRow(db, SetFixedSupplier, s.ChK[21]);
    db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {SetExtraGoodsAttr});
    const QString extraAttr = s.CmbSX.trimmed();
    // The extra goods attribute is stored only when its box is on and the trimmed text is not
    // empty.
    if (s.ChK[22] == 1 && !extraAttr.isEmpty())
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, ?)"),
                   {SetExtraGoodsAttr, extraAttr});
    if (s.TxtHPSX != g.HpsxName) {
        g.HpsxName = s.TxtHPSX;
        // A blank name is stored with setval 0.
        rewriteRow(db, SetHpsxName, s.TxtHPSX.isEmpty() ? 0 : 1, s.TxtHPSX);
    }

    tx.commit();

    // Globals are stored before the menus are named and shown, because both read the new words and
    // WithPrices from App.
    storeGlobals(app, g);
    nameMenus(app, s, inUse);
    // confirm runs between naming the menus and setting their visibility.
    if (confirm)
        confirm();
    showMenus(app, sides);
}

QString AcceptDecimalsEntry(const QString& text, int current)
{
    const double v = LeadingNumber(text);
    // Accepted only when the text reads back exactly as its own number and that number lies in
    // 0..12. Anything else returns the current value unchanged.
    if (text == NumText(v) && v >= 0 && v <= 12)
        return QString::number(int(v));
    return QString::number(current);
}

QString StockEditWarning(const QString& goodsTerm)
{
    // Each pair of carriage returns separates two paragraphs of the message.
    const QString cr(QChar(13));
    return QStringLiteral("直接修改库存数会造成进出存报表不准确，不推荐开放此功能。") + cr + cr
        + QStringLiteral("但如果出于确实需要，此功能也会给您带来一些方便，请慎重使用。") + cr + cr
        + QStringLiteral("此功能只允许系统管理员001在[基础数据]->[") + goodsTerm + QStringLiteral("编码资料]中操作。")
        + cr + cr + QStringLiteral("确定开放此功能吗？");
}

QString OpeningEditWarning(const QString& goodsTerm)
{
    // The goods word is placed in the menu path named in the message, as in StockEditWarning.
    const QString cr(QChar(13));
    return QStringLiteral("随意修改年初余额（年初数量、单价）可能造成进出存报表不准确，不推荐开放此功能，请慎重使用!") + cr + cr
        + QStringLiteral("此功能只允许系统管理员001在[基础数据]->[") + goodsTerm + QStringLiteral("编码资料]中操作。")
        + cr + cr + QStringLiteral("确定开放此功能吗？");
}
