/*
 * Collects a print's named values and numbered rows, then shows them in the print window. take()
 * or setValue/addRow fill the object. show() checks for a printer, stages the rows into the
 * connection's TEMP Plist table with stage(), and copies the named values, Pid, RptFile, PrnSQL
 * and MyCmd into the window's engine. It then runs the window modally.
 */
#include "print/PlistPrint.h"

#include "core/App.h"
#include "widgets/BusyPointer.h"
#include "platform/Messages.h"
#include "print/Myprn.h"
#include "print/Primitives.h"

#include <algorithm>

void PlistPrint::EnsurePlist(Database& db)
{
    // The TEMP table shadows the account set's own Plist on this connection.
    db.execute(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS Plist (F0 TEXT, F1 TEXT, F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT, "
        "F7 TEXT, F8 TEXT, F9 TEXT, F10 TEXT, F11 TEXT, F12 TEXT, F13 TEXT, F14 TEXT, F15 TEXT, M1 TEXT, M2 TEXT, "
        "V1 REAL, V2 REAL, V3 REAL, V4 REAL, V5 REAL, V6 REAL, V7 REAL)"));
}

PlistPrint::PlistPrint(App& app)
    : m_app(app)
{
}

void PlistPrint::setValue(const QString& name, const QString& value)
{
    m_values.emplace_back(name, value);
}

void PlistPrint::take(const PrintJob& job)
{
    Pid = job.pid;
    // The job's template file name is taken relative to the program folder.
    RptFile = m_app.AppFolder + job.templateFile;
    PrnSQL = job.prnSql;
    KeyDigits = job.keyDigits;
    for (const auto& [name, value] : job.values)
        setValue(name, value);
    for (const PrintJob::Row& r : job.rows) {
        // A row number of 0 means the row takes its place among the rows already added as its
        // number.
        if (r.number)
            addRowNumbered(r.number, r.texts, r.numbers);
        else
            addRow(r.texts, r.numbers);
    }
}

void PlistPrint::addRow(const QStringList& texts, const QList<double>& numbers, const QStringList& memos)
{
    // The number is the count of rows already added plus one, whichever way they were added: after
    // three rows, this row is 4.
    addRowNumbered(m_rows.size() + 1, texts, numbers, memos);
}

void PlistPrint::addRowNumbered(qulonglong number, const QStringList& texts, const QList<double>& numbers,
                                const QStringList& memos)
{
    // mid() silently drops texts past 15, numbers past 7 and memos past 2.
    m_rows.push_back({number, texts.mid(0, 15), numbers.mid(0, 7), memos.mid(0, 2)});
}

void PlistPrint::stage()
{
    Database& db = m_app.CurrentDatabase;
    EnsurePlist(db);
    Transaction t(db);
    db.execute(QStringLiteral("delete from temp.Plist"));
    Statement insert(db, QStringLiteral("insert into temp.Plist (F0,F1,F2,F3,F4,F5,F6,F7,F8,F9,F10,F11,F12,F13,F14,"
                                        "F15,M1,M2,V1,V2,V3,V4,V5,V6,V7) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // The key width is the larger of KeyDigits and the widest row number: with KeyDigits 5 and row
    // 123456, every key is six digits ("000001"), so text order stays row order.
    int width = KeyDigits;
    for (const Row& r : m_rows)
        width = std::max(width, int(QString::number(r.number).size()));
    for (const Row& r : m_rows) {
        insert.bind(0, QStringLiteral("%1").arg(r.number, width, 10, QLatin1Char('0')));
        for (int c = 0; c < 15; ++c)
            insert.bind(1 + c, c < r.texts.size() ? QVariant(r.texts[c]) : QVariant());
        for (int c = 0; c < 2; ++c)
            insert.bind(16 + c, c < r.memos.size() ? QVariant(r.memos[c]) : QVariant());
        for (int c = 0; c < 7; ++c)
            insert.bind(18 + c, c < r.numbers.size() ? QVariant(r.numbers[c]) : QVariant());
        try {
            insert.exec();
        } catch (const DbError&) {
            // Only this row's insert is undone; the rows before it stay staged.
            if (StopsAtFailure)
                throw;
        }
    }
    t.commit();
}

bool PlistPrint::show(QWidget* parent)
{
    if (NoPrinter(1))
        return false;
    Myprn window(m_app, parent);
    {
        // The busy pointer lasts only while the rows are staged and the engine is filled, and ends
        // before the modal window runs.
        BusyPointer busy;
        try {
            stage();
        } catch (const DbError& e) {
            MsgBox(QStringLiteral("无法准备打印数据：\r\r") + e.description());
            return false;
        }
        PrintEngine& engine = window.engine();
        // The named values follow this call, in the order they were added.
        engine.startNamedValues(m_app.CompanyName);
        for (const auto& [name, value] : m_values)
            engine.addNamedValue(name, value);
        engine.Pid = Pid;
        engine.RptFile = RptFile;
        engine.PrnSQL = PrnSQL;
        engine.MyCmd = MyCmd;
    }
    window.exec();
    return true;
}
