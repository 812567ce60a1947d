/*
 * Tests the account-set list file: which file name the app title or a dbsetup.dat marker selects,
 * and its format. The format is GB18030 text with CR LF line ends, an optional "@#" data-folder
 * line, a flag line, then name and path pairs. It also covers what LoadAccountSetList and
 * SaveAccountSetList do on missing, short, odd or unreadable files. The helpers write and read
 * list files in that encoding, so tests can build inputs and check output down to the bytes. init
 * rebuilds a fresh set and resets App to its start-up state before each test. The last test runs
 * the registered child job in a second process as another user, with a read-only program folder.
 */
#include "accountsets/AccountSetList.h"
#include "core/App.h"
#include "support/FailingReads.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

namespace {

// Encodes text as GB18030, the list file's encoding; used both to write fixtures and to count the
// bytes a failing read is allowed to return.
QByteArray gb(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder(text);
}

// Writes every line GB18030-encoded with CR LF after it, the last line included, after creating
// the parent folder; a failed QVERIFY here only returns from this helper, so the calling test goes
// on.
void writeListFile(const QString& path, const QStringList& lines)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QString& line : lines)
        f.write(gb(line) + "\r\n");
}

// Drops one trailing CR LF before splitting, so a file written by writeListFile reads back as the
// same list; a missing file gives an empty list, an empty file a list holding one empty string.
QStringList readListFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder("GB18030");
    QString text = decoder(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Folder under the home directory where the default set ends up when no usable list exists; init
// deletes it so no test sees another test's copy.
QString homeDataFolder()
{
    return QDir::homePath() + QStringLiteral("/Vorlix批号版账套/");
}

// Run as a normal user with a read-only program folder: reads the list (the
// old one in the program folder), adds a set and saves. Exit code 0 when the
// list was saved.
int listAsUser(const QStringList& args)
{
    App app;
    app.AppFolder = args.value(0);
    // Points at the template in the program folder, the same start-up state init sets, so Load
    // sees no set of its own open.
    app.CurrentSetPath = app.AppFolder + QStringLiteral("nousit.dat");
    app.CurrentSetName = QStringLiteral("仓库账套");
    AccountSetList list;
    LoadAccountSetList(app, list);
    // The new set goes into whatever DataFolder Load left in app.
    list.add(QStringLiteral("新账套"), app.DataFolder + QStringLiteral("新账套.vxs"));
    // Exit code 3 marks a failed save; the parent test accepts only 0.
    return SaveAccountSetList(app, list) ? 0 : 3;
}

// Registers during static initialization, so a child process started from the last test can find
// the job by name; the comma expression exists only to run the call in an initializer.
const bool registered = (RegisterChildJob("listAsUser", listAsUser), true);

}  // namespace

// The list file: its name by edition, its format, and the default set made
// when no usable list exists.
class TestAccountSetList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void listFileFollowsEdition_data();
    void listFileFollowsEdition();
    void roundTripKeepsEntriesSelectedFirst_data();
    void roundTripKeepsEntriesSelectedFirst();
    void flagLine_data();
    void flagLine();
    void appPathMarker();
    void fileWithoutFolderLineForgetsDataFolder();
    void unknownFolderLineIsDropped();
    void trailingNameServesAsPath();
    void missingFileCreatesDefaultSetFromTemplate();
    void missingFileWhileSetOpenListsThatSet();
    void noModeWithoutEntriesShowsChooser();
    void readErrorKeepsTheEntriesReadSoFar_data();
    void readErrorKeepsTheEntriesReadSoFar();
    void backupFolderIsMadeBelowDataFolder();
    void sanitizeSetName_data();
    void sanitizeSetName();
    void oldListInTheProgramFolderIsReadUntilTheUsersIsWritten();
    void normalUserWithReadOnlyProgramFolderKeepsTheList();

private:
    // Replaced by init before every test; app() dereferences it, so app() is only usable after
    // init has run.
    std::unique_ptr<FreshAccountSet> set;
    App& app() { return set->app(); }
};

void TestAccountSetList::init()
{
    // Removing the home data folder before building the set keeps the default-set tests from
    // finding a copy left by an earlier test.
    QDir(homeDataFolder()).removeRecursively();
    set = std::make_unique<FreshAccountSet>();
    // Start-up state: nothing open, the template as the path to open.
    app().CurrentDatabase.close();
    app().CurrentSetPath = app().AppFolder + QStringLiteral("nousit.dat");
    app().CurrentSetName = QStringLiteral("仓库账套");
    // The title picks the list file name, so every test that does not set its own title uses
    // ckdblst.dat.
    app().AppTitle = QStringLiteral("Vorlix仓库管理系统");
}

void TestAccountSetList::listFileFollowsEdition_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("dbsetup");
    QTest::addColumn<QString>("file");
    QTest::newRow("warehouse") << "Vorlix仓库管理系统" << false << "ckdblst.dat";
    QTest::newRow("stock trade") << "Vorlix进销存管理系统" << false << "jxcdblst.dat";
    QTest::newRow("other") << "Vorlix管理系统" << false << "vorlolst.dat";
    QTest::newRow("word at the start does not count") << "仓库管理系统" << false << "vorlolst.dat";
    QTest::newRow("dbsetup.dat wins") << "Vorlix仓库管理系统" << true << "dbsetup.dat";
}

void TestAccountSetList::listFileFollowsEdition()
{
    QFETCH(QString, title);
    QFETCH(bool, dbsetup);
    QFETCH(QString, file);
    app().AppTitle = title;
    if (dbsetup)
        writeListFile(AccountSetListFolder() + QStringLiteral("dbsetup.dat"), {QStringLiteral("Yes")});
    QCOMPARE(AccountSetListPath(app()), AccountSetListFolder() + file);
    // The list folder is the per-user data folder's own subfolder, not the program folder.
    QCOMPARE(AccountSetListFolder(), set->userDataFolder() + QStringLiteral("/Vorlix/"));
}

void TestAccountSetList::roundTripKeepsEntriesSelectedFirst_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::newRow("warehouse") << "Vorlix仓库管理系统" << "ckdblst.dat";
    QTest::newRow("stock trade") << "Vorlix进销存管理系统" << "jxcdblst.dat";
    QTest::newRow("other") << "Vorlix管理系统" << "vorlolst.dat";
}

void TestAccountSetList::roundTripKeepsEntriesSelectedFirst()
{
    QFETCH(QString, title);
    QFETCH(QString, file);
    app().AppTitle = title;
    app().DataFolder = set->folder() + QStringLiteral("data/");

    AccountSetList list;
    list.add(QStringLiteral("甲"), set->folder() + QStringLiteral("data/甲.vxs"));
    list.add(QStringLiteral("乙"), set->folder() + QStringLiteral("data/乙.vxs"));
    list.add(QStringLiteral("分公司"), app().AppFolder + QStringLiteral("账套/分公司.vxs"));
    // After three adds the selected index is 2, the last entry added.
    QCOMPARE(list.selected, 2);
    QVERIFY(SaveAccountSetList(app(), list));

    // GB18030, CR LF, the selected entry first, the program folder as a marker.
    const QStringList expected = {QStringLiteral("@#") + app().DataFolder,
                                  QStringLiteral("Yes"),
                                  QStringLiteral("分公司"),
                                  QStringLiteral("%AppPath%账套/分公司.vxs"),
                                  QStringLiteral("甲"),
                                  set->folder() + QStringLiteral("data/甲.vxs"),
                                  QStringLiteral("乙"),
                                  set->folder() + QStringLiteral("data/乙.vxs")};
    // Decoded comparison first; the raw check below then proves the bytes really are GB18030 with
    // CR LF, not just decodable.
    QCOMPARE(readListFile(AccountSetListFolder() + file), expected);
    QFile raw(AccountSetListFolder() + file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(raw.readAll().startsWith(gb(expected[0]) + "\r\nYes\r\n" + gb(QStringLiteral("分公司")) + "\r\n"));

    AccountSetList read;
    // Clearing DataFolder before loading shows that Load restores it from the "@#" line.
    app().DataFolder.clear();
    QVERIFY(LoadAccountSetList(app(), read));
    QCOMPARE(read.names, (QStringList{QStringLiteral("分公司"), QStringLiteral("甲"), QStringLiteral("乙")}));
    // The %AppPath% marker expands back to the program folder, and since the selected entry was
    // saved first it comes back at index 0 with selected 0.
    QCOMPARE(read.paths.first(), app().AppFolder + QStringLiteral("账套/分公司.vxs"));
    QCOMPARE(read.selected, 0);
    QCOMPARE(app().DataFolder, set->folder() + QStringLiteral("data/"));
}

// Only the exact word "No", after trimming blanks, turns the chooser off; every other spelling,
// case included, shows it. The bool is Load's return value.
void TestAccountSetList::flagLine_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("chooser");
    QTest::newRow("No") << "No" << false;
    QTest::newRow("No with blanks") << " No " << false;
    QTest::newRow("lower case") << "no" << true;
    QTest::newRow("upper case") << "NO" << true;
    QTest::newRow("Yes") << "Yes" << true;
}

void TestAccountSetList::flagLine()
{
    QFETCH(QString, flag);
    QFETCH(bool, chooser);
    writeListFile(AccountSetListPath(app()),
                  {flag, QStringLiteral("一号"), set->setPath(), QStringLiteral("二号"), QStringLiteral("/x/2.vxs")});
    AccountSetList list;
    QCOMPARE(LoadAccountSetList(app(), list), chooser);
    // Both pairs load whatever the flag says.
    QCOMPARE(list.count(), 2);
    // In "No" mode start-up opens the first entry.
    QCOMPARE(app().CurrentSetPath, chooser ? app().AppFolder + QStringLiteral("nousit.dat") : set->setPath());
    QCOMPARE(app().CurrentSetName, chooser ? QStringLiteral("仓库账套") : QStringLiteral("一号"));
}

void TestAccountSetList::appPathMarker()
{
    writeListFile(AccountSetListPath(app()),
                  {QStringLiteral("Yes"), QStringLiteral("a"), QStringLiteral("%AppPath%sub/a.vxs"), QStringLiteral("b"),
                   QStringLiteral("%apppath%sub/b.vxs")});
    AccountSetList list;
    LoadAccountSetList(app(), list);
    // The marker is matched case-sensitively: the lower-case spelling stays in the path literally.
    QCOMPARE(list.paths, (QStringList{app().AppFolder + QStringLiteral("sub/a.vxs"), QStringLiteral("%apppath%sub/b.vxs")}));

    // Another spelling of the program folder is not the program folder.
    AccountSetList other;
    // A path that differs from AppFolder only in case must be saved as written, not replaced by
    // the marker.
    const QString otherCase = app().AppFolder.toUpper() + QStringLiteral("sub/c.vxs");
    other.add(QStringLiteral("c"), otherCase);
    QVERIFY(SaveAccountSetList(app(), other));
    QCOMPARE(readListFile(AccountSetListPath(app())).last(), otherCase);
}

void TestAccountSetList::fileWithoutFolderLineForgetsDataFolder()
{
    app().DataFolder = set->folder() + QStringLiteral("data/");
    writeListFile(AccountSetListPath(app()), {QStringLiteral("Yes"), QStringLiteral("a"), set->setPath()});
    AccountSetList list;
    LoadAccountSetList(app(), list);
    // A DataFolder set before loading is cleared when the file has no "@#" line, and the next save
    // then writes no folder line, so the flag line comes first.
    QVERIFY(app().DataFolder.isEmpty());
    QVERIFY(SaveAccountSetList(app(), list));
    QCOMPARE(readListFile(AccountSetListPath(app())).first(), QStringLiteral("Yes"));
}

void TestAccountSetList::unknownFolderLineIsDropped()
{
    writeListFile(AccountSetListPath(app()),
                  {QStringLiteral("@#/no/such/folder/"), QStringLiteral("Yes"), QStringLiteral("a"), set->setPath()});
    AccountSetList list;
    // A folder line naming a folder that does not exist leaves DataFolder empty and is not taken
    // as a name; the flag and the one entry still load.
    QVERIFY(LoadAccountSetList(app(), list));
    QVERIFY(app().DataFolder.isEmpty());
    QCOMPARE(list.names, QStringList{QStringLiteral("a")});
}

void TestAccountSetList::trailingNameServesAsPath()
{
    writeListFile(AccountSetListPath(app()),
                  {QStringLiteral("Yes"), QStringLiteral("a"), set->setPath(), QString(), QStringLiteral("/x/e.vxs"),
                   QStringLiteral("孤")});
    AccountSetList list;
    LoadAccountSetList(app(), list);
    // Lines after the flag pair up: "a" with the set path, an empty name with /x/e.vxs, and the
    // lone last line becomes an entry whose path is its own name.
    QCOMPARE(list.names, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("孤")}));
    QCOMPARE(list.paths.last(), QStringLiteral("孤"));
}

void TestAccountSetList::missingFileCreatesDefaultSetFromTemplate()
{
    app().DataFolder.clear();
    AccountSetList list;
    // With no list file and nothing open, Load copies the template into the home data folder under
    // the default name, lists and opens that copy, and returns true.
    QVERIFY(LoadAccountSetList(app(), list));

    const QString p = homeDataFolder() + QStringLiteral("仓库账套.vxs");
    QCOMPARE(app().DataFolder, homeDataFolder());
    QCOMPARE(list.names, QStringList{QStringLiteral("仓库账套")});
    QCOMPARE(list.paths, QStringList{p});
    QCOMPARE(app().CurrentSetPath, p);
    Database db;
    db.open(p);  // a copy of the template, writable
    // A row from the template's data is readable, so the new file is a copy of the template and
    // not an empty database.
    QCOMPARE(db.scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1='000'")).toString(), QStringLiteral("无类别"));
    db.close();

    QVERIFY(SaveAccountSetList(app(), list));
    QCOMPARE(readListFile(AccountSetListFolder() + QStringLiteral("ckdblst.dat")),
             (QStringList{QStringLiteral("@#") + homeDataFolder(), QStringLiteral("Yes"), QStringLiteral("仓库账套"), p}));
    // Save writes only the title's list file in the user's list folder: no dbsetup.dat and nothing
    // in the program folder.
    QVERIFY(!QFile::exists(AccountSetListFolder() + QStringLiteral("dbsetup.dat")));
    QVERIFY(!QFile::exists(app().AppFolder + QStringLiteral("ckdblst.dat")));
}

void TestAccountSetList::missingFileWhileSetOpenListsThatSet()
{
    // The main menu reads the list while a set is open; its list file is gone.
    app().CurrentDatabase.open(set->setPath());
    app().CurrentSetPath = set->setPath();
    app().CurrentSetName = QStringLiteral("测试账套");
    AccountSetList list;
    QVERIFY(LoadAccountSetList(app(), list));
    QCOMPARE(app().CurrentSetPath, set->setPath());
    QCOMPARE(list.paths, QStringList{set->setPath()});
    QCOMPARE(list.names, QStringList{QStringLiteral("测试账套")});
    // With a set open, Load lists that set instead of making the default one, so no template copy
    // appears.
    QVERIFY(!QFile::exists(app().DataFolder + QStringLiteral("仓库账套.vxs")));
}

void TestAccountSetList::noModeWithoutEntriesShowsChooser()
{
    writeListFile(AccountSetListPath(app()), {QStringLiteral("No")});
    AccountSetList list;
    // "No" with no entries has nothing to open, so Load still shows the chooser and lists one
    // entry at the current set path.
    QVERIFY(LoadAccountSetList(app(), list));
    QCOMPARE(list.count(), 1);
    QCOMPARE(list.paths.first(), app().CurrentSetPath);
    QVERIFY(!app().CurrentSetPath.isEmpty());
}

// Rows name the line the read gets through before failing; for example "in the second entry's
// path" fails inside /x/b.vxs, so "b" is dropped and only "a" is kept.
void TestAccountSetList::readErrorKeepsTheEntriesReadSoFar_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("readUpTo");  // the file reads up to the end of this line, and a part of the next
    QTest::addColumn<QStringList>("kept");  // the entries listed before the default set
    QTest::newRow("after the first entry") << "Yes" << "/x/a.vxs" << QStringList{"a"};
    QTest::newRow("after two entries") << "Yes" << "/x/b.vxs" << QStringList{"a", "b"};
    QTest::newRow("in the second entry's path") << "Yes" << "b" << QStringList{"a"};
    QTest::newRow("in the first name") << "Yes" << "Yes" << QStringList{};
    QTest::newRow("No mode opens nothing by itself") << "No" << "/x/a.vxs" << QStringList{"a"};
}

// A list file that cannot be read to its end keeps the entries read before the
// error (an entry whose path the error cut off is not one), lists the default set
// after them and shows the chooser, whatever its flag line says.
void TestAccountSetList::readErrorKeepsTheEntriesReadSoFar()
{
    QFETCH(QString, flag);
    QFETCH(QString, readUpTo);
    QFETCH(QStringList, kept);
    const QStringList lines{QStringLiteral("@#") + homeDataFolder(), flag, QStringLiteral("a"),
                            QStringLiteral("/x/a.vxs"), QStringLiteral("b"), QStringLiteral("/x/b.vxs"),
                            QStringLiteral("c"), QStringLiteral("/x/c.vxs")};
    const QString file = AccountSetListPath(app());
    writeListFile(file, lines);
    // Sums each line's GB18030 size plus 2 for CR LF up to and including readUpTo; for readUpTo
    // "Yes" that is the folder line's bytes plus 5.
    qint64 bytes = 0;
    for (const QString& line : lines) {
        bytes += gb(line).size() + 2;
        if (line == readUpTo)
            break;
    }
    AccountSetList list;
    bool chooser = false;
    {
        // The extra 2 bytes put the error inside the next line rather than on a line boundary; the
        // block scope ends the failing reads before the checks run.
        FailingReads failing(file, bytes + 2);
        chooser = LoadAccountSetList(app(), list);
        // Proves the limit was really hit during Load, so this test covers the error path and not
        // a complete read.
        QVERIFY(failing.failed() > 0);
    }
    QVERIFY(chooser);
    QCOMPARE(list.names.mid(0, kept.size()), kept);
    QCOMPARE(list.count(), kept.size() + 1);
    // A pair cut off by the error adds neither a name nor a path, so both lists stay the same
    // length.
    QCOMPARE(list.paths.size(), list.names.size());
    for (int i = 0; i < kept.size(); ++i)
        QCOMPARE(list.paths[i], QStringLiteral("/x/%1.vxs").arg(kept[i]));
    // The default set closes the list; the data folder came from the file.
    QCOMPARE(list.names.last(), QStringLiteral("仓库账套"));
    QCOMPARE(list.paths.last(), homeDataFolder() + QStringLiteral("仓库账套.vxs"));
    // The data folder still comes from the "@#" line read before the error, and the default set is
    // made there.
    QCOMPARE(app().DataFolder, homeDataFolder());
    QCOMPARE(app().CurrentSetPath, list.paths.last());
    QCOMPARE(list.selected, 0);
}

// DefaultFolder with 1 gives the backup subfolder below DataFolder and adds the missing slash to
// DataFolder itself; with 0 it gives DataFolder.
void TestAccountSetList::backupFolderIsMadeBelowDataFolder()
{
    app().DataFolder = set->folder() + QStringLiteral("gone");  // no such folder yet, no slash
    QCOMPARE(DefaultFolder(app(), 1), set->folder() + QStringLiteral("gone/数据备份/"));
    QCOMPARE(app().DataFolder, set->folder() + QStringLiteral("gone/"));
    QCOMPARE(DefaultFolder(app(), 0), set->folder() + QStringLiteral("gone/"));
}

// Blanks and ASCII punctuation are dropped while letters, digits, Chinese and full-width
// characters stay, so "My Set-2 (A)" becomes "MySet2A"; the third column is the argument after the
// call.
void TestAccountSetList::sanitizeSetName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("blanks and punctuation") << "  My Set-2 (A)" << "MySet2A" << "My Set-2 (A)";
    QTest::newRow("only punctuation") << "-_.!" << "" << "-_.!";
    QTest::newRow("Chinese and full-width kept") << " 分公司（一）" << "分公司（一）" << "分公司（一）";
    QTest::newRow("empty") << "   " << "" << "";
}

void TestAccountSetList::sanitizeSetName()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(QString, trimmed);
    QCOMPARE(SanitizeSetName(typed), result);
    // SanitizeSetName trims the string it is given in place, leaving the blanks trimmed but the
    // punctuation still there.
    QCOMPARE(typed, trimmed);
}

void TestAccountSetList::oldListInTheProgramFolderIsReadUntilTheUsersIsWritten()
{
    // An old list in the program folder is read only while the user's own list does not exist.
    const QString old = app().AppFolder + QStringLiteral("ckdblst.dat");
    writeListFile(old, {QStringLiteral("Yes"), QStringLiteral("旧账套"), set->setPath()});
    AccountSetList list;
    LoadAccountSetList(app(), list);
    QCOMPARE(list.names, QStringList{QStringLiteral("旧账套")});
    list.add(QStringLiteral("新账套"), set->folder() + QStringLiteral("新.vxs"));
    QVERIFY(SaveAccountSetList(app(), list));
    // The old file stays as it was; from now on the user's own list counts.
    QCOMPARE(readListFile(old), (QStringList{QStringLiteral("Yes"), QStringLiteral("旧账套"), set->setPath()}));
    // Changing the old file after the user's list exists must not affect the next load.
    writeListFile(old, {QStringLiteral("Yes"), QStringLiteral("别的"), set->setPath()});
    LoadAccountSetList(app(), list);
    // The reload reads the user's list, with the new set first because the last one added was
    // selected when it was saved.
    QCOMPARE(list.names, (QStringList{QStringLiteral("新账套"), QStringLiteral("旧账套")}));
}

// A normal installation: the program folder belongs to root and is read-only;
// the program runs as a normal user, creates a set and saves the list.
void TestAccountSetList::normalUserWithReadOnlyProgramFolderKeepsTheList()
{
    // The temporary root lives under /tmp and later gets mode 0755, so another user can reach the
    // program folder in it.
    QTemporaryDir root(QStringLiteral("/tmp/vx-user-XXXXXX"));
    QVERIFY(root.isValid());
    const QString program = root.path() + QStringLiteral("/program/");
    const QString home = root.path() + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QFile::copy(FreshAccountSet::templatePath(), program + QStringLiteral("nousit.dat")));
    writeListFile(program + QStringLiteral("ckdblst.dat"), {QStringLiteral("Yes"), QStringLiteral("旧账套"),
                                                           QStringLiteral("/nowhere/旧账套.vxs")});
    QFile(program + QStringLiteral("nousit.dat")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                                 QFileDevice::ReadOther);
    QFile(program + QStringLiteral("ckdblst.dat")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                                  QFileDevice::ReadOther);
    // Mode 0555 on the program folder stops anyone but root from creating files in it.
    QVERIFY(::chmod(QFile::encodeName(program).constData(), 0555) == 0);
    QVERIFY(::chmod(QFile::encodeName(root.path()).constData(), 0755) == 0);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and the XDG folders send the child's per-user data folder into the temporary home,
    // where the test later looks for the list.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    child.setProcessEnvironment(env);
    const QStringList job = ChildJobArguments(QStringLiteral("listAsUser"), {program});
    // A root child could write to the read-only folder, so under root setpriv drops both ids to
    // 65534 and clears extra groups, and home is handed to that user first so it can write there.
    if (::geteuid() == 0) {
        // Tests run as root here: the child drops to the unprivileged "nobody".
        constexpr uid_t nobody = 65534;
        QVERIFY(::chown(QFile::encodeName(home).constData(), nobody, nobody) == 0);
        child.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                           QStringLiteral("--clear-groups"), QStringLiteral("--")} +
                                                   QStringList{QCoreApplication::applicationFilePath()} + job);
    } else {
        child.start(QCoreApplication::applicationFilePath(), job);
    }
    if (!child.waitForStarted(TestWaitMs()))
        QSKIP("cannot start the test program as an unprivileged user here");
    QVERIFY(child.waitForFinished(TestWaitMs()));
    // On failure the child's standard error is shown, since the child's own failures appear only
    // there.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(child.readAllStandardError())));

    // The child's list must hold both the old entry read from the program folder and the set it
    // added.
    const QString userList = home + QStringLiteral("/.local/share/Vorlix/ckdblst.dat");
    const QStringList lines = readListFile(userList);
    QVERIFY2(lines.contains(QStringLiteral("旧账套")) && lines.contains(QStringLiteral("新账套")),
             qPrintable(lines.join(u'|')));
    // The program folder still holds exactly its two files, so nothing was written there.
    QCOMPARE(QDir(program).entryList(QDir::Files), (QStringList{QStringLiteral("ckdblst.dat"), QStringLiteral("nousit.dat")}));
    // Restores write permission so the temporary directory can be removed when the test ends.
    QVERIFY(::chmod(QFile::encodeName(program).constData(), 0755) == 0);
}

VX_REGISTER_TEST(TestAccountSetList)
#include "tst_accountsetlist.moc"
