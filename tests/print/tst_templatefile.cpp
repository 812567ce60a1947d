/*
 * Tests how PrintEngine reads and writes print templates: splitting off notes, sorting ITEM lines
 * into field, variable, constant and line rows, parsing header settings and numbers, gating field
 * positions on the version, and saving to disk. Each test builds an engine through EngineWith,
 * which registers the named values before the lines are read, so the rows in GdM start with the
 * named and automatic values. PropertySets and ReadValue turn GdM and the header fields back into
 * text that the tests compare. The file tests also check the saved bytes, the single "_OLD"
 * backup, and that a failed save leaves nothing behind.
 */
#include "print/PrintEngine.h"
#include "support/TestRegistry.h"

#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

namespace {

// Sets Pid and registers the named values before ReadTemplateLines runs, so items naming them
// attach to existing rows. itemSpecs expects three named values and four automatic values ahead of
// anything the template adds. The result of ReadTemplateLines is ignored here;
// roundTripKeepsPropertySets checks it.
PrintEngine EngineWith(const QStringList& lines)
{
    PrintEngine e;
    e.Pid = QStringLiteral("客户档案");
    e.startNamedValues(QStringLiteral("测试公司"));
    e.addNamedValue(QStringLiteral("Caption"), QStringLiteral("客户档案"));
    e.addNamedValue(QStringLiteral("FromDate"), QStringLiteral("2024-1-1"));
    e.ReadTemplateLines(lines);
    return e;
}

// Items with their property sets, in a form that ignores the order of the
// property rows (a variable's rows come back reversed).
std::multiset<QString> PropertySets(const PrintEngine& e)
{
    // Each VALUE row in GdM starts an item keyed "owner|value", and the rows after it up to the
    // next VALUE row are its properties. Sorting the properties and using a multiset makes the
    // comparison ignore row order but keep duplicate items. For example, rows (Caption, VALUE, x),
    // (…, TOP, 2), (…, LEFT, 1) give "Caption|x {LEFT=1,TOP=2}".
    std::multiset<QString> out;
    QString item;
    QStringList props;
    // An empty item means no VALUE row has been seen yet, so any property rows before the first
    // one are dropped rather than reported under a blank item.
    const auto flush = [&] {
        if (!item.isEmpty()) {
            props.sort();
            out.insert(item + QStringLiteral(" {") + props.join(QLatin1Char(',')) + QLatin1Char('}'));
        }
        props.clear();
    };
    for (const ItemRow& r : e.GdM) {
        if (r.key == QLatin1String("VALUE")) {
            flush();
            item = r.owner + QLatin1Char('|') + r.value;
        } else {
            props << r.key + QLatin1Char('=') + r.value;
        }
    }
    // The loop only flushes when the next VALUE row arrives, so the last item needs this extra
    // call.
    flush();
    return out;
}

// Covers most kinds of line in one template: a lower-case key with a note, a SELECT whose value
// holds "=", margins, a named variable, record column 0, field column 3, a constant with a suffix,
// a plain constant, named and unnamed lines, an unknown variable, @END, and a PAPER line after the
// first ITEM that headerValues expects to be ignored.
const QStringList HandMade = {
    QStringLiteral("PID=客户档案"),
    QStringLiteral("PRINTER=无此打印机"),
    QStringLiteral("paper=B5//;;纸张"),
    QStringLiteral("PAPERW=176"),
    QStringLiteral("PAPERH=250"),
    QStringLiteral("ORIENTATION=2"),
    QStringLiteral("TOPMARGIN=5"),
    QStringLiteral("LEFTMARGIN=7.5"),
    QStringLiteral("PRNSQL=select F1,F2 from plist where F3='a=b' order by F0"),
    QStringLiteral("LABMODE=0"),
    QStringLiteral("LINEHIDE=1"),
    QStringLiteral("RCDLINEH=2"),
    QStringLiteral("VERSION=5.0"),
    QStringLiteral("ITEM=@RegName"),
    QStringLiteral("LEFT=10"),
    QStringLiteral("TOP=5"),
    QStringLiteral("FONTSIZE=16"),
    QStringLiteral("ITEM=@0"),
    QStringLiteral("LEFT=0"),
    QStringLiteral("TOP=1.9"),
    QStringLiteral("RIGHT=30"),
    QStringLiteral("TABTOP=40"),
    QStringLiteral("TABBTM=-20"),
    QStringLiteral("ROWHEIGHT=7"),
    QStringLiteral("ITEM=@3"),
    QStringLiteral("LEFT=60"),
    QStringLiteral("BOTTOM=9"),
    QStringLiteral("TABTOP=99"),
    QStringLiteral("FONTBOLD=5"),
    QStringLiteral("ITEM=合计~#2"),
    QStringLiteral("LEFT=12.7"),
    QStringLiteral("TOP=-15"),
    QStringLiteral("FONTCOLOR=255"),
    QStringLiteral("ITEM=合计"),
    QStringLiteral("LEFT=100"),
    QStringLiteral("ITEM=@LINE//;;顶框线"),
    QStringLiteral("LEFT=0"),
    QStringLiteral("TOP=40"),
    QStringLiteral("RIGHT=190"),
    QStringLiteral("BOTTOM=40"),
    QStringLiteral("ITEM=@LINE"),
    QStringLiteral("LEFT=0"),
    QStringLiteral("ITEM=@Missing"),
    QStringLiteral("LEFT=5"),
    QStringLiteral("ITEM=@END"),
    QStringLiteral("LEFT=77"),
    QStringLiteral("PAPER=A3"),
};

// What the reader took from a line with `key`: a header key's setting, or the
// stored value of the last property row of that key ("none" without one).
QString ReadValue(const PrintEngine& e, const QString& key)
{
    // The engine stores the margins negated (TOPMARGIN=5 is read as TopMargin -5), so they are
    // negated back here to match the number in the file.
    const std::map<QString, double> header = {
        {"PAPERW", e.PaperW},        {"PAPERH", e.PaperH},       {"DESIGNWIDTH", e.DesignWidth},
        {"TOPMARGIN", -e.TopMargin}, {"LEFTMARGIN", -e.LeftMargin}, {"LOGOLEFT", e.LogoLeft},
        {"LOGOTOP", e.LogoTop},      {"LABMODE", e.LabMode},     {"RCDLINEH", e.RcdLineH},
        {"VERSION", e.TemplateVersion}};
    // Header keys are answered from the engine's settings and never from GdM, even when the same
    // key also appears under an item.
    const auto h = header.find(key);
    if (h != header.end())
        return ShortNumber(h->second);
    // Searching from the back returns the last matching property row. With duplicates, this is the
    // value read last.
    for (auto r = e.GdM.rbegin(); r != e.GdM.rend(); ++r)
        if (r->key == key)
            return r->value;
    return QStringLiteral("none");
}

}  // namespace

class TestTemplateFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notes_data();
    void notes();
    void itemSpecs_data();
    void itemSpecs();
    void headerValues();
    void numbersAreTheirLeadingDigits_data();
    void numbersAreTheirLeadingDigits();
    void valuesAreKeptAsTheFileSaysThem_data();
    void valuesAreKeptAsTheFileSaysThem();
    void topOfFieldNeedsVersion5_data();
    void topOfFieldNeedsVersion5();
    void variablePropertiesReversedUnderNamedValue();
    void roundTripKeepsPropertySets();
    void savedFileIsGbkWithCrLfAndKeepsOldCopy();
    void saveFailureIsReportedAndLeavesNothingHalf();
    void seekDdLineRenamesOldFrameLines();
};

// The "clear" column is the line with its "//;;" note removed, and "note" is the text after the
// marker. An empty note and a line with no marker both give an empty note.
void TestTemplateFile::notes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QString>("note");
    QTest::newRow("line name") << "ITEM=@LINE//;;底框线" << "ITEM=@LINE" << "底框线";
    QTest::newRow("empty note") << "ITEM=@LINE//;;" << "ITEM=@LINE" << "";
    QTest::newRow("no note") << "LEFT=5" << "LEFT=5" << "";
    QTest::newRow("empty") << "" << "" << "";
}

void TestTemplateFile::notes()
{
    QFETCH(QString, text);
    QFETCH(QString, clear);
    QFETCH(QString, note);
    // Both helpers are static, so notes can be checked without an engine.
    QCOMPARE(PrintEngine::ClearNote(text), clear);
    QCOMPARE(PrintEngine::GetNote(text), note);
}

// Digits after "@" name a field column and the fraction is dropped (3.9 gives 3). A leading zero,
// a sign, a bare "@" or a lower-case "line" make the item a variable. A variable that is not a
// named value adds no row. Lines take their note as the name, or "线1" without one. A constant
// keeps everything after the first "=", and the ITEM key is matched in any case.
void TestTemplateFile::itemSpecs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("row");  // owner|value of the appended item row, "" for none
    QTest::newRow("column 3") << "ITEM=@3" << "字段|3";
    QTest::newRow("column 3.9") << "ITEM=@3.9" << "字段|3";
    QTest::newRow("03 is a variable") << "ITEM=@03" << "";
    QTest::newRow("+1 is a variable") << "ITEM=@+1" << "";
    QTest::newRow("@ alone") << "ITEM=@" << "";
    QTest::newRow("empty constant") << "ITEM=" << "常量|";
    QTest::newRow("lower-case line is a variable") << "ITEM=@line" << "";
    QTest::newRow("named line") << "ITEM=@LINE//;;顶框线" << "LINE|顶框线";
    QTest::newRow("unnamed line") << "ITEM=@LINE" << "LINE|线1";
    QTest::newRow("constant with =") << "ITEM=a=b" << "常量|a=b";
    QTest::newRow("lower-case key") << "item=@2" << "字段|2";
}

void TestTemplateFile::itemSpecs()
{
    QFETCH(QString, line);
    QFETCH(QString, row);
    // VERSION=5.0 comes first so that every item kind is read under the newest rules.
    const PrintEngine e = EngineWith({QStringLiteral("VERSION=5.0"), line});
    // Named values (3) and the four automatic values come first.
    QCOMPARE(int(e.GdM.size()), row.isEmpty() ? 7 : 8);
    // When no row is expected, only the count is checked, because the last row is then one of the
    // automatic values.
    if (!row.isEmpty())
        QCOMPARE(e.GdM.back().owner + QLatin1Char('|') + e.GdM.back().value, row);
}

void TestTemplateFile::headerValues()
{
    const PrintEngine e = EngineWith(HandMade);
    QCOMPARE(e.PaperName, QStringLiteral("B5"));  // the later PAPER=A3 is after the first ITEM line
    QCOMPARE(e.PaperW, 176.0);
    QCOMPARE(e.Porientation, 2);
    QCOMPARE(e.DesignWidth, 250.0);  // landscape without DESIGNWIDTH: the paper height
    // Margins are stored as the negated file value, which is why ReadValue flips their sign.
    QCOMPARE(e.TopMargin, -5.0);
    QCOMPARE(e.LeftMargin, -7.5);
    QCOMPARE(e.PrnSQL, QStringLiteral("select F1,F2 from plist where F3='a=b' order by F0"));
    // LINEHIDE=1 sets AllLineHide. With no matching key in the template, AllTxtHide stays false.
    QVERIFY(e.AllLineHide);
    QVERIFY(!e.AllTxtHide);

    // Zero or empty header values fall back to defaults: width 0 gives 210, an empty PAPER gives
    // A4, and the design width follows the paper width when there is no landscape setting. An
    // empty PRNSQL stays a null string.
    PrintEngine empty = EngineWith({QStringLiteral("PAPERW=0"), QStringLiteral("PAPER="), QStringLiteral("PRNSQL=")});
    QCOMPARE(empty.PaperW, 210.0);
    QCOMPARE(empty.PaperName, QStringLiteral("A4"));
    QCOMPARE(empty.PrnSQL, QString());
    QCOMPARE(empty.DesignWidth, 210.0);
}

// A number is its leading ASCII digits with an optional sign and at most one point. Parsing stops
// at an exponent, a blank or a second point. Full-width digits are not digits, so PAPERW keeps its
// default of 210. Positions under an item are stored rounded, so TOP=-15.5 becomes "-16".
void TestTemplateFile::numbersAreTheirLeadingDigits_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("read");
    QTest::newRow("no exponent") << "PAPERW=2e2" << "2";
    QTest::newRow("blank ends the number") << "PAPERW=1 50" << "1";
    QTest::newRow("leading blanks") << "PAPERW=  12.5mm" << "12.5";
    QTest::newRow("sign") << "PAPERW=+30" << "30";
    QTest::newRow("point first") << "PAPERW=.5" << "0.5";
    QTest::newRow("one point only") << "PAPERW=1.2.3" << "1.2";
    QTest::newRow("full-width digits are no number") << "PAPERW=１２" << "210";
    QTest::newRow("exponent of a margin") << "TOPMARGIN=1e3" << "1";
    QTest::newRow("LEFT under a constant") << "LEFT=1 5" << "1";
    QTest::newRow("FONTSIZE with exponent") << "FONTSIZE=12E1" << "12";
    QTest::newRow("negative position") << "TOP=-15.5" << "-16";
}

void TestTemplateFile::numbersAreTheirLeadingDigits()
{
    QFETCH(QString, line);
    QFETCH(QString, read);
    // The line stands once in the header and once under the constant item "15". Header keys are
    // read from the first copy, and item properties such as LEFT, FONTSIZE and TOP from the
    // second.
    const PrintEngine e = EngineWith({line, QStringLiteral("ITEM=15"), line});
    QCOMPARE(ReadValue(e, line.section(QLatin1Char('='), 0, 0)), read);
}

void TestTemplateFile::valuesAreKeptAsTheFileSaysThem_data()
{
    // Each line stands in the header, under record column 0 and under a
    // constant; what was read is the header setting or the property row, and
    // a save writes it back.
    QTest::addColumn<QString>("line");
    // The read value is expected to match the file text exactly, with no clamping of large,
    // negative or fractional values.
    QTest::addColumn<QString>("read");
    QTest::newRow("labels across: 26 records") << "LABMODE=25" << "25";
    QTest::newRow("labels across: minus one") << "LABMODE=-1" << "-1";
    QTest::newRow("paper 6 m") << "PAPERW=6000" << "6000";
    QTest::newRow("paper 100 m") << "PAPERH=100000" << "100000";
    QTest::newRow("design width under one unit") << "DESIGNWIDTH=0.5" << "0.5";
    QTest::newRow("margin 9 m") << "TOPMARGIN=9000" << "9000";
    QTest::newRow("logo 10 m to the left") << "LOGOLEFT=-10000" << "-10000";
    QTest::newRow("rule 2000 pixels") << "RCDLINEH=2000" << "2000";
    QTest::newRow("rule of minus one") << "RCDLINEH=-1" << "-1";
    QTest::newRow("left 6 m") << "LEFT=6000" << "6000";
    QTest::newRow("font size 1500") << "FONTSIZE=1500" << "1500";
    QTest::newRow("negative font size") << "FONTSIZE=-3" << "-3";
    QTest::newRow("decimals past 16 bits") << "DEC=40000" << "40000";
    QTest::newRow("bold code past 16 bits") << "FONTBOLD=99999" << "99999";
    QTest::newRow("font name") << "FONTNAME=1e308" << "1e308";
    QTest::newRow("row height 6 m") << "ROWHEIGHT=6000" << "6000";
    QTest::newRow("row height 7") << "ROWHEIGHT=7" << "7";
}

void TestTemplateFile::valuesAreKeptAsTheFileSaysThem()
{
    QFETCH(QString, line);
    QFETCH(QString, read);
    // The same line is placed in the header, under record column 0 and under a constant, so
    // whichever place accepts the key records it.
    const PrintEngine e = EngineWith({line, QStringLiteral("ITEM=@0"), line, QStringLiteral("ITEM=文本"), line});
    const QString key = line.section(QLatin1Char('='), 0, 0);
    QCOMPARE(ReadValue(e, key), read);
    // The logo's place is written only with a logo.
    const QStringList saved = e.TemplateLines();
    // A save has to write the line back exactly as it was read.
    if (!key.startsWith(QLatin1String("LOGO")))
        QVERIFY2(saved.contains(key + QLatin1Char('=') + read), qPrintable(saved.join(QLatin1Char('|'))));
    // The record table is drawn within its limits: a row of 6 m is not taken.
    if (key == QLatin1String("ROWHEIGHT"))
        QCOMPARE(e.table.rowHeight, read == QLatin1String("7") ? 7.0 : 0.0);
}

void TestTemplateFile::topOfFieldNeedsVersion5_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("applied");
    QTest::newRow("5.0") << "VERSION=5.0" << true;
    QTest::newRow("4") << "VERSION=4" << false;
    // An empty line stands for a template with no VERSION key at all.
    QTest::newRow("none") << "" << false;
}

void TestTemplateFile::topOfFieldNeedsVersion5()
{
    QFETCH(QString, version);
    QFETCH(bool, applied);
    // TOP is placed under field column 2.
    const PrintEngine e = EngineWith({version, QStringLiteral("ITEM=@2"), QStringLiteral("TOP=3")});
    // Under an older version, or none, the TOP is dropped completely: the field's property stays
    // empty and no TOP row is appended to GdM.
    QCOMPARE(e.fieldProps()[2][PrintEngine::STop], applied ? QStringLiteral("3") : QString());
    QCOMPARE(e.GdM.back().key == QLatin1String("TOP"), applied);
}

void TestTemplateFile::variablePropertiesReversedUnderNamedValue()
{
    // Each new property row of a variable goes in directly after the variable's row, so the file
    // order LEFT, TOP, FONTSIZE comes back reversed. All three sit ahead of the Caption rows, and
    // the owner keeps the file's spelling.
    const PrintEngine e = EngineWith({QStringLiteral("ITEM=@regname"), QStringLiteral("LEFT=1"),
                                      QStringLiteral("TOP=2"), QStringLiteral("FONTSIZE=3")});
    QCOMPARE(e.GdM[1], (ItemRow{QStringLiteral("regname"), QStringLiteral("FONTSIZE"), QStringLiteral("3")}));
    QCOMPARE(e.GdM[2].key, QStringLiteral("TOP"));
    QCOMPARE(e.GdM[3].key, QStringLiteral("LEFT"));
    QCOMPARE(e.GdM[4].owner, QStringLiteral("Caption"));
}

void TestTemplateFile::roundTripKeepsPropertySets()
{
    const PrintEngine first = EngineWith(HandMade);
    const QStringList written = first.TemplateLines();
    // The saved template never writes PID, although HandMade contains a PID line.
    QVERIFY(!written.join(QLatin1Char('\n')).contains(QStringLiteral("PID=")));
    // The margin is written back positive, undoing the negated value stored in TopMargin.
    QVERIFY(written.contains(QStringLiteral("TOPMARGIN=5")));
    QVERIFY(written.contains(QStringLiteral("ITEM=@LINE//;;顶框线")));
    QVERIFY(written.contains(QStringLiteral("ITEM=@RegName")));  // also when placed or not
    QCOMPARE(written.last(), QStringLiteral("ITEM=@END"));

    // This repeats EngineWith's setup by hand so that the result of ReadTemplateLines can be
    // checked.
    PrintEngine second;
    second.Pid = QStringLiteral("客户档案");
    second.startNamedValues(QStringLiteral("测试公司"));
    second.addNamedValue(QStringLiteral("Caption"), QStringLiteral("客户档案"));
    second.addNamedValue(QStringLiteral("FromDate"), QStringLiteral("2024-1-1"));
    // The written file names every named value and automatic value as an item;
    // reading it again must not add them twice.
    QVERIFY(second.ReadTemplateLines(written));
    // Compared as property sets, because a variable's rows come back in reverse order after every
    // read.
    QCOMPARE(PropertySets(second), PropertySets(first));
    QCOMPARE(second.PaperName, first.PaperName);
    QCOMPARE(second.PaperW, first.PaperW);
    QCOMPARE(second.PaperH, first.PaperH);
    QCOMPARE(second.DesignWidth, first.DesignWidth);
    QCOMPARE(second.TopMargin, first.TopMargin);
    QCOMPARE(second.LeftMargin, first.LeftMargin);
    QCOMPARE(second.PrnSQL, first.PrnSQL);
    // Header settings have to survive the write and the second read unchanged.
    QCOMPARE(second.AllLineHide, first.AllLineHide);
}

void TestTemplateFile::savedFileIsGbkWithCrLfAndKeepsOldCopy()
{
    // The temporary folder and everything saved in it are removed when the test returns.
    QTemporaryDir dir;
    PrintEngine e = EngineWith(HandMade);
    e.RptFile = dir.filePath(QStringLiteral("pkh.vxp"));
    // An empty string from SaveTemplate means the save succeeded. Any other text is the error
    // message.
    QCOMPARE(e.SaveTemplate(), QString());
    QFile f(e.RptFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.contains("ITEM=\xba\xcf\xbc\xc6~#2\r\n"));  // 合计 in GBK
    QVERIFY(bytes.endsWith("ITEM=@END\r\n"));
    // Every line feed in the file is part of a CR LF pair.
    QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
    f.close();
    // With no earlier file at the path, the first save creates no backup.
    QVERIFY(!QFile::exists(e.RptFile + QStringLiteral("_OLD")));

    // The second save keeps the previous file as "_OLD", byte for byte.
    e.PaperName = QStringLiteral("A5");
    QCOMPARE(e.SaveTemplate(), QString());
    QFile old(e.RptFile + QStringLiteral("_OLD"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), bytes);
    // A third save replaces the backup with the second version, so only one older copy is ever
    // kept.
    e.PaperName = QStringLiteral("A3");
    QCOMPARE(e.SaveTemplate(), QString());
    QFile older(e.RptFile + QStringLiteral("_OLD"));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QVERIFY(older.readAll().contains("PAPER=A5\r\n"));
}

void TestTemplateFile::saveFailureIsReportedAndLeavesNothingHalf()
{
    QTemporaryDir dir;
    PrintEngine e = EngineWith(HandMade);
    // An empty RptFile has to produce an error message, not a file.
    e.RptFile.clear();
    QVERIFY(!e.SaveTemplate().isEmpty());
    // A path that cannot be written: the template is a folder.
    e.RptFile = dir.filePath(QStringLiteral("folder.vxp"));
    // A folder at the template's path makes the write fail.
    QDir().mkpath(e.RptFile);
    QVERIFY(e.SaveTemplate().contains(QStringLiteral("无法写入")));
    QVERIFY(QFileInfo(e.RptFile).isDir());
    // No file at all may be left in the folder after the failed save, neither a partial template
    // nor a backup.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestTemplateFile::seekDdLineRenamesOldFrameLines()
{
    // With seven rows ahead of them, the two old-named frame lines land at GdM[7] and GdM[8], and
    // the constant x follows.
    PrintEngine e = EngineWith({QStringLiteral("ITEM=@LINE//;;上框线"), QStringLiteral("ITEM=@LINE//;;下框线"),
                                QStringLiteral("ITEM=x")});
    // 1 asks for the top frame line and -1 for the bottom one, while 0 and 5 find nothing and
    // return 0. By the checks below, the old names 上框线 and 下框线 have been replaced with 顶框线 and
    // 底框线.
    QCOMPARE(e.SeekDdLine(1), 7);
    QCOMPARE(e.SeekDdLine(0), 0);
    QCOMPARE(e.GdM[7].value, QStringLiteral("顶框线"));
    QCOMPARE(e.GdM[8].value, QStringLiteral("底框线"));
    QCOMPARE(e.SeekDdLine(-1), 8);
    QCOMPARE(e.SeekDdLine(5), 0);
}

// Registers the class with the test registry. The .moc include that follows is needed because a
// Q_OBJECT class is declared in this .cpp file.
VX_REGISTER_TEST(TestTemplateFile)
#include "tst_templatefile.moc"
