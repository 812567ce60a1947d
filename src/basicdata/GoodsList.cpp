/*
 * Builds and runs the goods list query over TA4 with its category from TA3, steps the answer
 * straight into one flat array of cells per row plus the row colours, and lays those cells into a
 * grid with a fixed header. The grid column order differs from the query's field order, so one
 * mapping table converts between them. The remaining helpers read one grid row back as cells,
 * choose how each column sorts, supply the category and unit choices, and read the detail facts of
 * one goods.
 */
#include "basicdata/GoodsList.h"

#include "core/Rounding.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"

QString GoodsListHead()
{
    // Fields 15 and 16 (BColor, FColor) are read apart as row colours and never placed in a cell;
    // the trailing space lets the join be appended directly.
    return QStringLiteral("SELECT TA4.F1, TA4.F2, TA3.F2 AS LB, TA4.F4, TA4.F5, TA4.F7, TA4.F6, TA4.F3, TA4.F71, TA4.F11, "
                          "TA4.V1, TA4.V2, TA4.V3, TA4.V5, TA4.F8, TA4.BColor, TA4.FColor, TA4.HW AS HW, TA4.Gys AS Gys "
                          "FROM TA4 ");
}

GoodsListRows ReadGoodsList(Database& db, const GoodsListQuery& q, const QString& priceFormat,
                            const QString& amountFormat)
{
    // The inner join drops goods whose F3 has no TA3 row; the left join keeps them with a null LB,
    // so their category cell stays empty.
    QString sql = GoodsListHead() + (q.innerJoin ? QStringLiteral("JOIN TA3 ON TA4.F3 = TA3.F1")
                                                 : QStringLiteral("LEFT JOIN TA3 ON TA4.F3 = TA3.F1"));
    QStringList where;
    // The condition is bracketed so an OR inside it cannot swallow the class filter; its own
    // parameters come first, matching the order of the placeholders.
    if (!q.condition.trimmed().isEmpty())
        where << QLatin1Char('(') + q.condition + QLatin1Char(')');
    QVariantList params = q.params;
    // A negative class means no class filter.
    if (q.goodsClass >= 0) {
        where << QStringLiteral("TA4.Fcplj = ?");
        params << q.goodsClass;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY TA4.F1");
    return ReadGoodsListStatement(db, sql, params, priceFormat, amountFormat);
}

// Appends the class as a literal number; whether a WHERE is already there is a case-insensitive
// search for " Where " in the text, e.g. class 3 after a WHERE adds " And TA4.Fcplj = 3".
QString GoodsQueryStatement(const QString& answer, int goodsClass)
{
    QString sql = answer;
    if (goodsClass >= 0)
        sql += (answer.contains(QLatin1String(" Where "), Qt::CaseInsensitive) ? QStringLiteral(" And TA4.Fcplj = ")
                                                                              : QStringLiteral(" Where TA4.Fcplj = ")) +
               QString::number(goodsClass);
    return sql + QStringLiteral(" ORDER BY TA4.F1");
}

GoodsListRows ReadGoodsListStatement(Database& db, const QString& sql, const QVariantList& params,
                                     const QString& priceFormat, const QString& amountFormat)
{
    GoodsListRows out;
    ReadGoodsListStatement(db, sql, params, priceFormat, amountFormat, out);
    return out;
}

void ReadGoodsListStatement(Database& db, const QString& sql, const QVariantList& params, const QString& priceFormat,
                            const QString& amountFormat, GoodsListRows& out)
{
    // Stepped once, straight into the cells: no intermediate record set.
    out = GoodsListRows();
    Statement st(db, sql);
    st.bindAll(params);
    const int pricePlaces = PatternDecimals(priceFormat);
    const int amountPlaces = PatternDecimals(amountFormat);
    // Grid column -> query field.
    static const int field[GoodsListColumns - 1] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17, 18};
    while (st.step()) {
        const size_t base = out.cells.size();
        out.cells.resize(base + GoodsListColumns);
        QString* row = out.cells.data() + base;
        for (int c = 0; c < GoodsListColumns - 1; ++c) {
            const QVariant v = st.column(field[c]);
            // A null field leaves its cell an empty string.
            if (v.isNull())
                continue;
            // Columns 5 and 8 (unit and sales price) take the price places, column 13 the amount
            // places; other doubles keep up to 15 significant digits.
            if (c == 5 || c == 8)
                row[c] = FormatDecimals(v.toDouble(), pricePlaces);
            else if (c == 13)
                row[c] = FormatDecimals(v.toDouble(), amountPlaces);
            else if (v.typeId() == QMetaType::Double)
                row[c] = QString::number(v.toDouble(), 'g', 15);
            else
                row[c] = v.toString();
        }
        // Only rows with a nonzero colour are recorded, by their zero-based row in the result.
        const qint64 back = st.column(15).toLongLong();
        const qint64 fore = st.column(16).toLongLong();
        if (back || fore)
            out.colours.push_back({out.rows, back, fore});
        ++out.rows;
    }
}

void SetGoodsListHeader(Grid* grid, const QString& theHname, const QString& attributeName)
{
    grid->setCols(GoodsListColumns);
    grid->clear();
    grid->clearRows();
    // A header row plus one empty row.
    grid->setRows(2);
    grid->setHeaders({theHname + QStringLiteral("编码"), QStringLiteral("品名"), QStringLiteral("规格型号"),
                      QStringLiteral("所属类别"), QStringLiteral("单位"), QStringLiteral("单价"), QStringLiteral("备注"),
                      QStringLiteral("类别编码"), QStringLiteral("销售单价"), QString(), QString(), QString(), QString(),
                      QString(), QStringLiteral("当前存量"), attributeName, QStringLiteral("供应商"), QString()});
    for (int c = 0; c < GoodsListColumns; ++c)
        grid->setFixedAlignment(c, Qt::AlignCenter);
    for (int c : {0, 1, 2, 6})
        grid->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    for (int c : {3, 4})
        grid->setColAlignment(c, Qt::AlignCenter);
    // The columns of data the list does not show take no room; the current cell may still
    // move into them, which widens them.
    for (int c = 7; c <= 14; ++c)
        grid->setColWidthZero(c);
    grid->setColWidthZero(17);
}

void FillGoodsGrid(Grid* grid, GoodsListRows rows)
{
    // An empty result leaves the header and one blank row instead of loading zero rows.
    if (rows.rows == 0) {
        grid->clearRows();
        grid->setRows(2);
        return;
    }
    // The cells are moved into the grid, which is why the rows are taken by value.
    grid->load(rows.rows, GoodsListColumns, std::move(rows.cells));
    for (const GoodsListRows::Colour& c : rows.colours) {
        // Colours cover columns 0 to 14 only; the attribute, supplier and last columns keep the
        // default. Row c.row + 1 skips the header.
        for (int col = 0; col <= 14; ++col) {
            if (c.back)
                grid->setCellBackColor(c.row + 1, col, Grid::colorFromValue(c.back));
            if (c.fore)
                grid->setCellForeColor(c.row + 1, col, Grid::colorFromValue(c.fore));
        }
    }
}

// Every column's text in grid order, the same order the cells were loaded in.
QStringList GoodsListRowCells(const Grid* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < GoodsListColumns; ++c)
        cells << grid->textMatrix(row, c);
    return cells;
}

GoodsSortKind GoodsListSortKind(int col)
{
    // Columns 5, 8 and 14 (prices and stock) sort as numbers; the hidden, attribute and supplier
    // columns do not sort.
    if ((col >= 0 && col <= 4) || col == 6)
        return GoodsSortKind::Text;
    if (col == 5 || col == 8 || col == 14)
        return GoodsSortKind::Number;
    return GoodsSortKind::None;
}

QStringList GoodsCategoryItems(const Database& db)
{
    QStringList items;
    const RecordSet cats = db.query(QStringLiteral("SELECT F1, F2 FROM TA3 ORDER BY F1"));
    // Each item reads code, a dot, then name, both trimmed.
    for (int r = 0; r < cats.rowCount(); ++r)
        items << cats.text(r, 0).trimmed() + QLatin1Char('.') + cats.text(r, 1).trimmed();
    return items;
}

QStringList GoodsUnitItems(const Database& db)
{
    const RecordSet units =
        db.query(QStringLiteral("SELECT F4 FROM TA4 WHERE F4 <> '' AND F4 IS NOT NULL GROUP BY F4 ORDER BY F4"));
    // Fallback units offered while no goods has a unit yet.
    if (units.isEmpty())
        return {QStringLiteral("PCS"), QStringLiteral("个"), QStringLiteral("支"), QStringLiteral("件"),
                QStringLiteral("Kg"), QStringLiteral("箱")};
    QStringList items;
    for (int r = 0; r < units.rowCount(); ++r)
        items << units.text(r, 0);
    return items;
}

GoodsDetailFacts ReadGoodsDetailFacts(const Database& db, const QString& code, const QString& supplier)
{
    GoodsDetailFacts f;
    // Without a supplier code the name stays at its default.
    if (!supplier.isEmpty())
        f.supplierName = SqlScalar(db, QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ?"), {supplier});
    const ScalarAnswer ref = SqlScalarChecked(db, QStringLiteral("SELECT RkF7 FROM TA4 WHERE F1 = ?"), {code});
    // The reference price and fee rate stay at their defaults when the goods has no row.
    if (ref.found())
        f.refPrice = ref.text;
    const ScalarAnswer fee = SqlScalarChecked(db, QStringLiteral("SELECT F701 FROM TA4 WHERE F1 = ?"), {code});
    if (fee.found())
        f.feeRate = fee.text;
    // Only the picture lookup trims the code.
    f.picture = SqlScalar(db, QStringLiteral("SELECT F9 FROM TA4 WHERE F1 = ?"), {code.trimmed()});
    f.hasStructure = !SqlScalar(db, QStringLiteral("SELECT F0 FROM Bom WHERE F0 = ?"), {code}).isEmpty();
    return f;
}

bool PartsAndStructuresInUse(const Database& db)
{
    // True only when the setting reads exactly "1".
    return SqlScalar(db, QStringLiteral("SELECT setval FROM sysinfo WHERE id = ?"), {SetPartWord}) == QLatin1String("1");
}
