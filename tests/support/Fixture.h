#pragma once
// A fresh account set for one test: a temporary program folder holding a copy
// of the template, a copy of it as the open account set, and a fresh App whose
// CurrentDatabase is open on it. Everything is removed when it goes away.
//
//   FreshAccountSet set;          // logged in as nobody
//   set.loginAs("001");           // OperatorCode / OperatorName from TE1
//   set.db().execute(...);

#include "core/App.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

class QWidget;

class FreshAccountSet {
public:
    FreshAccountSet();
    ~FreshAccountSet();

    App& app() { return *m_app; }
    Database& db() { return m_app->CurrentDatabase; }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }  // temporary root, "/"-terminated
    QString programFolder() const;  // AppFolder: holds nousit.dat
    QString setPath() const;        // the open account-set file
    QString userDataFolder() const; // XDG_DATA_HOME while this set lives

    // Sets OperatorCode and OperatorName from TE1 (the operator must exist).
    void loginAs(const QString& code);
    // Another file copied from the template, not opened.
    QString copyOfTemplate(const QString& fileName) const;

    static QString templatePath();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<App> m_app;
};

// Runs `action` on the next modal window that opens (polling the event loop),
// so a test can drive a dialog shown with exec(). The action runs once; it
// waits as long as the test function runs (see WhenShown in Popups.h).
void WhenModal(std::function<void(QWidget*)> action);

// Fills the export window that opens next: file type `type` (0 workbook,
// 1 text file) and target `path`; then runs the export and closes the window.
// The caller opens it (a window's export command) and scripts its messages.
void WhenExportWindow(const QString& path, int type);

// A plain (unencrypted) SQLite file, for refusal tests.
void WritePlainSqliteFile(const QString& path);
