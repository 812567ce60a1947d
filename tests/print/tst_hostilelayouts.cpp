#include "support/print/PrintSupport.h"
#include "print/Myprn.h"
#include "print/PlistPrint.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <cstdio>

// The shipped statistics list layout with one key changed, printed through
// the hand-over in a child process of its own: whatever the file says, the
// print is drawn or refused within a short while and the program goes on.
class TestHostileLayouts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void printsOrIsRefusedAndLives_data();
    void printsOrIsRefusedAndLives();
    void largestPaperHasABoundedPicture();
};

namespace {

const QString LayoutFile = QStringLiteral("plst.vxp");

// Stands for the value of a line taken out of the layout.
const QString NoLine = QStringLiteral("<no line>");

// The layout's lines, each `key=value` pair of `changes` put in place of the
// first line of that key (upper case), or in front of the file when it has
// none; a value NoLine takes the line out. A key "ITEM#n" names the n-th ITEM
// line (from 1).
bool ChangeLayout(const QString& path, const QStringList& changes)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QStringList lines = QString(QStringDecoder("GB18030")(in.readAll())).split(QStringLiteral("\r\n"));
    in.close();
    for (int c = 0; c + 1 < changes.size(); c += 2) {
        const QString key = changes[c].section(QLatin1Char('#'), 0, 0);
        int nth = changes[c].contains(QLatin1Char('#')) ? changes[c].section(QLatin1Char('#'), 1).toInt() : 1;
        const QString line = key + QLatin1Char('=') + changes[c + 1];
        bool placed = false;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].section(QLatin1Char('='), 0, 0).toUpper() == key && --nth == 0) {
                if (changes[c + 1] == NoLine)
                    lines.removeAt(i);
                else
                    lines[i] = line;
                placed = true;
                break;
            }
        if (!placed && changes[c + 1] != NoLine)
            lines.prepend(line);
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    out.write(QStringEncoder("GB18030")(lines.join(QStringLiteral("\r\n"))));
    return true;
}

// The child: args mode ("preview" or "print"), then key, value pairs. Prints
// 40 rows with the changed layout and writes what came out, one "name=text"
// line each: the pages, the page size, the picture's size (preview), the
// printer's jobs (direct print) and the messages shown.
int PrintWithLayout(const QStringList& args)
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    FakePrinters::Installation printers(set.folder());
    if (!InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), LayoutFile}) ||
        !ChangeLayout(set.programFolder() + LayoutFile, args.mid(1)))
        return 3;
    MessageScript msgs;
    msgs.allowAny();
    PlistPrint job(set.app());
    job.Pid = QStringLiteral("明细统计表");
    job.RptFile = set.app().AppFolder + LayoutFile;
    job.setValue(QStringLiteral("Caption"), QStringLiteral("入库明细统计"));
    QStringList columns;
    for (int f = 1; f <= 15; ++f)
        columns << QStringLiteral("F%1").arg(f);
    for (int i = 1; i <= 40; ++i) {
        QStringList texts;
        for (int f = 1; f <= 15; ++f)
            texts << QStringLiteral("%1-%2").arg(i).arg(f);
        job.addRow(texts);
    }
    job.PrnSQL = QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from Plist order by F0");
    job.MyCmd = args.value(0) == QLatin1String("print") ? 1 : 0;
    QStringList out;
    if (job.MyCmd == 0)
        WhenModal(
            [&](QWidget* w) {
                auto* window = qobject_cast<Myprn*>(w);
                if (!window)
                    return;
                // Drawn, or closed by its loading.
                QElapsedTimer waited;
                waited.start();
                while (window->isVisible() && window->picture()->pixmap().isNull() && waited.elapsed() < 600000)
                    QTest::qWait(20);
                const PrintEngine& e = window->engine();
                out << QStringLiteral("pages=%1").arg(e.MainPages)
                    << QStringLiteral("page=%1x%2").arg(ShortNumber(e.pageWidth()), ShortNumber(e.pageHeight()))
                    << QStringLiteral("picture=%1x%2").arg(window->pageImage().width()).arg(window->pageImage().height());
                if (window->isVisible())
                    window->close();
            });
    if (!job.show(nullptr))
        return 4;
    if (job.MyCmd == 1)
        out << QStringLiteral("jobs=%1").arg(printers.printers->jobs.size());
    QStringList shown;
    for (const RecordedMessage& m : msgs.recorded())
        shown << QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    out << QStringLiteral("messages=") + shown.join(QLatin1Char('|'));
    std::fputs(qPrintable(out.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    return 0;
}

const bool registered = (RegisterChildJob("printWithLayout", PrintWithLayout), true);

// Runs the child; its output as name -> text, or a failure in `problem`.
QMap<QString, QString> RunChild(const QString& mode, const QStringList& changes, QString& problem)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(),
                ChildJobArguments(QStringLiteral("printWithLayout"), QStringList{mode} + changes));
    // Only a guard against a print that never ends: a sound one takes seconds.
    if (!child.waitForFinished(TestWaitMs())) {
        child.kill();
        child.waitForFinished();
        problem = QStringLiteral("the print did not end");
        return {};
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        problem = QStringLiteral("the program died or failed: status %1, code %2, %3")
                      .arg(child.exitStatus())
                      .arg(child.exitCode())
                      .arg(QString::fromLocal8Bit(child.readAllStandardError()).right(2000));
        return {};
    }
    QMap<QString, QString> out;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.contains(QLatin1Char('=')))
            out.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    return out;
}

}  // namespace

void TestHostileLayouts::initTestCase()
{
    QString problem;
    QMap<QString, QString> shipped[2];
    shipped[0] = RunChild(QStringLiteral("preview"), {}, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    shipped[1] = RunChild(QStringLiteral("print"), {}, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The shipped layout: a landscape A4 page of rows, printed as one job.
    QCOMPARE(shipped[0].value(QStringLiteral("page")), QStringLiteral("297x210"));
    QVERIFY(shipped[0].value(QStringLiteral("pages")).toInt() >= 2);
    QCOMPARE(shipped[0].value(QStringLiteral("messages")), QString());
    QCOMPARE(shipped[1].value(QStringLiteral("jobs")), QStringLiteral("1"));
}

void TestHostileLayouts::printsOrIsRefusedAndLives_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("changes");
    // "unread": printed as the layout without the changed lines is;
    // "refused": the load is refused with a message; else the page size the
    // print took ("" for direct print: printed, or refused with a message).
    // The layout keeps what its file says; the print draws within its limits.
    QTest::addColumn<QString>("expected");
    const QString nines(400, QLatin1Char('9'));
    for (const QString mode : {QStringLiteral("preview"), QStringLiteral("print")}) {
        const auto row = [&mode](const char* name) -> QTestData& { return QTest::addRow("%s, %s", name, qPrintable(mode)); };
        const bool preview = mode == QLatin1String("preview");
        row("LABMODE=-1") << mode << QStringList{"LABMODE", "-1"} << "unread";
        row("LABMODE=25") << mode << QStringList{"LABMODE", "25"} << (preview ? "297x210" : "");
        row("page height 1e308") << mode << QStringList{"PAPERW", "1e308"} << (preview ? "297x1" : "");
        row("page height 1e400") << mode << QStringList{"PAPERW", "1e400"} << (preview ? "297x1" : "");
        row("page height of 400 digits") << mode << QStringList{"PAPERW", nines} << "refused";
        row("design width 0.5") << mode << QStringList{"DESIGNWIDTH", "0.5"} << (preview ? "297x210" : "");
        row("top margin 9 m") << mode << QStringList{"TOPMARGIN", "9000"} << (preview ? "297x210" : "");
        row("left margin 1e300") << mode << QStringList{"LEFTMARGIN", "1" + QString(300, QLatin1Char('0'))}
                                 << (preview ? "297x210" : "");
        row("table bottom 1e308") << mode << QStringList{"TABBTM", "1e308"} << (preview ? "297x210" : "");
        row("table bottom of 400 digits") << mode << QStringList{"TABBTM", nines} << "refused";
        row("paper 20 m x 20 m") << mode << QStringList{"PAPERW", "20000", "PAPERH", "20000"}
                                 << (preview ? "5000x5000" : "");
        row("page 100 m high") << mode << QStringList{"PAPERW", "100000"} << (preview ? "297x5000" : "");
        row("heading of 2 000 characters") << mode << QStringList{"ITEM#5", QString(2000, QChar(0x5B57))}
                                           << (preview ? "297x210" : "");
        row("heading of 20 000 characters") << mode << QStringList{"ITEM#5", QString(20000, QChar(0x5B57))}
                                            << (preview ? "297x210" : "");
        row("font size 1e308") << mode << QStringList{"FONTSIZE", "1e308"} << (preview ? "297x210" : "");
        row("font size 1500") << mode << QStringList{"FONTSIZE", "1500"} << (preview ? "297x210" : "");
        row("font size of 400 digits") << mode << QStringList{"FONTSIZE", nines} << "refused";
        row("rule width 32767") << mode << QStringList{"RCDLINEH", "32767"} << (preview ? "297x210" : "");
    }
}

void TestHostileLayouts::printsOrIsRefusedAndLives()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, changes);
    QFETCH(QString, expected);
    QString problem;
    const QMap<QString, QString> out = RunChild(mode, changes, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    if (expected == QLatin1String("refused")) {
        QVERIFY2(out.value(QStringLiteral("messages")).contains(QStringLiteral("超出范围")),
                 qPrintable(out.value(QStringLiteral("messages"))));
    } else if (expected == QLatin1String("unread")) {
        QStringList without = changes;
        for (int c = 1; c < without.size(); c += 2)
            without[c] = NoLine;
        const QMap<QString, QString> unread = RunChild(mode, without, problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(out, unread);
    } else if (mode == QLatin1String("preview")) {
        QCOMPARE(out.value(QStringLiteral("page")), expected);
        QVERIFY(out.value(QStringLiteral("pages")).toInt() >= 1);
    } else {
        // Printed, or refused with a message.
        QVERIFY2(out.value(QStringLiteral("jobs")) == QLatin1String("1") || !out.value(QStringLiteral("messages")).isEmpty(),
                 qPrintable(out.value(QStringLiteral("jobs")) + QLatin1Char(' ') + out.value(QStringLiteral("messages"))));
    }
}

// A paper of 5 m by 5 m is taken, and its preview is drawn at a resolution
// that keeps the picture within its bound.
void TestHostileLayouts::largestPaperHasABoundedPicture()
{
    QString problem;
    const QMap<QString, QString> out =
        RunChild(QStringLiteral("preview"), {"PAPERW", "5000", "PAPERH", "5000", "DESIGNWIDTH", "5000"}, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(out.value(QStringLiteral("page")), QStringLiteral("5000x5000"));
    const QStringList picture = out.value(QStringLiteral("picture")).split(QLatin1Char('x'));
    QCOMPARE(picture.size(), 2);
    const qint64 pixels = picture[0].toLongLong() * picture[1].toLongLong();
    QVERIFY2(pixels > 1000000 && pixels <= qint64(MaxPagePicturePixels), qPrintable(out.value(QStringLiteral("picture"))));
    QCOMPARE(picture[0], picture[1]);
}

VX_REGISTER_TEST(TestHostileLayouts)
#include "tst_hostilelayouts.moc"
