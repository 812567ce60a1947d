/*
 * Runs one statement and flattens its rows into a RecordList: cells as text, row after row, plus
 * the colours of rows whose BColor or FColor is nonzero.
 */
#include "forms/RecordList.h"

#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/SqlFunctions.h"

RecordList ListRecords(Database& db, const QString& sql, int textCols, int numberCol, const QVariantList& params)
{
    RecordList list;
    ListRecords(db, sql, textCols, numberCol, params, list);
    return list;
}

void ListRecords(Database& db, const QString& sql, int textCols, int numberCol, const QVariantList& params,
                 RecordList& list)
{
    // Resetting first means a reused list keeps nothing from an earlier read; if a step throws,
    // only the rows read before it stay.
    list = RecordList();
    Statement st(db, sql);
    st.bindAll(params);
    // Columns are read by position up to the later of the two. For example, textCols 3 with
    // numberCol 4 gives 5 columns, and column 3 is read as text.
    list.cols = numberCol >= textCols ? numberCol + 1 : textCols;
    const int fields = st.columnCount();
    int back = -1;
    int fore = -1;
    // The colour fields are found once, by name and ignoring case, before any row is stepped.
    for (int c = 0; c < fields; ++c) {
        const QString name = st.columnName(c);
        if (name.compare(QLatin1String("BColor"), Qt::CaseInsensitive) == 0)
            back = c;
        else if (name.compare(QLatin1String("FColor"), Qt::CaseInsensitive) == 0)
            fore = c;
    }
    while (st.step()) {
        // A position past the statement's fields gets an empty cell, so each row keeps exactly
        // cols cells.
        for (int c = 0; c < list.cols; ++c) {
            if (c == numberCol)
                list.cells.push_back(NumText(st.column(c).toDouble()));
            else if (c < fields)
                list.cells.push_back(st.column(c).toString());
            else
                list.cells.emplace_back();
        }
        const qint64 b = back >= 0 ? st.column(back).toLongLong() : 0;
        const qint64 f = fore >= 0 ? st.column(fore).toLongLong() : 0;
        // Zero in both means no stored colour, and such a row gets no entry; list.rows is still
        // this row's 0-based index here.
        if (b != 0 || f != 0)
            list.colours.push_back({list.rows, b, f});
        ++list.rows;
    }
}
