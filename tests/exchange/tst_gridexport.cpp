/*
 * Qt Test cases for exporting a grid as a workbook, a CSV file or a picture, both through the free
 * export functions and through the ToExcelForm window that drives them with its type combo, path
 * box and buttons. A grid is built with fill, exported into a temporary folder or a small disk,
 * and read back by openpyxl, Python's csv module, QImageReader or raw bytes. Scripted message and
 * dialog sinks stand in for the user's answers. The window remembers its chosen type and version
 * under one setting key, and init deletes that key before each test so no choice carries over
 * between cases.
 */
#include "core/App.h"
#include "core/Files.h"
#include "exchange/GridExport.h"
#include "exchange/ToExcel.h"
#include "platform/Grid.h"
#include "platform/Spreadsheet.h"
#include "platform/UserSettings.h"
#include "support/Openpyxl.h"
#include "support/Scripted.h"
#include "support/SmallDisk.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringDecoder>
#include <QDir>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A grid with the given header row and data rows.
void fill(Grid& g, const QStringList& headers, const QVector<QStringList>& rows)
{
    g.setCols(int(headers.size()));
    g.setHeaders(headers);
    std::vector<QString> cells;
    // Cells go row by row, exactly headers.size() per row: QStringList::value pads a short row
    // with empty strings, and a longer row is cut off.
    for (const QStringList& r : rows)
        for (int c = 0; c < headers.size(); ++c)
            cells.push_back(r.value(c));
    // The header row is set separately, so the row count passed here counts data rows only; two
    // data rows read back as three sheet rows.
    g.load(int(rows.size()), int(headers.size()), std::move(cells));
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, so a comparison fails instead of
    // throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Message sink that notes whether the exported file stood on disk when the
// completion message was shown.
class CompletionWatch : public MessageSink {
public:
    explicit CompletionWatch(QString path) : m_path(std::move(path)) {}
    int msgBox(const QString& text, int, const QString&) override
    {
        texts << text;
        // The check runs only for the completion message: at that moment the file must already
        // exist and decode as an image, which shows the export finished before the user was told.
        if (text.startsWith(QStringLiteral("数据导出完成")))
            fileWasThere = QFileInfo(m_path).isFile() && QImageReader(m_path).canRead();
        // Every message, question or not, is answered OK.
        return MB::OK;
    }
    InputAnswer inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList texts;
    bool fileWasThere = false;

private:
    QString m_path;
};

}  // namespace

class TestGridExport : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each window starts as on first use.
    void init() { DeleteSetting(ToExcelForm::settingApp(), ToExcelForm::settingSection()); }
    void workbookColumnNames_data();
    void workbookColumnNames();
    void workbookReadByOpenpyxl();
    void workbookFirstDataRow();
    void csvRules();
    void leadingZeros_data();
    void leadingZeros();
    void formulaStartsStayText_data();
    void formulaStartsStayText();
    void workbookFormulaTextStaysText();
    void exportsTakeTheUmaskMode_data();
    void exportsTakeTheUmaskMode();
    void fullDiskIsSaidSo_data();
    void fullDiskIsSaidSo();
    void failedExportGoesToTheErrorLog_data();
    void failedExportGoesToTheErrorLog();
    void rememberedChoice_data();
    void rememberedChoice();
    void typeChangeRewritesExtension_data();
    void typeChangeRewritesExtension();
    void browseOpensOnTheSelectedType_data();
    void browseOpensOnTheSelectedType();
    void windowExportsOnceAndOpens();
    void captionsFollowTheRun_data();
    void captionsFollowTheRun();
    void existingTargetRefused();
    void escLeavesTheWindowOpen_data();
    void enterClicksNoButton_data();
    void enterClicksNoButton();
    void browseResultPicksTheType_data();
    void browseResultPicksTheType();
    void escLeavesTheWindowOpen();
    void pictureWholeTableNeverOverwrites();
    void pictureAboveThousandRowsAsks();
};

void TestGridExport::workbookColumnNames_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("names");
    // Repeated headers are numbered in the order they appear, starting at 1.
    QTest::newRow("repeated") << QStringList{"数量", "金额", "数量", "数量"} << QStringList{"数量1", "金额", "数量2", "数量3"};
    // A blank header becomes V followed by its 1-based column number.
    QTest::newRow("empty header") << QStringList{"编码", " ", "价"} << QStringList{"编码", "V2", "价"};
    // The numbering steps over a name already present as a header, giving a3 and a4 rather than
    // a1.
    QTest::newRow("name1 already there") << QStringList{"a1", "a", "a"} << QStringList{"a1", "a3", "a4"};
}

void TestGridExport::workbookColumnNames()
{
    QFETCH(QStringList, headers);
    QFETCH(QStringList, names);
    Grid g;
    fill(g, headers, {});
    // The second member gives each grid column a kind; here only column 1 is marked 1.
    GridExportSource src{&g, {0, 1, 0, 0}};
    QCOMPARE(WorkbookColumnNames(src), names);
}

void TestGridExport::workbookReadByOpenpyxl()
{
    SKIP_WITHOUT_OPENPYXL();
    QTemporaryDir dir;
    Grid g;
    QStringList headers;
    for (int c = 0; c < 35; ++c)
        headers << QStringLiteral("列%1").arg(c);
    QStringList row;
    for (int c = 0; c < 35; ++c)
        row << QString::number(c);
    row[0] = QStringLiteral("0012");
    row[1] = QStringLiteral("3.5");
    row[2] = QStringLiteral("0012");
    row[3] = QStringLiteral("");
    // The second data row is short and is padded with empty cells.
    fill(g, headers, {row, {"A2", "x"}});
    g.setColWidth(4, 0);  // hidden
    // One kind per grid column, plus one spare. Kind 1 marks columns 1 and 3 as numeric.
    QVector<qint16> kinds(36, 0);
    kinds[1] = 1;
    kinds[3] = 1;
    const QString path = dir.filePath(QStringLiteral("w.xlsx"));
    ExportGridToWorkbook({&g, kinds}, path);
    const auto rows = OpenpyxlRead(path, QStringLiteral("mysheet"));
    // One header row plus the two data rows.
    QCOMPARE(rows.size(), 3);
    // Only grid columns 0 through 29 are written and the hidden column 4 is dropped. That leaves
    // 29 columns, and every header after column 4 moves one place to the left.
    QCOMPARE(rows[0].size(), 29);  // columns 0-29 without the hidden one
    QCOMPARE(rows[0][4].value.toString(), QStringLiteral("列5"));
    QCOMPARE(rows[0][28].value.toString(), QStringLiteral("列29"));
    // Column 0 is not numeric, so "0012" is written as a string.
    QCOMPARE(rows[1][0].type, QStringLiteral("s"));
    QCOMPARE(rows[1][0].value.toString(), QStringLiteral("0012"));
    QCOMPARE(rows[1][1].type, QStringLiteral("n"));
    QCOMPARE(rows[1][1].value.toDouble(), 3.5);
    QCOMPARE(rows[1][2].value.toString(), QStringLiteral("0012"));  // a text column keeps its zeros
    QCOMPARE(rows[1][3].type, QString());                            // an empty numeric cell stays empty
    QCOMPARE(rows[2][1].type, QStringLiteral("s"));                  // a numeric column's text stays text
    QCOMPARE(rows[2][1].value.toString(), QStringLiteral("x"));
    // No temporary or lock file is left beside the workbook.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"w.xlsx"});
}

void TestGridExport::workbookFirstDataRow()
{
    QTemporaryDir dir;
    Grid g;
    fill(g, {"总表", ""}, {{"编码", "数量"}, {"A1", "5"}});
    GridExportSource src{&g, {0, 1, 0}};
    // The row just above firstDataRow, grid row 1, becomes the sheet's header, and the grid's own
    // header row is left out.
    src.firstDataRow = 2;
    const QString path = dir.filePath(QStringLiteral("b.xlsx"));
    ExportGridToWorkbook(src, path);
    const QVector<QStringList> rows = ReadSheet(path, QStringLiteral("mysheet"));
    QCOMPARE(rows, (QVector<QStringList>{{"编码", "数量"}, {"A1", "5"}}));
}

void TestGridExport::csvRules()
{
    QTemporaryDir dir;
    Grid g;
    fill(g, {"编码", "名称", "隐藏", "数量"}, {{"007", "a,b", "h", "007"}, {"012A", "x\r\ny", "h", "1"}, {"0", "z", "h", "2"}});
    // A zero width hides the column, so it is missing from the output.
    g.setColWidth(2, 0);
    GridExportSource src{&g, {0, 0, 0, 1}};
    src.header = QStringLiteral("标题行");
    src.footer = QStringLiteral("合计");
    const QString path = dir.filePath(QStringLiteral("c.csv"));
    const QString note = ExportGridToCsv(src, path);
    // The note names the data row by its 1-based number together with the old and new values.
    QVERIFY(note.contains(QStringLiteral("第 1 行[007]修改为[#007]")));
    QVERIFY(note.contains(QStringLiteral("系统中个别编码")));
    const QByteArray bytes = fileBytes(path);
    // The file starts with a UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The expected lines, in order: the header line; the column names without the hidden one; then
    // the data. A text cell that is a number with leading zeros gains "#". The numeric column
    // keeps "007". A comma becomes "/" and a line break is removed. Each row ends in a trailing
    // comma. The footer follows, then two lines holding only a comma.
    QCOMPARE(lines.mid(0, 8), (QStringList{"标题行", "编码,名称,数量,", "#007,a/b,007,", "012A,xy,1,", "#0,z,2,", "合计", ",", ","}));
    // The last line is a comma followed by the note.
    QCOMPARE(lines.at(8), QLatin1Char(',') + note);
}

void TestGridExport::leadingZeros_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("out");
    // Only a cell that reads as a number and starts with zero gains "#".
    QTest::newRow("007") << "007" << "#007";
    QTest::newRow("0") << "0" << "#0";
    QTest::newRow("00.5") << "00.5" << "#00.5";
    // A plain decimal below one and a code with letters, such as "012A", are left as they are.
    QTest::newRow("0.5") << "0.5" << "0.5";
    QTest::newRow("012A") << "012A" << "012A";
    QTest::newRow("1007") << "1007" << "1007";
}

void TestGridExport::leadingZeros()
{
    QFETCH(QString, cell);
    QFETCH(QString, out);
    QString note;
    QCOMPARE(ProtectLeadingZeros(cell, 3, QStringLiteral("编码"), note), out);
    // A note is written exactly when the cell is changed.
    QCOMPARE(note.isEmpty(), out == cell);
}

void TestGridExport::formulaStartsStayText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("out");
    // A leading apostrophe is added to cells that start with =, + or - and do not form a signed
    // number, and to cells that start with @.
    QTest::newRow("=") << "=HYPERLINK(\"http://x\";\"y\")" << "'=HYPERLINK(\"http://x\";\"y\")";
    QTest::newRow("+") << "+cmd|' /C calc'!A0" << "'+cmd|' /C calc'!A0";
    QTest::newRow("-") << "-2+3+cmd" << "'-2+3+cmd";
    QTest::newRow("@") << "@SUM(A1)" << "'@SUM(A1)";
    // A cell that is wholly a signed number keeps its sign and no apostrophe.
    QTest::newRow("negative number") << "-5" << "-5";
    QTest::newRow("signed decimal") << "+1.5" << "+1.5";
    QTest::newRow("plain text") << "A=B" << "A=B";
}

// A text cell that a spreadsheet would run as a formula reaches the CSV file
// as text; numbers, in text or number columns, stay numbers. Python's csv
// module reads the file back.
void TestGridExport::formulaStartsStayText()
{
    QFETCH(QString, cell);
    QFETCH(QString, out);
    QTemporaryDir dir;
    Grid g;
    // The same value goes into the text column and the numeric column, so both must come out
    // alike.
    fill(g, {"名称", "数量"}, {{cell, cell}});
    const QString path = dir.filePath(QStringLiteral("f.csv"));
    ExportGridToCsv({&g, {0, 0, 1}}, path);
    QProcess py;
    // The utf-8-sig encoding strips the byte order mark, and rows[1] is the data row under the
    // header.
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import csv,sys,json\n"
                             "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline='')))\n"
                             "sys.stdout.write(json.dumps(rows[1]))"),
              path});
    QVERIFY(py.waitForFinished(TestWaitMs()));
    QCOMPARE(py.exitCode(), 0);
    const QJsonArray row = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    // Commas in cells become "/" in this format; the cells are compared after that.
    QString expected = out;
    expected.replace(QLatin1Char(','), QLatin1Char('/'));
    QCOMPARE(row.at(0).toString(), expected);
    QCOMPARE(row.at(1).toString(), expected);
}

// The workbook writes every text cell as a string, never as a formula.
void TestGridExport::workbookFormulaTextStaysText()
{
    SKIP_WITHOUT_OPENPYXL();
    QTemporaryDir dir;
    Grid g;
    fill(g, {"编码", "名称", "数量"}, {{"=1+1", "=HYPERLINK(\"http://x\")", "-5"}});
    const QString path = dir.filePath(QStringLiteral("f.xlsx"));
    ExportGridToWorkbook({&g, {0, 0, 1}}, path);
    const QByteArray types = RunOpenpyxl(QStringLiteral("ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                        "sys.stdout.write(' '.join(c.data_type for c in ws[2]))"),
                                         {path});
    // Both cells that look like formulas are typed "s"; "-5" in the numeric column is "n".
    QCOMPARE(types, QByteArray("s s n"));
    const auto rows = OpenpyxlRead(path);
    QCOMPARE(rows[1][1].value.toString(), QStringLiteral("=HYPERLINK(\"http://x\")"));
}

void TestGridExport::exportsTakeTheUmaskMode_data()
{
    QTest::addColumn<int>("format");  // 0 workbook, 1 csv, 2 picture
    QTest::addColumn<uint>("mask");
    QTest::newRow("workbook 022") << 0 << 022u;
    QTest::newRow("csv 002") << 1 << 002u;
    QTest::newRow("picture 027") << 2 << 027u;
}

// Others on a shared folder open an export as they open any file the user
// makes: it takes the mode of a new file under the umask, not 0600.
void TestGridExport::exportsTakeTheUmaskMode()
{
    QFETCH(int, format);
    QFETCH(uint, mask);
    QTemporaryDir dir;
    Grid g;
    fill(g, {"编码", "数量"}, {{"A1", "5"}});
    // The umask is changed just for the export and restored straight after, so later tests keep
    // the process's usual mask.
    const mode_t before = ::umask(mode_t(mask));
    const QString path = dir.filePath(QStringLiteral("m.") + QStringList{"xlsx", "csv", "jpg"}.at(format));
    if (format == 0)
        ExportGridToWorkbook({&g, {0, 1}}, path);
    else if (format == 1)
        ExportGridToCsv({&g, {0, 1}}, path);
    else
        ExportGridToPicture(&g, path);
    ::umask(before);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mode is 0666 with the mask cleared, for example 022 gives 0644, 002 gives 0664 and 027
    // gives 0640.
    QCOMPARE(uint(st.st_mode & 0777), 0666u & ~mask);
}

void TestGridExport::fullDiskIsSaidSo_data()
{
    QTest::addColumn<int>("format");  // 0 workbook, 1 csv, 2 picture
    QTest::newRow("workbook") << 0;
    QTest::newRow("csv") << 1;
    QTest::newRow("picture") << 2;
}

// An export onto a full disk says so in Chinese and leaves no file behind.
void TestGridExport::fullDiskIsSaidSo()
{
    QFETCH(int, format);
    SmallDisk disk(256 * 1024);
    // The test is skipped when no small disk can be set up here.
    SKIP_WITHOUT_SMALL_DISK(disk);
    Grid g;
    QVector<QStringList> rows;
    for (int r = 0; r < 200; ++r)
        rows << QStringList{QStringLiteral("G%1").arg(r), QStringLiteral("名称%1").arg(r), QString::number(r)};
    fill(g, {"编码", "名称", "数量"}, rows);
    // The disk is filled before the file listing is taken, so the comparison below catches any
    // partial export.
    disk.fill();
    const QStringList before = disk.files();
    const QString path = disk.path() + QStringLiteral("/导出.") + QStringList{"xlsx", "csv", "jpg"}.at(format);
    try {
        if (format == 0)
            ExportGridToWorkbook({&g, {0, 0, 0, 1}}, path);
        else if (format == 1)
            ExportGridToCsv({&g, {0, 0, 0, 1}}, path);
        else
            ExportGridToPicture(&g, path);
        // Reached only if no SpreadsheetError was thrown.
        QFAIL("the export fitted on a full disk");
    } catch (const SpreadsheetError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("磁盘空间已满")), qPrintable(e.message()));
    }
    QCOMPARE(disk.files(), before);
}

void TestGridExport::failedExportGoesToTheErrorLog_data()
{
    QTest::addColumn<int>("format");  // 1 csv, 2 picture
    QTest::addColumn<bool>("logWritable");
    QTest::newRow("csv, log written") << 1 << true;
    QTest::newRow("csv, no log") << 1 << false;
    QTest::newRow("picture, log written") << 2 << true;
    QTest::newRow("picture, no log") << 2 << false;
}

// A CSV or picture export that fails is written to the error log with the
// window's name, the writer's number and the failure's description followed
// by the CSV line it was writing; the log's own message is all the user sees.
// Only when the log cannot be written does the window show the description,
// titled with that number. Either way the window stays ready and no file stands.
void TestGridExport::failedExportGoesToTheErrorLog()
{
    QFETCH(int, format);
    QFETCH(bool, logWritable);
    SmallDisk disk(256 * 1024);
    SKIP_WITHOUT_SMALL_DISK(disk);
    QTemporaryDir programFolder;
    App app;
    // The title is set so that the log message's caption can be compared with it.
    app.AppTitle = QStringLiteral("Vorlix仓库管理系统");
    app.AppFolder = programFolder.path() + QLatin1Char('/');
    if (!logWritable) {
        // The program folder is a file: the log cannot be opened.
        QFile blocker(programFolder.filePath(QStringLiteral("folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // A trailing slash after a regular file makes any path under it unopenable.
        app.AppFolder = blocker.fileName() + QLatin1Char('/');
    }
    // Rows of about 1 KiB: the CSV fills the disk part way through them; the
    // picture meets a disk already full.
    Grid g;
    QVector<QStringList> rows;
    for (int r = 1; r <= 600; ++r)
        rows << QStringList{QStringLiteral("R%1").arg(r), QString(1000, QChar(u'a' + r % 26))};
    fill(g, {"编码", "说明"}, rows);
    if (format == 2)
        disk.fill();
    const QString path = disk.path() + (format == 1 ? QStringLiteral("/导出.csv") : QStringLiteral("/导出.jpg"));
    ToExcelForm w(app, {&g, {0, 0, 0}}, QString());
    w.CmbLX->setCurrentIndex(format);
    w.Txt->setText(path);
    // The expected writer number: "2" for CSV and "3" for a picture.
    const QString step = QString::number(format + 1);
    MessageScript msgs;
    // With a log, only the log's own message is expected; without one, the message carries the
    // full-disk description.
    msgs.expect(logWritable ? QStringLiteral("系统运行出错") : QStringLiteral("磁盘空间已满"));
    w.Cmd0->click();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    if (logWritable) {
        QCOMPARE(msgs.last().text, ErrorLogWrittenText);
        QCOMPARE(msgs.last().title, app.AppTitle);
        QFile log(programFolder.filePath(QStringLiteral("错误日志.log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log is written in GB18030.
        const QString text = QStringDecoder("GB18030")(log.readAll());
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting on CR LF gives six parts. Part 2 is the window's name, part 3 the number
        // padded with spaces, part 4 the description.
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines[2], QStringLiteral("ToExcel"));
        QCOMPARE(lines[3], QLatin1Char(' ') + step + QLatin1Char(' '));
        // Within part 4, a bare carriage return separates the description from the CSV line that
        // was being written.
        const QString description = lines[4].section(QChar(13), 0, 0);
        const QString csvLine = lines[4].section(QChar(13), 1);
        QVERIFY2(description.contains(QStringLiteral("磁盘空间已满")), qPrintable(description));
        if (format == 1) {
            // The line of the data row being written when the disk filled.
            const int r = csvLine.section(QLatin1Char(','), 0, 0).mid(1).toInt();
            // A number strictly between the first and last rows shows the disk filled part way
            // through the data.
            QVERIFY2(r > 1 && r < 600, qPrintable(csvLine.left(20)));
            // The logged line has the same form as a written CSV line: the cells joined by commas,
            // plus a trailing comma.
            QCOMPARE(csvLine, rows.at(r - 1).join(QLatin1Char(',')) + QLatin1Char(','));
        } else {
            // The picture fails before any CSV line, so that part is empty.
            QCOMPARE(csvLine, QString());
        }
    } else {
        QVERIFY2(msgs.last().text.contains(QStringLiteral("磁盘空间已满")), qPrintable(msgs.last().text));
        QVERIFY(!msgs.last().text.contains(QStringLiteral("系统运行出错")));
        QCOMPARE(msgs.last().icon(), MB::Information);
        QCOMPARE(msgs.last().title, step);
        QVERIFY(!QFileInfo::exists(programFolder.filePath(QStringLiteral("错误日志.log"))));
    }
    QVERIFY(!QFileInfo::exists(path));
    // After the failure, the title, button text and type combo are back as before the export.
    QCOMPARE(w.windowTitle(), QStringLiteral("导出数据"));
    QCOMPARE(w.Cmd0->text(), QStringLiteral("导出数据"));
    QVERIFY(w.CmbLX->isEnabled());
    QVERIFY(w.isEnabled());
}

void TestGridExport::rememberedChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::newRow("first use") << "" << 0 << 0;
    // A stored "8" selects CSV and "9" selects a picture, in both cases with version 0.
    QTest::newRow("csv") << "8" << 1 << 0;
    QTest::newRow("picture") << "9" << 2 << 0;
    // Any other stored digit is taken as a workbook version index. "5" has no matching entry, so
    // the version combo ends with no selection.
    QTest::newRow("version 2") << "2" << 0 << 2;
    QTest::newRow("no such version") << "5" << 0 << -1;
}

void TestGridExport::rememberedChoice()
{
    QFETCH(QString, stored);
    QFETCH(int, type);
    QFETCH(int, version);
    if (!stored.isEmpty())
        SaveSetting(ToExcelForm::settingApp(), ToExcelForm::settingSection(), ToExcelForm::settingKey(), stored);
    App app;
    Grid g;
    ToExcelForm w(app, {&g}, QStringLiteral("报表"));
    QCOMPARE(w.CmbLX->currentIndex(), type);
    QCOMPARE(w.Cmb->currentIndex(), version);
    QCOMPARE(w.CmbLX->itemText(0), QStringLiteral("Excel 工作簿(*.xlsx)"));
}

void TestGridExport::typeChangeRewritesExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("result");
    // Only the file name's extension is replaced; a dot in a folder name is ignored, and a name
    // with no extension gains one.
    QTest::newRow("dot in folder") << "/a/b.c/report.xlsx" << 1 << "/a/b.c/report.csv";
    QTest::newRow("dot only in folder") << "/a.b/report" << 1 << "/a.b/report.csv";
    QTest::newRow("to picture") << "/x/r.csv" << 2 << "/x/r.jpg";
    QTest::newRow("to workbook") << "/x/r.jpg" << 0 << "/x/r.xlsx";
}

void TestGridExport::typeChangeRewritesExtension()
{
    QFETCH(QString, path);
    QFETCH(int, type);
    QFETCH(QString, result);
    App app;
    Grid g;
    ToExcelForm w(app, {&g}, QString());
    // A different type is selected first so that the final setCurrentIndex really changes the
    // index and triggers the rewrite.
    w.CmbLX->setCurrentIndex(type == 0 ? 1 : 0);
    w.Txt->setText(path);
    w.CmbLX->setCurrentIndex(type);
    QCOMPARE(w.Txt->text(), result);
}

void TestGridExport::browseOpensOnTheSelectedType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("workbook") << 0 << "库存.xlsx";
    QTest::newRow("csv") << 1 << "库存.csv";
    QTest::newRow("picture") << 2 << "库存.jpg";
}

// The save dialog shows the selected type's files and proposes the caption
// with its extension; an existing name is refused by the window's own
// message, not by a question of the dialog first.
void TestGridExport::browseOpensOnTheSelectedType()
{
    QFETCH(int, type);
    QFETCH(QString, proposed);
    App app;
    Grid g;
    ToExcelForm w(app, {&g}, QStringLiteral("库存"));
    w.CmbLX->setCurrentIndex(type);
    DialogScript dialogs;
    // An empty answer stands for the user cancelling the dialog.
    dialogs.saveFile(QString());
    w.CmdSaveTo->click();
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("导出数据保存到...")});
    QCOMPARE(dialogs.proposed.value(0), proposed);
    QCOMPARE(dialogs.saveChoices.size(), 1);
    // The dialog opens on the filter of the selected type.
    QCOMPARE(dialogs.saveChoices[0].filterIndex, type);
    QVERIFY(!dialogs.saveChoices[0].askBeforeReplacing);
    // A cancelled browse leaves the path box empty.
    QVERIFY(w.Txt->text().isEmpty());
}

void TestGridExport::windowExportsOnceAndOpens()
{
    QTemporaryDir dir;
    App app;
    Grid g;
    fill(g, {"编码", "数量"}, {{"001", "2"}});
    SetExportColKinds(app, &g, {1});
    ToExcelForm w(app, {&g, app.ExportColKinds}, QStringLiteral("库存"));
    // Browse: the proposed name is the caption with the type's extension; a .CSV name picks the CSV type.
    DialogScript dialogs;
    // The user picks an upper-case .CSV name.
    dialogs.saveFile(dir.filePath(QStringLiteral("库存.CSV")));
    w.CmdSaveTo->click();
    QCOMPARE(w.CmbLX->currentIndex(), 1);
    // The path is rewritten with the lower-case extension of the type it picked.
    QCOMPARE(w.Txt->text(), dir.filePath(QStringLiteral("库存.csv")));
    // Filters are given as description|pattern pairs, in the same order as the type combo.
    QCOMPARE(dialogs.filters.value(0),
             QStringLiteral("Excel 工作簿(*.xlsx)|*.xlsx|Excel CSV(逗号分隔)(*.csv)|*.csv|图片文件(*.jpg)|*.jpg"));
    MessageScript msgs;
    // Watching the window records whether it was enabled at each message.
    msgs.watch(&w);
    msgs.expect(QStringLiteral("数据导出完成！"));
    w.Cmd0->click();
    QCOMPARE(msgs.last().text.left(7), QStringLiteral("数据导出完成！"));
    // The completion message carries the leading-zero note for "001".
    QVERIFY(msgs.last().text.contains(QStringLiteral("[#001]")));
    // The window takes no input until the export has been told, and then takes it again.
    QVERIFY(!msgs.last().watchedEnabled);
    QVERIFY(w.isEnabled());
    // After a successful export, the export button turns into an open button and the type can no
    // longer be changed.
    QCOMPARE(w.Cmd0->text(), QStringLiteral("打开文件"));
    QVERIFY(!w.CmbLX->isEnabled());
    QVERIFY(QFileInfo::exists(w.Txt->text()));
    QFile::remove(w.Txt->text());
    // Opening a file that has since been removed shows a message instead.
    msgs.expect(QStringLiteral("指定文件已经被移除！"));
    w.Cmd0->click();
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(msgs.last().watchedEnabled);
    // Closing saves "8", the value that rememberedChoice reads back as the CSV type.
    w.Cmd1->click();
    QCOMPARE(GetSetting(ToExcelForm::settingApp(), ToExcelForm::settingSection(), ToExcelForm::settingKey()),
             QStringLiteral("8"));
}

namespace {
// Notes every caption a window takes.
class TitleLog : public QObject {
public:
    explicit TitleLog(QWidget* w) : m_w(w) { w->installEventFilter(this); }
    QStringList titles;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Every title change on the watched window is recorded; returning false lets the event go
        // on as usual.
        if (o == m_w && e->type() == QEvent::WindowTitleChange)
            titles << m_w->windowTitle();
        return false;
    }

private:
    QWidget* m_w;
};
}  // namespace

void TestGridExport::captionsFollowTheRun_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("workbook") << 0 << "t.xlsx"
                              << QStringList{"正在读取第 1 行", "正在读取第 2 行", "正在读取第 3 行",
                                             "读取数据完毕,准备导出到Excel文件 ", "数据导出完成！"};
    QTest::newRow("csv") << 1 << "t.csv"
                         << QStringList{"正在导出第 0 行", "正在导出第 1 行", "正在导出第 2 行", "正在导出第 3 行", "数据导出完成！"};
}

// An export tells every row it reads or writes, then that it is done.
void TestGridExport::captionsFollowTheRun()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QStringList, titles);
    QTemporaryDir dir;
    App app;
    Grid g;
    fill(g, {"编码", "数量"}, {{"A1", "2"}, {"A2", "3"}, {"A3", "4"}});
    ToExcelForm w(app, {&g}, QString());
    w.CmbLX->setCurrentIndex(type);
    w.Txt->setText(dir.filePath(file));
    TitleLog log(&w);
    MessageScript msgs;
    msgs.expect(QStringLiteral("数据导出完成！"));
    w.Cmd0->click();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(log.titles.join("|"), titles.join("|"));
}

void TestGridExport::escLeavesTheWindowOpen_data()
{
    QTest::addColumn<QString>("focus");  // the control holding the focus when Esc is pressed
    QTest::newRow("path box") << "Txt";
    QTest::newRow("file type") << "CmbLX";
    QTest::newRow("export button") << "Cmd0";
    QTest::newRow("return button") << "Cmd1";
}

// The window closes by "返回上层" or its close box: Esc, wherever the focus
// stands, leaves it open and its choice unsaved; the return button then
// closes it and remembers the choice.
void TestGridExport::escLeavesTheWindowOpen()
{
    QFETCH(QString, focus);
    App app;
    Grid g;
    fill(g, {"a"}, {{"1"}});
    ToExcelForm w(app, {&g}, QStringLiteral("库存"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // CSV is chosen so that saving the choice would store "8".
    w.CmbLX->setCurrentIndex(1);
    auto* control = w.findChild<QWidget*>(focus);
    QVERIFY(control);
    control->setFocus();
    // No message is expected, so any message shown fails the test.
    MessageScript msgs;  // any message fails the test
    QTest::keyClick(control, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // A second Esc goes to the window itself rather than the control.
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // The choice is not saved until the window is closed by a button.
    QCOMPARE(GetSetting(ToExcelForm::settingApp(), ToExcelForm::settingSection(), ToExcelForm::settingKey()), QString());
    QTest::mouseClick(w.Cmd1, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QCOMPARE(GetSetting(ToExcelForm::settingApp(), ToExcelForm::settingSection(), ToExcelForm::settingKey()),
             QStringLiteral("8"));
}

void TestGridExport::enterClicksNoButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("path box") << "Txt";
    QTest::newRow("file type") << "CmbLX";
    QTest::newRow("version") << "Cmb";
}

// The window gives no button the default role: Enter in a box neither browses,
// exports nor closes.
void TestGridExport::enterClicksNoButton()
{
    QFETCH(QString, focus);
    App app;
    Grid g;
    fill(g, {"a"}, {{"1"}});
    ToExcelForm w(app, {&g}, QStringLiteral("库存"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWaitMs()));
    // The path points into a folder that does not exist, so an export started by accident would
    // show a message.
    w.Txt->setText(QStringLiteral("/nonexistent-folder/库存.xlsx"));
    int clicks = 0;
    for (QPushButton* b : {w.CmdSaveTo, w.Cmd0, w.Cmd1})
        connect(b, &QPushButton::clicked, &w, [&clicks] { ++clicks; });
    auto* control = w.findChild<QWidget*>(focus);
    QVERIFY(control);
    control->setFocus();
    MessageScript msgs;  // any message fails the test
    DialogScript dialogs;
    QTest::keyClick(control, Qt::Key_Return);
    // Both the main Return key and the keypad Enter key are tried.
    QTest::keyClick(control, Qt::Key_Enter);
    QCOMPARE(clicks, 0);
    QVERIFY(dialogs.titles.isEmpty());
    QVERIFY(w.isVisible());
    QCOMPARE(w.Cmd0->text(), QStringLiteral("导出数据"));
}

void TestGridExport::browseResultPicksTheType_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    // A ".BMP" ending selects the picture type and is replaced by .jpg; ".xls" selects the
    // workbook and becomes .xlsx.
    QTest::newRow("bitmap name") << 0 << "/x/x.BMP" << 2 << "/x/x.jpg";
    QTest::newRow("workbook name") << 1 << "/x/r.xls" << 0 << "/x/r.xlsx";
    // ".jpeg" and ".x" do not match any type by their last four characters, so they take the
    // selected type's extension.
    QTest::newRow("four-letter picture extension") << 0 << "/x/p.jpeg" << 0 << "/x/p.xlsx";
    QTest::newRow("six characters") << 0 << "/x/a.x" << 0 << "/x/a.xlsx";
}

// The chosen name's last four characters pick the type; any other ending
// takes the selected type's extension.
void TestGridExport::browseResultPicksTheType()
{
    QFETCH(int, selected);
    QFETCH(QString, chosen);
    QFETCH(int, type);
    QFETCH(QString, path);
    App app;
    Grid g;
    ToExcelForm w(app, {&g}, QStringLiteral("库存"));
    w.CmbLX->setCurrentIndex(selected);
    DialogScript dialogs;
    dialogs.saveFile(chosen);
    w.CmdSaveTo->click();
    QCOMPARE(w.CmbLX->currentIndex(), type);
    QCOMPARE(w.Txt->text(), path);
}

void TestGridExport::existingTargetRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.xlsx"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    App app;
    Grid g;
    fill(g, {"a"}, {{"1"}});
    ToExcelForm w(app, {&g}, QString());
    MessageScript msgs;
    DialogScript dialogs;
    dialogs.saveFile(path);
    // Browsing to an existing file shows this refusal and leaves the path box empty.
    msgs.expect(QStringLiteral("目标文件夹存在同名文件，请更换文件名！"));
    w.CmdSaveTo->click();
    QVERIFY(w.Txt->text().isEmpty());
    w.Txt->setText(path);
    // Exporting to a typed path that already exists is refused with a different message.
    msgs.expect(QStringLiteral("已经存在[") + path + QStringLiteral("]这个文件，请点击[浏览]按钮"));
    w.Cmd0->click();
    QCOMPARE(msgs.pending(), 0);
    // The existing file's contents are untouched.
    QCOMPARE(fileBytes(path), QByteArray("mine"));
}

void TestGridExport::pictureWholeTableNeverOverwrites()
{
    QTemporaryDir dir;
    App app;
    Grid g;
    // The grid is only 100 pixels tall on screen.
    g.resize(200, 100);
    QVector<QStringList> rows;
    for (int r = 0; r < 300; ++r)
        rows << QStringList{QStringLiteral("行%1").arg(r), QString::number(r)};
    fill(g, {"编码", "数量"}, rows);
    const QString path = dir.filePath(QStringLiteral("p.jpg"));
    ToExcelForm w(app, {&g}, QString());
    w.CmbLX->setCurrentIndex(2);
    w.Txt->setText(path);
    auto* watch = new CompletionWatch(path);
    // The sink is handed over as a unique_ptr and the raw pointer is used only while it stays
    // installed. The previous sink is put back at the end.
    auto previous = InstallMessages(std::unique_ptr<MessageSink>(watch));
    w.Cmd0->click();
    QVERIFY(watch->fileWasThere);
    // The picture holds the whole table, far more than the 100 pixels on screen.
    QImageReader reader(path);
    // More than 10 pixels per row for the 300 data rows, so the image covers the whole table and
    // not just the visible part.
    QVERIFY(reader.size().height() > 300 * 10);
    const QByteArray first = fileBytes(path);
    // A second window never overwrites it.
    ToExcelForm again(app, {&g}, QString());
    again.CmbLX->setCurrentIndex(2);
    again.Txt->setText(path);
    again.Cmd0->click();
    // The second export ends with the existing-file refusal.
    QVERIFY(watch->texts.last().startsWith(QStringLiteral("已经存在[")));
    QCOMPARE(fileBytes(path), first);
    InstallMessages(std::move(previous));
}

void TestGridExport::pictureAboveThousandRowsAsks()
{
    QTemporaryDir dir;
    App app;
    Grid g;
    QVector<QStringList> rows(1000, QStringList{"x"});
    // One more than 1000 rows once the header is counted, which brings up the question.
    fill(g, {"a"}, rows);  // 1001 rows with the header
    const QString path = dir.filePath(QStringLiteral("big.jpg"));
    ToExcelForm w(app, {&g}, QString());
    w.CmbLX->setCurrentIndex(2);
    w.Txt->setText(path);
    MessageScript msgs;
    // Answering Cancel to the question about more than 1000 rows stops the export.
    msgs.expect(QStringLiteral("数据行数超过1000条"), MB::Cancel);
    w.Cmd0->click();
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(w.Cmd0->text(), QStringLiteral("导出数据"));
    // Not even a temporary file is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

VX_REGISTER_TEST(TestGridExport)
#include "tst_gridexport.moc"
