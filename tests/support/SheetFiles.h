#pragma once
// Workbook packages made byte by byte, for tests of what the readers make of
// files no spreadsheet program writes: parts cut off, checksums that fail.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// A package holding the given parts (name -> content), made with libzip;
// `stored` keeps the parts uncompressed, so their bytes stand in the file as given.
void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts, bool stored = false);

// A minimal workbook whose only sheet, "S", holds `sheetData` (the <sheetData> body).
void WriteMinimalXlsx(const QString& path, const QByteArray& sheetData, bool stored = false);

// The same workbook with its sheet's XML cut off where byte `at` of
// `sheetData` stands (the package itself is whole).
void WriteXlsxWithSheetCutOff(const QString& path, const QByteArray& sheetData, int at);
