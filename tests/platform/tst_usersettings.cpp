/*
 * Tests the GetSetting, SaveSetting, DeleteSetting and OpenUserSettings functions against per-user
 * settings stored by application name, section and key. A missing key reads back as the given
 * default, or as an empty string when none is given, and saved values come back unchanged.
 * Deleting can remove one key or a whole section. An application named by a file path gets one
 * file of its own beside the others. UseFreshHome moves all settings to another home folder, and
 * the settings of the first home reappear once it is restored.
 */
#include "platform/UserSettings.h"
#include "platform/UserSettingsPath.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestUserSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();

    void missingSettingReadsAsDefault();
    void savedSettingReadsBack();
    void deleteRemovesKeyOrSection();
    void applicationNamedByPathKeepsItsOwnFile();
    void nextTestClassReadsNoneOfThem();
};

namespace {
const QString App = QStringLiteral("Vorlixstore");
const QString SetApp = QStringLiteral("/data/账套/仓库账套.vxs");
}  // namespace

// Runs after every test function. It deletes each section the tests write, so no slot sees
// another's values, and deleting a section that a slot never wrote must do no harm.
void TestUserSettings::cleanup()
{
    DeleteSetting(App, QStringLiteral("Options"));
    DeleteSetting(App, QStringLiteral("其他"));
    DeleteSetting(SetApp, QStringLiteral("Options"));
}

void TestUserSettings::missingSettingReadsAsDefault()
{
    // With a default given, the default comes back; without one, the result is the empty QString.
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("在启动时显示提示"), QStringLiteral("1")),
             QStringLiteral("1"));
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("在启动时显示提示")), QString());
}

void TestUserSettings::savedSettingReadsBack()
{
    SaveSetting(App, QStringLiteral("Options"), QStringLiteral("在启动时显示提示"), QStringLiteral("0"));
    // The same key in a second section keeps its own value: "0" under Options, "1" here.
    SaveSetting(App, QStringLiteral("其他"), QStringLiteral("在启动时显示提示"), QStringLiteral("1"));
    // The value holds a space, '=' and ';', which could be taken for separators in a settings
    // file; it must read back unchanged.
    SaveSetting(App, QStringLiteral("Options"), QStringLiteral("路径"), QStringLiteral("/opt/Vorlix store/a=b;c"));
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("在启动时显示提示"), QStringLiteral("1")),
             QStringLiteral("0"));
    QCOMPARE(GetSetting(App, QStringLiteral("其他"), QStringLiteral("在启动时显示提示")), QStringLiteral("1"));
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("路径")), QStringLiteral("/opt/Vorlix store/a=b;c"));
    // Another application's settings are apart.
    QCOMPARE(GetSetting(QStringLiteral("Vorlixgo"), QStringLiteral("Options"), QStringLiteral("路径")), QString());
}

void TestUserSettings::deleteRemovesKeyOrSection()
{
    SaveSetting(App, QStringLiteral("Options"), QStringLiteral("a"), QStringLiteral("1"));
    SaveSetting(App, QStringLiteral("Options"), QStringLiteral("b"), QStringLiteral("2"));
    SaveSetting(App, QStringLiteral("其他"), QStringLiteral("a"), QStringLiteral("3"));

    DeleteSetting(App, QStringLiteral("Options"), QStringLiteral("a"));
    // Deleting a key that was never saved is not an error and leaves the section's other keys
    // alone.
    DeleteSetting(App, QStringLiteral("Options"), QStringLiteral("没有"));
    // The "-" default tells a deleted key apart from one stored with an empty value.
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("a"), QStringLiteral("-")), QStringLiteral("-"));
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("b")), QStringLiteral("2"));

    DeleteSetting(App, QStringLiteral("Options"));
    QCOMPARE(GetSetting(App, QStringLiteral("Options"), QStringLiteral("b"), QStringLiteral("-")), QStringLiteral("-"));
    QCOMPARE(GetSetting(App, QStringLiteral("其他"), QStringLiteral("a")), QStringLiteral("3"));

    // An empty section names nothing: it never wipes the application's settings.
    DeleteSetting(App, QString());
    // The other section survives, so an empty section name deleted nothing.
    QCOMPARE(GetSetting(App, QStringLiteral("其他"), QStringLiteral("a")), QStringLiteral("3"));
}

void TestUserSettings::applicationNamedByPathKeepsItsOwnFile()
{
    SaveSetting(SetApp, QStringLiteral("Options"), QStringLiteral("默认登录账号"), QStringLiteral("002"));
    QCOMPARE(GetSetting(SetApp, QStringLiteral("Options"), QStringLiteral("默认登录账号"), QStringLiteral("1")),
             QStringLiteral("002"));
    // Adding one character to the path gives a different application and the default "1", so the
    // whole path is the key.
    QCOMPARE(GetSetting(SetApp + QStringLiteral("x"), QStringLiteral("Options"), QStringLiteral("默认登录账号"),
                        QStringLiteral("1")),
             QStringLiteral("1"));
    // One file directly in the settings folder, not a tree of folders named after the path.
    const QFileInfo file(OpenUserSettings(SetApp)->fileName());
    QVERIFY(file.exists());
    // The path's folders do not appear in the file's location: it sits in the "Vorlix" folder, the
    // same one as the plain-named application.
    QCOMPARE(file.dir().dirName(), QStringLiteral("Vorlix"));
    QCOMPARE(file.absolutePath(), QFileInfo(OpenUserSettings(App)->fileName()).absolutePath());
}

// The test executable runs its classes one after another in one process: the
// settings one class saved (a paper form) are gone for the next, and new ones
// go to the next class's own folder.
void TestUserSettings::nextTestClassReadsNoneOfThem()
{
    SaveSetting(App, QStringLiteral("PaperForms"), QStringLiteral("Forms"), QStringLiteral("Vorlo标签|80000|50000"));
    // The original HOME is kept so it can be put back after the switch.
    const QString before = QString::fromLocal8Bit(qgetenv("HOME"));
    QTemporaryDir next;
    // From here on, reads and writes go to settings under the temporary folder, so the paper form
    // saved just above must read as empty.
    UseFreshHome(next.path());
    const QString nextValue = GetSetting(App, QStringLiteral("PaperForms"), QStringLiteral("Forms"));
    SaveSetting(App, QStringLiteral("Options"), QStringLiteral("a"), QStringLiteral("1"));
    const QString file = OpenUserSettings(App)->fileName();
    // Read while the fresh home is still in use, since the standard config location follows HOME.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // HOME is restored before any comparison, because a failing QCOMPARE returns from the slot and
    // would leave later tests in the temporary home.
    UseFreshHome(before);
    QCOMPARE(nextValue, QString());
    QVERIFY2(file.startsWith(next.path() + QLatin1Char('/')), qPrintable(file));
    QCOMPARE(config, next.path() + QStringLiteral("/.config"));
    // The form saved before the switch reads back in the original home, so the switch hid it
    // rather than deleting it.
    QCOMPARE(GetSetting(App, QStringLiteral("PaperForms"), QStringLiteral("Forms")), QStringLiteral("Vorlo标签|80000|50000"));
    // PaperForms is not among the sections cleanup deletes, so it is removed here.
    DeleteSetting(App, QStringLiteral("PaperForms"));
}

VX_REGISTER_TEST(TestUserSettings)
#include "tst_usersettings.moc"
