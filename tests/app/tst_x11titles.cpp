// Window titles as an X11 desktop shows them. The program runs under a real X
// server (Xvfb) started by the test; the titles are read back from the server
// (_NET_WM_NAME of every mapped top-level window), as a window manager reads
// them. Qt would append a display name there that no offscreen test sees.
#include "support/TestPaths.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestX11Titles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void titlesReadAsSet_data();
    void titlesReadAsSet();

private:
    QString run(const QString& program, const QStringList& args) const;
    QStringList shownTitles() const;

    QProcess m_xvfb;
    QString m_display;
};

void TestX11Titles::initTestCase()
{
    for (const char* tool : {"Xvfb", "xwininfo", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP("Xvfb or x11-utils is not installed");
    // The server picks a free display and writes its number to our end of its stdout.
    // Each row's program is its only client: -noreset keeps the server from resetting
    // when one ends, during which a busy machine's next program finds no display.
    m_xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                          QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                          QStringLiteral("tcp"), QStringLiteral("-noreset")});
    QVERIFY2(m_xvfb.waitForStarted(TestWaitMs()), "Xvfb did not start");
    QByteArray number;
    while (!number.endsWith('\n') && m_xvfb.waitForReadyRead(TestWaitMs()))
        number += m_xvfb.readAllStandardOutput();
    QVERIFY2(number.endsWith('\n'), "Xvfb named no display");
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

void TestX11Titles::cleanupTestCase()
{
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(TestWaitMs()))
        m_xvfb.kill();
    m_xvfb.waitForFinished(TestWaitMs());
}

QString TestX11Titles::run(const QString& program, const QStringList& args) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(TestWaitMs());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The titles of the top-level windows the server shows, sorted.
QStringList TestX11Titles::shownTitles() const
{
    QStringList titles;
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "),
                                          QRegularExpression::MultilineOption);
    static const QRegularExpression name(QStringLiteral("_NET_WM_NAME = \"(.*)\"$"),
                                         QRegularExpression::MultilineOption);
    const QString tree = run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    for (const QRegularExpressionMatch& m : child.globalMatch(tree)) {
        const QString id = m.captured(1);
        if (!run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}).contains(QStringLiteral("Map State: IsViewable")))
            continue;
        const QRegularExpressionMatch title =
            name.match(run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")}));
        titles << (title.hasMatch() ? title.captured(1) : QStringLiteral("(no _NET_WM_NAME)"));
    }
    titles.sort();
    return titles;
}

void TestX11Titles::titlesReadAsSet_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("setFile");      // given on the command line: "missing", "junk" or "set"
    QTest::addColumn<QStringList>("titles");  // the shown windows' titles, sorted
    const QString wizard = QStringLiteral(" 系统设置向导");
    for (const auto& [program, title] : {std::pair{"vorlixstore", "Vorlix仓库管理系统"},
                                         std::pair{"vorlixstore-sales", "Vorlix进销存管理系统"}}) {
        const QString edition = QString::fromUtf8(title);
        QTest::addRow("%s: command-line error", program) << program << "missing" << QStringList{QStringLiteral("命令行参数错误")};
        // The open failure asks with an empty title: the box names the program.
        QTest::addRow("%s: box without a title", program) << program << "junk" << QStringList{edition};
        QTest::addRow("%s: main window and the wizard over it", program)
            << program << "set" << QStringList{wizard, edition + QStringLiteral("--批号版")};
    }
}

void TestX11Titles::titlesReadAsSet()
{
    QFETCH(QString, program);
    QFETCH(QString, setFile);
    QFETCH(QStringList, titles);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString path = home.filePath(QStringLiteral("账套.vxs"));
    if (setFile == QLatin1String("junk")) {
        QFile junk(path);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
    } else if (setFile == QLatin1String("set")) {
        QVERIFY(QFile::copy(QStringLiteral(VX_TEMPLATE_FILE), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }

    // The program under the X server, with a home of its own so it leaves the
    // user's settings alone.
    QProcess store;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
    store.setProcessEnvironment(env);
    store.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    store.start(QStringLiteral(VX_BIN_DIR "/") + program, {path});
    QVERIFY2(store.waitForStarted(TestWaitMs()), qPrintable(program));
    QTRY_COMPARE_WITH_TIMEOUT(shownTitles(), titles, TestWaitMs());
    store.kill();
    store.waitForFinished(TestWaitMs());
}

VX_REGISTER_TEST(TestX11Titles)
#include "tst_x11titles.moc"
