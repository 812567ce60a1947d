/*
 * Writes workbook packages for reader tests. WriteZip builds a zip from named parts with libzip.
 * WriteMinimalXlsx fills it with a workbook, its relationship to one sheet, and that sheet. The
 * two other writers damage that sheet: one cuts its XML short before zipping, and one patches the
 * stored bytes after libzip has written the checksums. Failures report through QTest macros, which
 * return from the writer at once.
 */
#include "support/SheetFiles.h"

#include <QFile>
#include <QTest>

#include <zip.h>

namespace {

QByteArray workbookXml()
{
    return "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

QByteArray relationshipsXml()
{
    return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
}

QByteArray sheetXml(const QByteArray& sheetData)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
           "</sheetData></worksheet>";
}

}  // namespace

void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& parts, bool stored)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    QVERIFY(z);
    // libzip reads each buffer only when the archive closes, so every part's bytes are held here
    // until zip_close. The copies share the parts' data, whose pointer stays put when the list
    // grows.
    QList<QByteArray> keep;
    for (const auto& p : parts) {
        keep << p.second;
        zip_source_t* s = zip_source_buffer(z, keep.last().constData(), zip_uint64_t(keep.last().size()), 0);
        const zip_int64_t index = zip_file_add(z, p.first.toUtf8().constData(), s, ZIP_FL_OVERWRITE);
        QVERIFY(index >= 0);
        // A stored part keeps its bytes verbatim in the file, which WriteXlsxWithBadChecksum needs
        // in order to find and patch them.
        if (stored)
            QCOMPARE(zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
    }
    QCOMPARE(zip_close(z), 0);
}

void WriteMinimalXlsx(const QString& path, const QByteArray& sheetData, bool stored)
{
    WriteZip(path,
             {{QStringLiteral("xl/workbook.xml"), workbookXml()},
              {QStringLiteral("xl/_rels/workbook.xml.rels"), relationshipsXml()},
              {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(sheetData)}},
             stored);
}

void WriteXlsxWithSheetCutOff(const QString& path, const QByteArray& sheetData, int at)
{
    // The length of the sheet XML up to the start of its closing tag, plus `at`. For sheetData
    // "<row/>" and at 3, the part ends in "<sheetData><ro" with no closing tags.
    const int bytes = int(sheetXml(QByteArray()).indexOf("</sheetData>")) + at;
    WriteZip(path, {{QStringLiteral("xl/workbook.xml"), workbookXml()},
                    {QStringLiteral("xl/_rels/workbook.xml.rels"), relationshipsXml()},
                    {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml(sheetData).left(bytes)}});
}

void WriteXlsxWithBadChecksum(const QString& path, const QByteArray& sheetData, const QByteArray& was,
                              const QByteArray& now)
{
    // Equal sizes keep every offset and size in the zip headers right, so only the checksum
    // disagrees.
    QCOMPARE(now.size(), was.size());
    WriteMinimalXlsx(path, sheetData, true);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // The first occurrence anywhere in the package is patched, so `was` must not appear earlier,
    // in headers, part names or the other parts.
    const qsizetype at = bytes.indexOf(was);
    QVERIFY(at > 0);
    bytes.replace(at, was.size(), now);
    QVERIFY(f.seek(0));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Cell references are single letters counted from 'A', so a row holds at most 26 texts. Texts go
// in unescaped and must already be valid XML. InlineRow(2, {"x"}) gives <row r="2"><c r="A2"
// t="inlineStr"><is><t>x</t></is></c></row>.
QByteArray InlineRow(int row, const QByteArrayList& texts)
{
    const QByteArray r = QByteArray::number(row);
    QByteArray xml = "<row r=\"" + r + "\">";
    for (int c = 0; c < texts.size(); ++c)
        xml += "<c r=\"" + QByteArray(1, char('A' + c)) + r + "\" t=\"inlineStr\"><is><t>" + texts[c] + "</t></is></c>";
    return xml + "</row>";
}
