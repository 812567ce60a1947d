/*
 * Reads and writes a layout's PrintSet rows through the database it holds by reference, and
 * converts template paths between their stored form and file paths. Choose picks a template file,
 * printer and orientation switch for an operator and computer. Assign replaces a computer's rows
 * with one row under the top administrator. StoredPath and FilePath undo each other for paths
 * inside the program folder.
 */
#include "print/PrintSetStore.h"

#include "core/Permissions.h"
#include "platform/Database.h"
#include "print/Layout.h"

// The top administrator's rows are the set-up every operator falls back to.

PrintSetChoice PrintSetStore::Choose(const QString& pid, const QString& operatorCode,
                                     const std::function<QString()>& computerName, int& step) const
{
    step = 10;
    // The administrator reads only its own rows; any other operator reads its own rows and the
    // administrator's, both sorted by Puser descending.
    const bool admin = operatorCode == TopAdministrator;
    const RecordSet rows = m_db.query(
        admin ? QStringLiteral("select Pname,Pfile,Pcomputer,I4,I3 from PrintSet where Pid=? and Puser=? "
                               "order by Puser desc")
              : QStringLiteral("select Pname,Pfile,Pcomputer,I4,I3 from PrintSet where Pid=? and "
                               "(Puser=? or Puser=?) order by Puser desc"),
        admin ? QVariantList{pid, TopAdministrator} : QVariantList{pid, TopAdministrator, operatorCode});
    PrintSetChoice choice;
    // Each row read overwrites the file and the orientation switch. The loop stops at the first
    // row of this computer. With no rows at all, found stays false and the switch keeps its
    // default of true.
    for (int r = 0; r < rows.rowCount(); ++r) {
        step = 20;
        const QString computer = computerName();
        choice.found = true;
        step = 30;
        choice.file = rows.text(r, 1);
        step = 40;
        // The switch is on only when I4 reads as exactly 1; any other number turns it off.
        choice.changePrinterOrientation = LayoutNumber(rows.text(r, 3)) == 1;
        if (rows.text(r, 2) == computer) {
            step = 50;
            choice.printer = rows.text(r, 0);
            break;
        }
    }
    step = 50;
    return choice;
}

PrintSetChoice PrintSetStore::Choose(const QString& pid, const QString& operatorCode, const QString& computer) const
{
    int step = 0;
    // The fixed name is returned for every row read, and the step trace is thrown away.
    return Choose(pid, operatorCode, [&computer] { return computer; }, step);
}

void PrintSetStore::Assign(const QString& pid, const QString& computer, const QString& printer, const QString& file,
                           bool changePrinterOrientation)
{
    Transaction t(m_db);
    // The rows of every operator for this layout and computer are deleted, so the one
    // administrator row inserted next is all that computer keeps; I3 is not written.
    m_db.execute(QStringLiteral("delete from PrintSet where Pid=? and Pcomputer=?"), {pid, computer});
    m_db.execute(QStringLiteral("insert into PrintSet(Puser,Pid,Pname,Pcomputer,Pfile,I4) values (?,?,?,?,?,?)"),
                 {TopAdministrator, pid, printer, computer, file, changePrinterOrientation ? 1 : 0});
    t.commit();
}

QString PrintSetStore::StoredPath(const QString& path, const QString& appFolder)
{
    // With folder "/opt/app/", the path "/opt/app/t/a.txt" is stored as "t/a.txt"; an empty folder
    // keeps every path whole.
    return !appFolder.isEmpty() && path.startsWith(appFolder) ? path.mid(appFolder.size()) : path;
}

QString PrintSetStore::FilePath(const QString& stored, const QString& appFolder)
{
    // A path counts as absolute when it starts with a drive letter such as "C:" or with a slash or
    // backslash. Any other path is appended to appFolder with no separator added, so "t/a.txt"
    // becomes "/opt/app/t/a.txt" only when the folder ends in "/".
    const bool absolute = (stored.size() > 1 && stored[1] == QLatin1Char(':')) || stored.startsWith(QLatin1Char('\\')) ||
                          stored.startsWith(QLatin1Char('/'));
    return absolute ? stored : appFolder + stored;
}
