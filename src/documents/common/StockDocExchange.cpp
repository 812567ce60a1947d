/*
 * Builds the select head and searchable fields for the stock-document search dialog, strips that
 * head from the dialog's answer to leave its condition, joins caption/value pairs into export
 * header and footer lines, and picks the supplier code that limits the goods picker. The functions
 * share no state. StockDocSearchCondition only strips a head that matches, character for
 * character, the one StockDocSearchHead built for the same columns.
 */
#include "documents/common/StockDocExchange.h"

#include "core/CodeOfItem.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "documents/common/StockDocService.h"
#include "platform/Database.h"
#include "print/PlistPrint.h"

QString StockDocSearchHead(const QString& columns)
{
    // A non-empty column list is used exactly as given; only an empty one falls back to the
    // receipts' field list.
    const QString fields = columns.isEmpty() ? QStringLiteral("TB1.F1,TB1.F2,TA1.F2 AS LB,TB1.F5,TB1.F6,TB1.F9,TB1.F10,"
                                                              "TB1.F3,TB1.K9,TB1.K,TB1.Kstr,TB1.OD,TB1.BColor,TB1.FColor")
                                             : columns;
    return QStringLiteral("select ") + fields + QStringLiteral("  from TB1 left join TA1 on TB1.F3=TA1.F1  ");
}

QVector<QueryField> StockDocSearchFields(const QStringList& listHeaders, const QVector<ListField>& columns)
{
    // The header over the (last) column of the field.
    const auto header = [&](ListField field) {
        // If a field sits in several columns, the rightmost column's header wins. A field missing
        // from columns, or past the end of listHeaders, gets "".
        const int c = int(columns.lastIndexOf(field));
        return c >= 0 && c < listHeaders.size() ? listHeaders[c] : QString();
    };
    QVector<QueryField> fields{{header(ListField::Number), QStringLiteral("TB1.F1"), QueryFieldType::Text},
                               {header(ListField::Date), QStringLiteral("TB1.F2"), QueryFieldType::Date},
                               {header(ListField::UnitCode), QStringLiteral("TB1.F3"), QueryFieldType::Text},
                               {header(ListField::EnteredBy), QStringLiteral("TB1.F5"), QueryFieldType::Text},
                               {header(ListField::Auditor), QStringLiteral("TB1.F6"), QueryFieldType::Text},
                               {header(ListField::Amount), QStringLiteral("TB1.F9"), QueryFieldType::Number},
                               {header(ListField::Note), QStringLiteral("TB1.F10"), QueryFieldType::Text}};
    // The extra item is searchable only when its column has a non-empty header.
    if (!header(ListField::Extra).isEmpty())
        fields.append({header(ListField::Extra), QStringLiteral("TB1.OD"), QueryFieldType::Text});
    return fields;
}

std::optional<QString> StockDocSearchCondition(const QString& answer, const QString& head)
{
    if (answer.isEmpty())
        return std::nullopt;
    // For example, head + " Where TB1.F1 like 'A%'" leaves "TB1.F1 like 'A%'". An answer that does
    // not start with head is kept whole, and a bare head gives "".
    QString rest = answer.startsWith(head) ? answer.mid(head.size()) : answer;
    rest = rest.trimmed();
    if (rest.startsWith(QLatin1String("Where "), Qt::CaseInsensitive))
        rest = rest.mid(6).trimmed();
    return rest;
}

QString StockDocExportHeader(const QVector<QPair<QString, QString>>& items)
{
    QStringList parts;
    for (const auto& [caption, value] : items)
        parts << caption << value;
    return parts.join(QLatin1Char(','));
}

QString StockDocExportFooter(const QVector<QPair<QString, QString>>& firstLine,
                             const QPair<QString, QString>& secondLine)
{
    // For example, firstLine {("a","1")} with secondLine ("b","2") gives ",a,1\rb,2".
    return QLatin1Char(',') + StockDocExportHeader(firstLine) + QLatin1Char('\r') +
           StockDocExportHeader({secondLine});
}

bool FixedSupplierSetting(const Database& db)
{
    return SettingValue(db, SetFixedSupplier) == 1;
}

QString SupplierGoodsFilter(const Database& db, bool fixedSupplierOn, const QString& unitText)
{
    if (!fixedSupplierOn)
        return {};
    const QString code = CodeOfItem(unitText, {.trimmed = true, .upperCase = true, .leadingPointIsCode = true});
    if (code.isEmpty())
        return {};
    // The code becomes the filter only when this query's F2 result for it is non-empty; otherwise
    // there is no filter.
    return SqlScalar(db, QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ?"), {code}).isEmpty() ? QString() : code;
}
