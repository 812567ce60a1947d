#include "support/ImportGrid.h"

#include "platform/Grid.h"

void FillImportGrid(GridModel& g, const QVector<QStringList>& rows)
{
    // The grid is as wide as the longest row, with at least one column, and shorter rows leave
    // their trailing cells empty. Rows {"a","b"} and {"c"} give width 2 and cells a, b, c and one
    // empty cell.
    int width = 1;
    for (const QStringList& r : rows)
        width = qMax(width, int(r.size()));
    g.setRows(1);
    g.setCols(width);
    std::vector<QString> cells(size_t(rows.size()) * size_t(width));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            cells[size_t(r) * size_t(width) + size_t(c)] = rows[r][c];
    g.setData(int(rows.size()), width, std::move(cells));
    for (int c = 0; c < width; ++c)
        g.setText(0, c, QString(QChar(u'A' + c)));
}

QStringList Mapping(int n, const QList<QPair<int, QString>>& set)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QString();
    for (const auto& p : set)
        m[p.first] = p.second;
    return m;
}
