#pragma once
// The one hand-over through which every window prints: stage the rows in
// Plist, give the named values, the layout id, the default template and the
// SQL that reads the rows back, then show the print window.
//
//   PlistPrint job(app);                           // empties Plist and the named values
//   job.Pid = QStringLiteral("客户档案");           // layout id (key of PrintSet)
//   job.RptFile = app.AppFolder + "pkh.vxp";       // default template
//   job.setValue("Caption", windowTitle());        // named values, in order
//   job.addRow({code, name, phone});               // F1, F2, F3 (F0 = row number, KeyDigits wide)
//   job.PrnSQL = "select F1,F2,F3 from Plist order by F0";
//   job.show(this);                                // MyCmd 0 preview, 1 print at once
//
// Plist is a TEMP table of this connection, so two workstations printing at
// once never see each other's rows.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

struct App;
class QWidget;
class Database;

// A print made ready away from its window: what a print service hands the
// window that prints (PlistPrint::take), nothing read from the database and
// nothing shown.
struct PrintJob {
    struct Row {
        QStringList texts;      // F1..
        QList<double> numbers;  // V1..
        // Its own number (see addRowNumbered), such as its row in the
        // window's grid; 0 numbers it by its place among the rows.
        qulonglong number = 0;
    };
    QString pid;           // layout id
    QString templateFile;  // default template's file name, in the program folder
    QString prnSql;        // the SQL that reads the staged rows back
    int keyDigits = 5;     // see PlistPrint::KeyDigits
    std::vector<std::pair<QString, QString>> values;  // named values, after "RegName"
    std::vector<Row> rows;
};

class PlistPrint {
public:
    explicit PlistPrint(App& app);

    QString Pid;      // layout id, a Chinese title such as "客户档案"
    QString RptFile;  // default template path: AppFolder + file name
    QString PrnSQL;   // SQL over Plist returning the print rows in order
    int MyCmd = 0;    // 0 preview, 1 print all pages and close
    // A row whose staging fails is left out of the print and the others print; with
    // StopsAtFailure the failure ends the print instead (show() tells it).
    bool StopsAtFailure = false;

    // Row keys (F0): each row's number zero-padded to KeyDigits digits (4
    // gives "0001", 5 "00001"), so text order is row order. Numbers with more
    // digits than that widen every key of the print alike, which keeps the order.
    int KeyDigits = 5;

    // A named value (row of the print window's value table) after "RegName".
    void setValue(const QString& name, const QString& value);
    // One staged row: texts into F1..F15 in order, numbers into V1..V7, long
    // texts (remarks) into M1, M2. Its number is its place among the rows
    // staged (1, 2, ...).
    void addRow(const QStringList& texts, const QList<double>& numbers = {}, const QStringList& memos = {});
    // The same with the row's own number, such as its row in the window's
    // grid; numbers must rise from row to row.
    void addRowNumbered(qulonglong number, const QStringList& texts, const QList<double>& numbers = {},
                        const QStringList& memos = {});
    int rowCount() const { return int(m_rows.size()); }
    // Takes the layout id, template, SQL, key width, named values and rows of `job`.
    void take(const PrintJob& job);

    // Checks for a printer (NoPrinter(1)), writes the staged rows into Plist
    // in one transaction and shows the print window modally. False when no
    // printer is installed or the rows could not be staged (the user was told).
    bool show(QWidget* parent);

    // Writes the staged rows into Plist (emptied first); throws DbError when Plist
    // cannot be emptied, or (StopsAtFailure) for a row that cannot be written.
    void stage();

    // Makes sure this connection has its TEMP table Plist.
    static void EnsurePlist(Database& db);

    const std::vector<std::pair<QString, QString>>& values() const { return m_values; }

private:
    App& m_app;
    std::vector<std::pair<QString, QString>> m_values;
    struct Row {
        qulonglong number;
        QStringList texts;
        QList<double> numbers;
        QStringList memos;
    };
    std::vector<Row> m_rows;
};
