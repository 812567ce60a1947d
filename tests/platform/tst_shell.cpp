/*
 * Checks the desktop helpers `OpenDocument`, `StartProgram`, `ShowInFileManager` and `FindProgram`
 * against shell scripts. `init` puts these scripts in a fresh folder's `bin` and makes that folder
 * the only entry on `PATH`. A test installs the scripts it wants, calls a helper and then waits
 * for a script's argument file, comparing its lines. A file still absent after a pause shows that
 * nothing was started. `cleanup` restores `PATH` and removes the folder, so each test starts with
 * no programs.
 */
#include "platform/Shell.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop programs are stand-ins on a search path of the test's own: each
// writes its arguments, one per line, into a file named after it.
class TestShell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void openDocumentHandsTheFileToTheDesktop();
    void openDocumentOfMissingFileStartsNothing();
    void startProgramTakesTheWholePath();
    void showInFileManagerSelectsTheFile();
    void showInFileManagerWithoutOneOpensTheFolder();
    void showInFileManagerOfMissingFileStartsNothing();
    void findProgramTakesTheFirstInstalled();

private:
    QString tool(const QString& name) const;  // installs a stand-in, returns its path
    QString calls(const QString& name) const { return m_dir->path() + QStringLiteral("/") + name + QStringLiteral(".args"); }
    QString file(const QString& name) const;  // an existing file

    std::unique_ptr<QTemporaryDir> m_dir;
    // The `PATH` value as it was before `init`, written back by `cleanup`.
    QByteArray m_path;
};

// Runs before every test function, so scripts and argument files never carry over between tests.
void TestShell::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("bin")));
    m_path = qgetenv("PATH");
    // Only the test's own `bin` stays searchable. A program the test did not install, such as
    // `gnome-calculator` below, cannot be found.
    qputenv("PATH", QFile::encodeName(m_dir->path() + QStringLiteral("/bin")));
}

// Restores `PATH` before the folder is deleted, so the later tests and the rest of the run search
// the real folders again.
void TestShell::cleanup()
{
    qputenv("PATH", m_path);
    m_dir.reset();
}

// Writes the script into `bin` and returns its full path, or an empty string if the file cannot be
// created.
QString TestShell::tool(const QString& name) const
{
    const QString path = m_dir->path() + QStringLiteral("/bin/") + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // Writes the arguments to a `.tmp` file and renames it, so the `.args` file appears only when
    // complete and a test that sees it never reads half of it. `mv` is called by its full path
    // because `PATH` no longer reaches `/bin`.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1.tmp'\n/bin/mv '%1.tmp' '%1'\n")
                .arg(calls(name))
                .toUtf8());
    f.close();
    // Owner execute permission is what lets the helpers start the script and `PATH` lookup find
    // it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// Creates a one-byte file in the folder, outside `bin`, and returns its path even if the write
// failed.
QString TestShell::file(const QString& name) const
{
    const QString path = m_dir->path() + QStringLiteral("/") + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("1");
    return path;
}

// A missing file gives an empty list, the same as a call with no arguments. The tests therefore
// wait for the file to exist before comparing.
static QStringList readCalls(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // `SkipEmptyParts` drops the final newline. A script run with no arguments leaves an empty
    // file and reads as an empty list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestShell::openDocumentHandsTheFileToTheDesktop()
{
    tool(QStringLiteral("xdg-open"));
    // The space in the name checks that the whole path arrives as a single argument.
    const QString doc = file(QStringLiteral("导出 清单.xlsx"));
    QVERIFY(OpenDocument(doc));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(calls(QStringLiteral("xdg-open"))), TestWaitMs());
    QCOMPARE(readCalls(calls(QStringLiteral("xdg-open"))), QStringList{doc});
}

void TestShell::openDocumentOfMissingFileStartsNothing()
{
    tool(QStringLiteral("xdg-open"));
    QVERIFY(!OpenDocument(m_dir->path() + QStringLiteral("/没有.xlsx")));
    QVERIFY(!OpenDocument(QString()));
    // Gives a script started by mistake time to write its file before the absence is checked.
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(calls(QStringLiteral("xdg-open"))));
}

void TestShell::startProgramTakesTheWholePath()
{
    // A program path containing a space, run directly rather than found on `PATH`.
    const QString program = tool(QStringLiteral("计算 器"));
    QVERIFY(StartProgram(program));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(calls(QStringLiteral("计算 器"))), TestWaitMs());
    QCOMPARE(readCalls(calls(QStringLiteral("计算 器"))), QStringList());

    // The second run replaces the argument file, so the test retries until the new contents show.
    // `一 二` must stay a single argument.
    QVERIFY(StartProgram(program, {QStringLiteral("一 二"), QStringLiteral("三")}));
    QTRY_COMPARE_WITH_TIMEOUT(readCalls(calls(QStringLiteral("计算 器"))), (QStringList{QStringLiteral("一 二"), QStringLiteral("三")}), TestWaitMs());

    // The string is taken as a path, not a command line. No file of that name exists, so nothing
    // starts.
    QVERIFY(!StartProgram(program + QStringLiteral(" -x")));
    QVERIFY(!StartProgram(m_dir->path() + QStringLiteral("/没有这个程序")));
}

void TestShell::showInFileManagerSelectsTheFile()
{
    tool(QStringLiteral("nautilus"));
    tool(QStringLiteral("xdg-open"));
    const QString doc = file(QStringLiteral("仓库账套.vxs"));
    QVERIFY(ShowInFileManager(doc));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(calls(QStringLiteral("nautilus"))), TestWaitMs());
    // When `nautilus` is installed, it gets `--select` and the file, and `xdg-open` is left alone.
    QCOMPARE(readCalls(calls(QStringLiteral("nautilus"))), (QStringList{QStringLiteral("--select"), doc}));
    QVERIFY(!QFileInfo::exists(calls(QStringLiteral("xdg-open"))));
}

void TestShell::showInFileManagerWithoutOneOpensTheFolder()
{
    tool(QStringLiteral("xdg-open"));
    const QString doc = file(QStringLiteral("仓库账套.vxs"));
    QVERIFY(ShowInFileManager(doc));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(calls(QStringLiteral("xdg-open"))), TestWaitMs());
    // Without `nautilus`, `xdg-open` is handed the folder that holds the file.
    QCOMPARE(readCalls(calls(QStringLiteral("xdg-open"))), QStringList{m_dir->path()});
}

void TestShell::showInFileManagerOfMissingFileStartsNothing()
{
    tool(QStringLiteral("nautilus"));
    tool(QStringLiteral("xdg-open"));
    QVERIFY(!ShowInFileManager(m_dir->path() + QStringLiteral("/没有.vxs")));
    QVERIFY(!ShowInFileManager(m_dir->path()));  // a folder is no file
    QTest::qWait(200);
    QVERIFY(!QFileInfo::exists(calls(QStringLiteral("nautilus"))));
    QVERIFY(!QFileInfo::exists(calls(QStringLiteral("xdg-open"))));
}

void TestShell::findProgramTakesTheFirstInstalled()
{
    const QString kcalc = tool(QStringLiteral("kcalc"));
    // The candidates are tried in order. The missing first one is skipped, and the result is the
    // full path of the first one installed.
    QCOMPARE(FindProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("xcalc")}), kcalc);
    QCOMPARE(FindProgram({QStringLiteral("gnome-calculator")}), QString());
}

VX_REGISTER_TEST(TestShell)
#include "tst_shell.moc"
