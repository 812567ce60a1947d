/*
 * Holds the storage and file work behind the personal settings window. Passwords live in column F3
 * of TE1 and are keyed by the account in F1. A new password is written only if the old one still
 * matches, so a change made elsewhere in the meantime is detected. Notes and the big-text caption
 * are saved together in one transaction. Personal background pictures are files under the
 * application folder, replaced by copying to a temporary name and then renaming it. Changes to the
 * background go to the main window when there is one.
 */
#include "admin/PersonalSettings.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

QString StoredPassword(const Database& db, const QString& code)
{
    return SqlScalar(db, QStringLiteral("SELECT F3 FROM TE1 WHERE F1 = ?"), {code});
}

// Checks run in this order: the repeat must match, the new password must differ from the old one,
// and the stored password must equal the old one. Example: stored "a", old "a", new "" and
// repeated "" gives AskClear. In set-password mode the stored value was empty when the window
// opened, so a mismatch means someone else has set it since.
PasswordCheck CheckPasswordChange(const Database& db, const QString& code, const QString& oldPassword,
                                  const QString& newPassword, const QString& repeated, bool setPasswordMode)
{
    if (newPassword != repeated)
        return PasswordCheck::Mismatch;
    if (oldPassword == newPassword)
        return PasswordCheck::SameAsOld;
    if (StoredPassword(db, code) == oldPassword)
        return newPassword.isEmpty() ? PasswordCheck::AskClear : PasswordCheck::Ready;
    return setPasswordMode ? PasswordCheck::ChangedByOther : PasswordCheck::WrongOld;
}

bool StorePassword(Database& db, const QString& code, const QString& oldPassword, const QString& newPassword)
{
    // Compared byte for byte: the password column may compare without case.
    db.execute(QStringLiteral("UPDATE TE1 SET F3 = ? WHERE F1 = ? AND ifnull(F3, '') = ? COLLATE BINARY"),
               {newPassword, code, oldPassword});
    // No changed row means the account was missing or its password no longer matched the old one.
    return db.changes() > 0;
}

QString PersonalNoteText(const QString& typed)
{
    return typed;
}

QString PersonalCaptionText(const QString& typed)
{
    // Example: "  hi " becomes " hi".
    return QLatin1Char(' ') + PersonalNoteText(typed).trimmed();
}

void SavePersonalTexts(Database& db, const QString& code, const QString* notes, const QString* storedCaption)
{
    // With nothing to save, no transaction is opened.
    if (!notes && !storedCaption)
        return;
    Transaction tx(db);
    if (notes)
        db.execute(QStringLiteral("UPDATE TE1 SET [pad] = ? WHERE F1 = ?"), {*notes, code});
    if (storedCaption)
        db.execute(QStringLiteral("UPDATE TE1 SET F75 = ? WHERE F1 = ?"), {*storedCaption, code});
    // Commit is reached only after both updates have run.
    tx.commit();
}

QString PersonalPicturePath(const App& app, const QString& code)
{
    // AppFolder is used with a trailing separator already in place; account "002" gives AppFolder
    // + "image/002.jpg".
    return app.AppFolder + QStringLiteral("image/") + code + QStringLiteral(".jpg");
}

QString DefaultPicturePath(const App& app)
{
    return app.AppFolder + QStringLiteral("syspic.dat");
}

QString InstallPersonalPicture(const App& app, const QString& code, const QString& source)
{
    QDir().mkpath(app.AppFolder + QStringLiteral("image"));
    const QString target = PersonalPicturePath(app, code);
    const QString partial = target + QStringLiteral(".new");
    // QFile::copy does not overwrite, so a leftover partial file is removed first. Until the
    // rename, the current picture stays in place.
    QFile::remove(partial);
    QFile in(source);
    if (!QFile::copy(source, partial))
        return in.exists() ? QStringLiteral("无法复制图片文件：") + source : QStringLiteral("文件不存在：") + source;
    // QFile::rename fails if the target exists, so the old picture is removed just before the
    // rename.
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return QStringLiteral("无法写入图片文件：") + target;
    }
    // An empty result means the picture was installed.
    return QString();
}

void RemovePersonalPicture(const App& app, const QString& code)
{
    QFile::remove(PersonalPicturePath(app, code));
}

QString BackgroundBigText(const App& app)
{
    return app.MainWindow ? app.MainWindow->backgroundBigText() : QString();
}

void SetBackgroundBigText(App& app, const QString& text)
{
    if (app.MainWindow)
        app.MainWindow->setBackgroundBigText(text);
}

void SetBackgroundLabelsVisible(App& app, bool visible)
{
    if (app.MainWindow)
        app.MainWindow->setBackgroundLabelsVisible(visible);
}

bool SetBackgroundPicture(App& app, const QString& path)
{
    // With no main window there is nothing to show, and the call counts as success.
    return app.MainWindow ? app.MainWindow->setBackgroundPicture(path) : true;
}
