/*
 * Qt Test cases that drive PersonalSettingsForm on an account set logged in as "001". They check
 * password changes, notes and caption storage, choosing and restoring the background picture, a
 * hidden greeting on the picture label, a steady window size across tabs, and how Esc is handled.
 * Each case builds its own FreshAccountSet, so no state is shared between cases. Messages and file
 * dialogs are answered by scripts that are set up before the click that raises them. Results are
 * read straight from table TE1. Controls are found by object name through child<>, so renaming a
 * control in the form breaks these tests.
 */
#include "AdminFixture.h"

#include "admin/PersonalSettings.h"
#include "admin/PersonalSettingsForm.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

class PersonalSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void widthStaysWhenSwitchingTabs();
    void passwordChange_data();
    void passwordChange();
    void setPasswordModeFromTheLoginLink();
    void passwordChangedMeanwhileByAnotherWorkstation();
    void notesAndBigTextAreStoredOnClose_data();
    void notesAndBigTextAreStoredOnClose();
    void chosenPictureIsCopiedUnchanged();
    void browseDialogShowsItsFourTypes();
    void restoreWithoutDefaultPicture();
    void tenClicksShowTheGreeting();
    void escLeavesTheWindowOpen_data();
    void escLeavesTheWindowOpen();
};

namespace {

// Reads column F3 of the TE1 row whose F1 equals code, so the checks see what is stored rather
// than what the form shows.
QString password(const Database& db, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT F3 FROM TE1 WHERE F1 = ?"), {code}).toString();
}

// Fills an 8 by 8 image with red and saves it as PNG whatever the extension says, so "flower.gif"
// holds PNG bytes. The path is returned unchanged so callers can use the call inline.
QString writePicture(const QString& path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path, "PNG");
    return path;
}

}  // namespace

// Each row gives the stored password, the text for the old, new and repeat boxes, the first
// message expected with the button that answers it, the F3 value expected afterwards, and whether
// the window should then be closed. The quote in x'y checks that the value reaches the database as
// typed.
void PersonalSettingsTest::passwordChange_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("closed");

    QTest::newRow("changed") << "abc" << "abc" << "x'y" << "x'y" << "密码修改成功！" << int(MB::OK) << "x'y" << true;
    QTest::newRow("repeat differs") << "abc" << "abc" << "new" << "neu" << "新密码两次输入不同，请重新输入！"
                                    << int(MB::OK) << "abc" << false;
    QTest::newRow("same as old") << "abc" << "abc" << "abc" << "abc" << "您输入的新密码与旧密码相同，请修改！"
                                 << int(MB::OK) << "abc" << false;
    QTest::newRow("wrong old") << "abc" << "ABC" << "new" << "new" << "旧密码错误，你无权修改该用户密码！" << int(MB::OK)
                               << "abc" << false;
    // Both clearing rows type empty new passwords. A No answer keeps "abc" and leaves the window
    // open; only Yes empties F3 and closes it.
    QTest::newRow("clear, no") << "abc" << "abc" << "" << "" << "您要清空密码吗？" << int(MB::No) << "abc" << false;
    QTest::newRow("clear, yes") << "abc" << "abc" << "" << "" << "您要清空密码吗？" << int(MB::Yes) << "" << true;
}

void PersonalSettingsTest::passwordChange()
{
    QFETCH(QString, stored);
    QFETCH(QString, old);
    QFETCH(QString, typed);
    QFETCH(QString, repeated);
    QFETCH(QString, message);
    QFETCH(int, answer);
    QFETCH(QString, after);
    QFETCH(bool, closed);
    FreshAccountSet set;
    // The stored password is written directly before login and before the form is built, so the
    // form starts from that value.
    set.db().execute(QStringLiteral("UPDATE TE1 SET F3 = ? WHERE F1 = '001'"), {stored});
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    msgs.expect(message, answer);
    // Answering Yes to the clear question leads on to the success message, so it is scripted as
    // well; with No nothing further may appear.
    if (answer == MB::Yes)
        msgs.expect(QStringLiteral("密码修改成功！"));
    PersonalSettingsForm window(set.app());
    window.show();
    child<QLineEdit>(&window, QStringLiteral("Txt0"))->setText(old);
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(typed);
    child<QLineEdit>(&window, QStringLiteral("Txt2"))->setText(repeated);
    child<QPushButton>(&window, QStringLiteral("Cmd0"))->click();
    // Zero pending means every scripted message was actually shown, in the order it was expected.
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(password(set.db(), QStringLiteral("001")), after);
    QCOMPARE(window.isVisible(), !closed);
    // The clear question must carry Yes/No buttons, a question icon and the second button as
    // default. Every other first message is checked only for its title.
    if (message.startsWith(QStringLiteral("您要清空")))
        QCOMPARE(msgs.recorded().first().style, MB::YesNo | MB::Question | MB::DefaultButton2);
    else
        QCOMPARE(msgs.recorded().first().title, QStringLiteral("提示"));
}

void PersonalSettingsTest::setPasswordModeFromTheLoginLink()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // The third argument opens the form in set-password mode: tab 1 is current, the old-password
    // box is hidden and the label holds a prompt instead.
    PersonalSettingsForm window(set.app(), nullptr, true);
    auto* tabs = child<QTabBar>(&window, QStringLiteral("TabS"));
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->tabText(1), QStringLiteral("设置密码"));
    QVERIFY(child<QLineEdit>(&window, QStringLiteral("Txt0"))->isHidden());
    QCOMPARE(child<QLabel>(&window, QStringLiteral("Label10"))->text(), QStringLiteral("为了您的数据安全，请设置密码："));

    // On a fresh account, clicking with both new boxes empty must give the same-as-old message and
    // not the clear question. The success message is scripted only after that click, so it cannot
    // satisfy the first expectation.
    MessageScript msgs;
    msgs.expect(QStringLiteral("您输入的新密码与旧密码相同，请修改！"));
    child<QPushButton>(&window, QStringLiteral("Cmd0"))->click();
    msgs.expect(QStringLiteral("密码修改成功！"));
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("pw"));
    child<QLineEdit>(&window, QStringLiteral("Txt2"))->setText(QStringLiteral("pw"));
    child<QPushButton>(&window, QStringLiteral("Cmd0"))->click();
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(password(set.db(), QStringLiteral("001")), QStringLiteral("pw"));
}

void PersonalSettingsTest::passwordChangedMeanwhileByAnotherWorkstation()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // The form is built before F3 is changed behind it, so its idea of the password is older than
    // the stored one.
    PersonalSettingsForm window(set.app());
    set.db().execute(QStringLiteral("UPDATE TE1 SET F3 = 'other' WHERE F1 = '001'"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("可能有其它操作员以您的用户名登录系统并且刚刚修改了密码！"));
    child<QLineEdit>(&window, QStringLiteral("Txt1"))->setText(QStringLiteral("mine"));
    child<QLineEdit>(&window, QStringLiteral("Txt2"))->setText(QStringLiteral("mine"));
    child<QPushButton>(&window, QStringLiteral("Cmd0"))->click();
    // Exactly one message, with an exclamation icon, and the row keeps "other": the click refuses
    // instead of overwriting.
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().icon(), MB::Exclamation);
    QCOMPARE(password(set.db(), QStringLiteral("001")), QStringLiteral("other"));
    // The compare-and-set write refuses as well when the stored password moved on.
    QVERIFY(!StorePassword(set.db(), QStringLiteral("001"), QString(), QStringLiteral("mine")));
    QVERIFY(!StorePassword(set.db(), QStringLiteral("001"), QStringLiteral("OTHER"), QStringLiteral("mine")));
    QVERIFY(StorePassword(set.db(), QStringLiteral("001"), QStringLiteral("other"), QStringLiteral("mine")));
}

// The notes keep quotes, double quotes and line breaks as typed. The expected captions show
// trimming plus one leading blank: "今天盘点" is stored as " 今天盘点" and " a'b " as " a'b". An empty
// caption stays empty.
void PersonalSettingsTest::notesAndBigTextAreStoredOnClose_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("storedNotes");
    QTest::addColumn<QString>("storedCaption");
    QTest::newRow("caption") << "" << "今天盘点" << "" << " 今天盘点";
    QTest::newRow("quote in notes stays as typed") << "it's \"ok\"?\nok" << "" << "it's \"ok\"?\nok" << "";
    QTest::newRow("quote in caption stays as typed") << "" << " a'b " << "" << " a'b";
}

void PersonalSettingsTest::notesAndBigTextAreStoredOnClose()
{
    QFETCH(QString, notes);
    QFETCH(QString, caption);
    QFETCH(QString, storedNotes);
    QFETCH(QString, storedCaption);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    {
        PersonalSettingsForm window(set.app());
        child<QPlainTextEdit>(&window, QStringLiteral("TxtPad"))->setPlainText(notes);
        child<QLineEdit>(&window, QStringLiteral("TxtBgCpt"))->setText(caption);
        child<QPushButton>(&window, QStringLiteral("CmdPad"))->click();
    }
    const RecordSet row = set.db().query(QStringLiteral("SELECT pad, F75 FROM TE1 WHERE F1 = '001'"));
    QCOMPARE(row.text(0, 0), storedNotes);
    QCOMPARE(row.text(0, 1), storedCaption);

    // A second form must load the stored notes, so storing and loading agree.
    PersonalSettingsForm again(set.app());
    QCOMPARE(child<QPlainTextEdit>(&again, QStringLiteral("TxtPad"))->toPlainText(), storedNotes);
}

void PersonalSettingsTest::chosenPictureIsCopiedUnchanged()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // The source is written inside the set's folder before the dialog script names it as the file
    // to return.
    const QString source = writePicture(set.folder() + QStringLiteral("flower.gif"));
    DialogScript dialogs;
    dialogs.openFile(source);
    MessageScript msgs;
    msgs.expect(QStringLiteral("系统管理员，您的背景图片设置成功！"));
    PersonalSettingsForm window(set.app());
    window.show();
    auto* confirm = child<QPushButton>(&window, QStringLiteral("CmdSet1"));
    // The confirm button stays disabled until a file has been chosen through the browse button.
    QVERIFY(!confirm->isEnabled());
    child<QPushButton>(&window, QStringLiteral("CmdSet0"))->click();
    QCOMPARE(dialogs.titles, QStringList{QStringLiteral("打开图片文件")});
    QVERIFY(confirm->isEnabled());
    confirm->click();
    QCOMPARE(msgs.pending(), 0);
    // The copy at the personal path must be byte-for-byte the source. Because the source is PNG
    // data named .gif, any re-encoding or conversion would show up here. After confirming, the
    // window must be hidden.
    QFile copy(PersonalPicturePath(set.app(), QStringLiteral("001")));
    QFile original(source);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
    QVERIFY(!window.isVisible());
}

// "浏 览" opens in the program's picture folder with the entries "*.jpg",
// "*.bmp", "*.gif" and "*.*" as written; cancelling leaves "确 定" disabled.
void PersonalSettingsTest::browseDialogShowsItsFourTypes()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    PersonalSettingsForm window(set.app());
    window.show();
    // ShowFileDialogOf runs the click and reports the dialog's title, type list and starting
    // folder instead of a chosen file, which the test treats as a cancel.
    const ShownFileDialog shown =
        ShowFileDialogOf([&] { child<QPushButton>(&window, QStringLiteral("CmdSet0"))->click(); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, QStringLiteral("打开图片文件"));
    QCOMPARE(shown.types, (QStringList{QStringLiteral("*.jpg"), QStringLiteral("*.bmp"), QStringLiteral("*.gif"),
                                       QStringLiteral("*.*")}));
    // Both sides go through cleanPath, so a doubled or trailing separator in AppFolder does not
    // matter.
    QCOMPARE(shown.folder, QDir::cleanPath(set.app().AppFolder + QStringLiteral("image")));
    QVERIFY(!child<QPushButton>(&window, QStringLiteral("CmdSet1"))->isEnabled());
    QCOMPARE(msgs.count(), 0);
}

void PersonalSettingsTest::restoreWithoutDefaultPicture()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    // With the default picture removed, restoring has nothing to copy back.
    QFile::remove(DefaultPicturePath(set.app()));
    const QString personal = PersonalPicturePath(set.app(), QStringLiteral("001"));
    // The picture folder is created first, because saving the image does not create missing
    // folders.
    QDir().mkpath(set.programFolder() + QStringLiteral("image"));
    writePicture(personal);
    MessageScript msgs;
    msgs.expect(QStringLiteral("缺少必要的文件，无法复原！"));
    msgs.expect(QStringLiteral("您的背景图片设置成功！"));
    PersonalSettingsForm window(set.app());
    // The restore click must give the missing-file message, disable itself and still enable
    // confirm. Confirming then deletes the personal picture and reports success.
    child<QPushButton>(&window, QStringLiteral("CmdSet3"))->click();
    QVERIFY(!child<QPushButton>(&window, QStringLiteral("CmdSet3"))->isEnabled());
    QVERIFY(child<QPushButton>(&window, QStringLiteral("CmdSet1"))->isEnabled());
    child<QPushButton>(&window, QStringLiteral("CmdSet1"))->click();
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(!QFile::exists(personal));
}

void PersonalSettingsTest::tenClicksShowTheGreeting()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    PersonalSettingsForm window(set.app());
    window.show();
    auto* tabs = child<QTabBar>(&window, QStringLiteral("TabS"));
    tabs->setCurrentIndex(2);
    auto* img = child<QLabel>(&window, QStringLiteral("Img"));
    auto* greeting = child<QLabel>(&window, QStringLiteral("LabEgg"));
    // Nine clicks leave the greeting hidden and the tenth shows it.
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(img, Qt::LeftButton);
    QVERIFY(greeting->isHidden());
    QTest::mouseClick(img, Qt::LeftButton);
    QVERIFY(!greeting->isHidden());
    // Leaving the tab and coming back hides the greeting again and restarts the count, so nine
    // more clicks are not enough.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(2);
    QVERIFY(greeting->isHidden());
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(img, Qt::LeftButton);
    QVERIFY(greeting->isHidden());
}

void PersonalSettingsTest::widthStaysWhenSwitchingTabs()
{
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    PersonalSettingsForm window(set.app());
    window.show();
    // Pending events are processed so the layout settles before the reference size is taken;
    // otherwise a late resize could look like a tab switch changing it.
    QCoreApplication::processEvents();
    const QSize size = window.size();
    auto* tabs = child<QTabBar>(&window, QStringLiteral("TabS"));
    // The order visits every other tab and ends on tab 0, which the form opened on.
    for (int tab : {1, 2, 3, 0}) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QCOMPARE(window.size(), size);
    }
}

void PersonalSettingsTest::escLeavesTheWindowOpen_data()
{
    QTest::addColumn<bool>("passwordTab");
    QTest::addColumn<QString>("focus");
    // Esc is tried with focus in the notes, in the caption box, and in the old-password box, which
    // exists only in the normal mode, hence false for passwordTab on that row.
    QTest::newRow("notes") << false << "TxtPad";
    QTest::newRow("caption box") << false << "TxtBgCpt";
    QTest::newRow("password tab, old password") << true << "Txt0";
}

// The window closes by its buttons or its close box only: Esc leaves it open
// with what was typed, and nothing is stored until it closes.
void PersonalSettingsTest::escLeavesTheWindowOpen()
{
    QFETCH(bool, passwordTab);
    QFETCH(QString, focus);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    MessageScript msgs;
    PersonalSettingsForm window(set.app(), nullptr, passwordTab);
    window.show();
    // Waits until the window is exposed so focus and key events reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaitMs()));
    child<QPlainTextEdit>(&window, QStringLiteral("TxtPad"))->setPlainText(QStringLiteral("盘点"));
    auto* control = child<QWidget>(&window, focus);
    control->setFocus();
    // Esc goes both to the focused control and to the window itself, covering a control that
    // swallows the key.
    QTest::keyClick(control, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QCOMPARE(child<QPlainTextEdit>(&window, QStringLiteral("TxtPad"))->toPlainText(), QStringLiteral("盘点"));
    // IFNULL makes NULL and an empty string read alike, so the check only demands that nothing was
    // stored yet.
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT IFNULL(pad, '') FROM TE1 WHERE F1 = '001'")).toString(), QString());
    window.close();
    QCOMPARE(set.db().scalar(QStringLiteral("SELECT pad FROM TE1 WHERE F1 = '001'")).toString(), QStringLiteral("盘点"));
}

// Registers the class with the test registry. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
VX_REGISTER_TEST(PersonalSettingsTest)
#include "tst_personalsettings.moc"
