/*
 * Drives the account-set manager window ZbSet through its buttons, label buttons, popup menus and
 * actions. It checks the list file the manager writes, the set it opens into App, and the messages
 * and dialogs it shows. init makes a fresh set, puts App into a start-up state with nothing open
 * and the template as current path, and writes a list file naming two sets. makeManager then loads
 * that list into a shown ZbSet. Helpers read and write the list file as GB18030 lines ended by CR
 * LF, supply a minimal main frame, record repair calls and pick popup menu items.
 */
#include "accountsets/AccountSetList.h"
#include "accountsets/Register.h"
#include "accountsets/ZbSet.h"
#include "accountsets/ZbsetNet.h"
#include "core/MainFrame.h"
#include "platform/AccountSetLock.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/Keyboard.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

namespace {

// Returns an empty list when the file cannot be opened. One trailing CR LF is dropped before
// splitting, so the last line does not produce an empty entry.
QStringList readListFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Same encoding as writeListFile, so Chinese names survive the round trip.
    QStringDecoder decoder("GB18030");
    QString text = decoder(f.readAll());
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

void writeListFile(const QString& path, const QStringList& lines)
{
    // The folder is created first, because the list path may sit in a folder the fresh set does
    // not have.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder encoder("GB18030");
    for (const QString& line : lines)
        f.write(encoder(line) + QByteArrayLiteral("\r\n"));
}

// Minimal MainFrame for tests that need App::MainWindow. Its widget is the member w, whose window
// title the tests read, and the other overrides return empty values or nullptr.
class StubMainFrame : public MainFrame {
public:
    QWidget* widget() override { return &w; }
    QMdiArea* mdiArea() override { return nullptr; }
    void setStatusText(int, const QString&) override {}
    QString statusText(int) const override { return {}; }
    QFont backgroundFont() const override { return {}; }
    QWidget w;
};

// Puts a repair stand-in into the test's App, recording its calls.
struct RepairRecorder {
    explicit RepairRecorder(App& app)
    {
        // Records path and name joined by '|' instead of running a repair. The lambda captures
        // this, so the recorder must live as long as App may call it.
        app.Windows.road.repairAccountSet = [this](App&, const QString& path, const QString& name) {
            calls << path + '|' + name;
        };
    }
    QStringList calls;
};

// Picks an item of the popup menu that the next command pops up.
void chooseFromNextPopup(const QString& action)
{
    // The action is looked up by object name inside the menu and run with Return, as from the
    // keyboard.
    WhenPopup([action](QMenu* menu) {
        QAction* a = menu->findChild<QAction*>(action);
        QVERIFY(a);
        menu->setActiveAction(a);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

}  // namespace

// The account-set manager, driven through its controls.
class TestZbSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newSetFromTemplateThenOpen();
    void newSetRefusesExistingFileAndNeedsTemplate();
    void newSetThatCannotBeMadeEndsSilently();
    void newSetTypedWithoutExtensionGetsIt();
    void addCommandSavesListAfterMenu();
    void openOfSecondEntryListsItFirst();
    void openMissingFileKeepsWindow();
    void openFailureMessages_data();
    void openFailureMessages();
    void openStandsWhenListCannotBeWritten();
    void importRefusesFileThatIsNoAccountSet();
    void importRefusesProgramBackupFolder();
    void removeRules();
    void folderOfMissingFile();
    void leaveAtStartupWritesListWithTick();
    void leaveFromMainMenuReopensPreviousSet();
    void titleBarCloseDoesNothing_data();
    void titleBarCloseDoesNothing();
    void renameByLabelDoesNotSave();
    void networkImportThroughPicker();
    void backupOfListedSetKeepsOnlyAdmin();
    void backupRefusedWhileSetIsOpenElsewhere();
    void hooksShowTheManager();
    void labelButtonsAndHighlightAtTheirPlaces_data();
    void labelButtonsAndHighlightAtTheirPlaces();
    void fileDialogsShowTheirTypesAndName_data();
    void fileDialogsShowTheirTypesAndName();
    void managerFromMainMenuKeepsSetInUse();
    void keyboardReachesEveryCommand();
    void mouseButtonsOnTheLabels_data();
    void mouseButtonsOnTheLabels();

private:
    // Shows the window and keeps it in manager, so cleanup destroys it.
    ZbSet* makeManager();
    App& app() { return set->app(); }
    QString listFile() { return AccountSetListPath(app()); }

    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<ZbSet> manager;
    // Path of the copy made in init; it is listed second under the name 第二.
    QString second;  // a second listed set
};

void TestZbSet::init()
{
    set = std::make_unique<FreshAccountSet>();
    // Used in the window titles the tests compare.
    app().AppTitle = QStringLiteral("Vorlix仓库管理系统");
    // Start-up state: nothing open, the template as the path to open.
    app().CurrentDatabase.close();
    app().CurrentSetPath = app().AppFolder + QStringLiteral("nousit.dat");
    app().CurrentSetName = QStringLiteral("仓库账套");
    // A valid set file placed under data/, so both listed entries can be opened.
    second = set->copyOfTemplate(QStringLiteral("data/第二.vxs"));
    writeListFile(listFile(), {QStringLiteral("@#") + app().DataFolder, QStringLiteral("Yes"), QStringLiteral("测试"),
                               set->setPath(), QStringLiteral("第二"), second});
}

void TestZbSet::cleanup()
{
    // The manager goes first because it was built on the set's App.
    manager.reset();
    set.reset();
}

ZbSet* TestZbSet::makeManager()
{
    AccountSetList list;
    // Reads the list file as init wrote it, or as a test rewrote it before calling.
    LoadAccountSetList(app(), list);
    manager = std::make_unique<ZbSet>(app(), list);
    manager->show();
    return manager.get();
}

void TestZbSet::newSetFromTemplateThenOpen()
{
    ZbSet* w = makeManager();
    QCOMPARE(w->windowTitle(), QStringLiteral("Vorlix仓库管理系统--账套管理"));
    // labOpencmd starts out empty.
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("labOpencmd"))->text().isEmpty());
    const QString path = app().DataFolder + QStringLiteral("新店.vxs");
    DialogScript dialogs;
    dialogs.saveFile(path);
    MessageScript msgs;
    // Worked example of name cleaning: "  新 店-1" is listed as 新店1, with spaces and the hyphen
    // dropped.
    msgs.expectInput(QStringLiteral("请输入新建账套的名称："), QStringLiteral("  新 店-1"));
    w->findChild<QAction*>(QStringLiteral("newone"))->trigger();

    auto* names = w->findChild<QComboBox*>(QStringLiteral("Cmb0"));
    auto* paths = w->findChild<QComboBox*>(QStringLiteral("Cmb1"));
    QCOMPARE(names->currentText(), QStringLiteral("新店1"));
    QCOMPARE(paths->currentText(), path);
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!app().CurrentDatabase.isOpen());  // a new set is listed, not opened

    // The visible label button clicks the open command.
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Labcmd0")), Qt::LeftButton);
    QVERIFY(w->openedSet());
    QVERIFY(app().CurrentDatabase.isOpen());
    QCOMPARE(app().CurrentSetPath, path);
    QCOMPARE(app().CurrentSetName, QStringLiteral("新店1"));
    QCOMPARE(app().CurrentDatabase.scalar(QStringLiteral("SELECT F2 FROM TA3 WHERE F1='000'")).toString(),
             QStringLiteral("无类别"));
    QVERIFY(AccountSetLock::IsOpenElsewhere(path));  // the open holds the shared lock
    const QStringList lines = readListFile(listFile());
    QCOMPARE(lines.mid(2, 2), (QStringList{QStringLiteral("新店1"), path}));
    QCOMPARE(lines.size(), 8);
    QCOMPARE(msgs.count(), 1);
}

void TestZbSet::newSetTypedWithoutExtensionGetsIt()
{
    ZbSet* w = makeManager();
    DialogScript dialogs;
    // A typed name without extension; the file is made with .vxs added, and the bare name is never
    // created.
    dialogs.saveFile(app().DataFolder + QStringLiteral("测试 账套2"));
    MessageScript msgs;
    msgs.expectInput(QStringLiteral("请输入新建账套的名称："), QStringLiteral("账套2"));
    w->findChild<QAction*>(QStringLiteral("newone"))->trigger();
    const QString path = app().DataFolder + QStringLiteral("测试 账套2.vxs");
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!QFileInfo::exists(app().DataFolder + QStringLiteral("测试 账套2")));
    QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb1"))->currentText(), path);
}

void TestZbSet::newSetRefusesExistingFileAndNeedsTemplate()
{
    ZbSet* w = makeManager();
    DialogScript dialogs;
    // The first answer is an existing file and is refused with a message. The dialog then opens
    // again and the second answer goes through.
    dialogs.saveFile(second).saveFile(app().DataFolder + QStringLiteral("丙.vxs"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("目标位置已存在同名文件，请更换存放位置或文件名！"));
    // false cancels the name box.
    msgs.expectInput(QStringLiteral("请输入新建账套的名称："), QString(), false);
    w->findChild<QAction*>(QStringLiteral("newone"))->trigger();
    // A cancelled name box still lists the set under the default name.
    QCOMPARE(w->list().names.last(), QStringLiteral("新建仓库账套"));
    QCOMPARE(dialogs.titles, (QStringList{QStringLiteral("请指定文件的存放位置及文件名"),
                                          QStringLiteral("请指定文件的存放位置及文件名")}));

    // Without the template nousit.dat the next new set is refused after the dialog. No file is
    // made, and the list keeps its 3 entries.
    QFile::remove(app().AppFolder + QStringLiteral("nousit.dat"));
    dialogs.saveFile(app().DataFolder + QStringLiteral("丁.vxs"));
    msgs.expect(QStringLiteral("系统需要的文件nousit.dat丢失！不能新建账套！"));
    w->findChild<QAction*>(QStringLiteral("newone"))->trigger();
    QVERIFY(!QFile::exists(app().DataFolder + QStringLiteral("丁.vxs")));
    QCOMPARE(w->list().count(), 3);
    QCOMPARE(msgs.pending(), 0);
}

// A file that cannot be made (its folder is no folder) ends the command as a
// cancelled dialog does: no message, no name asked, nothing listed; the list
// is written as it stood.
void TestZbSet::newSetThatCannotBeMadeEndsSilently()
{
    ZbSet* w = makeManager();
    const QString notAFolder = app().DataFolder + QStringLiteral("档案");
    // A plain file where the folder of the chosen path would have to be, so the new set cannot be
    // created under it.
    QFile f(notAFolder);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString path = notAFolder + QStringLiteral("/新店.vxs");
    DialogScript dialogs;
    dialogs.saveFile(path);
    MessageScript msgs;  // any message or input box fails the test
    // Labcmd1 pops a menu, and newone is picked from it.
    chooseFromNextPopup(QStringLiteral("newone"));
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Labcmd1")), Qt::LeftButton);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("请指定文件的存放位置及文件名")});
    QCOMPARE(msgs.count(), 0);
    QVERIFY(!QFileInfo::exists(path));
    // The name box still holds only the two sets from init.
    QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->count(), 2);
    QCOMPARE(readListFile(listFile()).mid(2), (QStringList{QStringLiteral("测试"), set->setPath(),
                                                           QStringLiteral("第二"), second}));
    QVERIFY(w->isVisible());
}

void TestZbSet::addCommandSavesListAfterMenu()
{
    ZbSet* w = makeManager();
    MessageScript msgs;
    msgs.expectInput(QStringLiteral("请输入账套的名称："), QStringLiteral("总店"));
    // zbrename from the Labcmd1 menu renames the selected first entry, and the list file is
    // written with the new name at once.
    chooseFromNextPopup(QStringLiteral("zbrename"));
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Labcmd1")), Qt::LeftButton);
    QCOMPARE(readListFile(listFile()).mid(2, 2), (QStringList{QStringLiteral("总店"), set->setPath()}));
    QCOMPARE(msgs.pending(), 0);
}

void TestZbSet::openOfSecondEntryListsItFirst()
{
    // Opening a set sets the main window's title, so App needs a main frame here.
    StubMainFrame frame;
    app().MainWindow = &frame;
    ZbSet* w = makeManager();
    // Choosing a name moves the path box to the matching path.
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb1"))->currentText(), second);
    w->findChild<QPushButton*>(QStringLiteral("Cmd0"))->click();
    // Cleared before frame goes out of scope, so App does not keep a pointer to it.
    app().MainWindow = nullptr;
    QCOMPARE(app().CurrentSetPath, second);
    QCOMPARE(frame.w.windowTitle(), QStringLiteral("Vorlix仓库管理系统--批号版"));
    // The opened second entry now comes first; mid(1) skips the @# line.
    QCOMPARE(readListFile(listFile()).mid(1),
             (QStringList{QStringLiteral("Yes"), QStringLiteral("第二"), second, QStringLiteral("测试"), set->setPath()}));
}

void TestZbSet::openMissingFileKeepsWindow()
{
    // The second entry stays listed, but its file is gone.
    QFile::remove(second);
    ZbSet* w = makeManager();
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    MessageScript msgs;
    msgs.expect(QStringLiteral("找不到文件[ ") + second + QStringLiteral(" ]！"));
    w->findChild<QPushButton*>(QStringLiteral("Cmd0"))->click();
    QVERIFY(w->isVisible());
    QVERIFY(!app().CurrentDatabase.isOpen());
    // The failed open leaves App's current path at the template.
    QCOMPARE(app().CurrentSetPath, app().AppFolder + QStringLiteral("nousit.dat"));
}

void TestZbSet::openFailureMessages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("wrong password") << "password" << "系统将启动数据库修复功能，请在修复后重试，或请重新进行账套设置!";
    QTest::newRow("plain file") << "plain" << "系统将启动数据库修复功能，请在修复后重试，或请重新进行账套设置!";
    QTest::newRow("held elsewhere") << "busy" << "可能是因为您对该账套文件没有编辑权限";
}

void TestZbSet::openFailureMessages()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFile::remove(second);
    // Declared outside the branches, so in the busy case the exclusive lock lasts through the open
    // attempt.
    AccountSetLock other;
    if (kind == QLatin1String("password")) {
        Database db;
        db.create(second, QStringLiteral("another"));
        db.execute(QStringLiteral("CREATE TABLE t (x)"));
    } else if (kind == QLatin1String("plain")) {
        WritePlainSqliteFile(second);
    } else {
        QFile::copy(FreshAccountSet::templatePath(), second);
        QFile(second).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Writable copy of the template, held exclusively.
        QVERIFY(other.tryLockExclusive(second));  // a restore or compaction elsewhere
    }
    RepairRecorder repair(app());
    ZbSet* w = makeManager();
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    MessageScript msgs;
    msgs.expect(text);
    w->findChild<QPushButton*>(QStringLiteral("Cmd0"))->click();
    // Every failure kind offers one repair with the path and name. It opens nothing and leaves the
    // current name and the lock as they were.
    QCOMPARE(msgs.last().icon(), MB::Exclamation);
    QVERIFY(msgs.last().text.startsWith(QStringLiteral("打开账套时发现错误！")));
    QCOMPARE(repair.calls, QStringList{second + QStringLiteral("|第二")});
    QVERIFY(!w->openedSet());
    QVERIFY(!app().CurrentDatabase.isOpen());
    QCOMPARE(app().CurrentSetName, QStringLiteral("仓库账套"));
    QVERIFY(!app().CurrentSetLock.isLocked());
}

void TestZbSet::openStandsWhenListCannotBeWritten()
{
    ZbSet* w = makeManager();
    QFile::remove(listFile());
    QVERIFY(QDir().mkpath(listFile()));  // a folder where the file should go
    MessageScript msgs;
    // Writing the list fails with this message, yet the open still completes.
    msgs.expect(QStringLiteral("无法写入账套列表文件"));
    // With the default selection, Cmd0 opens the first listed set.
    w->findChild<QPushButton*>(QStringLiteral("Cmd0"))->click();
    QVERIFY(w->openedSet());
    QCOMPARE(app().CurrentSetPath, set->setPath());
    QVERIFY(app().CurrentDatabase.isOpen());
}

void TestZbSet::importRefusesFileThatIsNoAccountSet()
{
    const QString plain = set->folder() + QStringLiteral("plain.vxs");
    WritePlainSqliteFile(plain);
    ZbSet* w = makeManager();
    DialogScript dialogs;
    dialogs.openFile(plain);
    MessageScript msgs;
    msgs.expect(QStringLiteral("无效的文件格式！您只能选择使用本软件建立的账套文件或数据备份文件！"));
    w->findChild<QAction*>(QStringLiteral("setpath"))->trigger();
    QCOMPARE(msgs.last().icon(), MB::Exclamation);
    QCOMPARE(w->list().count(), 2);
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("请选择已存在的账套文件")});
    // Filter entries are written as description|pattern pairs.
    QCOMPARE(dialogs.filters.value(0), QStringLiteral("Vorlix账套文件(*.vxs)|*.vxs|所有文件(*.*)|*.*"));
}

void TestZbSet::importRefusesProgramBackupFolder()
{
    // The program's backup folder under AppFolder; files in it are refused for import.
    QDir(app().AppFolder).mkpath(QStringLiteral("数据备份"));
    const QString inBackup = app().AppFolder + QStringLiteral("数据备份/旧账.vxs");
    QFile::copy(FreshAccountSet::templatePath(), inBackup);
    ZbSet* w = makeManager();
    DialogScript dialogs;
    MessageScript msgs;
    dialogs.openFile(inBackup);
    msgs.expect(QStringLiteral("您要导入的是数据备份专用文件夹中的账套文件，这样的操作存在潜在危险！"));
    w->findChild<QAction*>(QStringLiteral("setpath"))->trigger();
    // Its lines are parted by carriage returns, as the message is written.
    QCOMPARE(msgs.last().text,
             QStringLiteral("您要导入的是数据备份专用文件夹中的账套文件，这样的操作存在潜在危险！\r\r"
                            "为了防止在删除过期的备份文件时账套文件被同时删除，请把文件\r\r") +
                 inBackup + QStringLiteral("\r\r复制到其它文件夹，再导入为系统账套！"));
    // This refusal uses the information icon, unlike the exclamation of an invalid file.
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(w->list().count(), 2);

    // The same file elsewhere is tried, named after its file and listed.
    const QString copy = set->folder() + QStringLiteral("旧账.备份.vxs");
    set->copyOfTemplate(QStringLiteral("旧账.备份.vxs"));
    dialogs.openFile(copy);
    msgs.expectInput(QStringLiteral("请输入新建账套的名称："), QStringLiteral("旧账"));
    w->findChild<QAction*>(QStringLiteral("setpath"))->trigger();
    QCOMPARE(w->list().names.last(), QStringLiteral("旧账"));
    QCOMPARE(w->list().paths.last(), copy);
    QVERIFY(!app().CurrentDatabase.isOpen());
}

void TestZbSet::removeRules()
{
    ZbSet* w = makeManager();
    auto* remove = w->findChild<QPushButton*>(QStringLiteral("Cmd2"));
    MessageScript msgs;

    app().CurrentSetPath = second;  // the set in use cannot be removed
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    msgs.expect(QStringLiteral("您选择的是当前正在使用的账套，不能删除！"));
    remove->click();

    app().CurrentSetPath = app().AppFolder + QStringLiteral("nousit.dat");
    // The question is answered No, so both entries stay.
    msgs.expect(QStringLiteral("真的要删除[第二]吗？"), MB::No);
    remove->click();
    QCOMPARE(w->list().count(), 2);
    // The full text puts a note before the question: only the list entry goes, the file on disk
    // stays.
    QCOMPARE(msgs.last().text, QStringLiteral("此删除操作只在账套列表中去除指定账套，依然在硬盘上保留账套文件。\r真的要删除[第二]吗？"));
    QCOMPARE(msgs.last().style, MB::YesNo | MB::Question);
    QCOMPARE(msgs.last().title, QString());

    // The second attempt is answered Yes; 第二 leaves the list but its file remains, and the list
    // file is rewritten.
    msgs.expect(QStringLiteral("此删除操作只在账套列表中去除指定账套，依然在硬盘上保留账套文件。"), MB::Yes);
    remove->click();
    QCOMPARE(w->list().names, QStringList{QStringLiteral("测试")});
    QVERIFY(QFile::exists(second));
    QCOMPARE(readListFile(listFile()).mid(1), (QStringList{QStringLiteral("Yes"), QStringLiteral("测试"), set->setPath()}));

    // With one set left, removing is refused outright.
    msgs.expect(QStringLiteral("系统内至少要保留一个账套，不能删除！"));
    remove->click();
    QCOMPARE(msgs.pending(), 0);
}

void TestZbSet::folderOfMissingFile()
{
    // A listed set whose file, then whose folder, went away.
    const QString folder = set->folder() + QStringLiteral("分店/");
    QDir().mkpath(folder);
    const QString gone = folder + QStringLiteral("分店.vxs");
    AccountSetList list;
    list.add(QStringLiteral("测试"), set->setPath());
    list.add(QStringLiteral("分店"), gone);
    // Built from this list directly, without loading the list file and without being shown.
    manager = std::make_unique<ZbSet>(app(), list);
    ZbSet* w = manager.get();
    MessageScript msgs;

    // The file is gone, its folder is there: the folder is offered.
    msgs.expect(QStringLiteral("是否打开文件原来所在的文件夹？"), MB::No);
    w->findChild<QAction*>(QStringLiteral("opendir"))->trigger();
    QCOMPARE(msgs.last().text,
             QStringLiteral("找不到文件[") + gone + QStringLiteral("]！\r\r是否打开文件原来所在的文件夹？"));
    QCOMPARE(msgs.last().style, MB::YesNo | MB::Question);
    QCOMPARE(msgs.last().title, QString());

    // With the folder gone as well, a different message appears and no question is asked.
    QDir(folder).removeRecursively();
    msgs.expect(QStringLiteral("找不到文件夹["));
    w->findChild<QAction*>(QStringLiteral("opendir"))->trigger();
    QCOMPARE(msgs.last().text, QStringLiteral("找不到文件夹[") + folder + QStringLiteral("]！"));
    QCOMPARE(msgs.count(), 2);
}

void TestZbSet::leaveAtStartupWritesListWithTick()
{
    ZbSet* w = makeManager();
    auto* tick = w->findChild<QCheckBox*>(QStringLiteral("ChK"));
    QVERIFY(!tick->isChecked());
    tick->setChecked(true);
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Labcmd3")), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QVERIFY(!app().CurrentDatabase.isOpen());
    QCOMPARE(readListFile(listFile()).at(1), QStringLiteral("No"));
}

void TestZbSet::leaveFromMainMenuReopensPreviousSet()
{
    app().CurrentSetPath = set->setPath();
    app().CurrentSetName = QStringLiteral("测试");
    const QStringList before = readListFile(listFile());
    ZbSet* w = makeManager();
    // Switches the leave label to 返回系统 and hides bakdbFile.
    w->prepareForMainMenu();
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Labcmd3"))->text(), QStringLiteral("返回系统"));
    QVERIFY(!w->findChild<QAction*>(QStringLiteral("bakdbFile"))->isVisible());
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    // Although the second entry is selected, leaving reopens the set that was in use, locks it
    // again and does not touch the list file.
    w->findChild<QPushButton*>(QStringLiteral("Cmd3"))->click();
    QVERIFY(!w->isVisible());
    QVERIFY(app().CurrentDatabase.isOpen());
    QCOMPARE(app().CurrentDatabase.path(), set->setPath());
    QVERIFY(app().CurrentSetLock.isLocked());
    QCOMPARE(readListFile(listFile()), before);
}

void TestZbSet::titleBarCloseDoesNothing_data()
{
    QTest::addColumn<bool>("fromMainMenu");
    QTest::newRow("start-up") << false;
    QTest::newRow("main menu") << true;
}

// Neither the close box nor Esc leaves: Esc is not "退出系统" / "返回系统",
// so the list is not written and nothing is opened or ended.
void TestZbSet::titleBarCloseDoesNothing()
{
    QFETCH(bool, fromMainMenu);
    ZbSet* w = makeManager();
    if (fromMainMenu)
        w->prepareForMainMenu();
    w->findChild<QCheckBox*>(QStringLiteral("ChK"))->setChecked(true);
    const QStringList before = readListFile(listFile());
    // The close request is refused, so the window stays visible.
    w->close();
    QVERIFY(w->isVisible());
    auto* names = w->findChild<QComboBox*>(QStringLiteral("Cmb0"));
    names->setFocus();
    // Esc is sent both to the focused name box and to the window itself.
    QTest::keyClick(names, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(!w->openedSet());
    QVERIFY(!app().CurrentDatabase.isOpen());
    QCOMPARE(readListFile(listFile()), before);
    if (!fromMainMenu) {  // the leave command still leaves
        w->findChild<QPushButton*>(QStringLiteral("Cmd3"))->click();
        QVERIFY(!w->isVisible());
    }
}

void TestZbSet::renameByLabelDoesNotSave()
{
    const QStringList before = readListFile(listFile());
    ZbSet* w = makeManager();
    MessageScript msgs;
    msgs.expectInput(QStringLiteral("请输入账套的名称："), QStringLiteral("!!"));
    // A double click on Label1 asks for a new name. "!!" is only punctuation and leaves the name
    // 测试.
    QTest::mouseDClick(w->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(w->list().names.first(), QStringLiteral("测试"));  // punctuation only keeps the name
    msgs.expectInput(QStringLiteral("请输入账套的名称："), QStringLiteral("本部"));
    QTest::mouseDClick(w->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
    QCOMPARE(w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->currentText(), QStringLiteral("本部"));
    // A rename by double click changes the list in the window only; the file keeps its lines.
    QCOMPARE(readListFile(listFile()), before);
}

void TestZbSet::networkImportThroughPicker()
{
    const QString share = set->folder() + QStringLiteral("mnt/books");
    QDir().mkpath(share);
    QFile::copy(FreshAccountSet::templatePath(), share + QStringLiteral("/总部.vxs"));
    QFile(share + QStringLiteral("/总部.vxs")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString mounts = set->folder() + QStringLiteral("mounts");
    QFile f(mounts);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A mounts file in the /proc/mounts layout: the CIFS share //fileserver/books is mounted on
    // the local share folder.
    f.write("/dev/sda1 / ext4 rw 0 0\n//fileserver/books " + share.toUtf8() + " cifs rw 0 0\n");
    f.close();

    ZbSet* w = makeManager();
    // The picker looks up server and share in this file instead of the system's mount table.
    w->mountTable = mounts;
    MessageScript msgs;
    msgs.expectInput(QStringLiteral("请输入新建账套的名称："), QStringLiteral("总部"));
    WhenModal([](QWidget* picker) {
        // Server and shared folder each in their own box, the server's name in another case.
        picker->findChild<QLineEdit*>(QStringLiteral("Txt0"))->setText(QStringLiteral("FileServer"));
        picker->findChild<QLineEdit*>(QStringLiteral("Txt1"))->setText(QStringLiteral(" books "));
        // Cmd lists the share's files in File1, and CmdOK0 takes the selected one.
        picker->findChild<QPushButton*>(QStringLiteral("Cmd"))->click();
        auto* files = picker->findChild<QListWidget*>(QStringLiteral("File1"));
        files->setCurrentRow(0);
        picker->findChild<QPushButton*>(QStringLiteral("CmdOK0"))->click();
    });
    w->findChild<QAction*>(QStringLiteral("setpath_Net"))->trigger();
    // The listed path is the local mount path, not the server path.
    QCOMPARE(w->list().paths.last(), share + QStringLiteral("/总部.vxs"));
    QCOMPARE(w->list().names.last(), QStringLiteral("总部"));
}

void TestZbSet::backupOfListedSetKeepsOnlyAdmin()
{
    {
        Database db;
        db.open(second);
        db.execute(QStringLiteral("INSERT INTO TE1 (F1, F2) VALUES ('002', '张三')"));
    }
    ZbSet* w = makeManager();
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    const QString taken = set->copyOfTemplate(QStringLiteral("taken.vxs"));
    const QString target = set->folder() + QStringLiteral("备份-第二.vxs");
    DialogScript dialogs;
    // The first target exists and is refused with a message; the dialog then opens again for the
    // real target.
    dialogs.saveFile(taken).saveFile(target);
    MessageScript msgs;
    msgs.expect(QStringLiteral("目标位置已备份的同名文件，请删除目标文件或更换备份位置！"));
    msgs.expect(QStringLiteral("备份完成！请妥善保存备份文件！"));
    w->findChild<QAction*>(QStringLiteral("bakdbFile"))->trigger();
    QCOMPARE(dialogs.titles.first(), QStringLiteral("当前账套备份至..."));
    // The backup creates a 数据备份 folder under DataFolder.
    QVERIFY(QDir(app().DataFolder + QStringLiteral("数据备份")).exists());

    Database copy;
    copy.open(target);
    // The copy keeps only operator 001, while the original keeps both rows.
    QCOMPARE(copy.scalar(QStringLiteral("SELECT group_concat(F1) FROM TE1")).toString(), QStringLiteral("001"));
    Database original;
    original.open(second);
    QCOMPARE(original.scalar(QStringLiteral("SELECT count(*) FROM TE1")).toInt(), 2);
}

void TestZbSet::backupRefusedWhileSetIsOpenElsewhere()
{
    AccountSetLock otherWorkstation;
    // Another workstation's shared lock makes the backup refuse. No target file is made, and the
    // window takes input again.
    QVERIFY(otherWorkstation.lockShared(second));
    ZbSet* w = makeManager();
    w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
    const QString target = set->folder() + QStringLiteral("备份-第二.vxs");
    DialogScript dialogs;
    dialogs.saveFile(target);
    MessageScript msgs;
    msgs.expect(QStringLiteral("无法完成备份！其它用户正在使用此账套。\r\r请其它用户停止操作并退出系统后才可以备份！"));
    w->findChild<QAction*>(QStringLiteral("bakdbFile"))->trigger();
    QVERIFY(!QFile::exists(target));
    QVERIFY(w->isEnabled());
}

void TestZbSet::fileDialogsShowTheirTypesAndName_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("name");     // the name box as the dialog opens
    QTest::addColumn<bool>("backupFolder");  // opens in the backup folder, else in the data folder
    const QStringList sets{QStringLiteral("Vorlix账套文件(*.vxs)"), QStringLiteral("所有文件(*.*)")};
    QTest::newRow("new set") << "newone" << "请指定文件的存放位置及文件名" << sets << "新建账套.vxs" << false;
    QTest::newRow("existing set") << "setpath" << "请选择已存在的账套文件" << sets << "*.vxs" << false;
    // The initial name 备份-仓库账套.vxs carries the CurrentSetName set in init, not the first listed
    // name 测试.
    QTest::newRow("backup of a listed set") << "bakdbFile" << "当前账套备份至..."
                                            << QStringList{QStringLiteral("*.vxs"), QStringLiteral("*.*")}
                                            << "备份-仓库账套.vxs" << true;
}

// The manager's file dialogs, as the clerk sees them: the type entries read
// as written, the name box holds the initial name, in the set's folder.
void TestZbSet::fileDialogsShowTheirTypesAndName()
{
    QFETCH(QString, item);
    QFETCH(QString, title);
    QFETCH(QStringList, types);
    QFETCH(QString, name);
    QFETCH(bool, backupFolder);
    ZbSet* w = makeManager();
    // The dialog is shown and reported rather than answered, which counts as a cancel.
    const ShownFileDialog shown = ShowFileDialogOf([&] { w->findChild<QAction*>(item)->trigger(); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.types, types);
    // The first type entry is the one selected as the dialog opens.
    QCOMPARE(shown.currentType, types.first());
    QCOMPARE(shown.name, name);
    const QString folder = backupFolder ? app().DataFolder + QStringLiteral("数据备份") : app().DataFolder;
    QCOMPARE(shown.folder, QDir::cleanPath(folder));
    QCOMPARE(w->list().count(), 2);  // cancelled: nothing listed
}

void TestZbSet::labelButtonsAndHighlightAtTheirPlaces_data()
{
    QTest::addColumn<int>("button");
    // Worked example at 15 twips per pixel: 1620 / 15 = 108, and 2938 / 15 ≈ 195.9, rounded to
    // 196.
    QTest::addColumn<int>("left");  // px: 382, 1620, 2938, 4230 twips
    QTest::newRow("打开账套") << 0 << 25;
    QTest::newRow("增加账套") << 1 << 108;
    QTest::newRow("删除账套") << 2 << 196;
    QTest::newRow("退出系统") << 3 << 282;
}

// The highlight waits at 383, 3045 twips; over label button i it stands at
// that button's design left, 203 px down the window, under the label.
void TestZbSet::labelButtonsAndHighlightAtTheirPlaces()
{
    QFETCH(int, button);
    QFETCH(int, left);
    ZbSet* w = makeManager();
    // Positions are only settled once the window has been laid out and exposed.
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    auto* highlight = w->findChild<QWidget*>(QStringLiteral("imgcmd"));
    auto* label = w->findChild<QLabel*>(QStringLiteral("Labcmd%1").arg(button));
    QVERIFY(highlight->isHidden());
    // The resting place in pixels: 383 / 15 ≈ 25.5, rounded to 26, and 3045 / 15 = 203.
    QCOMPARE(highlight->mapTo(w, QPoint(0, 0)), QPoint(26, 203));
    QCOMPARE(label->mapTo(w, QPoint(0, 0)), QPoint(left, 203));
    QVERIFY(label->isVisible());
    QVERIFY(w->rect().contains(QRect(label->mapTo(w, QPoint(0, 0)), label->size())));
    // Hovering is simulated by sending the enter event straight to the label.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(label->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(label, &enter);
    QVERIFY(highlight->isVisible());
    QCOMPARE(highlight->mapTo(w, QPoint(0, 0)), QPoint(left, 203));
    QCOMPARE(highlight->size(), label->size());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QVERIFY(highlight->isHidden());
    // Nothing of the rows above reaches down to the buttons.
    for (const char* name : {"Cmb0", "ChK", "LabChk"}) {
        auto* above = w->findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(above->mapTo(w, QPoint(0, above->height())).y() <= 203, name);
    }
}

void TestZbSet::hooksShowTheManager()
{
    // Fills the window hooks that the two calls below go through.
    RegisterAccountSetWindows(app().Windows);
    WindowHooks& hooks = app().Windows.road;
    QVERIFY(hooks.loadAccountSetList(app()));
    // Inside the modal manager, Labcmd0 opens the first listed set, and the hook then returns
    // true.
    WhenModal([](QWidget* w) { QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Labcmd0")), Qt::LeftButton); });
    QVERIFY(hooks.accountSetManager(app()));
    QCOMPARE(app().CurrentSetPath, set->setPath());
    QCOMPARE(app().CurrentSetName, QStringLiteral("测试"));
}

void TestZbSet::managerFromMainMenuKeepsSetInUse()
{
    // Another workstation's list opens a different set first without the chooser.
    writeListFile(listFile(), {QStringLiteral("No"), QStringLiteral("第二"), second, QStringLiteral("测试"), set->setPath()});
    StubMainFrame frame;
    app().MainWindow = &frame;
    app().OperatorCode = QStringLiteral("001");
    app().CurrentSetPath = set->setPath();
    app().CurrentSetName = QStringLiteral("测试");
    RegisterAccountSetWindows(app().Windows);
    WindowHooks& hooks = app().Windows.road;
    // Inside the modal manager: the leave button reads 返回系统, removing the set in use is refused,
    // and Labcmd3 returns.
    WhenModal([](QWidget* w) {
        QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("Cmd3"))->text(), QStringLiteral("返回系统"));
        MessageScript msgs;
        msgs.expect(QStringLiteral("您选择的是当前正在使用的账套，不能删除！"));
        w->findChild<QComboBox*>(QStringLiteral("Cmb0"))->setCurrentIndex(1);
        w->findChild<QPushButton*>(QStringLiteral("Cmd2"))->click();
        QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("Labcmd3")), Qt::LeftButton);
    });
    QVERIFY(hooks.accountSetManager(app()));
    app().MainWindow = nullptr;
    // The set in use stays open under its own name, whatever the list's order and tick line say.
    QCOMPARE(app().CurrentDatabase.path(), set->setPath());
    QCOMPARE(app().CurrentSetName, QStringLiteral("测试"));
}

// Tab goes from the list over the check box to the four commands and round
// again; a command shows its focus, and Space or Enter runs it: 增加账套 pops
// its menu without the mouse.
void TestZbSet::keyboardReachesEveryCommand()
{
    ZbSet* w = makeManager();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
    auto* list = w->findChild<QComboBox*>(QStringLiteral("Cmb0"));
    // TabWalk takes 6 steps from the list and names each focused widget, so 7 names come back,
    // ending where they began.
    QCOMPARE(TabWalk(list, 6), (QStringList{QStringLiteral("Cmb0"), QStringLiteral("ChK"), QStringLiteral("Labcmd0"),
                                            QStringLiteral("Labcmd1"), QStringLiteral("Labcmd2"),
                                            QStringLiteral("Labcmd3"), QStringLiteral("Cmb0")}));
    auto* add = w->findChild<QLabel*>(QStringLiteral("Labcmd1"));
    QVERIFY(FocusShows(add));

    MessageScript msgs;
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        // The name carries the key's number, so each round's rename can be told apart.
        msgs.expectInput(QStringLiteral("请输入账套的名称："), QStringLiteral("总店%1").arg(int(key)));
        chooseFromNextPopup(QStringLiteral("zbrename"));
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, key);
        QCOMPARE(w->list().names.first(), QStringLiteral("总店%1").arg(int(key)));
    }
    QCOMPARE(msgs.pending(), 0);
}

void TestZbSet::mouseButtonsOnTheLabels_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("popups");
    // Only the left button pops the menus, editzb from Labcmd1 and lookforfile from labOpencmd;
    // the other buttons pop none.
    QTest::newRow("left") << int(Qt::LeftButton) << QStringList{QStringLiteral("editzb"), QStringLiteral("lookforfile")};
    QTest::newRow("right") << int(Qt::RightButton) << QStringList();
    QTest::newRow("middle") << int(Qt::MiddleButton) << QStringList();
}

// Any mouse button pressed on a label button makes its caption bold until it comes
// up; the commands and the file menu's label are clicks, and the rename a double
// click on the list's caption, the left button's alone.
void TestZbSet::mouseButtonsOnTheLabels()
{
    QFETCH(int, button);
    QFETCH(QStringList, popups);
    const auto mouse = Qt::MouseButton(button);
    ZbSet* w = makeManager();
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    QStringList popped;
    // The handler calls watch again, so every later popup is also recorded and closed. The
    // function refers to itself and to popped, so it is used only within this test.
    std::function<void()> watch = [&popped, &watch] {
        WhenPopup([&popped, &watch](QMenu* menu) {
            popped << menu->objectName();
            menu->close();
            watch();
        });
    };
    watch();
    auto* add = w->findChild<QLabel*>(QStringLiteral("Labcmd1"));
    QCOMPARE(add->text(), QStringLiteral("增加账套"));
    QVERIFY(!add->font().bold());
    const QPoint at = add->rect().center();
    // Any button held down on the label makes its caption bold, and release makes it plain again.
    QTest::mousePress(add, mouse, {}, at);
    QVERIFY(add->font().bold());
    QTest::mouseRelease(add, mouse, {}, at);
    QVERIFY(!add->font().bold());
    QTest::mouseClick(w->findChild<QLabel*>(QStringLiteral("labOpencmd")), mouse);
    QCOMPARE(popped, popups);
    MessageScript msgs;
    if (mouse == Qt::LeftButton)
        msgs.expectInput(QStringLiteral("请输入账套的名称："), QStringLiteral("本部"));
    // Only a left double click asks for a new name; with the other buttons the name 测试 stays.
    QTest::mouseDClick(w->findChild<QLabel*>(QStringLiteral("Label1")), mouse);
    QCOMPARE(msgs.count(), mouse == Qt::LeftButton ? 1 : 0);
    QCOMPARE(w->list().names.first(), mouse == Qt::LeftButton ? QStringLiteral("本部") : QStringLiteral("测试"));
    QVERIFY(w->isVisible());
}

VX_REGISTER_TEST(TestZbSet)
#include "tst_zbset.moc"
