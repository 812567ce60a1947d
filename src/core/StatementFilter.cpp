/*
 * Appends conditions to the caller's statement text and parameter list, both held by reference, so
 * each call changes them in place and returns the filter for chaining. CodeKey folds ASCII case
 * for map lookups.
 */
#include "core/StatementFilter.h"

#include "core/SqlText.h"

StatementFilter& StatementFilter::code(const QString& column, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return *this;
    // A typed "*" or "?" switches to LIKE, and LikePattern escapes any literal "%", "_" or "\" so
    // ESCAPE '\' matches them as typed.
    if (t.contains(QLatin1Char('*')) || t.contains(QLatin1Char('?'))) {
        m_sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(column);
        m_params << LikePattern(t);
    } else {
        m_sql += QStringLiteral(" AND %1 = ?").arg(column);
        m_params << t;
    }
    return *this;
}

StatementFilter& StatementFilter::like(const QString& column, const QString& typed, Match match)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return *this;
    m_sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(column);
    // Anywhere wraps the text in stars before conversion, so "ab" becomes "%ab%"; StarOnly keeps a
    // typed "?" literal.
    m_params << LikePattern(match == Anywhere ? QStringLiteral("*") + t + QStringLiteral("*") : t, Wildcards::StarOnly);
    return *this;
}

StatementFilter& StatementFilter::equals(const QString& column, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return *this;
    m_sql += QStringLiteral(" AND %1 = ?").arg(column);
    m_params << t;
    return *this;
}

StatementFilter& StatementFilter::present(const QString& column)
{
    // Binds no value, so m_params gets nothing and stays in step with the placeholders.
    m_sql += QStringLiteral(" AND %1 IS NOT NULL").arg(column);
    return *this;
}

std::string CodeKey(QByteArrayView code)
{
    std::string key(code.data(), size_t(code.size()));
    // Only A–Z is lowered; bytes above 0x7F, such as those of UTF-8 characters, stay as stored.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return key;
}
