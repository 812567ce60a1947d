/*
 * Builds the unit picker's SQL over TA1 and runs it. kindCondition turns a picker kind into a
 * condition in parentheses and appends its values to the parameter list first, so the box filters
 * added after it line up with their placeholders. ListPickerUnits and UnitItems read the rows.
 * QuickAddUnit checks the boxes in a fixed order before it inserts. UnitKeywordStatement returns
 * statement text with the pattern written into it rather than bound.
 */
#include "basicdata/UnitPicker.h"

#include "core/Kinds.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"

namespace {

// The column searched by each box, in box order; the sixth box, the remark, is F7, so the contact
// column F6 is never searched here.
const char* const BoxColumns[6] = {"F1", "F2", "F3", "F4", "F5", "F7"};

QString likeContains(const QString& safeText)
{
    // The percent signs on both ends let the box text match anywhere inside the column.
    return QLatin1Char('%') + LikePattern(safeText, Wildcards::StarOnly) + QLatin1Char('%');
}

// The units of a picker's kind, with the dual-role units when asked: the
// condition in parentheses, its values appended to `params`.
QString kindCondition(int pickKind, bool withDualRole, QVariantList& params)
{
    QString kind;
    // A side lists every kind except the opposite one and the reserved one, so pick kind 80 keeps
    // suppliers and departments.
    if (pickKind == PickSuppliersAndDepartments) {
        kind = QStringLiteral("LB <> ? AND LB <> ?");
        params << code(UnitKind::Customer) << code(UnitKind::Reserved);
    } else if (pickKind == PickCustomersAndDepartments) {
        kind = QStringLiteral("LB <> ? AND LB <> ?");
        params << code(UnitKind::Supplier) << code(UnitKind::Reserved);
    } else {
        kind = QStringLiteral("LB = ?");
        params << pickKind;
    }
    if (withDualRole)
        kind += QStringLiteral(" OR SCSF = 1");
    // The parentheses keep the added OR SCSF = 1 from escaping the AND filters that callers append
    // after this condition.
    return QLatin1Char('(') + kind + QLatin1Char(')');
}

}  // namespace

bool PickerOffersDualRole(const Database& db, int pickKind, bool noDualRole)
{
    if (pickKind == code(UnitKind::Department) || noDualRole)
        return false;
    return SettingValue(db, SetDualRoleUnits) == 1;
}

RecordList ListPickerUnits(Database& db, int pickKind, bool withDualRole, const UnitPickerBoxes& boxes)
{
    QVariantList params;
    QString sql = QStringLiteral("SELECT F1, F2, F3, F4, F5, F7 FROM TA1 WHERE ") +
                  kindCondition(pickKind, withDualRole, params);
    for (int i = 0; i < 6; ++i) {
        const QString safe = SqlSafe(boxes[size_t(i)]);
        // A box that is empty after SqlSafe adds no filter, so all-empty boxes list every unit of
        // the kind.
        if (safe.isEmpty())
            continue;
        // The C++ "\\" puts a single backslash into the SQL, so a backslash in the bound pattern
        // escapes the character after it.
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(BoxColumns[i]));
        params << likeContains(safe);
    }
    sql += QStringLiteral(" ORDER BY F1");
    return ListRecords(db, sql, 6, -1, params);
}

QStringList UnitItems(const Database& db, int pickKind, UnitItemsRule rule)
{
    QStringList items;
    UnitItems(db, pickKind, rule, items);
    return items;
}

void UnitItems(const Database& db, int pickKind, UnitItemsRule rule, QStringList& items)
{
    // Cleared first, so items from an earlier call do not stay in front of the new ones.
    items.clear();
    QVariantList params;
    QString sql = QStringLiteral("SELECT F1, F2 FROM TA1 WHERE ") + kindCondition(pickKind, rule.dualRole, params);
    if (!rule.blanksToo)
        sql += QStringLiteral(" AND F1 IS NOT NULL AND F2 IS NOT NULL");
    sql += rule.kindBeforeCode ? QStringLiteral(" ORDER BY LB, F1") : QStringLiteral(" ORDER BY F1");
    // Row by row, so that a read failing part way leaves the units read before it.
    Statement st(db, sql);
    st.bindAll(params);
    while (st.step()) {
        if (rule.blanksToo)
            items << st.text(0).trimmed() + QLatin1Char('.') + st.text(1).trimmed();
        else
            items << st.text(0) + QLatin1Char('.') + st.text(1);
    }
}

int QuickAddKind(int pickKind)
{
    switch (pickKind) {
    case code(UnitKind::Supplier):
    case code(UnitKind::Customer):
    case code(UnitKind::Department):
        // A plain kind adds units of its own kind, and a side adds its non-department kind, so 81
        // adds customers; anything else has no kind to add.
        return pickKind;
    case PickSuppliersAndDepartments:
        return code(UnitKind::Supplier);
    case PickCustomersAndDepartments:
        return code(UnitKind::Customer);
    default:
        return -1;
    }
}

RecordSaveResult QuickAddUnit(Database& db, int pickKind, UnitPickerBoxes& boxes)
{
    const int kind = QuickAddKind(pickKind);
    // The code is checked for emptiness before it is normalised, then the name, the point and the
    // holder, so the statuses come in that order. The kind is checked only after all of them, so a
    // list that cannot add still reports what is wrong with the boxes.
    if (SqlSafe(boxes[0]).isEmpty())
        return {RecordSaveStatus::EmptyCode, {}};
    // Written back into the box so that the caller shows the code as it will be stored.
    boxes[0] = NormaliseCode(boxes[0]);
    if (SqlSafe(boxes[1]).isEmpty())
        return {RecordSaveStatus::EmptyName, {}};
    if (boxes[0].contains(QLatin1Char('.')))
        return {RecordSaveStatus::CodeHasPoint, {}};
    const std::optional<QVariant> holder =
        db.scalarRow(QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ? LIMIT 1"), {boxes[0]});
    if (holder)
        return {RecordSaveStatus::CodeTaken, holder->toString()};
    for (int i = 2; i < 6; ++i)
        SqlSafe(boxes[size_t(i)]);
    if (kind < 0)
        throw DbError(-1, QStringLiteral("这个列表不能新增档案。"));
    // Boxes 2 to 5 go to F3, F4, F5 and F7, as in BoxColumns; the contact F6 gets a single blank
    // and the opening balance NK gets 0.
    db.execute(QStringLiteral("INSERT INTO TA1 (LB, F1, F2, F3, F4, F5, F7, F6, NK) VALUES (?, ?, ?, ?, ?, ?, ?, ' ', 0)"),
               {kind, boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5]});
    return {};
}

QString UnitKeywordStatement(const QString& head, const QString& keyword)
{
    const QString safe = SqlSafe(keyword);
    if (safe.isEmpty())
        return head;
    // The pattern is written in as a quoted literal because only statement text is returned, with
    // no parameters, and the same literal is repeated for F1 to F7.
    const QString pattern = SqlLiteral(likeContains(safe)) + QStringLiteral(" ESCAPE '\\'");
    QString where = QStringLiteral(" Where (F1 like ") + pattern;
    for (int n = 2; n <= 7; ++n)
        where += QStringLiteral(" or F%1 like ").arg(n) + pattern;
    return head + where + QStringLiteral(") ");
}
