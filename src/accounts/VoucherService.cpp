/*
 * Serves the voucher windows of both sides: VoucherSideOf turns a document kind into the captions,
 * amount column (YF or FK), number prefix and numbering of its side, and the other helpers build
 * list, sort and query SQL from that side. ListVouchers reads rows into a RecordList that carries
 * two hidden cells per row, the version text built from VersionExpr and the amount as stored.
 * SaveVoucher and DeleteVoucher compare that version with the stored row, so a copy another window
 * changed is refused as stale. They then write inside one transaction and re-chain the touched
 * units' balances through RepostUnitBalance. CheckVoucherEntry runs before SaveVoucher, giving it
 * the parsed date.
 */
#include "accounts/VoucherService.h"

#include "basicdata/UnitPicker.h"
#include "core/App.h"
#include "core/CodeOfItem.h"
#include "core/DocNumbers.h"
#include "core/Permissions.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/SqlFunctions.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QLocale>
#include <cstdlib>
#include <QRegularExpression>
#include <QSet>

namespace {

// The text of an amount that reads back as the very number stored: the
// shortest such, without an exponent (amounts stay below 1E+15).
QString ExactAmountText(double amount)
{
    // 'f' with FloatingPointShortest gives the fewest digits that read back as the same double,
    // never with an exponent, so 0.1 stays "0.1" rather than a long binary expansion.
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

QString timeStamp()
{
    // The text written to H8; its fixed-width, year-first form sorts as time does, which the
    // "order by TB1.H8 desc" sort item relies on.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList headersOf(const QString& date, const QString& unit, const QString& method, const QString& amount)
{
    // Ten captions in list-column order: number, date, unit, related document, method, amount,
    // handler, maker, summary, posting time; sort captions, query fields and refusal texts index
    // into them.
    return {QStringLiteral("凭证号"), date,   unit,   QStringLiteral("相关单据"), method, amount,
            QStringLiteral("经手人"), QStringLiteral("制单人"), QStringLiteral("摘要"), QStringLiteral("记账时间")};
}

// The serial is four digits after the day stem, so a daily-numbered side gets at most 9999 numbers
// per prefix per day; ProposeVoucherNumber returns empty past that.
constexpr int MaxDailySerial = 9999;

// What a window's copy of a voucher is compared with: its key, its posting
// time and every stored value the window shows.
const QString VersionExpr = QStringLiteral(
    "ifnull(TB1.SRT,'')||'|'||ifnull(TB1.H8,'')||'|'||ifnull(TB1.F2,'')||'|'||ifnull(TB1.F3,'')||'|'||"
    "ifnull(TB1.YF,0)||'|'||ifnull(TB1.FK,0)||'|'||ifnull(TB1.S1,'')||'|'||ifnull(TB1.F10,'')");

}  // namespace

VoucherSide VoucherSideOf(DocKind kind)
{
    VoucherSide s;
    s.kind = kind;
    // Only AddedPayable and Payment are the supplier side; every other kind is treated as the
    // customer side.
    const bool supplier = kind == DocKind::AddedPayable || kind == DocKind::Payment;
    s.unitKind = supplier ? UnitKind::Supplier : UnitKind::Customer;
    s.rightDigit = supplier ? RightItem1 : RightItem2;
    const QString unit = supplier ? QStringLiteral("供应商") : QStringLiteral("客户");
    // The default branch takes payments, receipts and any other kind alike: amount in FK, daily
    // numbers, dated today on add.
    switch (kind) {
    case DocKind::AddedPayable:
    case DocKind::AddedReceivable:
        s.windowName = QStringLiteral("YingLst");
        s.caption = supplier ? QStringLiteral("增加应付") : QStringLiteral("增加应收");
        s.listTab = supplier ? QStringLiteral("应付账列表") : QStringLiteral("应收款列表");
        s.voucherTab = supplier ? QStringLiteral("应付账明细") : QStringLiteral("应收款明细");
        // The amount column decides which of YF and FK SaveVoucher fills; the other is written as
        // 0.
        s.amountColumn = QStringLiteral("YF");
        s.prefix = supplier ? QStringLiteral("YF") : QStringLiteral("YS");
        s.defaultSummary = supplier ? QStringLiteral("增加应付") : QStringLiteral("增加应收");
        s.headers = headersOf(QStringLiteral("凭证日期"), unit,
                              supplier ? QStringLiteral("付款方式") : QStringLiteral("收款方式"),
                              supplier ? QStringLiteral("应付金额") : QStringLiteral("应收金额"));
        break;
    default:
        s.windowName = QStringLiteral("PayLst");
        s.caption = supplier ? QStringLiteral("付款给供应商") : QStringLiteral("收款");
        s.listTab = supplier ? QStringLiteral("支出列表") : QStringLiteral("收款列表");
        s.voucherTab = supplier ? QStringLiteral("支出凭证") : QStringLiteral("收款凭证");
        s.amountColumn = QStringLiteral("FK");
        s.prefix = supplier ? QStringLiteral("FK") : QStringLiteral("SK");
        // Daily numbers are prefix, the day as yyMMdd and a four-digit serial, so a day's first
        // receipt ends in 0001.
        s.dailyNumbers = true;
        s.todayOnAdd = true;
        s.defaultSummary = supplier ? QStringLiteral("付款") : QStringLiteral("收款");
        s.headers = headersOf(supplier ? QStringLiteral("付款日期") : QStringLiteral("收款日期"), unit,
                              supplier ? QStringLiteral("付款方式") : QStringLiteral("收款方式"),
                              supplier ? QStringLiteral("付款金额") : QStringLiteral("收款金额"));
        break;
    }
    return s;
}

QStringList VoucherHeaders(const VoucherSide& side, bool topAdministrator)
{
    QStringList headers = side.headers;
    // Only the caption is cleared here; ListVouchers blanks the cells themselves when the posting
    // time is not shown.
    if (!topAdministrator)
        headers[VoucherTimeColumn].clear();
    // Pads to VoucherListColumns so the hidden version and stored-amount columns have (empty)
    // headers.
    while (headers.size() < VoucherListColumns)
        headers << QString();
    return headers;
}

namespace {

struct SortItem {
    int column;          // the list column it sorts by
    const char* clause;  // %1: the side's amount column
};
// Each item's column picks its caption from the side's headers; the amount and posting time sort
// newest or largest first, and ListVouchers appends SN and rowid after any of them.
const SortItem SortItems[VoucherSortItems] = {
    {0, " order by TB1.F1"}, {1, " order by TB1.F2"}, {2, " order by TB1.F3"},  {5, " order by TB1.%1 desc"},
    {6, " order by TB1.S1"}, {7, " order by TB1.F5"}, {VoucherTimeColumn, " order by TB1.H8 desc"},
};

}  // namespace

QString VoucherSortCaption(const VoucherSide& side, int item)
{
    if (item == VoucherSortByTime)
        return QStringLiteral("&7.按记账时间");
    // For example item 3 on the payment side gives "&4.按" followed by headers[5], the payment
    // amount caption.
    return QStringLiteral("&%1.按").arg(item + 1) + side.headers[SortItems[item].column];
}

QString VoucherSortClause(const VoucherSide& side, int item)
{
    const QString clause = QString::fromLatin1(SortItems[item].clause);
    // Only the amount clause has a placeholder; the others are passed through unchanged.
    return clause.contains(QLatin1String("%1")) ? clause.arg(side.amountColumn) : clause;
}

QStringList VoucherUnitChoices(const Database& db, const VoucherSide& side)
{
    return UnitItems(db, code(side.unitKind), {});
}

QVector<QueryField> VoucherQueryFields(const VoucherSide& side)
{
    const QStringList& h = side.headers;
    // The unit is offered twice, by code from TB1.F3 and by name from TA1.F2 of the list's join.
    return {
        {h[0], QStringLiteral("TB1.F1"), QueryFieldType::Text},
        {h[1], QStringLiteral("TB1.F2"), QueryFieldType::Date},
        {h[2] + QStringLiteral("编码"), QStringLiteral("TB1.F3"), QueryFieldType::Text},
        {h[2] + QStringLiteral("名称"), QStringLiteral("TA1.F2"), QueryFieldType::Text},
        {h[5], QStringLiteral("TB1.") + side.amountColumn, QueryFieldType::Number},
        {h[6], QStringLiteral("TB1.S1"), QueryFieldType::Text},
        {h[7], QStringLiteral("TB1.F5"), QueryFieldType::Text},
        {h[8], QStringLiteral("TB1.F10"), QueryFieldType::Text},
    };
}

QString VoucherListHead(const VoucherSide& side)
{
    // Columns 3 and 4 are selected as empty texts; Kdw joins code and name with '.', which SQLite
    // makes NULL when the LEFT JOIN finds no unit; the last column is the version text.
    return QStringLiteral("select TB1.F1,TB1.F2,TB1.F3||'.'||TA1.F2 as Kdw,'','',TB1.%1,TB1.S1,TB1.F5,TB1.F10,"
                          "TB1.H8,%2 FROM TB1 LEFT JOIN TA1 ON TB1.F3=TA1.F1 ")
        .arg(side.amountColumn, VersionExpr);
}

QString VoucherListStatement(const QString& statement, const VoucherSide& side)
{
    // The first standalone "where", in any case, splits the statement into head and condition.
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString kind = QStringLiteral("TB1.LB=(%1)").arg(code(side.kind));
    const QRegularExpressionMatch m = where.match(statement);
    // Three cases: no where, a where with nothing after it, or a condition wrapped in parentheses
    // so an "or" in it cannot escape the kind filter, e.g. "Where F2>='x' or F3='y'" becomes
    // "Where (F2>='x' or F3='y') and TB1.LB=(10)".
    if (!m.hasMatch())
        return statement.trimmed() + QStringLiteral(" Where ") + kind;
    const QString condition = statement.mid(m.capturedEnd()).trimmed();
    const QString head = statement.left(m.capturedStart()).trimmed();
    if (condition.isEmpty())
        return head + QStringLiteral(" Where ") + kind;
    return head + QStringLiteral(" Where (") + condition + QStringLiteral(") and ") + kind;
}

QString VoucherOpeningStatement(const VoucherSide& side, const QDate& today)
{
    // The opening list takes vouchers dated from the first of the current month on, with no upper
    // bound.
    const QDate first(today.year(), today.month(), 1);
    return VoucherListStatement(VoucherListHead(side) + QStringLiteral(" Where TB1.F2>='") + SqlDate(first) +
                                    QLatin1Char('\''),
                                side);
}

RecordList ListVouchers(const Database& db, const QString& statement, const QString& order,
                        bool withPostingTime)
{
    // SN and rowid follow the chosen order so rows with equal sort keys always come in the same
    // order.
    const RecordSet rs = db.query(statement + QLatin1Char(' ') + order + QStringLiteral(",TB1.SN,TB1.rowid"));
    RecordList list;
    list.rows = rs.rowCount();
    list.cols = VoucherListColumns;
    list.cells.reserve(size_t(list.rows) * VoucherListColumns);
    for (int r = 0; r < list.rows; ++r) {
        // Cells before the stored-amount column are read from the query; that last cell is added
        // after the loop.
        for (int c = 0; c < VoucherStoredAmountColumn; ++c) {
            const QVariant v = rs.value(r, c);
            QString text;
            if (c == 1) {
                text = StoredDateText(v.toString());
            } else if (c == VoucherAmountColumn) {
                // The shown amount goes through GeneralNumberText; the exact text kept beside it
                // is what an edit starts from, so saving unchanged keeps the stored value.
                text = v.isNull() ? QString() : GeneralNumberText(v.toDouble());
            } else if (c == VoucherTimeColumn && !withPostingTime) {
                text.clear();
            } else {
                text = v.toString();
            }
            list.cells.push_back(text);
        }
        // What an edit starts from: the amount as stored, to its last digit.
        const QVariant amount = rs.value(r, VoucherAmountColumn);
        list.cells.push_back(amount.isNull() ? QString() : ExactAmountText(amount.toDouble()));
    }
    return list;
}

QString ProposeVoucherNumber(const Database& db, const VoucherSide& side, const QDate& today,
                             const QString& askingOperator)
{
    // Sides without daily numbers (added payables and receivables) use the shared NextDocNumber.
    if (!side.dailyNumbers)
        return NextDocNumber(db, side.prefix, QStringLiteral("TB1"), today, askingOperator);
    const QString stem = side.prefix + today.toString(QStringLiteral("yyMMdd"));
    // The range from the stem to the stem followed by U+FFFF takes every stored number that starts
    // with the stem; the set is upper-cased to match the candidates.
    const RecordSet used =
        db.query(QStringLiteral("select F1 from TB1 where F1>=? and F1<?"), {stem, stem + QChar(0xFFFF)});
    QSet<QString> taken;
    for (int r = 0; r < used.rowCount(); ++r)
        taken.insert(used.text(r, 0).toUpper());
    // Takes the lowest free serial, so with 0001 and 0003 used the proposal is stem plus 0002;
    // each candidate must also pass IsDocNumberFree.
    for (int serial = 1; serial <= MaxDailySerial; ++serial) {
        const QString candidate = stem + QStringLiteral("%1").arg(serial, 4, 10, QLatin1Char('0'));
        if (!taken.contains(candidate) && IsDocNumberFree(db, candidate, askingOperator))
            return candidate;
    }
    return {};
}

std::optional<double> VoucherAmountValue(const QString& text)
{
    // A blank text has no value, which SaveVoucher refuses as BadAmount, like zero.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return TypedNumber(text);
}

QDate VoucherDateValue(const QString& text)
{
    // ParseDate would make today of a text without a date ("abc"): the field
    // holds a date only when the text is one.
    if (!IsDateText(text))
        return {};
    QString t = text;
    return ParseDate(t);
}

namespace {

// The stored voucher of the side with that number: its key and unit, or nullopt.
struct StoredVoucher {
    QString key;
    QString unit;
    QString version;
};
// Matches number and the side's kind together, so a voucher of the other side with the same number
// is not found.
std::optional<StoredVoucher> storedVoucher(const Database& db, const VoucherSide& side, const QString& number)
{
    const RecordSet rs =
        db.query(QStringLiteral("select SRT, F3, %1 from TB1 where F1=? and LB=? limit 1").arg(VersionExpr),
                 {number, code(side.kind)});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredVoucher{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2)};
}

// The texts kept to a length: their list column, their most characters.
struct KeptText {
    int field;
    int length;
    QString VoucherInput::*text;
};
// Each field is the list column whose header names it in a refusal; SaveVoucher checks them in
// this order and reports the first too long.
const KeptText KeptTexts[] = {{0, VoucherNumberLength, &VoucherInput::number},
                              {6, VoucherHandlerLength, &VoucherInput::handler},
                              {8, VoucherSummaryLength, &VoucherInput::summary}};

// Re-chains the units a change touched: each from the lowest key it changed.
void rechain(Database& db, const QString& unitA, const QString& keyA, const QString& unitB, const QString& keyB)
{
    // An add has no old unit, so only the new unit is re-chained from the new key.
    if (unitA.isEmpty()) {
        RepostUnitBalance(db, keyB, unitB);
        return;
    }
    // The same unit in either case re-chains once from the lower of the old and new keys, which
    // covers both changes.
    if (unitA.compare(unitB, Qt::CaseInsensitive) == 0) {
        RepostUnitBalance(db, std::min(keyA, keyB), unitB);
        return;
    }
    // A change of unit re-chains the old unit from where its row left and the new one from the new
    // key.
    RepostUnitBalance(db, keyA, unitA);
    RepostUnitBalance(db, keyB, unitB);
}

}  // namespace

QString StoredVoucherVersion(const Database& db, const VoucherSide& side, const QString& number)
{
    const std::optional<StoredVoucher> stored = storedVoucher(db, side, number);
    return stored ? stored->version : QString();
}

VoucherSaveResult SaveVoucher(App& app, const VoucherSide& side, VoucherInput& input, const LoadedVoucher* original)
{
    Database& db = app.CurrentDatabase;
    VoucherSaveResult result;
    // Numbers are kept upper-case, before the length check and the lookups use them.
    input.number = input.number.toUpper();
    // The unit text, typically "code.name", is reduced to its code.
    result.unitCode = CodeOfItem(input.unitText, {.leadingPointIsCode = true});
    for (const KeptText& t : KeptTexts)
        if ((input.*t.text).size() > t.length) {
            result.status = VoucherSaveStatus::TooLong;
            result.longField = t.field;
            return result;
        }

    Transaction tx(db);
    // The lookup is limited to the side's unit kind, so a code of the other side counts as
    // unknown.
    const QString name = SqlScalar(db, QStringLiteral("select F2 from TA1 where F1=? and LB=?"),
                                   {result.unitCode, code(side.unitKind)});
    if (name.isEmpty()) {
        result.status = VoucherSaveStatus::UnitUnknown;
        return result;
    }
    result.unitText = result.unitCode + QLatin1Char('.') + name;
    const std::optional<double> amount = VoucherAmountValue(input.amountText);
    if (!amount || *amount == 0) {
        result.status = VoucherSaveStatus::BadAmount;
        return result;
    }
    result.amount = *amount;
    // On an edit the voucher's own number is excluded; any other row with the number, of either
    // kind, refuses the save.
    const QString holder = SqlScalar(db, QStringLiteral("select F1 from TB1 where F1=? and F1<>?"),
                                     {input.number, original ? original->number : QString()});
    if (!holder.isEmpty()) {
        result.status = VoucherSaveStatus::NumberTaken;
        return result;
    }

    SizeWalkCache(db);
    QString oldUnit;
    QString oldKey;
    if (original) {
        const std::optional<StoredVoucher> stored = storedVoucher(db, side, original->number);
        // Stale when the row is gone, has no key, or its version differs from the window's copy.
        if (!stored || stored->key.isEmpty() || stored->version != original->version) {
            result.status = VoucherSaveStatus::Stale;
            return result;
        }
        oldUnit = stored->unit;
        oldKey = stored->key;
    }
    // The key is taken while the stored row still holds its own: an edited voucher never
    // gets back the key it had, so no window's copy of it can match the new row.
    result.key = NextPostingKey(db, input.date);
    // The old row goes before the insert, so the edited voucher can keep its number.
    if (original)
        db.execute(QStringLiteral("delete from TB1 where F1=? and LB=?"), {original->number, code(side.kind)});
    // Bumps the change counter in sysinfo on every save.
    db.execute(QStringLiteral("update sysinfo set setval=setval+1 where ID=?"), {int(SetChangeCounter)});
    result.postedAt = timeStamp();
    // Added payables and receivables raise the balance through YF; payments and receipts lower it
    // through FK.
    const bool raises = side.amountColumn == QLatin1String("YF");
    // K is written as 0; S2 gets the side's default summary when none was typed while F10 keeps
    // the typed text; F5 and F6 both take the operator.
    db.execute(QStringLiteral("insert into TB1 (S2,SRT,LB,F1,F2,F3,YF,FK,K,S1,F5,F6,F10,H8) "
                              "values (?,?,?,?,?,?,?,?,0,?,?,?,?,?)"),
               {input.summary.isEmpty() ? side.defaultSummary : input.summary, result.key, code(side.kind),
                input.number, SqlDate(input.date), result.unitCode, raises ? result.amount : 0.0,
                raises ? 0.0 : result.amount, input.handler, app.OperatorName, app.OperatorName, input.summary,
                result.postedAt});
    // Re-chaining runs after the insert so the new row takes part in the walk.
    rechain(db, oldUnit, oldKey, result.unitCode, result.key);
    // The version is read back so the window's new list row can be edited or deleted without being
    // judged stale.
    result.version = storedVoucher(db, side, input.number)->version;
    tx.commit();
    // Only a committed save replaces the entry's unit text with the completed code and name.
    input.unitText = result.unitText;
    return result;
}

VoucherDeleteStatus DeleteVoucher(Database& db, const VoucherSide& side, const LoadedVoucher& loaded)
{
    Transaction tx(db);
    const std::optional<StoredVoucher> stored = storedVoucher(db, side, loaded.number);
    // A missing or keyless row is reported before the version is compared.
    if (!stored || stored->key.isEmpty())
        return VoucherDeleteStatus::NoKey;
    if (stored->version != loaded.version)
        return VoucherDeleteStatus::Stale;
    SizeWalkCache(db);
    db.execute(QStringLiteral("delete from TB1 where F1=? and LB=?"), {loaded.number, code(side.kind)});
    // The walk starts at the deleted row's key, so only rows from there on are re-chained.
    RepostUnitBalance(db, stored->key, stored->unit);
    tx.commit();
    return VoucherDeleteStatus::Deleted;
}

VoucherEntryCheck CheckVoucherEntry(const VoucherSide& side, const QString& number, const QString& dateText,
                                    const QDate& today)
{
    VoucherEntryCheck check;
    if (number.isEmpty()) {
        check.refusal = QStringLiteral("请填写") + side.headers[0] + QStringLiteral("！");
        check.field = 0;
        return check;
    }
    check.date = VoucherDateValue(dateText);
    if (!check.date.isValid()) {
        check.refusal = QStringLiteral("请填写") + side.headers[1] + QStringLiteral("!");
        check.field = 1;
        return check;
    }
    // A date more than two years from today's year is asked about, not refused; a year two away
    // passes unasked.
    if (std::abs(check.date.year() - today.year()) > 2)
        check.question = QStringLiteral("您的电脑系统日期是[") + DateText(today) + QStringLiteral("]，您确认") +
                         side.headers[1] + QStringLiteral("是 ") + QString::number(check.date.year()) +
                         QStringLiteral(" 吗？");
    return check;
}

QStringList SavedVoucherRow(const VoucherInput& input, const VoucherSaveResult& result, const QString& maker,
                            bool withPostingTime)
{
    // Cells follow the list columns: the amount as typed is shown, its exact stored text goes in
    // the last cell.
    return {input.number,
            DateText(input.date),
            input.unitText,
            QString(),
            QString(),
            input.amountText,
            input.handler,
            maker,
            input.summary,
            withPostingTime ? result.postedAt : QString(),
            result.version,
            ExactAmountText(result.amount)};
}

QString VoucherRefusalText(const VoucherSide& side, const VoucherSaveResult& result, const VoucherInput& input)
{
    const QStringList& h = side.headers;
    switch (result.status) {
    case VoucherSaveStatus::TooLong:
        // Finds the limit of the field SaveVoucher stopped at and reports the typed length against
        // it.
        for (const KeptText& t : KeptTexts)
            if (t.field == result.longField)
                return QStringLiteral("%1太长（%2个字符），最多只能有%3个字符！")
                    .arg(h[t.field])
                    .arg((input.*t.text).size())
                    .arg(t.length);
        break;
    case VoucherSaveStatus::UnitUnknown:
        return QStringLiteral("在系统资料库中不存在[") + result.unitCode + QStringLiteral("]这个") + h[2] +
               QStringLiteral("！\r\r请填写或选择有效的") + h[2] + QStringLiteral("编码！");
    case VoucherSaveStatus::BadAmount:
        // An amount whose leading number is 0 (empty, "abc", "0") is missing; a figure
        // with something after its number ("12abc") gets the reason every box gives.
        if (LeadingNumber(input.amountText) != 0 && !VoucherAmountValue(input.amountText))
            return NotANumberText(input.amountText);
        return QStringLiteral("请填写") + h[5] + QStringLiteral("!");
    case VoucherSaveStatus::NumberTaken:
        return QStringLiteral("系统中已经存在 ") + input.number + QStringLiteral(" 这个") + h[0] + QStringLiteral("！");
    case VoucherSaveStatus::Stale:
        return QStringLiteral("该凭证已被其他用户修改或删除，请取消后重新查询！");
    case VoucherSaveStatus::Saved:
        break;
    }
    return {};
}

int VoucherRefusalField(const VoucherSaveResult& result)
{
    // Only a too-long text points to a field to focus; every other refusal returns -1.
    if (result.status == VoucherSaveStatus::TooLong)
        return result.longField;
    return -1;
}
