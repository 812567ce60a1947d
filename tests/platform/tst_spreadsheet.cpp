/*
 * Tests the spreadsheet layer: `XlsxWriter` and `CsvWriter` on the way out, and `SheetNames`,
 * `ReadSheet` and `ReadTextFile` on the way in. Every failure must surface as a `SpreadsheetError`
 * with a Chinese message, and a partial read must carry the whole rows read before the failure in
 * `rowsRead`. Workbooks are cross-checked against openpyxl, and those tests are skipped when it is
 * absent. Bad and partly failing files are built with support helpers. Several tests list the
 * folder afterwards to show that neither writing nor reading leaves stray or replaced files.
 */
#include "platform/Spreadsheet.h"
#include "support/FailingReads.h"
#include "support/Openpyxl.h"
#include "support/SheetFiles.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// A failed open marks the test failed but returns only from this helper. The caller carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Reads a file the way the import window does: text by its name, else as a workbook.
QVector<QStringList> readAsImport(const QString& path)
{
    if (path.endsWith(QLatin1String(".csv")) || path.endsWith(QLatin1String(".txt")))
        return ReadTextFile(path);
    // Reads the first sheet. A file with no sheets hands `ReadSheet` an empty name.
    const QStringList names = SheetNames(path);
    return ReadSheet(path, names.value(0));
}

// True if any character lies in the CJK Unified Ideographs block, which is used to check that
// error messages are written for the Chinese-speaking user.
bool hasChinese(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

}  // namespace

class TestSpreadsheet : public QObject {
    Q_OBJECT
private slots:
    void xlsxRoundTrip();
    void xlsxReadByOpenpyxl();
    void openpyxlWorkbookReads();
    void writerNeverReplacesAFile();
    void textEncodings_data();
    void textEncodings();
    void textSplitting();
    void badFiles_data();
    void badFiles();
    void partOfAFileBeforeItFails_data();
    void partOfAFileBeforeItFails();
};

void TestSpreadsheet::xlsxRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.xlsx"));
    {
        // The scoped writer is finished and destroyed before the file is read back.
        XlsxWriter w(path, QStringLiteral("mysheet"));
        w.text(0, 0, QStringLiteral("编码"));
        w.text(0, 1, QStringLiteral("数量"));
        w.text(1, 0, QStringLiteral("0012"));
        w.number(1, 1, 12.5);
        w.text(2, 0, QStringLiteral("a'b\"c"));
        w.number(2, 1, 3);
        w.finish();
    }
    QCOMPARE(SheetNames(path), QStringList{QStringLiteral("mysheet")});
    const QVector<QStringList> rows = ReadSheet(path, QStringLiteral("mysheet"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("编码"), QStringLiteral("数量")}));
    // `0012` was written as text and keeps its leading zeros. Numbers read back in short form, so
    // 3 comes back as `3`.
    QCOMPARE(rows.at(1), (QStringList{QStringLiteral("0012"), QStringLiteral("12.5")}));
    QCOMPARE(rows.at(2), (QStringList{QStringLiteral("a'b\"c"), QStringLiteral("3")}));
    // Only the finished file is in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.xlsx")});
}

void TestSpreadsheet::xlsxReadByOpenpyxl()
{
    SKIP_WITHOUT_OPENPYXL();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.xlsx"));
    XlsxWriter w(path, QStringLiteral("mysheet"));
    w.text(0, 0, QStringLiteral("0012"));
    w.number(0, 1, 7);
    w.finish();
    const auto rows = OpenpyxlRead(path);
    QCOMPARE(rows.size(), 1);
    // `s` and `n` are openpyxl's cell types. The text `0012` must be stored as a string and 7 as a
    // number.
    QCOMPARE(rows[0][0].type, QStringLiteral("s"));
    QCOMPARE(rows[0][0].value.toString(), QStringLiteral("0012"));
    QCOMPARE(rows[0][1].type, QStringLiteral("n"));
    QCOMPARE(rows[0][1].value.toDouble(), 7.0);
}

void TestSpreadsheet::openpyxlWorkbookReads()
{
    SKIP_WITHOUT_OPENPYXL();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("peer.xlsx"));
    // openpyxl writes shared strings, styles with date formats and several sheets.
    RunOpenpyxl(QStringLiteral(
                    "wb = openpyxl.Workbook()\n"
                    "ws = wb.active\n"
                    "ws.title = '货品'\n"
                    "ws.append(['编码', '名称', '日期', '数量', '时间'])\n"
                    "ws.append(['0012', \"it's \\\"q\\\"\", datetime.datetime(2024, 5, 13), 12, datetime.datetime(2024, 1, 2, 8, 30)])\n"
                    "ws.append(['A2', '名称', None, 2.75, None])\n"
                    "ws['E3'] = 1.5\n"
                    "ws['E3'].number_format = '0.00'\n"
                    "ws2 = wb.create_sheet('第二页')\n"
                    "ws2['B2'] = 'x'\n"
                    "wb.save(sys.argv[1])\n"),
                {path});
    QCOMPARE(SheetNames(path), (QStringList{QStringLiteral("货品"), QStringLiteral("第二页")}));
    const QVector<QStringList> rows = ReadSheet(path, QStringLiteral("货品"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).at(0), QStringLiteral("0012"));
    QCOMPARE(rows.at(1).at(1), QStringLiteral("it's \"q\""));
    // A date-only value reads as year-month-day. The date with a time, below, adds hours, minutes
    // and seconds.
    QCOMPARE(rows.at(1).at(2), QStringLiteral("2024-05-13"));
    QCOMPARE(rows.at(1).at(3), QStringLiteral("12"));
    QCOMPARE(rows.at(1).at(4), QStringLiteral("2024-01-02 08:30:00"));
    QCOMPARE(rows.at(2).at(2), QString());
    QCOMPARE(rows.at(2).at(3), QStringLiteral("2.75"));
    // The number is read as its value. The `0.00` format of cell `E3` is not applied.
    QCOMPARE(rows.at(2).at(4), QStringLiteral("1.5"));
    const QVector<QStringList> second = ReadSheet(path, QStringLiteral("第二页"));
    // The only cell is `B2`, yet the row and column before it are kept as empties, so positions
    // match the sheet.
    QCOMPARE(second.size(), 2);
    QCOMPARE(second.at(1), (QStringList{QString(), QStringLiteral("x")}));
}

void TestSpreadsheet::writerNeverReplacesAFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.csv"));
    writeBytes(path, "mine");
    // Both writers refuse an existing file when they are created. The parentheses keep the
    // `XlsxWriter` comma out of the macro's argument list.
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, CsvWriter{path});
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, (XlsxWriter{path, QStringLiteral("s")}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));

    // A file that appears under the name while the export runs is not replaced either.
    const QString late = dir.filePath(QStringLiteral("late.csv"));
    // The writer is created while `late.csv` does not exist yet, and `finish` is the step that
    // must notice the newcomer.
    CsvWriter w(late);
    w.line(QStringLiteral("a,b"));
    writeBytes(late, "other");
    QVERIFY_THROWS_EXCEPTION(SpreadsheetError, w.finish());
    QFile g(late);
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), QByteArray("other"));
    // Only `keep.csv` and `late.csv` remain, so the failed writer left no temporary file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestSpreadsheet::textEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("编码,名称\r\nA1,螺丝钉\r\n");
    QStringEncoder gb("GB18030");
    QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF" + text.toUtf8());
    QTest::newRow("utf-8") << text.toUtf8();
    // The same text in UTF-8 with a BOM, plain UTF-8 and GB18030. The reader must recognise each
    // encoding by itself.
    QTest::newRow("gb18030") << QByteArray(gb.encode(text));
}

void TestSpreadsheet::textEncodings()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.csv"));
    writeBytes(path, bytes);
    const QVector<QStringList> rows = ReadTextFile(path);
    // The trailing CR LF ends the second line and does not add an empty third row.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("编码"), QStringLiteral("名称")}));
    QCOMPARE(rows.at(1), (QStringList{QStringLiteral("A1"), QStringLiteral("螺丝钉")}));
}

void TestSpreadsheet::textSplitting()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.txt"));
    writeBytes(path, "a,b,\n\nx,,y\n\"p,q\", z \n");
    const QVector<QStringList> rows = ReadTextFile(path);
    QCOMPARE(rows.size(), 4);
    // The trailing empty field of `a,b,` is dropped, while the inner one of `x,,y` stays. A blank
    // line becomes an empty row.
    QCOMPARE(rows.at(0), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QCOMPARE(rows.at(1), QStringList());
    QCOMPARE(rows.at(2), (QStringList{QStringLiteral("x"), QString(), QStringLiteral("y")}));
    // Quotes have no meaning to the splitter. It cuts at every comma and keeps the spaces around `
    // z `.
    QCOMPARE(rows.at(3), (QStringList{QStringLiteral("\"p"), QStringLiteral("q\""), QStringLiteral(" z ")}));
    // An empty file is a text of no lines.
    const QString empty = dir.filePath(QStringLiteral("e.csv"));
    writeBytes(empty, QByteArray());
    QCOMPARE(ReadTextFile(empty).size(), 0);
}

void TestSpreadsheet::badFiles_data()
{
    QTest::addColumn<QString>("name");
    // Each kind selects a case in the switch in `badFiles`. Both picture rows share kind 2 under
    // different extensions.
    QTest::addColumn<int>("kind");  // how the file is made (see badFiles)
    QTest::newRow("truncated xlsx") << "t.xlsx" << 0;
    QTest::newRow("empty xlsx") << "e.xlsx" << 1;
    QTest::newRow("picture renamed xlsx") << "p.xlsx" << 2;
    QTest::newRow("picture renamed csv") << "p.csv" << 2;
    QTest::newRow("zip without workbook") << "z.xlsx" << 3;
    QTest::newRow("huge row csv") << "h.csv" << 4;
    QTest::newRow("column beyond the format") << "h.xlsx" << 5;
    QTest::newRow("row beyond the format") << "r.xlsx" << 6;
    QTest::newRow("utf-16 csv") << "u.csv" << 7;
    QTest::newRow("neither utf-8 nor gb18030") << "w.csv" << 8;
    QTest::newRow("truncated xls") << "t.xls" << 9;
    QTest::newRow("broken sheet xml") << "x.xlsx" << 10;
}

void TestSpreadsheet::badFiles()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    switch (kind) {
    case 0: {
        // A valid 200-row workbook cut to half its bytes, then deleted, so that only the bad file
        // is in the folder.
        const QString good = dir.filePath(QStringLiteral("good.xlsx"));
        XlsxWriter w(good, QStringLiteral("s"));
        for (int r = 0; r < 200; ++r)
            w.text(r, 0, QStringLiteral("row %1").arg(r));
        w.finish();
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        writeBytes(path, f.readAll().left(int(f.size() / 2)));
        QFile::remove(good);
        break;
    }
    case 1:
        writeBytes(path, QByteArray());
        break;
    case 2: {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(path, "PNG"));
        break;
    }
    case 3:
        WriteZip(path, {{QStringLiteral("readme.txt"), "hello"}});
        break;
    case 4:
        // A single line of 20000 commas, a row the reader must reject.
        writeBytes(path, QByteArray(20000, ','));
        break;
    case 5:
        // Column `XFE` is one past `XFD`, the last column an xlsx sheet allows.
        WriteMinimalXlsx(path, "<row r=\"1\"><c r=\"XFE1\" t=\"inlineStr\"><is><t>x</t></is></c></row>");
        break;
    case 6:
        // Row 2000000 lies beyond the 1048576 rows an xlsx sheet allows.
        WriteMinimalXlsx(path, "<row r=\"2000000\"><c r=\"A2000000\"><v>1</v></c></row>");
        break;
    case 7: {
        QStringEncoder u16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        // UTF-16 with a BOM is not among the accepted encodings, so it must be refused, not
        // misread.
        writeBytes(path, u16.encode(QStringLiteral("编码,名称\r\n")));
        break;
    }
    case 8:
        writeBytes(path, "A1,\x80\xFF\xFE\x80,x\r\n");
        break;
    case 9:
        // A short `.xls` file: eight header bytes followed by 100 filler bytes.
        writeBytes(path, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(100, '\x01'));
        break;
    case 10:
        // The second `<row>` is never closed, so the sheet XML is malformed.
        WriteMinimalXlsx(path, "<row r=\"1\"><c r=\"A1\"><v>1</v></c><row>");
        break;
    }
    // Listed after the bad file is made, so the final comparison catches any file the reader
    // creates or removes.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    try {
        readAsImport(path);
        QFAIL("a bad file was read");
    } catch (const SpreadsheetError& e) {
        QVERIFY2(hasChinese(e.message()), qPrintable(e.message()));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

void TestSpreadsheet::partOfAFileBeforeItFails_data()
{
    // Four inline-string rows: a header and then `G1`, `G2`, `G3` in column `A`.
    const QByteArray sheet = InlineRow(1, {"编码"}) + InlineRow(2, {"G1"}) + InlineRow(3, {"G2"}) + InlineRow(4, {"G3"});
    const QByteArray text = "G1,螺丝\r\nG2,螺母\r\nG3,垫片\r\n";
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");  // the text file, or the sheet's <sheetData> body
    // Text: reads fail from this byte on; workbook: the sheet's XML ends here;
    // -1: the workbook is stored whole but its sheet's checksum fails ("G3" became "G9").
    QTest::addColumn<int>("cut");
    QTest::addColumn<QStringList>("columnA");  // of the rows handed back with the error
    // The sheet's XML ends just before `G2`, so row 2 is cut through and only the header and `G1`
    // come back.
    QTest::newRow("sheet cut inside a row") << "a.xlsx" << sheet << int(sheet.indexOf("G2")) << QStringList{"编码", "G1"};
    QTest::newRow("sheet cut between rows")
        << "b.xlsx" << sheet << int(sheet.indexOf("<row r=\"4\"")) << QStringList{"编码", "G1", "G2"};
    QTest::newRow("sheet cut in its first row") << "c.xlsx" << sheet << int(sheet.indexOf("编码")) << QStringList{};
    // The data stays whole, so all four rows come back with the altered `G9`, yet the checksum
    // failure is still raised.
    QTest::newRow("sheet whose checksum fails") << "d.xlsx" << sheet << -1 << QStringList{"编码", "G1", "G2", "G9"};
    // Reads fail from the byte after the `G` of the third line. That line is cut and dropped, and
    // `G1` and `G2` remain.
    QTest::newRow("text cut inside a line") << "e.csv" << text << int(text.indexOf("G3")) + 1 << QStringList{"G1", "G2"};
    QTest::newRow("text cut at a line's start") << "f.csv" << text << int(text.indexOf("G3")) << QStringList{"G1", "G2"};
    // The first three bytes, `G1,`, are read before the failure, and no whole line precedes them.
    QTest::newRow("text cut in its first line") << "g.csv" << text << 3 << QStringList{};
}

// A file that fails part way is told as an error, and the whole rows read
// before the failure come with it; a row the failure cut through does not.
void TestSpreadsheet::partOfAFileBeforeItFails()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, cut);
    QFETCH(QStringList, columnA);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Optional so that failing reads apply only to the text rows and last across the whole read.
    std::optional<FailingReads> failing;
    if (name.endsWith(QLatin1String(".csv"))) {
        writeBytes(path, content);
        failing.emplace(path, cut);
    } else if (cut >= 0) {
        WriteXlsxWithSheetCutOff(path, content, cut);
    } else {
        WriteXlsxWithBadChecksum(path, content, "G3", "G9");
    }
    try {
        const QVector<QStringList> rows = readAsImport(path);
        // Reaching this line means the read did not fail. The message reports how many rows it
        // returned.
        QFAIL(qPrintable(QStringLiteral("read as whole: %1 rows").arg(rows.size())));
    } catch (const SpreadsheetError& e) {
        QVERIFY2(hasChinese(e.message()), qPrintable(e.message()));
        QStringList shown;
        // Only column `A` of each returned row is compared. `value` gives an empty string for a
        // row with no cells.
        for (const QStringList& row : e.rowsRead())
            shown << row.value(0);
        QCOMPARE(shown, columnA);
    }
}

VX_REGISTER_TEST(TestSpreadsheet)
#include "tst_spreadsheet.moc"
