/*
 * Cuts a text at its first "." to its code, trimming, upper-casing and keeping a leading "." as
 * the rule asks.
 */
#include "core/CodeOfItem.h"

QString CodeOfItem(const QString& text, CodeOfItemRule rule)
{
    const QString t = rule.trimmed ? text.trimmed() : text;
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString code = point < 0 || (point == 0 && rule.leadingPointIsCode) ? t : t.left(point);
    if (rule.trimmed)
        code = code.trimmed();
    return rule.upperCase ? code.toUpper() : code;
}
