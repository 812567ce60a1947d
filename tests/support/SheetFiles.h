#pragma once
// Workbook packages made byte by byte, for tests of what the readers make of
// files no spreadsheet program writes: parts cut off, checksums that fail.

#include <QByteArray>
#include <QByteArrayList>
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

// A stored (uncompressed) workbook whose sheet's first `was` became `now`
// after its checksum was taken: every byte reads, the checksum then fails.
void WriteXlsxWithBadChecksum(const QString& path, const QByteArray& sheetData, const QByteArray& was,
                              const QByteArray& now);

// One <row> of a sheet: row `row` (from 1) with inline texts in columns A, B, ...
QByteArray InlineRow(int row, const QByteArrayList& texts);
