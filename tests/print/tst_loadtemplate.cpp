#include "support/print/PrintSupport.h"
#include "support/TestPaths.h"
#include "core/Files.h"
#include "print/PrintEngine.h"
#include "print/PrintSetStore.h"
#include "platform/SystemInfo.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QString DefaultTemplate = QStringLiteral(VX_BIN_DIR) + QStringLiteral("/vxp.dat");

struct Loaded {
    PrintEngine engine;
    QList<PrintMessage> messages;
    bool keepOpen = false;
    QString messageText() const
    {
        QStringList t;
        for (const PrintMessage& m : messages)
            t << m.text;
        return t.join(QLatin1Char('|'));
    }
};

void Load(App& app, const QString& pid, const QString& rptFile, Loaded& out)
{
    out.engine.startNamedValues(app.CompanyName);
    out.engine.addNamedValue(QStringLiteral("Caption"), QStringLiteral("操作员档案"));
    out.engine.Pid = pid;
    out.engine.RptFile = rptFile;
    out.keepOpen = out.engine.LoadTemplate(app, out.messages);
}

void AddPrintSet(Database& db, const QString& pid, const QString& user, const QString& computer, const QString& file,
                 const QVariant& i4 = QVariant())
{
    db.execute(QStringLiteral("insert into PrintSet (Pid,Puser,Pcomputer,Pname,Pfile,I4) values (?,?,?,?,?,?)"),
               {pid, user, computer, QStringLiteral("打印机") + user, file, i4});
}

int PrintSetRows(Database& db, const QString& pid)
{
    return db.scalar(QStringLiteral("select count(*) from PrintSet where Pid=?"), {pid}).toInt();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

class TestLoadTemplate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void choiceByOperatorAndComputer_data();
    void choiceByOperatorAndComputer();
    void relativeAndAbsolutePaths();
    void unreadableTemplateKeepsPrintSet();
    void layoutIdMismatchForgetsPath();
    void foreignTemplateIsCopiedAtEveryPrint();
    void missingTemplateIsMadeFromDefault();
    void missingTemplateAndDefault();
    void missingFileOfAnotherNameIsMadeTwice();
    void defaultCopyThatFailsEndsTheRun_data();
    void defaultCopyThatFailsEndsTheRun();
    void printerLineMakesThatPrinterCurrent();
    void printSetFaultTellsItsStep();
    void printSetStepFollowsTheReading();
    void fileThatIsNoTextIsRefused_data();
    void fileThatIsNoTextIsRefused();
    void anyTextFileIsATemplate_data();
    void anyTextFileIsATemplate();
    void valueOutOfRangeEndsTheLoad_data();
    void valueOutOfRangeEndsTheLoad();

private:
    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<FakePrinters::Installation> printers;
};

void TestLoadTemplate::init()
{
    printers.reset();
    set = std::make_unique<FreshAccountSet>();
    printers = std::make_unique<FakePrinters::Installation>(set->folder());
    QVERIFY(QFile::copy(DefaultTemplate, set->programFolder() + QStringLiteral("vxp.dat")));
    for (const char* name : {"a.vxp", "b.vxp", "c.vxp", "plst.vxp"})
        QVERIFY(QFile::copy(DefaultTemplate, set->programFolder() + QString::fromLatin1(name)));
}

void TestLoadTemplate::choiceByOperatorAndComputer_data()
{
    // Rows: user, computer ("" = this computer, "other" another), file, I4.
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("operatorCode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("changeOrientation");
    QTest::newRow("001 reads only its rows") << "001,,a.vxp,0;002,,b.vxp,1" << "001" << "a.vxp" << false;
    QTest::newRow("002's row comes first") << "001,,a.vxp,0;002,,b.vxp,1" << "002" << "b.vxp" << true;
    QTest::newRow("003 falls back to 001") << "001,,a.vxp,1;002,,b.vxp,0" << "003" << "a.vxp" << true;
    QTest::newRow("this computer wins") << "002,other,b.vxp,0;001,,a.vxp,0" << "002" << "a.vxp" << false;
    QTest::newRow("only other computers: last row read") << "001,other,a.vxp,1;002,other,b.vxp,0" << "002"
                                                          << "a.vxp" << true;
    QTest::newRow("no rows") << "" << "002" << "plst.vxp" << true;
    QTest::newRow("null I4 clears the switch") << "001,,c.vxp," << "002" << "c.vxp" << false;
}

void TestLoadTemplate::choiceByOperatorAndComputer()
{
    QFETCH(QString, rows);
    QFETCH(QString, operatorCode);
    QFETCH(QString, file);
    QFETCH(bool, changeOrientation);
    for (const QString& row : rows.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = row.split(QLatin1Char(','));
        AddPrintSet(set->db(), QStringLiteral("操作员档案"), f[0], f[1].isEmpty() ? ComputerName() : f[1], f[2],
                    f[3].isEmpty() ? QVariant() : QVariant(f[3].toInt()));
    }
    set->app().OperatorCode = operatorCode;
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), set->programFolder() + QStringLiteral("plst.vxp"), l);
    QVERIFY(l.keepOpen);
    QCOMPARE(l.messageText(), QString());
    QCOMPARE(l.engine.RptFile, set->programFolder() + file);
    QCOMPARE(l.engine.ChangePrinterOrientation, changeOrientation);
    QCOMPARE(l.engine.MyPrinterName, QStringLiteral("测试打印机"));  // no such printer: the default one
    QVERIFY(l.engine.GdM.size() > 6);  // the items were read
}

void TestLoadTemplate::relativeAndAbsolutePaths()
{
    const QString absolute = set->folder() + QStringLiteral("elsewhere.vxp");
    QVERIFY(QFile::copy(DefaultTemplate, absolute));
    AddPrintSet(set->db(), QStringLiteral("客户档案"), QStringLiteral("001"), ComputerName(), absolute);
    set->app().OperatorCode = QStringLiteral("001");
    Loaded l;
    Load(set->app(), QStringLiteral("客户档案"), QString(), l);
    QCOMPARE(l.engine.RptFile, absolute);
    QCOMPARE(l.engine.LogopicPath, set->folder());
}

void TestLoadTemplate::unreadableTemplateKeepsPrintSet()
{
    // A template file that exists but cannot be read.
    const QString broken = set->programFolder() + QStringLiteral("broken.vxp");
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), broken));
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("001"), ComputerName(),
                QStringLiteral("broken.vxp"));
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("002"), QStringLiteral("other"),
                QStringLiteral("a.vxp"));
    set->app().OperatorCode = QStringLiteral("001");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), QString(), l);
    QVERIFY(l.keepOpen);
    QVERIFY(l.messageText().contains(QStringLiteral("无法读取")));
    QCOMPARE(PrintSetRows(set->db(), QStringLiteral("操作员档案")), 2);
    // The default template serves this time; nothing can be saved over the broken file.
    QVERIFY(l.engine.GdM.size() > 6);
    QCOMPARE(l.engine.RptFile, QString());
    QVERIFY(!l.engine.SaveTemplate().isEmpty());
}

void TestLoadTemplate::layoutIdMismatchForgetsPath()
{
    const QString other = set->programFolder() + QStringLiteral("other.vxp");
    const QByteArray content = "PAPER=B5\r\nPID=\xbf\xcd\xbb\xa7\xb5\xb5\xb0\xb8\r\nPAPERW=176\r\nITEM=@0\r\nLEFT=1\r\n";
    WriteFile(other, content);  // PID=客户档案 in GBK
    set->app().OperatorCode = QStringLiteral("001");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), other, l);
    QVERIFY(l.keepOpen);
    QVERIFY(l.messageText().contains(QStringLiteral("不是针对“操作员档案”的")));
    QCOMPARE(l.engine.PaperName, QStringLiteral("B5"));  // read before the PID line
    QCOMPARE(l.engine.PaperW, 210.0);                    // after it: not read
    QCOMPARE(int(l.engine.GdM.size()), 2);               // no items
    QCOMPARE(l.engine.RptFile, QString());
    QVERIFY(!l.engine.SaveTemplate().isEmpty());
    QFile f(other);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), content);
}

void TestLoadTemplate::foreignTemplateIsCopiedAtEveryPrint()
{
    WriteFile(set->programFolder() + QStringLiteral("my.txt"), "PAPER=A4\r\n");
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("001"), ComputerName(), QStringLiteral("my.txt"));
    set->app().OperatorCode = QStringLiteral("001");
    Loaded first;
    Load(set->app(), QStringLiteral("操作员档案"), QString(), first);
    QVERIFY(first.messageText().contains(QStringLiteral("不是有效的Vorlix打印模板文件")));
    const QString copy = first.engine.RptFile;
    QVERIFY(copy.startsWith(set->programFolder() + QStringLiteral("my.txt")));
    QVERIFY(copy.endsWith(QStringLiteral(".vxp")));
    QVERIFY(QFile::exists(copy));
    // The print set-up still names the file of another name.
    QCOMPARE(set->db().scalar(QStringLiteral("select Pfile from PrintSet")).toString(), QStringLiteral("my.txt"));

    // A save goes into the copy; the next print run makes a copy again.
    QCOMPARE(first.engine.SaveTemplate(), QString());
    Loaded second;
    Load(set->app(), QStringLiteral("操作员档案"), QString(), second);
    QVERIFY(second.messageText().contains(QStringLiteral("不是有效的Vorlix打印模板文件")));
    QVERIFY(second.engine.RptFile.startsWith(set->programFolder() + QStringLiteral("my.txt")));
    QVERIFY(second.engine.RptFile.endsWith(QStringLiteral(".vxp")));
    QCOMPARE(set->db().scalar(QStringLiteral("select Pfile from PrintSet")).toString(), QStringLiteral("my.txt"));
}

void TestLoadTemplate::missingTemplateIsMadeFromDefault()
{
    set->app().OperatorCode = QStringLiteral("002");
    const QString path = set->programFolder() + QStringLiteral("pnew.vxp");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), path, l);
    QVERIFY(l.messageText().contains(QStringLiteral("系统自动建立")));
    QVERIFY(QFile::exists(path));
    QCOMPARE(l.engine.RptFile, path);
}

void TestLoadTemplate::missingTemplateAndDefault()
{
    QFile::remove(set->programFolder() + QStringLiteral("vxp.dat"));
    set->app().OperatorCode = QStringLiteral("002");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), set->programFolder() + QStringLiteral("gone.vxp"), l);
    QVERIFY(l.keepOpen);
    QVERIFY(l.messageText().contains(QStringLiteral("请进入打印机设置中设置打印模版文件")));
    QCOMPARE(l.engine.RptFile, QString());
    QCOMPARE(int(l.engine.GdM.size()), 2);
}

// A missing file whose name is no template's name is made from the default
// template and then, under a template's name, made again: both messages
// show and the second copy is the layout.
void TestLoadTemplate::missingFileOfAnotherNameIsMadeTwice()
{
    set->app().OperatorCode = QStringLiteral("002");
    const QString path = set->programFolder() + QStringLiteral("gone.txt");
    const QDate day = QDate::currentDate();
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), path, l);
    QVERIFY(l.keepOpen);
    QCOMPARE(l.messages.size(), 2);
    QCOMPARE(l.messages[0].text, QLatin1Char('[') + path + QStringLiteral("]文件丢失！\r\r系统自动建立！"));
    QCOMPARE(l.messages[1].text,
             QLatin1Char('[') + path + QStringLiteral("]不是有效的Vorlix打印模板文件！\r\r系统自动建立新的模板！"));
    QVERIFY(QFile::exists(path));
    const QString copy = l.engine.RptFile;
    QVERIFY2(copy.startsWith(path + QString::number(day.day())) && copy.endsWith(QStringLiteral(".vxp")),
             qPrintable(copy));
    QVERIFY(QFile::exists(copy));
    QVERIFY(l.engine.GdM.size() > 6);  // the copy's items were read
}

void TestLoadTemplate::defaultCopyThatFailsEndsTheRun_data()
{
    QTest::addColumn<QString>("file");      // the layout's template, in the program folder
    QTest::addColumn<QString>("cause");     // the start of the error's description
    QTest::addColumn<bool>("otherName");    // the file has no template's name
    QTest::addColumn<bool>("defaultUnreadable");
    QTest::newRow("missing template in a folder that is gone") << "gone/pnew.vxp" << "无法写入文件 " << false << false;
    QTest::newRow("template of another name, its copy refused") << "my.txt" << "无法写入文件 " << true << false;
    QTest::newRow("default template unreadable") << "pnew.vxp" << "无法读取文件 " << false << true;
}

// The default template copied for a layout and failing ends the print run
// with the error at the file checks' step: the user is told what went wrong,
// never that a file was made, and nothing is left under the template's name.
void TestLoadTemplate::defaultCopyThatFailsEndsTheRun()
{
    QFETCH(QString, file);
    QFETCH(QString, cause);
    QFETCH(bool, otherName);
    QFETCH(bool, defaultUnreadable);
    const QString folder = set->programFolder();
    const QString path = folder + file;
    const QDate day = QDate::currentDate();
    if (otherName) {
        WriteFile(path, "PAPER=A4\r\n");
        // Every name the copy can take (this day or the next, any second) is a folder.
        for (const QDate d : {day, day.addDays(1)})
            for (int second = 0; second < 60; ++second)
                QVERIFY(QDir().mkpath(path + QString::number(d.day()) + QString::number(second) +
                                      QStringLiteral(".vxp")));
    }
    if (defaultUnreadable) {
        QVERIFY(QFile::remove(folder + QStringLiteral("vxp.dat")));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), folder + QStringLiteral("vxp.dat")));
    }
    set->app().OperatorCode = QStringLiteral("002");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), path, l);
    QVERIFY(!l.keepOpen);
    QCOMPARE(l.messages.size(), otherName ? 2 : 1);
    if (otherName)
        QCOMPARE(l.messages[0].text,
                 QLatin1Char('[') + path + QStringLiteral("]不是有效的Vorlix打印模板文件！\r\r系统自动建立新的模板！"));
    // The message names the file the copy was to make.
    const QString copy = otherName ? l.engine.RptFile : path;
    if (otherName)
        QVERIFY2(copy.startsWith(path + QString::number(day.day())) && copy.endsWith(QStringLiteral(".vxp")),
                 qPrintable(copy));
    const QString text = l.messages.last().text;
    QVERIFY2(text.startsWith(cause), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\r\r请把以上出错信息反馈给Vorlix客服以便确认出错原因!\r") + copy +
                           QStringLiteral("    测试打印机\r出错行数:101")),
             qPrintable(text));
    QVERIFY(!l.messageText().contains(QStringLiteral("系统自动建立！")));
    QVERIFY(!QFileInfo(copy).isFile());
    QCOMPARE(QDir(QFileInfo(copy).absolutePath()).entryList({QStringLiteral(".*.vxpart")}, QDir::Hidden | QDir::Files),
             QStringList());
}

// A PRINTER line makes that installed printer (named in any letter case) the
// one the print goes to; the layout's printer, which the print set-up shows,
// stays the one assigned.
void TestLoadTemplate::printerLineMakesThatPrinterCurrent()
{
    printers.reset();
    printers = std::make_unique<FakePrinters::Installation>(set->folder(), true, QStringList{QStringLiteral("Label Printer"), QStringLiteral("Office Printer")});
    QFile def(DefaultTemplate);
    QVERIFY(def.open(QIODevice::ReadOnly));
    const QString path = set->programFolder() + QStringLiteral("label.vxp");
    WriteFile(path, "PRINTER=label PRINTER\r\n" + def.readAll());
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("001"), ComputerName(), QStringLiteral("label.vxp"));
    set->db().execute(QStringLiteral("update PrintSet set Pname=?"), {QStringLiteral("测试打印机")});
    set->app().OperatorCode = QStringLiteral("001");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), QString(), l);
    QCOMPARE(l.messageText(), QString());
    QCOMPARE(l.engine.MyPrinterName, QStringLiteral("测试打印机"));
    QCOMPARE(l.engine.currentPrinter(), QStringLiteral("Label Printer"));
    // The print set-up choosing another printer makes it current at once.
    l.engine.MyPrinterName = QStringLiteral("Office Printer");
    QCOMPARE(l.engine.currentPrinter(), QStringLiteral("Office Printer"));
}

// A fault while the print set-up is read ends the print run; the message
// names the step where it happened.
void TestLoadTemplate::printSetFaultTellsItsStep()
{
    set->db().execute(QStringLiteral("drop table PrintSet"));
    set->app().OperatorCode = QStringLiteral("002");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), set->programFolder() + QStringLiteral("plst.vxp"), l);
    QVERIFY(!l.keepOpen);
    QVERIFY2(l.messageText().endsWith(QStringLiteral("\r出错行数:10")), qPrintable(l.messageText()));
    QVERIFY(l.messageText().contains(QStringLiteral("请把以上出错信息反馈给Vorlix客服以便确认出错原因!")));
}

// The step of the print set-up read: 20 while a row is read and the
// computer's name taken, 50 once the reading is done.
void TestLoadTemplate::printSetStepFollowsTheReading()
{
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("001"), QStringLiteral("other"),
                QStringLiteral("a.vxp"), 1);
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("001"), QStringLiteral("here"),
                QStringLiteral("b.vxp"), 0);
    PrintSetStore store(set->db());
    int step = 0;
    int asked = 0;
    const auto failingSecond = [&asked]() -> QString {
        if (++asked == 2)
            throw DbError(-1, QStringLiteral("计算机名称无法取得"));
        return QStringLiteral("here");
    };
    QVERIFY_THROWS_EXCEPTION(DbError, store.Choose(QStringLiteral("操作员档案"), QStringLiteral("001"), failingSecond, step));
    QCOMPARE(step, 20);
    const PrintSetChoice choice =
        store.Choose(QStringLiteral("操作员档案"), QStringLiteral("001"), [] { return QStringLiteral("here"); }, step);
    QCOMPARE(step, 50);
    QCOMPARE(choice.file, QStringLiteral("b.vxp"));
    QCOMPARE(choice.printer, QStringLiteral("打印机001"));
    QVERIFY(!choice.changePrinterOrientation);
}

void TestLoadTemplate::fileThatIsNoTextIsRefused_data()
{
    QFile real(DefaultTemplate);
    QVERIFY(real.open(QIODevice::ReadOnly));
    const QByteArray template_ = real.readAll();
    QByteArray noise(8192, '\0');
    QRandomGenerator gen(37);
    for (char& c : noise)
        c = char(gen.bounded(256));
    QByteArray huge;
    while (huge.size() <= 50 * 1024 * 1024)
        huge += "ITEM=\xba\xcf\xbc\xc6\r\nLEFT=20\r\nTOP=20\r\nRIGHT=80\r\nFONTSIZE=14\r\n";  // ITEM=合计

    QByteArray nulInText = template_;
    nulInText.insert(20, '\0');

    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");
    QTest::newRow("random bytes") << noise << "文件不是文本";
    QTest::newRow("a NUL byte in a template") << nulInText << "文件不是文本";
    QTest::newRow("50 MB") << huge << "文件太大";
}

// A file that is no text at all is refused by name: the print set-up and
// the file stay as they are, and the shipped default serves this print.
void TestLoadTemplate::fileThatIsNoTextIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    const QString path = set->programFolder() + QStringLiteral("bad.vxp");
    WriteFile(path, content);
    AddPrintSet(set->db(), QStringLiteral("操作员档案"), QStringLiteral("001"), ComputerName(), QStringLiteral("bad.vxp"));
    set->app().OperatorCode = QStringLiteral("001");
    Loaded l;
    // The cause in the message shows the file was refused before it was read
    // as a template: a 50 MB file is never parsed.
    Load(set->app(), QStringLiteral("操作员档案"), QString(), l);
    QVERIFY(l.keepOpen);
    QCOMPARE(l.messageText(), QLatin1Char('[') + path + QStringLiteral("]不是有效的Vorlix打印模板文件（") + cause +
                                  QStringLiteral("）！\r\r本次使用默认模板打印。"));
    // The default layout's items, not four automatic values alone.
    QVERIFY(l.engine.GdM.size() > 6);
    QCOMPARE(l.engine.RptFile, QString());
    QVERIFY(!l.engine.SaveTemplate().isEmpty());
    QCOMPARE(set->db().scalar(QStringLiteral("select Pfile from PrintSet")).toString(), QStringLiteral("bad.vxp"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll() == content);
}

void TestLoadTemplate::anyTextFileIsATemplate_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QStringList>("items");  // the item rows after the named and automatic values
    const QStringList none;
    // ITEM=合计 and 合<SOH>计 in GBK.
    QTest::newRow("no end marker, no last line break")
        << QByteArray("PAPER=B5\r\nITEM=\xba\xcf\xbc\xc6\r\nLEFT=20\r\nTOP=30") << "B5"
        << QStringList{QStringLiteral("常量|VALUE|合计"), QStringLiteral("常量|LEFT|20"), QStringLiteral("常量|TOP|30")};
    QTest::newRow("zero bytes") << QByteArray() << "A4" << none;
    QTest::newRow("blank lines only") << QByteArray("\r\n\r\n  \r\n") << "A4" << none;
    QTest::newRow("no template key") << QByteArray("Dear customer,\r\nyour order = 5 boxes\r\n") << "A4" << none;
    QTest::newRow("a stray control character")
        << QByteArray("PAPER=B5\r\nITEM=\xba\xcf\x01\xbc\xc6\r\nLEFT=20\r\n\x0c\r\nITEM=@END\r\n") << "B5"
        << QStringList{QStringLiteral("常量|VALUE|合\u0001计"), QStringLiteral("常量|LEFT|20")};
}

// Every text file is read as a template, as it is: whatever it holds is the
// layout (nothing at all: an empty layout), with no message, and the file
// stays the layout's template for saving.
void TestLoadTemplate::anyTextFileIsATemplate()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, paper);
    QFETCH(QStringList, items);
    const QString path = set->programFolder() + QStringLiteral("hand.vxp");
    WriteFile(path, content);
    set->app().OperatorCode = QStringLiteral("001");
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), path, l);
    QVERIFY(l.keepOpen);
    QCOMPARE(l.messageText(), QString());
    QCOMPARE(l.engine.RptFile, path);
    QCOMPARE(l.engine.PaperName, paper);
    QStringList read;
    for (size_t i = 6; i < l.engine.GdM.size(); ++i) {
        const ItemRow& r = l.engine.GdM[i];
        read << r.owner + QLatin1Char('|') + r.key + QLatin1Char('|') + r.value;
    }
    QCOMPARE(read, items);
    QCOMPARE(l.engine.GdM[5].owner, QStringLiteral("%AUTO_打印日期"));
    QCOMPARE(l.engine.SaveTemplate(), QString());  // saved into that file
}

void TestLoadTemplate::valueOutOfRangeEndsTheLoad_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("cause");  // "" loads
    QTest::newRow("column 60 with a property") << QByteArray("ITEM=@60\r\nLEFT=10\r\nITEM=@END\r\n")
                                               << "打印模版中记录集字段编号 60 超出范围 0-50";
    QTest::newRow("column 60 alone") << QByteArray("ITEM=@60\r\nITEM=@END\r\n") << "";
    QTest::newRow("LABMODE") << QByteArray("LABMODE=99999\r\nITEM=@END\r\n") << "打印模版中 LABMODE=99999 超出范围";
    QTest::newRow("RCDLINEH") << QByteArray("RCDLINEH=-40000\r\nITEM=@END\r\n") << "打印模版中 RCDLINEH=-40000 超出范围";
    // A number no double holds cannot be kept.
    const QByteArray nines(400, '9');
    QTest::newRow("paper of 400 digits") << QByteArray("PAPERW=" + nines + "\r\nITEM=@END\r\n")
                                         << "打印模版中 PAPERW=" + QString(40, QLatin1Char('9')) + "… 超出范围";
    QTest::newRow("left of 400 digits") << QByteArray("ITEM=文本\r\nLEFT=-" + nines + "\r\nITEM=@END\r\n")
                                        << "打印模版中 LEFT=-" + QString(39, QLatin1Char('9')) + "… 超出范围";
    QTest::newRow("exponent reads 1") << QByteArray("PAPERW=1e400\r\nITEM=@END\r\n") << "";
}

// A value out of range ends the print run with the load's error message,
// its cause told in Chinese.
void TestLoadTemplate::valueOutOfRangeEndsTheLoad()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, cause);
    const QString path = set->programFolder() + QStringLiteral("range.vxp");
    WriteFile(path, content);
    Loaded l;
    Load(set->app(), QStringLiteral("操作员档案"), path, l);
    if (cause.isEmpty()) {
        QVERIFY(l.keepOpen);
        QCOMPARE(l.messageText(), QString());
        return;
    }
    QVERIFY(!l.keepOpen);
    QCOMPARE(l.messageText(), cause + QStringLiteral("\r\r请把以上出错信息反馈给Vorlix客服以便确认出错原因!\r") + path +
                                  QStringLiteral("    测试打印机\r出错行数:130"));
}

VX_REGISTER_TEST(TestLoadTemplate)
#include "tst_loadtemplate.moc"
