/*
 * Reads, lists, saves, deletes, audits and unaudits stock documents, each stored as a header row
 * in TB1 and line rows in TB11 keyed by the header's number, along with the look-ups their windows
 * use. A load hashes every stored column except the row colours into a stamp. The built-in save
 * and the delete hash the stored rows again inside their transaction and refuse when the result
 * differs, so a document changed elsewhere after it was opened is not overwritten. Save applies
 * the type's signs to the figures it stores, and load undoes them. Audit loads the document of the
 * policy's kind, runs the kind's hooks and passes a PostingDocument to the poster, all within one
 * transaction.
 */
#include "documents/common/StockDocService.h"

#include "basicdata/UnitPicker.h"
#include "core/App.h"
#include "core/CapitalAmount.h"
#include "core/DocNumbers.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Local time in the text form written to H8 on every save, which makes each save change the stored
// stamp.
QString now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A document's header values as stored, by ListField: TB1.F1, F2, the unit's name TA1.F2,
// F5, F6, F9, F10, F3, ZZCP, ZZSL, MCGG, K9, K, Kstr, OD.
using ListedHeader = std::array<QVariant, ListFieldCount>;

// The header's fields in ListField order, then the row colours, as every list reads them.
const char* const ListedFields = "TB1.F1, TB1.F2, TA1.F2, TB1.F5, TB1.F6, TB1.F9, TB1.F10, TB1.F3, TB1.ZZCP, "
                                 "TB1.ZZSL, TB1.MCGG, TB1.K9, TB1.K, TB1.Kstr, TB1.OD, TB1.BColor, TB1.FColor";

// The one form of a document's list row, for the list read from the books and for the row
// of a document just saved or shown: the kind's columns, the date as the lists show it,
// the amount with the amount pattern's decimals, and the amounts with the type's stored
// sign undone.
void appendListRow(std::vector<QString>& cells, const StockDocPolicy& policy, const ListedHeader& stored,
                   int amountDecimals)
{
    // Save stores amounts multiplied by the header sign, and multiplying by it again here gives
    // the figures back as they were typed.
    const int sign = policy.docType().headerSign;
    // One cell per column of the kind's list, in its order, so each row has exactly list.cols
    // cells.
    for (ListField field : policy.texts.listColumns) {
        const QVariant& v = stored[size_t(field)];
        switch (field) {
        case ListField::Date:
            cells.push_back(StoredDateText(v.toString()));
            break;
        case ListField::Amount:
            // Only the amount uses the amount pattern's decimals; the paid figure goes through
            // NumText.
            cells.push_back(FormatDecimals(sign * v.toDouble(), amountDecimals));
            break;
        case ListField::Paid:
            cells.push_back(NumText(sign * v.toDouble()));
            break;
        case ListField::Settlement:
            // Truncated to a whole number, so a stored 1.0 shows as "1".
            cells.push_back(QString::number(int(v.toDouble())));
            break;
        case ListField::AssemblyQty:
            // A null assembly quantity shows as an empty cell, not "0".
            cells.push_back(v.isNull() ? QString() : NumText(v.toDouble()));
            break;
        default:
            cells.push_back(v.isNull() ? QString() : v.toString());
        }
    }
}

// Goods and unit codes are stored in this form, so " ab1 " is saved as "AB1".
QString upperCode(const QString& code)
{
    return code.trimmed().toUpper();
}

// The stored header's auditor and posting key; nullopt when no header has the number.
struct AuditState {
    QString auditor;
    QString key;
    // Either mark alone counts: an auditor's name with only blanks does not count, but any posting
    // key does.
    bool audited() const { return !auditor.trimmed().isEmpty() || !key.isEmpty(); }
};
std::optional<AuditState> auditState(const Database& db, const QString& number)
{
    // LIMIT 1 means only the first stored header with the number is examined.
    const RecordSet rs = db.query(QStringLiteral("SELECT F6, SRT FROM TB1 WHERE F1 = ? LIMIT 1"), {number});
    if (rs.isEmpty())
        return std::nullopt;
    return AuditState{rs.text(0, 0), rs.text(0, 1)};
}

// The row colours a clerk sets from a grid's popup menu: written at once, outside any
// save, so they are marks on the document, not part of what a save or delete checks.
bool isRowColourColumn(const Statement& st, int c)
{
    // Compared without regard to case, so a column reported as "bcolor" is also left out of the
    // stamp.
    const QString name = st.columnName(c);
    return name.compare(QLatin1String("BColor"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("FColor"), Qt::CaseInsensitive) == 0;
}

// Adds the columns [from, to) of the statement's current row to a document's stamp,
// all but the row colours.
void hashRow(QCryptographicHash& hash, const Statement& st, int from, int to)
{
    // A one-byte mark before each row, so the point where one row ends and the next begins is part
    // of the hash.
    hash.addData(QByteArrayView("\x1e", 1));
    for (int c = from; c < to; ++c) {
        if (isRowColourColumn(st, c))
            continue;
        // A null adds one byte with no length prefix, while an empty text adds a zero length, so
        // null and "" give different stamps.
        if (st.isNull(c)) {
            hash.addData(QByteArrayView("\x00", 1));
            continue;
        }
        const QByteArrayView v = st.utf8(c);
        // The length goes in before the bytes, so the values "ab","c" and "a","bc" hash
        // differently.
        const qint64 size = v.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(v);
    }
}

// Every stored column of the header and of its lines but the row colours, hashed; empty when no header has
// the number. Two reads give the same stamp only while nothing was written in between
// (each save also stamps H8 with its time). LoadStockDoc takes the same stamp from the
// rows it reads.
QByteArray storedStamp(Database& db, const QString& number)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool found = false;
    // These orders match the ones LoadStockDoc reads in, so the same stored rows give the same
    // stamp by either path.
    const QString sql[] = {QStringLiteral("SELECT * FROM TB1 WHERE F1 = ? ORDER BY rowid"),
                           QStringLiteral("SELECT * FROM TB11 WHERE F0 = ? ORDER BY Oid, F1, rowid")};
    for (int part = 0; part < 2; ++part) {
        Statement st(db, sql[part]);
        st.bind(0, number);
        while (st.step()) {
            // Only a header row counts as found. Lines whose header is gone are still hashed, but
            // the result is thrown away.
            found = found || part == 0;
            hashRow(hash, st, 0, st.columnCount());
        }
    }
    // Callers treat an empty stamp as a mismatch, so a deleted document can never match a loaded
    // one.
    return found ? hash.result() : QByteArray();
}

// The places of a statement's columns [from, to) by their names (without regard to case).
class Columns {
public:
    // Keys are upper-cased names. If two columns share a name, the later one replaces the earlier.
    Columns(const Statement& st, int from, int to)
    {
        for (int c = from; c < to; ++c)
            m_index.insert(st.columnName(c).toUpper(), c);
    }
    // -1 for a name the statement does not have.
    int operator[](const char* name) const { return m_index.value(QString::fromLatin1(name).toUpper(), -1); }

private:
    QHash<QString, int> m_index;
};

// The shared start of the stale-document refusals. Save, delete and the colour setting each add
// their own ending.
const QString ChangedElsewhere = QStringLiteral("此单据在本窗口打开之后已被其他工作站修改、删除或审核，");

const QString AlreadyAudited = QStringLiteral("该单据已审核，不需要再次审核！");
const QString NotAudited = QStringLiteral("该单据未审核，不能执行撤销审核！");

// The caption a figure of the role is named by: its column's header in the kind, else `fallback`.
QString columnCaption(const StockDocPolicy& policy, LineRole role, const char* fallback)
{
    // A role without a column (below zero), or with an empty header, falls back. For example, a
    // kind with no discount column names that figure "折扣".
    const int c = policy.columnOf(role);
    if (c >= 0 && !policy.storage.columns[c].header.isEmpty())
        return policy.storage.columns[c].header;
    return QString::fromUtf8(fallback);
}

}  // namespace

// Reports only the first figure KeptNumber rejects, in the order given. The row number is the
// caller's, 1-based; the result is empty when every figure is kept.
QString UnkeptLineFigure(int row, const QString& goods, const QVector<LineFigure>& figures)
{
    for (const LineFigure& f : figures)
        if (!KeptNumber(f.value))
            return QStringLiteral("第 %1 行 %2 的").arg(row).arg(goods) + f.caption + UnkeptNumberText(f.value);
    return {};
}

// Without an attribute name the attribute is ignored and the goods' F8 is used. An unknown goods
// gives 0 in both cases.
double BookQuantity(const App& app, const QString& goods, const QString& attr)
{
    const Database& db = app.CurrentDatabase;
    if (app.HpsxName.isEmpty())
        return db.scalarRow(QStringLiteral("SELECT ifnull(F8, 0) FROM TA4 WHERE F1 = ? LIMIT 1"), {goods.trimmed()})
            .value_or(QVariant(0.0))
            .toDouble();
    // The audit's walk of a goods and value: its posted lines' quantities, nothing else.
    return db.scalarRow(QStringLiteral("SELECT ifnull(sum(F6), 0) FROM TB11 WHERE SRT <> '' AND F1 = ? AND HPSX = ?"),
                        {goods.trimmed(), attr.trimmed()})
        .value_or(QVariant(0.0))
        .toDouble();
}

// A type with a fixed name never reads the settings. A configurable one reads its name from
// sysinfo, trimmed.
QString StockDocTypeName(const Database& db, const StockDocPolicy& policy)
{
    if (!policy.docType().configurable())
        return QString::fromUtf8(policy.docType().fixedName);
    return SqlScalar(db, QStringLiteral("SELECT setstr FROM sysinfo WHERE ID = ?"), {policy.docType().nameSetting()}).trimmed();
}

// The prefix is found by looking up the type name in setstr, so two settings that share a name
// resolve to the first one the query returns.
QString StockDocNumberPrefix(const Database& db, const QString& typeName)
{
    return SqlScalar(db, QStringLiteral("SELECT shuoming FROM sysinfo WHERE setstr = ?"), {typeName}).trimmed();
}

QString StockDocNumberPrefix(const Database& db, const StockDocPolicy& policy, const QString& typeName)
{
    if (!policy.docType().configurable())
        return QString::fromUtf8(policy.docType().fixedPrefix);
    return StockDocNumberPrefix(db, typeName);
}

// Empty when either part is null, which is what a line's LEFT JOIN gives for goods missing from
// TA4. The result is then "" rather than "/".
QString GoodsNameSpec(const QVariant& name, const QVariant& spec)
{
    if (name.isNull() || spec.isNull())
        return {};
    return name.toString() + QLatin1Char('/') + spec.toString();
}

QString CounterPartyName(const Database& db, const QString& code)
{
    return SqlScalar(db, QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ?"), {code});
}

QString GoodsName(const Database& db, const QString& code)
{
    return SqlScalar(db, QStringLiteral("SELECT F2 FROM TA4 WHERE F1 = ?"), {code});
}

// `column` is written into the SQL text, not bound. A goods with no row gives 0.
double GoodsPrice(const Database& db, const QString& goods, const char* column)
{
    const std::optional<QVariant> v = db.scalarRow(
        QStringLiteral("SELECT %1 FROM TA4 WHERE F1 = ? LIMIT 1").arg(QLatin1String(column)), {goods});
    return v ? v->toDouble() : 0.0;
}

QStringList CounterPartyItems(const Database& db, const StockDocPolicy& policy)
{
    QStringList items;
    CounterPartyItems(db, policy, items);
    return items;
}

// The unit kind comes from the document type's counter party; blank units are offered too.
void CounterPartyItems(const Database& db, const StockDocPolicy& policy, QStringList& items)
{
    const int kind = code(policy.docType().counterParty);
    UnitItems(db, kind, {.dualRole = PickerOffersDualRole(db, kind, !policy.docType().dualRoleUnits), .blanksToo = true},
              items);
}

// Empty unless the setting's setval is nonzero.
QString StockDocExtraItemCaption(const Database& db, const StockDocPolicy& policy)
{
    return SqlScalar(db, QStringLiteral("SELECT setstr FROM sysinfo WHERE ID = ? AND setval <> 0"),
                     {policy.docType().extraItemSetting()});
}

// Builds the same ListedHeader a read from TB1 would give, so a row just saved shows exactly as it
// does after the list is reloaded.
QStringList StockDocListCells(const StockDocPolicy& policy, const StockDocHeader& h, const QString& amountFormat)
{
    // The header as it is stored, so that the row is the one the list reads back.
    const int sign = policy.docType().headerSign;
    // The amount and paid figures are signed as save stores them; appendListRow then applies the
    // sign once more, just as for a row read from the books.
    const ListedHeader stored = {h.number,          SqlDate(h.date),      h.unitName,        h.enteredBy,
                                 h.auditor,         sign * h.amount,      h.note,            h.unitCode,
                                 h.assemblyProduct, h.assemblyQty,        h.assemblyName,    sign * h.paid,
                                 h.settlement,      h.settlementText,     h.extra};
    std::vector<QString> cells;
    appendListRow(cells, policy, stored, PatternDecimals(amountFormat));
    return QStringList(cells.begin(), cells.end());
}

// Numeric columns compare by LeadValue, codes compare trimmed and without regard to case, and
// everything else must match exactly.
bool SameListValue(ListField field, const QString& shown, const QString& stored)
{
    switch (field) {
    case ListField::Amount:
    case ListField::Paid:
    case ListField::AssemblyQty:
    case ListField::Settlement:
        return LeadValue(shown) == LeadValue(stored);
    case ListField::UnitCode:
    case ListField::AssemblyProduct:
        return shown.trimmed().compare(stored.trimmed(), Qt::CaseInsensitive) == 0;
    default:
        return shown == stored;
    }
}

QString OpeningListCondition()
{
    // Documents dated on or after the given date, plus every unaudited one whatever its date. It
    // has one placeholder, filled by OpeningListParams.
    return QStringLiteral("TB1.F2 >= ? OR TB1.F6 IS NULL OR TB1.F6 = ''");
}

QVariantList OpeningListParams(const QDate& from)
{
    return {SqlDate(from)};
}

StockDocList ListStockDocs(const Database& db, const StockDocPolicy& policy, const QString& typeName,
                           const QString& condition, const QVariantList& params, const QString& amountFormat,
                           bool orphansToo)
{
    StockDocList list;
    ListStockDocs(db, policy, typeName, condition, params, amountFormat, orphansToo, list);
    return list;
}

void ListStockDocs(const Database& db, const StockDocPolicy& policy, const QString& typeName,
                   const QString& condition, const QVariantList& params, const QString& amountFormat,
                   bool orphansToo, StockDocList& list)
{
    QString sql = QStringLiteral("SELECT %1 FROM TB1 ").arg(QLatin1String(ListedFields));
    // LEFT JOIN keeps documents whose unit code is missing from TA1, with an empty unit name; a
    // plain JOIN drops them.
    sql += orphansToo ? QStringLiteral("LEFT JOIN") : QStringLiteral("JOIN");
    sql += QStringLiteral(" TA1 ON TB1.F3 = TA1.F1 WHERE ");
    if (!condition.trimmed().isEmpty())
        sql += QLatin1Char('(') + condition + QStringLiteral(") AND ");
    sql += QStringLiteral("TB1.LB = ? AND TB1.S2 = ? ORDER BY TB1.F2, TB1.F1");
    // The caller's params come first, then the kind and type name, matching the order of the
    // placeholders.
    QVariantList all = params;
    all << code(policy.docType().kind) << typeName;

    // Reset before filling, so a list passed in for reuse keeps no earlier rows.
    list = StockDocList();
    list.cols = int(policy.texts.listColumns.size());
    list.cells.reserve(4096);
    Statement st(const_cast<Database&>(db), sql);
    st.bindAll(all);
    const int decimals = PatternDecimals(amountFormat);
    ListedHeader stored;
    while (st.step()) {
        for (int f = 0; f < ListFieldCount; ++f)
            stored[size_t(f)] = st.column(f);
        appendListRow(list.cells, policy, stored, decimals);
        // The two columns after the ListField ones are BColor and FColor, in ListedFields order.
        list.colours.emplace_back(st.column(ListFieldCount).toLongLong(), st.column(ListFieldCount + 1).toLongLong());
        ++list.rows;
    }
}

std::optional<QDate> LatestDocDate(const Database& db)
{
    // The greatest date text is the greatest date's: one step to the end of the date index.
    // Unread, no document is later than any date: the add proposes today.
    const QString latest = SqlScalar(db, QStringLiteral("SELECT max(F2) FROM TB1"));
    // Only the first ten characters are parsed, so any time part after the date is ignored; text
    // that does not parse gives nullopt.
    const QDate last = QDate::fromString(latest.left(10), QStringLiteral("yyyy-MM-dd"));
    return last.isValid() ? std::optional<QDate>(last) : std::nullopt;
}

QVariant StoredColour(qint64 c)
{
    // Zero is stored as NULL, so a colour that was never set stays empty in the books.
    return c ? QVariant(c) : QVariant();
}

bool StoredRowColours::line(int lineNo, const QString& goods, qint64& lineBack, qint64& lineFore) const
{
    const auto stored = lines.constFind(lineNo);
    // The stored colours are handed out only when the line number is positive, exists, and still
    // holds the same goods (case-insensitive). A line whose goods were replaced loses its colours,
    // and the outputs are left untouched.
    if (lineNo <= 0 || stored == lines.constEnd() || stored->goods.compare(goods, Qt::CaseInsensitive) != 0)
        return false;
    lineBack = stored->back;
    lineFore = stored->fore;
    return true;
}

StoredRowColours ReadStoredRowColours(const Database& db, const QString& number)
{
    StoredRowColours colours;
    // With no header, the header colours keep StoredRowColours' defaults.
    const RecordSet head = db.query(QStringLiteral("SELECT BColor, FColor FROM TB1 WHERE F1 = ? LIMIT 1"), {number});
    if (!head.isEmpty()) {
        colours.back = head.value(0, 0).toLongLong();
        colours.fore = head.value(0, 1).toLongLong();
    }
    const RecordSet rs = db.query(QStringLiteral("SELECT Oid, F1, BColor, FColor FROM TB11 WHERE F0 = ?"), {number});
    for (int r = 0; r < rs.rowCount(); ++r)
        colours.lines.insert(rs.value(r, 0).toInt(), {rs.text(r, 1), rs.value(r, 2).toLongLong(), rs.value(r, 3).toLongLong()});
    return colours;
}

QString ChangedSinceLoadedText()
{
    return ChangedElsewhere + QStringLiteral("本次修改没有保存！\r\r请重新打开该单据再修改。");
}

QByteArray StoredDocStamp(Database& db, const QString& number)
{
    return storedStamp(db, number.trimmed());
}

QString LineColourRefusal(Database& db, const QString& number, const QByteArray& loadedStamp)
{
    // An empty loaded stamp is always refused, as is any difference from the rows stored now.
    if (!loadedStamp.isEmpty() && storedStamp(db, number.trimmed()) == loadedStamp)
        return {};
    return ChangedElsewhere + QStringLiteral("颜色没有保存！\r\r请重新打开该单据再设置颜色。");
}

std::optional<StockDoc> LoadStockDoc(const Database& db, const QString& number)
{
    StockDoc doc;
    if (!LoadStockDoc(db, number, doc))
        return std::nullopt;
    return doc;
}

bool LoadStockDoc(const Database& db, const QString& number, StockDoc& doc)
{
    // Reset first, so a failed load leaves no part of an earlier document in `doc`.
    doc = StockDoc();
    // The header and the lines are each read once; the stamp of a later save or delete
    // is taken from the same rows and columns, in the order storedStamp reads them.
    QCryptographicHash stamp(QCryptographicHash::Sha256);
    // Joins to only the first TA1 row with the unit code, so duplicate unit codes cannot repeat
    // the header. The unit name is the last column.
    Statement head(db, QStringLiteral("SELECT TB1.*, TA1.F2 FROM TB1 LEFT JOIN TA1 ON TA1.rowid = "
                                      "(SELECT rowid FROM TA1 WHERE TA1.F1 = TB1.F3 LIMIT 1) "
                                      "WHERE TB1.F1 = ? ORDER BY TB1.rowid"));
    head.bind(0, number.trimmed());
    // headEnd leaves out the joined unit name, so the stamp and the column map cover TB1's own
    // columns only, as storedStamp does.
    const int headEnd = head.columnCount() - 1;
    const Columns hc(head, 0, headEnd);
    StockDocHeader& h = doc.head;
    bool found = false;
    StoredSigns signs;
    // Every header row with the number is hashed, duplicates included, to match storedStamp; only
    // the first row fills the header.
    while (head.step()) {
        hashRow(stamp, head, 0, headEnd);
        if (found)
            continue;
        found = true;
        h.number = head.text(hc["F1"]);
        h.date = QDate::fromString(head.text(hc["F2"]).left(10), QStringLiteral("yyyy-MM-dd"));
        h.unitCode = head.text(hc["F3"]);
        h.unitName = head.text(headEnd);
        h.enteredBy = head.text(hc["F5"]);
        h.auditor = head.text(hc["F6"]);
        h.kind = int(head.int64(hc["LB"]));
        // A department document is one whose V1 is stored as 0, which is what save writes for a
        // department policy.
        h.department = !head.isNull(hc["V1"]) && head.int64(hc["V1"]) == 0;
        // Amounts and lines are shown as typed: the type's stored signs are undone,
        // whatever sign was typed.
        signs = StoredSignsOf(DocKind(h.kind), h.department);
        h.amount = signs.header * head.real(hc["F9"]);
        h.note = head.text(hc["F10"]);
        h.paid = signs.header * head.real(hc["K9"]);
        // The settlement is stored as a real number and truncated here.
        h.settlement = int(head.real(hc["K"]));
        h.settlementText = head.text(hc["Kstr"]);
        h.extra = head.text(hc["OD"]);
        h.sn = head.real(hc["SN"]);
        h.postingKey = head.text(hc["SRT"]);
        h.assemblyProduct = head.text(hc["zzcp"]);
        h.assemblyQty = head.real(hc["zzsl"]);
        h.assemblyName = head.text(hc["mcgg"]);
        h.backColour = head.int64(hc["BColor"]);
        h.foreColour = head.int64(hc["FColor"]);
    }
    if (!found)
        return false;

    // The three TA4 columns and the rowid are appended after TB11's columns; lineEnd marks where
    // they begin.
    Statement rs(db, QStringLiteral("SELECT TB11.*, TA4.F2, TA4.F5, TA4.F4, TB11.rowid FROM TB11 LEFT JOIN TA4 "
                                    "ON TA4.rowid = (SELECT rowid FROM TA4 WHERE TA4.F1 = TB11.F1 LIMIT 1) "
                                    "WHERE TB11.F0 = ? ORDER BY TB11.Oid, TB11.F1, TB11.rowid"));
    // Bound to the stored number from the header, not the text passed in.
    rs.bind(0, h.number);
    const int lineEnd = rs.columnCount() - 4;
    const Columns lc(rs, 0, lineEnd);
    while (rs.step()) {
        // Only TB11's own columns are hashed, in the order storedStamp reads them.
        hashRow(stamp, rs, 0, lineEnd);
        StockDocLine l;
        l.rowid = rs.int64(lineEnd + 3);
        l.lineNo = int(rs.int64(lc["Oid"]));
        l.postingKey = rs.text(lc["SRT"]);
        l.goods = rs.text(lc["F1"]);
        l.attr = rs.text(lc["HPSX"]);
        l.qty = signs.line * rs.real(lc["F6"]);
        l.price = rs.real(lc["F7"]);
        l.amount = signs.line * rs.real(lc["F8"]);
        l.remark = rs.text(lc["F9"]);
        l.name = GoodsNameSpec(rs.column(lineEnd), rs.column(lineEnd + 1));
        l.unit = rs.text(lineEnd + 2);
        l.backColour = rs.int64(lc["BColor"]);
        l.foreColour = rs.int64(lc["FColor"]);
        l.originalPrice = rs.real(lc["YJ"]);
        l.discount = rs.real(lc["ZK"]);
        l.book = rs.real(lc["Z5"]);
        // A count shows as stored; one never taken stays empty.
        if (!rs.isNull(lc["F5"]))
            l.counted = rs.real(lc["F5"]);
        doc.lines << l;
    }
    doc.loadedStamp = stamp.result();
    return true;
}

// Returns an empty text once saved, or the first refusal. `oldNumber` is blank for a new document.
QString SaveStockDoc(App& app, const StockDocPolicy& policy, const QString& typeName, StockDoc& doc,
                     const QString& oldNumber)
{
    // A kind with its own save replaces everything below, checks included.
    if (policy.storage.service.save)
        return policy.storage.service.save(app, doc, oldNumber);
    Database& db = app.CurrentDatabase;
    StockDocHeader& h = doc.head;
    h.number = DocNumberText(h.number);
    h.unitCode = upperCode(h.unitCode);

    QVector<StockDocLine> lines;
    // Works on copies: lines with blank goods are dropped, and the kept lines replace doc.lines
    // only once the rows are written. Row numbers in refusals count kept lines only.
    for (StockDocLine l : doc.lines) {
        l.goods = upperCode(l.goods);
        if (l.goods.isEmpty())
            continue;
        // The attribute value is half of the line's stock key. A blank before or after it,
        // which no grid, picker or report shows, would make a batch of its own that the
        // stock look-ups (trimmed, as the cell editor leaves a typed value) never reach:
        // the value is stored trimmed, as a value imported from a text file may not be.
        if (app.HpsxName.isEmpty())
            l.attr.clear();
        else
            l.attr = l.attr.trimmed();
        lines << l;
    }
    // Also reached when every line's goods is blank.
    if (lines.isEmpty())
        return QStringLiteral("不能保存空的单据！请录入") + policy.texts.lineNoun + app.GoodsTerm + QStringLiteral("！");
    // Every figure stored is held to the rule a typed one is, whatever the caller checked.
    const QString qtyCaption = columnCaption(policy, LineRole::Quantity, "数量");
    const QString priceCaption = columnCaption(policy, LineRole::Price, "单价");
    const QString amountCaption = columnCaption(policy, LineRole::Amount, "金额");
    const QString originalCaption = columnCaption(policy, LineRole::OriginalPrice, "原价");
    const QString discountCaption = columnCaption(policy, LineRole::Discount, "折扣");
    // Stops at the first line holding an unkept figure, checking quantity, price, amount, original
    // price and discount in that order.
    for (int i = 0; i < lines.size(); ++i) {
        const StockDocLine& l = lines[i];
        const QString unkept = UnkeptLineFigure(i + 1, l.goods,
                                                {{qtyCaption, l.qty},
                                                 {priceCaption, l.price},
                                                 {amountCaption, l.amount},
                                                 {originalCaption, l.originalPrice},
                                                 {discountCaption, l.discount}});
        if (!unkept.isEmpty())
            return unkept;
    }
    const QString zero = ZeroQuantityRefusal(policy, lines);
    if (!zero.isEmpty())
        return zero;
    if (lines.size() > 999)
        return QStringLiteral("一张单据最多 999 行，请分成几张单据录入！");
    // Only for kinds that ask for it; each goods is checked against its posted history by
    // MissingAttributeRefusal.
    if (policy.storage.refusesLineWithoutAttribute) {
        QVector<AttributeLine> drawn;
        for (int i = 0; i < lines.size(); ++i)
            drawn.push_back({i + 1, lines[i].goods, lines[i].attr});
        const QString missing = MissingAttributeRefusal(app, drawn);
        if (!missing.isEmpty())
            return missing;
    }

    std::vector<double> amounts;
    amounts.reserve(size_t(lines.size()));
    for (const StockDocLine& l : lines)
        amounts.push_back(l.amount);
    // The header amount is always recomputed from the kept lines' amounts, so a typed total is
    // never stored.
    h.amount = DocumentTotal(amounts, app.AmountFormat);
    // An always-settled kind is marked settled. A kind that does not offer settlement has both its
    // settlement and its paid figure cleared before the text is built.
    if (policy.balance.alwaysSettled) {
        h.settlement = 1;
    } else if (!policy.balance.settlementOffered) {
        h.settlement = 0;
        h.paid = 0;
    }
    h.settlementText = policy.balance.settlementText(h.paid, h.settlement);
    // The recomputed total and the paid figure face the same number rule as the line figures.
    for (const LineFigure& f : {LineFigure{policy.texts.amountLabel, h.amount}, LineFigure{policy.texts.paidLabel, h.paid}})
        if (!KeptNumber(f.value))
            return f.caption + UnkeptNumberText(f.value);

    // The checks against the stored rows and the writes share one transaction and are committed
    // only at the end.
    Transaction tx(db);
    // A blank old number means a new document, whose number must be unused.
    const bool adding = oldNumber.trimmed().isEmpty();
    const std::optional<AuditState> taken = auditState(db, h.number);
    if (adding) {
        if (taken)
            return QStringLiteral("已经存在[") + h.number + QStringLiteral("[这个编码，请重新设置编码!");
    } else {
        // For an edit, an audited original is refused before staleness is checked; a changed stamp
        // is refused next; a new number used by another document is refused last.
        const std::optional<AuditState> old = auditState(db, oldNumber.trimmed());
        if (old && old->audited())
            return QStringLiteral("此单据已经审核，不可修改！");
        if (doc.loadedStamp.isEmpty() || storedStamp(db, oldNumber.trimmed()) != doc.loadedStamp)
            return ChangedSinceLoadedText();
        // Keeping the same number, in any case, does not count as a clash.
        if (taken && h.number.compare(oldNumber.trimmed(), Qt::CaseInsensitive) != 0)
            return QStringLiteral("已经存在[") + h.number + QStringLiteral("]这个编码，请重新设置编码!");
        // Colours are set from grids outside any save, so they are re-read from the stored rows
        // rather than taken from the window's copy.
        const StoredRowColours colours = ReadStoredRowColours(db, oldNumber.trimmed());
        h.backColour = colours.back;
        h.foreColour = colours.fore;
        for (StockDocLine& l : lines)
            colours.line(l.lineNo, l.goods, l.backColour, l.foreColour);
        // An edit deletes the old rows and inserts fresh ones, which also covers a change of
        // number.
        db.execute(QStringLiteral("DELETE FROM TB11 WHERE F0 = ?"), {oldNumber.trimmed()});
        db.execute(QStringLiteral("DELETE FROM TB1 WHERE F1 = ?"), {oldNumber.trimmed()});
    }

    // 0 marks a department document, read back by LoadStockDoc.
    const int v1 = policy.department() ? 0 : 1;
    // SRT and F6 are written empty, so every saved document is unposted and unaudited. H8 takes
    // the save time, which changes the stamp.
    db.execute(QStringLiteral("INSERT INTO TB1 (SRT, OD, S2, SN, LB, H8, F1, F2, F3, F5, F6, F9, F10, K9, K, Kstr, "
                              "V1, zzcp, zzsl, mcgg, BColor, FColor) "
                              "VALUES ('', ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {h.extra, typeName, h.sn, code(policy.docType().kind), now(), h.number, SqlDate(h.date), h.unitCode,
                h.enteredBy.trimmed(), policy.docType().headerSign * h.amount, h.note.trimmed(),
                policy.docType().headerSign * h.paid, h.settlement, h.settlementText, v1,
                h.assemblyProduct.trimmed(), h.assemblyQty, h.assemblyName, StoredColour(h.backColour),
                StoredColour(h.foreColour)});
    Statement insert(db, QStringLiteral("INSERT INTO TB11 (SRT, SH, HPSX, Oid, V1, SN, LB, F0, F1, F6, F7, F8, F9, "
                                        "R146, R147, R148, C236, C237, C238, R6, R7, R8, C6, C7, C8, YJ, ZK, "
                                        "BColor, FColor) "
                                        "VALUES ('', '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?, ?, ?, ?)"));
    // Lines are renumbered 1..n in their kept order, so Oid always follows the shown order after a
    // save.
    int oid = 0;
    for (const StockDocLine& l : lines) {
        // F6 and F8 hold the figures times the line sign. The flow columns keep the typed figures
        // on one side only. The report columns take the signed ones, negated on the out side: with
        // line sign -1, quantity 5 and an out report side, F6 is -5 and C6 is 5.
        const double q = policy.docType().lineSign * l.qty;
        const double a = policy.docType().lineSign * l.amount;
        const bool flowIn = policy.docType().flowSide == StockSide::In;
        const bool reportIn = policy.docType().reportSide == StockSide::In;
        const QVariant none;
        insert.bindAll({l.attr, ++oid, v1, h.sn, code(policy.docType().kind), h.number,
                        l.goods, q, l.price, a, l.remark,
                        flowIn ? QVariant(l.qty) : none, flowIn ? QVariant(l.price) : none,
                        flowIn ? QVariant(l.amount) : none, flowIn ? none : QVariant(l.qty),
                        flowIn ? none : QVariant(l.price), flowIn ? none : QVariant(l.amount),
                        reportIn ? QVariant(q) : none, reportIn ? QVariant(l.price) : none,
                        reportIn ? QVariant(a) : none, reportIn ? none : QVariant(-q),
                        reportIn ? none : QVariant(l.price), reportIn ? none : QVariant(-a), l.originalPrice,
                        l.discount, StoredColour(l.backColour), StoredColour(l.foreColour)});
        insert.exec();
    }
    // The caller's document now holds the normalised, kept lines as stored.
    doc.lines = lines;
    // Extras are written in the same transaction, before the commit, so they stand or fall with
    // the rows.
    if (policy.storage.saveExtras)
        policy.storage.saveExtras(app, doc);
    tx.commit();
    return {};
}

QString DeleteStockDoc(App& app, const QString& number, const QByteArray& loadedStamp)
{
    Database& db = app.CurrentDatabase;
    Transaction tx(db);
    // All checks run inside the transaction, so the stamp compared is the one the delete acts on.
    const std::optional<AuditState> state = auditState(db, number.trimmed());
    if (state && state->audited())
        return QStringLiteral("该单据已审核，不能删除！");
    if (loadedStamp.isEmpty() || storedStamp(db, number.trimmed()) != loadedStamp)
        return ChangedElsewhere + QStringLiteral("没有删除！\r\r请重新打开该单据再操作。");
    // The header goes before the lines.
    db.execute(QStringLiteral("DELETE FROM TB1 WHERE F1 = ?"), {number.trimmed()});
    db.execute(QStringLiteral("DELETE FROM TB11 WHERE F0 = ?"), {number.trimmed()});
    tx.commit();
    // The number is released only after a committed delete.
    ReleaseNumber(app, number.trimmed());
    return {};
}

bool StocktakingPending(const Database& db)
{
    // A lock that cannot be read holds nothing back, without a word.
    return SqlScalarChecked(db, QStringLiteral("SELECT F1 FROM TB1 WHERE SRT = '' AND LB = ? LIMIT 1"),
                            {code(DocKind::Stocktaking)})
        .found();
}

BalanceMove StockDocBalanceMove(const Database& db, const StockDocPolicy& policy, const StockDocHeader& head)
{
    // The reserved unit of a count has no account.
    if (policy.docType().counterParty == UnitKind::Reserved)
        return {};
    // The move follows the stored amounts: a return (stored negative) lowers the balance.
    const int sign = policy.docType().headerSign;
    BalanceMove m;
    // Settled: both moves equal the paid figure. Otherwise the amount is owed and the paid figure
    // is paid: with amount 100, paid 30 and sign 1, yf is 100 and fk is 30, while settled they are
    // both 30.
    if (head.settlement == 1) {
        m.yf = sign * head.paid;
        m.fk = sign * head.paid;
    } else {
        m.yf = sign * head.amount;
        m.fk = sign * head.paid;
    }
    // Both moves flip when the unit's kind is the one named in negateFor. For a unit missing from
    // TA1, or one with a null kind, they flip only if negateUnknownUnit is set.
    if (policy.balance.negateFor) {
        const std::optional<QVariant> kind =
            db.scalarRow(QStringLiteral("SELECT LB FROM TA1 WHERE F1 = ? LIMIT 1"), {head.unitCode});
        const bool missing = !kind || kind->isNull();
        if ((missing && policy.balance.negateUnknownUnit) ||
            (!missing && kind->toInt() == code(*policy.balance.negateFor))) {
            m.yf = -m.yf;
            m.fk = -m.fk;
        }
    }
    return m;
}

namespace {

// The stored document of the policy's kind, read once inside the caller's transaction;
// nullopt when no such document has the number.
std::optional<StockDoc> documentOfKind(const Database& db, const StockDocPolicy& policy, const QString& number)
{
    // A number belonging to another kind is treated as not found.
    std::optional<StockDoc> doc = LoadStockDoc(db, number);
    if (doc && doc->head.kind != code(policy.docType().kind))
        return std::nullopt;
    return doc;
}

// The document as the poster takes it, its lines in Oid, rowid order.
PostingDocument postingDocumentOf(const StockDoc& doc, bool retotal)
{
    PostingDocument p;
    p.number = doc.head.number;
    p.date = doc.head.date;
    p.unit = doc.head.unitCode;
    p.auditor = doc.head.auditor;
    p.key = doc.head.postingKey;
    p.signs = StoredSignsOf(DocKind(doc.head.kind), doc.head.department);
    // The header and line amounts go back to their stored signs for the poster.
    p.total = p.signs.header * doc.head.amount;
    p.retotal = retotal;
    p.lines.reserve(size_t(doc.lines.size()));
    for (const StockDocLine& l : doc.lines)
        p.lines.push_back({l.rowid, l.lineNo, l.goods, l.attr, l.postingKey, p.signs.line * l.amount});
    // Loaded lines are ordered by Oid, F1 and rowid; this sort takes F1 out of the order.
    std::stable_sort(p.lines.begin(), p.lines.end(), [](const PostingLine& a, const PostingLine& b) {
        return a.lineNo != b.lineNo ? a.lineNo < b.lineNo : a.rowid < b.rowid;
    });
    return p;
}

// Posts the document of the number; the header amount as the window shows it after.
AuditedDoc auditDocument(App& app, const StockDocPolicy& policy, const QString& number)
{
    // The refusal stays empty on success. Any early return leaves the transaction uncommitted.
    AuditedDoc done;
    done.number = number;
    Database& db = app.CurrentDatabase;
    Transaction tx(db);
    std::optional<StockDoc> doc = documentOfKind(db, policy, number);
    if (!doc) {
        done.refusal = QStringLiteral("找不到单据：") + number;
        return done;
    }
    // Either an auditor or a posting key counts as audited, the same test as AuditState::audited.
    if (!doc->head.auditor.trimmed().isEmpty() || !doc->head.postingKey.isEmpty()) {
        done.refusal = AlreadyAudited;
        return done;
    }
    if (!doc->head.date.isValid()) {
        done.refusal = QStringLiteral("单据 %1 的日期无效，不能审核！").arg(number);
        // Lets the caller tell a bad date apart from other refusals.
        done.undated = true;
        return done;
    }
    if (policy.audit.canAudit) {
        const AuditRefusal refused = policy.audit.canAudit(app, *doc);
        if (!refused.text.isEmpty()) {
            done.refusal = refused.text;
            done.notice = refused.notice;
            done.title = policy.audit.canAuditTitle;
            return done;
        }
    }
    const PostingDocument posting = postingDocumentOf(*doc, policy.audit.retotals);
    PostedDocument posted;
    try {
        // Only UnkeptRunningFigure becomes a refusal here; any other exception leaves this
        // function.
        posted = PostDocument(db, PostingRules::of(app), posting, app.OperatorName,
                              StockDocBalanceMove(db, policy, doc->head), policy.audit.outPrice);
    } catch (const UnkeptRunningFigure& e) {
        // Refused; the transaction is rolled back unwritten.
        done.refusal = e.description();
        return done;
    }
    // The poster's total in stored form, turned back to the form shown.
    doc->head.amount = posting.signs.header * posted.total;
    // Both hooks run before the commit, so their writes are part of the audit.
    if (policy.audit.afterPosting)
        policy.audit.afterPosting(app, *doc);
    if (policy.audit.afterAudit)
        policy.audit.afterAudit(app, *doc);
    tx.commit();
    done.amount = doc->head.amount;
    return done;
}

}  // namespace

QString ZeroQuantityRefusal(const StockDocPolicy& policy, const QVector<StockDocLine>& lines)
{
    // Only for kinds that refuse it. A quantity must be exactly zero to be refused; rows are
    // 1-based.
    if (policy.storage.refusesZeroQuantity)
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].qty == 0)
                return QStringLiteral("第 %1 行,数量不能为 0 ！").arg(i + 1);
    return {};
}

QString AuditStockDoc(App& app, const StockDocPolicy& policy, const QString& number)
{
    return auditDocument(app, policy, number).refusal;
}

AuditedDoc AuditStockDocAnswer(App& app, const StockDocPolicy& policy, const QString& number)
{
    return auditDocument(app, policy, number);
}

// Each number is audited in its own transaction. A DbError becomes that number's refusal with
// amount 0, and the batch goes on to the next number.
QVector<AuditedDoc> AuditStockDocs(App& app, const StockDocPolicy& policy, const QStringList& numbers)
{
    QVector<AuditedDoc> done;
    done.reserve(numbers.size());
    for (const QString& number : numbers) {
        try {
            done << auditDocument(app, policy, number);
        } catch (const DbError& e) {
            done << AuditedDoc{number, e.description(), 0};
        }
    }
    return done;
}

QString UnauditStockDoc(App& app, const StockDocPolicy& policy, const QString& number)
{
    Database& db = app.CurrentDatabase;
    Transaction tx(db);
    const std::optional<StockDoc> doc = documentOfKind(db, policy, number);
    if (!doc)
        return QStringLiteral("找不到单据：") + number;
    // Only the posting key is checked: an auditor's name without a key still counts as not
    // audited.
    if (doc->head.postingKey.isEmpty())
        return NotAudited;
    if (policy.audit.canUnaudit) {
        const QString refused = policy.audit.canUnaudit(db);
        if (!refused.isEmpty())
            return refused;
    }
    // The document is passed with retotal off, and the policy chooses whether the lines keep their
    // auditor.
    UnpostDocument(db, PostingRules::of(app), postingDocumentOf(*doc, false), policy.audit.outPrice,
                   policy.audit.unauditKeepsLineAuditor);
    // After unposting, afterPosting runs again, but afterAudit does not.
    if (policy.audit.afterPosting)
        policy.audit.afterPosting(app, *doc);
    tx.commit();
    return {};
}

std::optional<StockDocLine> GoodsForLine(const App& app, const StockDocPolicy& policy, const QString& code,
                                         const QString& unit, const QDate& date)
{
    // Nullopt for a goods missing from TA4. Stock defaults to 0 when F8 is null.
    const RecordSet rs = app.CurrentDatabase.query(
        QStringLiteral("SELECT F1, F2, F5, F4, ifnull(F8, 0) FROM TA4 WHERE F1 = ? LIMIT 1"), {code.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    StockDocLine l;
    l.goods = rs.text(0, 0);
    l.name = GoodsNameSpec(rs.value(0, 1), rs.value(0, 2));
    l.unit = rs.text(0, 3);
    // A count line starts at the goods' stock, with or without an attribute kept; a value
    // entered on it then gives it the value's posted stock.
    l.book = rs.number(0, 4);
    // The proposed price, or 0 for a kind with no proposer, rounded to the price pattern. The line
    // starts at quantity 1, so its amount equals that price.
    const double price = policy.pricing.proposePrice ? policy.pricing.proposePrice(app, l.goods, unit, date) : 0.0;
    l.price = RoundToPattern(price, app.PriceFormat);
    l.proposed = l.price;
    l.qty = 1;
    l.amount = l.price;
    // A kind with a discount setting (sales) starts the line undiscounted, whether or not
    // the setting is on: the proposed price before discount at discount 1. A department's
    // line has neither (both 0, shown empty), as the quick-entry strip makes it.
    if (policy.pricing.discountSetting != 0) {
        l.discount = 1;
        l.originalPrice = l.price;
    }
    return l;
}

bool AttributeValueKnown(const Database& db, const QString& value)
{
    // A blank value is never known; any stored line with the value counts, posted or not.
    return !value.trimmed().isEmpty() &&
           db.scalarRow(QStringLiteral("SELECT 1 FROM TB11 WHERE HPSX = ? LIMIT 1"), {value.trimmed()}).has_value();
}

void RollUpBomCost(App& app, const QStringList& goods)
{
    // Runs only when both price settings are exactly 1.
    if (app.InboundRefPrice != 1 || app.CostPlusFeePrice != 1 || goods.isEmpty())
        return;
    Database& db = app.CurrentDatabase;
    QStringList marks;
    QVariantList params;
    for (const QString& g : goods) {
        if (g.trimmed().isEmpty())
            continue;
        marks << QStringLiteral("?");
        params << g;
    }
    if (params.isEmpty())
        return;
    // Every product whose bill of materials uses any of the goods is updated, each once thanks to
    // DISTINCT.
    const RecordSet products = db.query(
        QStringLiteral("SELECT DISTINCT F0 FROM Bom WHERE F1 IN (%1)").arg(marks.join(QLatin1Char(','))), params);
    for (int r = 0; r < products.rowCount(); ++r) {
        const QString p = products.text(r, 0);
        // The product's cost is its components' sum scaled by its markup: with F701 at 0.1 and a
        // sum of 50, RkF7 becomes 55. A null F701 counts as 0.
        db.execute(QStringLiteral("UPDATE TA4 SET RkF7 = (1 + ifnull(F701, 0)) * ? WHERE F1 = ?"),
                   {BomCostSum(db, p), p});
    }
}

QString StockDocPrintRuleRefusal(const Database& db, bool audited)
{
    // The setting is rounded, so 1.0 stored as a real matches rule 1. Values other than 1 and 2
    // allow printing at any time.
    const int rule = int(std::lround(SettingValue(db, SetPrintRule)));
    if (rule == 1 && audited)
        return QStringLiteral("根据系统设置，单据只能在审核之前打印。该单据已审核，不能打印！");
    if (rule == 2 && !audited)
        return QStringLiteral("根据系统设置，单据只能在审核之后打印。该单据未审核，不能打印！");
    return {};
}

QPair<QString, QString> StockKey(const App& app, const QString& goods, const QString& attr)
{
    // Without an attribute name the value is dropped, so every line of a goods shares one key
    // whatever attribute it carries.
    return {goods.trimmed().toUpper(), app.HpsxName.isEmpty() ? QString() : attr.trimmed()};
}

QString MissingAttributeRefusal(const App& app, const QVector<AttributeLine>& lines)
{
    if (app.HpsxName.isEmpty())
        return {};
    QStringList marks;
    QVariantList goods;
    for (const AttributeLine& l : lines) {
        const QString g = l.goods.trimmed().toUpper();
        // Only lines with a blank attribute are of interest, and each goods is asked about once.
        if (l.attr.trimmed().isEmpty() && !goods.contains(g)) {
            marks << QStringLiteral("?");
            goods << g;
        }
    }
    if (goods.isEmpty())
        return {};
    // Selects goods whose posted lines all carry an attribute value; goods never posted do not
    // appear, so their blank lines pass.
    const RecordSet kept = app.CurrentDatabase.query(
        QStringLiteral("SELECT upper(F1) FROM TB11 WHERE SRT <> '' AND F1 IN (%1) "
                       "GROUP BY upper(F1) HAVING min(ifnull(HPSX, '') <> '') = 1")
            .arg(marks.join(QLatin1Char(','))),
        goods);
    QSet<QString> byValue;
    for (int r = 0; r < kept.rowCount(); ++r)
        byValue.insert(kept.text(r, 0));
    // The first blank line in the given order whose goods needs a value.
    for (const AttributeLine& l : lines)
        if (l.attr.trimmed().isEmpty() && byValue.contains(l.goods.trimmed().toUpper()))
            return QStringLiteral("第 %1 行[%2]的%3不能为空！").arg(l.row).arg(l.goods, app.HpsxName);
    return {};
}

QString UnknownStripGoodsText(const QString& goodsTerm, const QString& code, const QString& codeHeader)
{
    return goodsTerm + QStringLiteral("资料库中不存在“") + code + QStringLiteral("”这个") + codeHeader +
           QStringLiteral("！\r\r请点击“？”按钮查找系统中存在的") + codeHeader +
           QStringLiteral("，\r\r或在基础数据中增加新的") + goodsTerm + QStringLiteral("资料！");
}

void RollUpLineBomCosts(App& app, const StockDoc& doc)
{
    QStringList goods;
    for (const StockDocLine& l : doc.lines)
        goods << l.goods;
    RollUpBomCost(app, goods);
}

std::optional<DocumentShortage> CheckDocumentStock(const App& app, const StockDoc& doc)
{
    // Off when NoOverIssue is 0.
    if (app.NoOverIssue == 0)
        return std::nullopt;
    // Lines of one goods and attribute value, in the order of their first line.
    QMap<QPair<QString, QString>, int> firstLine;
    QVector<DocumentShortage> groups;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const StockDocLine& l = doc.lines[i];
        const QPair<QString, QString> key = StockKey(app, l.goods, l.attr);
        auto it = firstLine.find(key);
        if (it == firstLine.end()) {
            it = firstLine.insert(key, groups.size());
            groups.append({i + 1, l.goods.trimmed(), key.second, 0, 0});
        }
        groups[*it].needed += l.qty;
    }
    // Groups are checked in first-line order against stock on the document's date, and the first
    // short one is returned with its stock.
    for (DocumentShortage& g : groups) {
        QString attr = g.attr;
        const std::optional<StockShortage> s = CheckStockOnDate(app, g.goods, g.needed, doc.head.date, attr);
        if (s) {
            g.stock = s->stock;
            return g;
        }
    }
    return std::nullopt;
}

AuditRefusal DocumentStockRefusal(App& app, const StockDoc& doc)
{
    const std::optional<DocumentShortage> s = CheckDocumentStock(app, doc);
    if (!s)
        return {};
    // The shortage text comes first and the notice naming the document, line and goods second.
    return {StockShortageText(StockShortage{s->goods, doc.head.date, s->stock}),
            QStringLiteral("在单据[%1]中，第 %2 行[%3]存量不足，不能出库!").arg(doc.head.number).arg(s->line).arg(s->goods)};
}
