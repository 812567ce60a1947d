/*
 * Tests the file helpers: finding a file by path or wildcard, checking a folder, showing a file in
 * the system file browser, the error log writer, the computer name and the character shift. Each
 * test function gets a fresh temporary folder from init, and the data-driven tests name entries in
 * it through at. The error log tests run on an account set fixture, with a message script that
 * records each message box the code under test would show.
 */
#include "core/Files.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates or truncates the file and writes the content; if the open fails, the running test fails.
void Touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void fileExists_data();
    void fileExists();
    void folderUsable_data();
    void folderUsable();
    void showInExplorerStartsNothingForMissingOrHiddenFile_data();
    void showInExplorerStartsNothingForMissingOrHiddenFile();
    void writeErrorLogAppendsRecords();
    void writeErrorLogFailsQuietly();
    void computerNameIsKnown();
    void shiftTextUp_data();
    void shiftTextUp();

private:
    // Replaced in init, so the previous folder and everything in it is removed and no test sees
    // another's files.
    std::unique_ptr<QTemporaryDir> dir;
    // An empty name gives the folder path with a trailing slash, which the folder-with-entries row
    // relies on.
    QString at(const QString& name) const { return dir->path() + QLatin1Char('/') + name; }
};

// Qt calls init before every test function, and before each data row of a data-driven one.
void TestFiles::init()
{
    // A folder holding a file, a hidden file, a subfolder and an empty folder.
    dir = std::make_unique<QTemporaryDir>();
    Touch(at(QStringLiteral("a.txt")));
    Touch(at(QStringLiteral(".hidden")));
    QDir(dir->path()).mkpath(QStringLiteral("sub"));
    QDir(dir->path()).mkpath(QStringLiteral("empty"));
}

void TestFiles::fileExists_data()
{
    QTest::addColumn<QString>("name");  // relative to the test folder; "" = empty path
    // The expected value is the bare file name, not a path: a wildcard resolves to the one
    // matching name, and a folder, a missing file, a missing folder or an empty path all give an
    // empty string.
    QTest::addColumn<QString>("expected");
    QTest::newRow("file") << "a.txt" << "a.txt";
    QTest::newRow("hidden file") << ".hidden" << ".hidden";
    QTest::newRow("folder") << "sub" << "";
    QTest::newRow("missing") << "b.txt" << "";
    QTest::newRow("wildcard star") << "*.txt" << "a.txt";
    QTest::newRow("wildcard question mark") << "?.txt" << "a.txt";
    QTest::newRow("wildcard without match") << "*.doc" << "";
    QTest::newRow("missing folder") << "nope/a.txt" << "";
    QTest::newRow("empty path") << "" << "";
}

void TestFiles::fileExists()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // The empty row passes a null string rather than at(""), which would name the test folder
    // itself.
    QCOMPARE(FileExists(name.isEmpty() ? QString() : at(name)), expected);
}

void TestFiles::folderUsable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::newRow("empty folder with slash") << "empty/" << true;
    QTest::newRow("empty folder") << "empty" << true;
    // The empty name becomes the test folder with a trailing slash, which holds two files and two
    // folders.
    QTest::newRow("folder with entries") << "" << true;
    QTest::newRow("missing folder") << "nope/" << false;
    QTest::newRow("a file") << "a.txt" << false;
}

void TestFiles::folderUsable()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    // FolderUsable answers with a string, and a non-empty result counts as usable.
    QCOMPARE(!FolderUsable(at(name)).isEmpty(), usable);
}

void TestFiles::showInExplorerStartsNothingForMissingOrHiddenFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "b.txt";
    QTest::newRow("hidden") << ".hidden";
    QTest::newRow("folder") << "sub";
}

void TestFiles::showInExplorerStartsNothingForMissingOrHiddenFile()
{
    QFETCH(QString, name);
    QVERIFY(!ShowInExplorer(at(name)));
    // Every row also checks the empty path, which must give false as well.
    QVERIFY(!ShowInExplorer(QString()));
}

void TestFiles::writeErrorLogAppendsRecords()
{
    FreshAccountSet set;
    MessageScript msgs;
    // One message is queued for each WriteErrorLog call below, and the count check confirms that
    // no more were shown.
    msgs.expect(QStringLiteral("系统运行出错")).expect(QStringLiteral("系统运行出错"));

    QVERIFY(WriteErrorLog(set.app(), QStringLiteral("ToExcel"), 123, QStringLiteral("磁盘已满\r\n第二行")));
    QVERIFY(WriteErrorLog(set.app(), QStringLiteral("ToExcel"), -5, QStringLiteral("错误")));

    QCOMPARE(msgs.count(), 2);
    QCOMPARE(msgs.last().text,
             QStringLiteral("系统运行出错，错误信息已经写入错误日志，请把错误日志文件发送给软件开发商！谢谢！"));
    QCOMPARE(msgs.last().buttons(), MB::OKOnly);
    // A plain OK box with no icon, titled with the application title.
    QCOMPARE(msgs.last().icon(), 0);
    QCOMPARE(msgs.last().title, set.app().AppTitle);

    QFile log(set.programFolder() + QStringLiteral("错误日志.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    // The decoder must report no error and the raw bytes must hold the GB18030 form of the text,
    // so the log has to be written in GB18030.
    QStringDecoder gb18030("GB18030");
    const QString text = gb18030(bytes);
    QVERIFY(!gb18030.hasError());
    const QByteArray encoded = QStringEncoder("GB18030")(QStringLiteral("磁盘已满"));
    QVERIFY(bytes.contains(encoded));

    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QString separator = QLatin1Char(' ') + QString(53, QLatin1Char('='));
    // Two records of five lines, the first error text holding a line break of its own.
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[0], separator);
    QVERIFY(QDateTime::fromString(lines[1], QStringLiteral("yyyy/M/d H:mm:ss")).isValid());
    QCOMPARE(lines[2], QStringLiteral("ToExcel"));
    // A positive number is written with a space on each side, a negative one only with the space
    // after it, as the -5 record shows.
    QCOMPARE(lines[3], QStringLiteral(" 123 "));
    QCOMPARE(lines[4], QStringLiteral("磁盘已满"));
    QCOMPARE(lines[5], QStringLiteral("第二行"));
    QCOMPARE(lines[6], separator);
    // Indices 7 and 8 hold the second record's time and procedure name and are not checked.
    QCOMPARE(lines[9], QStringLiteral("-5 "));
    QCOMPARE(lines[10], QStringLiteral("错误"));
    // The log ends with CRLF, so the split leaves an empty twelfth element: six lines for the
    // first record, five for the second.
    QCOMPARE(lines[11], QString());
}

void TestFiles::writeErrorLogFailsQuietly()
{
    // The program folder cannot hold the log: it is a file, not a folder.
    FreshAccountSet set;
    set.app().AppFolder = set.programFolder() + QStringLiteral("nousit.dat/");
    MessageScript msgs;
    QVERIFY(!WriteErrorLog(set.app(), QStringLiteral("ToExcel"), 1, QStringLiteral("错误")));
    // The failure is quiet: WriteErrorLog returns false and shows no message box.
    QCOMPARE(msgs.count(), 0);
}

void TestFiles::computerNameIsKnown()
{
    // The key stored in the print settings: the host name as SqlSafe leaves any text.
    const QString name = ComputerName();
    QVERIFY(!name.isEmpty());
    QCOMPARE(name, name.trimmed());
    // NUL, tab, line feed and carriage return must all be absent, and QVERIFY2 prints the name if
    // one is found.
    for (const QChar c : {QChar(0), QChar(9), QChar(10), QChar(13)})
        QVERIFY2(!name.contains(c), qPrintable(name));
    // The name only has to be part of the host name, so a shortened form passes.
    QVERIFY(HostName().contains(name));
}

void TestFiles::shiftTextUp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each character moves up by 12: 'a' (0x61) becomes 'm' (0x6D), '0' (0x30) becomes '<' (0x3C),
    // and 'z' (0x7A) becomes 0x86, outside ASCII.
    QTest::newRow("letters") << "abc" << "mno";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("digit") << "0" << "<";
    QTest::newRow("double-byte characters") << "啊中" << "碍周";
    // When the shift goes past the end of the trail bytes, the row expects U+FFFD rather than a
    // wrapped character.
    QTest::newRow("past the end of the trail bytes") << "货" << QString(QChar::ReplacementCharacter);
    QTest::newRow("above 127") << "z" << QString(QChar(0x86));
}

void TestFiles::shiftTextUp()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString before = text;
    QCOMPARE(ShiftTextUp(text), expected);
    // The argument must come back unchanged.
    QCOMPARE(text, before);
}

VX_REGISTER_TEST(TestFiles)
#include "tst_files.moc"
