/*
 * Simulates a document window's line grid for the exchange tests. The constructor lays out a
 * header row and one blank line, with the code editor hidden. A click records the cell and shows
 * the editor only on the code column. Losing focus then either refuses a code already on another
 * line or fills the line from TA4.
 */
#include "ExchangeSupport.h"

#include "platform/Database.h"

StandInHost::StandInHost(Database& d, int cols) : db(d)
{
    grid.setCols(cols);
    grid.setRows(2);
    grid.setHeaders({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("批号"), QStringLiteral("数量"),
                     QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("备注"), QString()});
    editor.setVisible(false);
}

void StandInHost::GdMx_Click()
{
    row = grid.row();
    col = grid.col();
    // Because the editor is visible only for column 0, a later TxtEnter_LostFocus from any other
    // column returns early unless text is left in the editor.
    editor.setVisible(col == 0);
}

void StandInHost::TxtEnter_LostFocus()
{
    if (!editor.isVisible() && editor.text().isEmpty())
        return;
    editor.setVisible(false);
    const QString code = editor.text().trimmed().toUpper();
    // Row 0 holds the headers, so the search starts at 1 and skips the line being edited.
    for (int r = 1; r < grid.rows(); ++r) {
        if (r != row && grid.textMatrix(r, 0).compare(code, Qt::CaseInsensitive) == 0) {
            ++refusals;  // "相同的编码已经存在！": the existing line is selected
            row = r;
            grid.setRow(r);
            return;
        }
    }
    const RecordSet rs = db.query(QStringLiteral("SELECT F1, F2, F4, F7 FROM TA4 WHERE F1 = ?"), {code});
    if (rs.isEmpty())
        return;
    grid.setTextMatrix(row, 0, rs.text(0, 0));
    grid.setTextMatrix(row, 1, rs.text(0, 1));
    // Quantity becomes "1 " followed by the third selected field, F4.
    grid.setTextMatrix(row, 3, QStringLiteral("1 ") + rs.text(0, 2));
    grid.setTextMatrix(row, 4, rs.text(0, 3));
    // The grid keeps one blank last line for the next entry: a row is appended only once the last
    // line has a code.
    if (!grid.textMatrix(grid.rows() - 1, 0).isEmpty())
        grid.setRows(grid.rows() + 1);
}
