/*
 * Builds and tears down a throwaway account set for each test, and drives modal dialogs. The
 * constructor points XDG_DATA_HOME at a per-set folder. It lays out program and data folders in a
 * temporary directory holding template copies, then opens the App's database on the data copy. The
 * destructor drops the App before it restores XDG_DATA_HOME. WhenModal and WhenExportWindow script
 * the next blocking dialog through WhenBlocking.
 */
#include "support/Fixture.h"
#include "support/TestPaths.h"
#include "support/Popups.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

FreshAccountSet::FreshAccountSet() : m_app(std::make_unique<App>())
{
    // Per-user files (the account-set list) of one test never reach the next.
    qputenv("XDG_DATA_HOME", QFile::encodeName(userDataFolder()));
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    QFile::copy(templatePath(), programFolder() + QStringLiteral("nousit.dat"));
    QFile::copy(templatePath(), setPath());
    // The copy is made owner-writable so the set can be changed whatever permissions the template
    // file has.
    QFile(setPath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_app->AppFolder = programFolder();
    m_app->DataFolder = folder() + QStringLiteral("data/");
    m_app->AccountSetFolder = m_app->DataFolder;
    m_app->CurrentSetPath = setPath();
    m_app->CurrentSetName = QStringLiteral("测试账套");
    m_app->CurrentDatabase.open(setPath());
}

FreshAccountSet::~FreshAccountSet()
{
    // The App and its open database go first, before the environment is restored and the temporary
    // folder is removed.
    m_app.reset();
    // A newer fixture made before this one went away keeps its own folder.
    if (qgetenv("XDG_DATA_HOME") == QFile::encodeName(userDataFolder()))
        qputenv("XDG_DATA_HOME", TestClassDataHome());
}

QString FreshAccountSet::userDataFolder() const
{
    return folder() + QStringLiteral("user");
}

QString FreshAccountSet::programFolder() const
{
    return folder() + QStringLiteral("program/");
}

QString FreshAccountSet::setPath() const
{
    return folder() + QStringLiteral("data/测试账套.vxs");
}

QString FreshAccountSet::copyOfTemplate(const QString& fileName) const
{
    const QString path = folder() + fileName;
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(path);
    QFile::copy(templatePath(), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

QString FreshAccountSet::templatePath()
{
    return QStringLiteral(VX_TEMPLATE_FILE);
}

void FreshAccountSet::loginAs(const QString& code)
{
    const QVariant name = db().scalar(QStringLiteral("SELECT F2 FROM TE1 WHERE F1=?"), {code});
    m_app->OperatorCode = code;
    m_app->OperatorName = name.toString();
}

void WhenModal(std::function<void(QWidget*)> action)
{
    // Being blocking, the watcher answers only a window run in an event loop deeper than the
    // test's own, such as one shown with exec().
    WhenBlocking([] { return QApplication::activeModalWidget(); }, std::move(action));
}

void WhenExportWindow(const QString& path, int type)
{
    WhenModal([path, type](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("Txt"));
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("CmbLX"));
        auto* go = dialog->findChild<QPushButton*>(QStringLiteral("Cmd0"));
        // On failure QVERIFY2 returns from the action with the window still open, and the watcher
        // then closes it after the failed check.
        QVERIFY2(name && types && go, "export window controls");
        types->setCurrentIndex(type);
        name->setText(path);
        go->click();
        if (dialog->isVisible())
            dialog->close();
    });
}

void WritePlainSqliteFile(const QString& path)
{
    // An SQLite file without a key: the header is the plain-text magic string.
    Database db;
    db.create(path, QString());
    db.execute(QStringLiteral("CREATE TABLE t (x)"));
}
