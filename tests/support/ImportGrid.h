#pragma once
// An import grid and its mapping texts as the import windows' frame leaves
// them, for the tests that run an import without its window.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class GridModel;

// An import grid as the frame leaves it: row 0 holds the letters, data from row 1.
void FillImportGrid(GridModel& g, const QVector<QStringList>& rows);

// Mapping texts: `n` empty rows with the given ones set ({field, "C"}).
QStringList Mapping(int n, const QList<QPair<int, QString>>& set);
