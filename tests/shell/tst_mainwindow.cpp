/*
 * Qt Test cases for the main MDI frame MForm: the widths of its status-bar panels, how its
 * background window is sized, personal settings reaching that background, the exit confirmation
 * with its backup and desktop association, refusal to exit while a child edits, and double-click
 * actions on the status panels. Each test builds a FreshAccountSet and an MForm on that set's App.
 * init deletes the association files before every test, so the exit tests start without them.
 * Hooks on app.Windows.road and Windows.action count calls in place of real dialogs, and
 * MessageScript supplies the message-box answers. The layout tests can ask for a window manager
 * and rerun themselves under an X server.
 */
#include "admin/PersonalSettings.h"
#include "core/App.h"
#include "platform/ProgramIcon.h"
#include "shell/BGForm.h"
#include "shell/FileAssociation.h"
#include "shell/MForm.h"
#include "widgets/DesignPlacement.h"
#include "widgets/GridBehaviours.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"
#include "ShellTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

// Appends `name` straight onto the generic data folder, so `name` needs its own leading '/'. An
// empty name yields the folder itself, which is how the exit test searches for processes still
// using it.
QString associationFile(const QString& name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + name;
}

// The command lines of running processes (other than this one) that name `text`.
QStringList ProcessesNaming(const QString& text)
{
    // Walks /proc, so this works only where Linux procfs is present; each hit is "pid command
    // line".
    QStringList found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // Skips this test process and any entry that is not a positive number, such as "self",
        // since toLongLong gives 0 for non-numeric text.
        if (pid == self || pid.toLongLong() <= 0)
            continue;
        QFile f(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        // A process may exit between the listing and the open, or its cmdline may be unreadable;
        // such entries are skipped rather than failing.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Arguments in cmdline are separated by NUL bytes; turning them into spaces makes the
        // whole command line one searchable string.
        const QString cmd = QString::fromLocal8Bit(f.readAll()).replace(QChar(0), QLatin1Char(' '));
        if (cmd.contains(text))
            found << pid + QLatin1Char(' ') + cmd;
    }
    return found;
}

void removeAssociation()
{
    // Deletes both files a confirmed exit writes; QFile::remove returns false when a file is
    // absent, which is ignored here.
    QFile::remove(associationFile(QStringLiteral("/applications/vorlixan.desktop")));
    QFile::remove(associationFile(QStringLiteral("/mime/packages/vorlixan.xml")));
}

// A child window; editing ones carry Edstu = 1.
QMdiSubWindow* addChild(MForm& frame, const QString& name, int edstu = -1)
{
    // The widget has no parent until addSubWindow places it in the MDI area, which then owns it.
    // With the default edstu of -1 the widget gets no Edstu property at all.
    auto* w = new QWidget;
    w->setObjectName(name);
    if (edstu >= 0)
        w->setProperty("Edstu", edstu);
    QMdiSubWindow* sub = frame.MdiArea->addSubWindow(w);
    sub->show();
    return sub;
}

void doubleClick(QWidget* w)
{
    // With no position given, QTest double-clicks the widget's centre.
    QTest::mouseDClick(w, Qt::LeftButton);
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before every test function and every data row, so association files from
    // an earlier exit test never leak into the next one.
    void init() { removeAssociation(); }
    void panelWidths();
    void panelsTakeTheFramesOuterWidth();
    void loadShowsTitleAndSetName();
    void personalSettingsReachTheBackground();
    void backgroundTakesTheFramesOuterSize();
    void backgroundCoversTheFrameFromTheStart();
    void setFromCommandLineShowsNoName();
    void exitAsksAndNoKeepsRunning();
    void exitYesBacksUpAndAssociates();
    void exitWithReportWindowAsks();
    void exitRefusedWhileAnyChildEdits_data();
    void exitRefusedWhileAnyChildEdits();
    void setSettingsFromPanelOnlyForAdminWithFreeLine();
    void operatorPanelOpensPersonalSettings_data();
    void operatorPanelOpensPersonalSettings();
    void reloginFromPanelOnlyWithFreeLine();
    void reloginFromPanelOfCommandLineSet();
};

// For a frame 12000 twips wide, the five shares add up to 11900, which is 100 twips short of the
// width, as the layout test below expects.
void TestMainWindow::panelWidths()
{
    const std::array<double, 5> w = StatusPanelWidths(12000);
    QCOMPARE(w[0], 4500.0);
    QCOMPARE(w[1], 750.0);
    QCOMPARE(w[2], 1500.0);
    QCOMPARE(w[3], 4650.0);
    QCOMPARE(w[4], 500.0);
}

// The panels are shares of the frame's outer width, its border included: at
// outer widths between 780 and 820 pixels they are as wide as the frame's
// width in twips gives them, also once a window manager has framed the
// window after it was shown. They stand side by side, each edge reckoned in
// twips and converted once, so together they end where the run of widths
// ends, 100 twips short of the outer width (773 pixels at 780: 11600 twips),
// not a pixel short for each panel rounded on its own.
void TestMainWindow::panelsTakeTheFramesOuterWidth()
{
    // WindowManagerAsked can fail the test; the early return stops here without touching windows.
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    FreshAccountSet set;
    MForm frame(set.app());
    frame.resize(800, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame, TestWaitMs()));
    // Only a window manager adds a border; the retry waits for the decoration to arrive, because
    // it comes after the window is exposed.
    if (manager)
        QTRY_VERIFY_WITH_TIMEOUT(frame.frameGeometry().width() > frame.width(), TestWaitMs());
    const auto shown = [&frame] {
        QList<int> widths;
        for (int i = 1; i <= 5; ++i)
            widths << frame.panel(i)->width();
        return widths;
    };
    // Outer width in pixels, then panels 1 to 5 in pixels.
    const QList<QList<int>> table{{780, 293, 48, 98, 301, 33}, {782, 293, 49, 98, 302, 33},
                                  {787, 295, 49, 99, 304, 33}, {798, 299, 50, 100, 309, 33},
                                  {804, 302, 50, 100, 312, 33}, {815, 306, 51, 101, 317, 33},
                                  {820, 308, 51, 102, 319, 33}};
    for (const QList<int>& row : table) {
        const int outer = row[0];
        // resize sets the client width, so the current border width is subtracted to land on the
        // table's outer width.
        frame.resize(outer - (frame.frameGeometry().width() - frame.width()), 600);
        // The window manager applies geometry asynchronously, hence the retrying compare.
        QTRY_COMPARE_WITH_TIMEOUT(frame.frameGeometry().width(), outer, TestWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(shown(), row.mid(1), TestWaitMs());
        // Every panel starts on the pixel right after the previous one ends, so there are no gaps
        // and no overlaps.
        for (int i = 2; i <= 5; ++i)
            QCOMPARE(frame.panel(i)->x(), frame.panel(i - 1)->geometry().right() + 1);
        // Total span is outer×15−100 twips converted once: at 780 px that is 11700−100 = 11600
        // twips, which Px turns into 773 px.
        QCOMPARE(frame.panel(5)->geometry().right() + 1 - frame.panel(1)->x(), Px(outer * 15 - 100));
    }
    // When not already on an X server and nothing failed, the class is rerun there so the
    // window-manager path is also exercised.
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestMainWindow");
}

void TestMainWindow::loadShowsTitleAndSetName()
{
    FreshAccountSet set;
    MForm frame(set.app());
    // Constructing the frame registers it as the App's MainWindow.
    QCOMPARE(set.app().MainWindow, static_cast<MainFrame*>(&frame));
    // The title is the application title and the edition name joined by "--".
    QCOMPARE(frame.windowTitle(), set.app().AppTitle + QStringLiteral("--") + set.app().EditionName);
    // Panel 2 holds the operator label and panel 4 the fixture's account-set name.
    QCOMPARE(frame.statusText(2), QStringLiteral("操作员:"));
    QCOMPARE(frame.statusText(4), QStringLiteral("测试账套"));
    // The background window is created with the frame and found by its object name.
    QVERIFY(frame.findChild<QWidget*>(QStringLiteral("BGForm")));
}

// The background window is as large as the whole frame, so its picture, which
// leaves 60 pixels free at the bottom, reaches the status bar.
void TestMainWindow::backgroundTakesTheFramesOuterSize()
{
    FreshAccountSet set;
    MForm frame(set.app());
    frame.resize(900, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame, TestWaitMs()));
    // Resizing after show checks that the background follows later resizes as well as the first
    // layout.
    frame.resize(1000, 700);
    QTRY_COMPARE_WITH_TIMEOUT(frame.size(), QSize(1000, 700), TestWaitMs());
    const QSize outer = frame.frameGeometry().size();
    BGForm* bg = frame.background();
    // The background starts at the origin and spans the outer size, which is larger than the
    // client area whenever there is a border.
    QCOMPARE(bg->geometry(), QRect(QPoint(0, 0), outer));
    QCOMPARE(bg->Img->geometry(), QRect(0, 0, outer.width(), outer.height() - 60));
    // The picture is taller than the MDI viewport minus 60, which proves it reaches down to the
    // status bar.
    QVERIFY(bg->Img->height() > frame.findChild<QMdiArea*>()->viewport()->height() - 60);
    // The big text is centred on the frame's width.
    SetBackgroundBigText(set.app(), QStringLiteral("仓库一部"));
    SetBackgroundLabelsVisible(set.app(), true);
    bg->Form_Resize();
    // Centred means left×2 + width equals the outer width; one pixel of slack allows for rounding.
    QVERIFY(qAbs(bg->LabBig[0]->x() * 2 + bg->LabBig[0]->width() - outer.width()) <= 1);
}

// Under a window manager the frame comes after the window is shown: the
// background takes the outer size then, without waiting for a resize.
void TestMainWindow::backgroundCoversTheFrameFromTheStart()
{
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    FreshAccountSet set;
    MForm frame(set.app());
    frame.resize(900, 600);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame, TestWaitMs()));
    BGForm* bg = frame.background();
    // Retries because, under a manager, the outer frame only appears after show.
    QTRY_COMPARE_WITH_TIMEOUT(bg->geometry(), QRect(QPoint(0, 0), frame.frameGeometry().size()), TestWaitMs());
    // Only with a manager is there a border that makes the outer size differ.
    if (manager)
        QVERIFY(frame.frameGeometry().size() != frame.size());
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestMainWindow");
}

void TestMainWindow::personalSettingsReachTheBackground()
{
    FreshAccountSet set;
    MForm frame(set.app());
    App& app = set.app();
    // Setting the big text fills both big labels; the text is also read back through the App.
    SetBackgroundBigText(app, QStringLiteral("仓库一部"));
    QCOMPARE(BackgroundBigText(app), QStringLiteral("仓库一部"));
    QCOMPARE(frame.background()->LabBig[0]->text(), QStringLiteral("仓库一部"));
    QCOMPARE(frame.background()->LabBig[1]->text(), QStringLiteral("仓库一部"));

    // Hiding affects the second big label and the small label Lab; showing brings the big one
    // back.
    SetBackgroundLabelsVisible(app, false);
    QVERIFY(frame.background()->LabBig[1]->isHidden());
    QVERIFY(frame.background()->Lab->isHidden());
    SetBackgroundLabelsVisible(app, true);
    QVERIFY(!frame.background()->LabBig[1]->isHidden());

    // A missing file is refused. A small 40×30 PNG is then written into the set's folder so that a
    // real file loads.
    QVERIFY(!SetBackgroundPicture(app, set.folder() + QStringLiteral("no-such-picture.jpg")));
    const QString picture = set.folder() + QStringLiteral("bg.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(picture));
    QVERIFY(SetBackgroundPicture(app, picture));

    // Without a main window nothing is shown and nothing refuses.
    app.MainWindow = nullptr;
    QCOMPARE(BackgroundBigText(app), QString());
    QVERIFY(SetBackgroundPicture(app, picture));
    app.MainWindow = &frame;
}

// Panel 4 shows the set's name, which a set from the command line has not:
// the panel stays empty, and a window closing puts the empty name back.
void TestMainWindow::setFromCommandLineShowsNoName()
{
    FreshAccountSet set;
    // An empty name plus OpenedFromCommandLine = -1 reproduce a set opened from the command line.
    set.app().CurrentSetName.clear();  // as start-up leaves it for a command-line set
    set.app().OpenedFromCommandLine = -1;
    MForm frame(set.app());
    frame.resize(1000, 700);
    frame.show();
    QCOMPARE(frame.panel(4)->text(), QString());
    // After panel 4 has shown a record count, ShowAccountSetInStatusBar writes the empty name
    // back.
    frame.setStatusText(4, QStringLiteral("共 3 条记录 当前为第 1 条"));
    ShowAccountSetInStatusBar(set.app());
    QCOMPARE(frame.panel(4)->text(), QString());

    // Once the set has a name, the same call shows it.
    set.app().CurrentSetName = QStringLiteral("仓库账套");
    ShowAccountSetInStatusBar(set.app());
    QCOMPARE(frame.panel(4)->text(), QStringLiteral("仓库账套"));
}

void TestMainWindow::exitAsksAndNoKeepsRunning()
{
    FreshAccountSet set;
    int backups = 0;
    // Counts automatic backups in place of running one.
    set.app().Windows.road.autoBackup = [&backups](App&) { ++backups; };
    MForm frame(set.app());
    frame.show();
    MessageScript msgs;
    msgs.expect(QStringLiteral("真的要退出《Vorlix仓库管理系统》吗？"), MB::No);
    // close() returns false when the close is refused, and the window stays visible.
    QVERIFY(!frame.close());
    // The question is asked with Yes and No buttons and a question icon.
    QCOMPARE(msgs.last().style, MB::YesNo | MB::Question);
    QVERIFY(frame.isVisible());
    QCOMPARE(backups, 0);
    // A refused exit writes no desktop entry.
    QVERIFY(!QFile::exists(associationFile(QStringLiteral("/applications/vorlixan.desktop"))));
}

void TestMainWindow::exitYesBacksUpAndAssociates()
{
    FreshAccountSet set;
    QStringList order;
    // The backup hook checks that the desktop entry does not exist yet, which proves the backup
    // runs before the association is written.
    set.app().Windows.road.autoBackup = [&order](App&) {
        order << QStringLiteral("backup");
        QVERIFY(!QFile::exists(associationFile(QStringLiteral("/applications/vorlixan.desktop"))));
    };
    MForm frame(set.app());
    frame.show();
    MessageScript msgs;
    msgs.expect(QStringLiteral("真的要退出"), MB::Yes);
    QVERIFY(frame.close());
    QCOMPARE(order, QStringList{QStringLiteral("backup")});

    QFile desktop(associationFile(QStringLiteral("/applications/vorlixan.desktop")));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    // The Exec line quotes a path inside the program folder.
    QVERIFY(entry.contains(QStringLiteral("Exec=\"") + set.programFolder()));
    // The desktop entry shows the program's own icon, written beside it as a PNG.
    const int iconAt = entry.indexOf(QStringLiteral("\nIcon="));
    QVERIFY(iconAt > 0);
    // iconAt points at the '\n', so +6 skips "\nIcon=". The value runs to the next newline.
    const QString icon = entry.mid(iconAt + 6, entry.indexOf(QLatin1Char('\n'), iconAt + 1) - iconAt - 6);
    QVERIFY2(icon.startsWith(QLatin1Char('/')) && icon.endsWith(QStringLiteral(".png")), qPrintable(icon));
    const QImage picture(icon);
    QVERIFY2(!picture.isNull(), qPrintable(icon));
    // Compared pixel by pixel with the program icon rendered at the same width, after both are
    // converted to ARGB32.
    QCOMPARE(picture.convertToFormat(QImage::Format_ARGB32),
             ProgramIconPixmap(picture.width()).toImage().convertToFormat(QImage::Format_ARGB32));
    // Nothing the exit started is still running once the window has closed:
    // the test's data folder goes away right after.
    QVERIFY2(ProcessesNaming(associationFile(QString())).isEmpty(),
             qPrintable(ProcessesNaming(associationFile(QString())).join(QLatin1Char('\n'))));
    // The entry names the account-set MIME type, and the MIME package declares *.vxs with its
    // description.
    QVERIFY(entry.contains(QString::fromLatin1(AccountSetMimeType)));
    QFile mime(associationFile(QStringLiteral("/mime/packages/vorlixan.xml")));
    QVERIFY(mime.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(mime.readAll());
    QVERIFY(xml.contains(QStringLiteral("*.vxs")));
    QVERIFY(xml.contains(QStringLiteral("Vorlix账套文件")));
}

void TestMainWindow::exitWithReportWindowAsks()
{
    FreshAccountSet set;
    MForm frame(set.app());
    frame.show();
    // A report window without Edstu and a browsing window with Edstu 0 are not editing, so only
    // the ordinary exit question appears.
    addChild(frame, QStringLiteral("JxcHZ"));
    addChild(frame, QStringLiteral("A1"), 0);
    MessageScript msgs;
    msgs.expect(QStringLiteral("真的要退出"), MB::No);
    QVERIFY(!frame.close());
    // Exactly one message: no editing warning is added before the question.
    QCOMPARE(msgs.count(), 1);
}

void TestMainWindow::exitRefusedWhileAnyChildEdits_data()
{
    // The editing child is either the active window or one behind the active one.
    QTest::addColumn<bool>("editingIsActive");
    QTest::newRow("the active child edits") << true;
    QTest::newRow("a child behind the active one edits") << false;
}

void TestMainWindow::exitRefusedWhileAnyChildEdits()
{
    FreshAccountSet set;
    QFETCH(bool, editingIsActive);
    int backups = 0;
    set.app().Windows.road.autoBackup = [&backups](App&) { ++backups; };
    MForm frame(set.app());
    frame.show();
    // Edstu 1 marks the editing child and Edstu 0 the browsing one.
    QMdiSubWindow* editing = addChild(frame, QStringLiteral("B1"), 1);
    QMdiSubWindow* browsing = addChild(frame, QStringLiteral("A1"), 0);
    frame.MdiArea->setActiveSubWindow(editingIsActive ? editing : browsing);

    MessageScript msgs;
    // The editing warning is expected with no answer scripted; the exit is refused outright.
    msgs.expect(QStringLiteral("正在有数据被编辑,现在退出会造成本次编辑的数据丢失。"));
    QVERIFY(!frame.close());
    QCOMPARE(msgs.count(), 1);
    // The refusal happens before any backup, and no child window is closed.
    QCOMPARE(backups, 0);
    QCOMPARE(frame.MdiArea->subWindowList().size(), 2);
    // The editing window is brought forward so the operator sees what to finish.
    QCOMPARE(frame.MdiArea->activeSubWindow(), editing);
}

void TestMainWindow::setSettingsFromPanelOnlyForAdminWithFreeLine()
{
    FreshAccountSet set;
    int switches = 0;
    // Counts the Menu_S2501 action that a panel-4 double click can trigger.
    set.app().Windows.action(QStringLiteral("Menu_S2501"), [&switches](App&) { ++switches; });
    MForm frame(set.app());
    frame.show();

    // Operator code 002 gets nothing from the double click.
    set.app().OperatorCode = QStringLiteral("002");
    doubleClick(frame.panel(4));
    QCOMPARE(switches, 0);

    set.app().OperatorCode = QStringLiteral("001");
    // With code 001, a panel showing a record count instead of the set's name still gets nothing.
    frame.setStatusText(4, QStringLiteral("共 3 条记录 当前为第 1 条"));
    doubleClick(frame.panel(4));
    QCOMPARE(switches, 0);

    frame.setStatusText(4, set.app().CurrentSetName);
    // A set opened from the command line is also refused; only the fourth case, with the name
    // shown and OpenedFromCommandLine 0, runs the action once.
    set.app().OpenedFromCommandLine = -1;
    doubleClick(frame.panel(4));
    QCOMPARE(switches, 0);

    set.app().OpenedFromCommandLine = 0;
    doubleClick(frame.panel(4));
    QCOMPARE(switches, 1);
}

void TestMainWindow::operatorPanelOpensPersonalSettings_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("opened");
    // Only the left button opens the settings; the right and middle buttons do nothing.
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
}

// A double click on the operator's panel, the left button's, opens the personal settings.
void TestMainWindow::operatorPanelOpensPersonalSettings()
{
    QFETCH(int, button);
    QFETCH(int, opened);
    FreshAccountSet set;
    int opens = 0;
    set.app().Windows.action(QStringLiteral("Menu_S2"), [&opens](App&) { ++opens; });
    MForm frame(set.app());
    frame.show();
    // Here the double click goes to panel 3, using the button from the data row.
    QTest::mouseDClick(frame.panel(3), Qt::MouseButton(button));
    QCOMPARE(opens, opened);
}

void TestMainWindow::reloginFromPanelOnlyWithFreeLine()
{
    FreshAccountSet set;
    int logins = 0;
    int operators = 0;
    // The login hook returns AddOperator, and the action registered for that link counts calls, so
    // a relogin follows the link it gets back.
    set.app().Windows.road.login = [&logins](App&) {
        ++logins;
        return LoginLink::AddOperator;
    };
    set.app().Windows.action(LoginLinkEntry(LoginLink::AddOperator), [&operators](App&) { ++operators; });
    MForm frame(set.app());
    frame.show();
    // While panel 4 shows a record count, a double click on panel 2 does not log in again.
    frame.setStatusText(4, QStringLiteral("共 3 条记录 当前为第 1 条"));
    doubleClick(frame.panel(2));
    QCOMPARE(logins, 0);

    // With the set's name back in panel 4, one login happens and its returned link runs once.
    frame.setStatusText(4, set.app().CurrentSetName);
    doubleClick(frame.panel(2));
    QCOMPARE(logins, 1);
    QCOMPARE(operators, 1);
}

void TestMainWindow::reloginFromPanelOfCommandLineSet()
{
    FreshAccountSet set;
    // With a command-line set, the empty panel 4 still matches the empty set name, so relogin is
    // allowed.
    set.app().CurrentSetName.clear();  // as start-up leaves it for a command-line set
    set.app().OpenedFromCommandLine = -1;
    int logins = 0;
    set.app().Windows.road.login = [&logins](App&) {
        ++logins;
        return LoginLink::None;
    };
    MForm frame(set.app());
    frame.show();
    doubleClick(frame.panel(2));
    QCOMPARE(logins, 1);

    // Record text in panel 4 blocks the relogin here too; the count stays at 1.
    frame.setStatusText(4, QStringLiteral("共 3 条记录 当前为第 1 条"));
    doubleClick(frame.panel(2));
    QCOMPARE(logins, 1);
}

// Registers the class with the project's test registry. The moc include is needed because Q_OBJECT
// is declared in a .cpp file.
VX_REGISTER_TEST(TestMainWindow)
#include "tst_mainwindow.moc"
