/*
 * Runs a print and, inside the handler given to WhenModal, reads the print window's engine before
 * closing the window: its pid, template file name, print statement, named values, the staged keys
 * in temp.Plist and the rows it exports. A modal window that is not a Myprn is closed unread, so
 * `shown` stays false. The handler has to be set before `print` runs, because the print window
 * blocks inside that call.
 */
#include "support/print/CapturedPrint.h"

#include "print/Myprn.h"
#include "support/Fixture.h"

#include <QFileInfo>

StagedPrint CapturePrint(FreshAccountSet& set, const std::function<void()>& print)
{
    StagedPrint out;
    WhenModal([&](QWidget* m) {
        auto* window = qobject_cast<Myprn*>(m);
        if (!window) {
            m->close();
            return;
        }
        out.shown = true;
        PrintEngine& e = window->engine();
        out.pid = e.Pid;
        out.templateFile = QFileInfo(e.RptFile).fileName();
        out.prnSql = e.PrnSQL;
        // When an owner has more than one Value row, the first one is kept.
        for (const ItemRow& r : e.GdM)
            if (r.key == LayoutWord::Value && !out.values.contains(r.owner))
                out.values.insert(r.owner, r.value);
        // The handed-over values lead the item table; the template's loading
        // adds its automatic values after them, then its own items.
        for (const ItemRow& r : e.GdM) {
            if (r.owner.startsWith(QStringLiteral("%AUTO_")))
                break;
            if (r.key == LayoutWord::Value && r.owner != LayoutWord::Field && r.owner != LayoutWord::Const &&
                r.owner != LayoutWord::Line)
                out.names << r.owner;
        }
        const RecordSet keys = set.db().query(QStringLiteral("SELECT F0 FROM temp.Plist ORDER BY F0"));
        for (int i = 0; i < keys.rowCount(); ++i)
            out.keys << keys.text(i, 0);
        int columns = 0;
        std::vector<QString> cells;
        e.ExportRows(set.db(), columns, cells);
        // ExportRows hands the cells back flat, and this loop cuts them into rows of `columns`
        // cells. With 3 columns and 7 cells it makes two rows and drops the seventh cell; when
        // `columns` is 0 it makes no rows.
        for (size_t i = 0; columns > 0 && i + size_t(columns) <= cells.size(); i += size_t(columns)) {
            QStringList row;
            for (int c = 0; c < columns; ++c)
                row << cells[i + size_t(c)];
            out.rows << row.join(QLatin1Char('|'));
        }
        window->close();
    });
    print();
    return out;
}
