#include "documents/common/StockDocForm.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BusyPointer.h"
#include "widgets/GridBehaviours.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

// The list tab of a stock-document window: its headings, the documents read
// into it, a document added to it after a save, and its status line.

void StockDocForm::SetListGridHeader()
{
    const QVector<ListField>& columns = m_policy.texts.listColumns;
    {
        // Emptied, the list tells no row change: the status line stays as it was until the
        // list is filled or shown again.
        const QSignalBlocker quiet(m_gd);
        m_gd->setCols(int(columns.size()));
        m_gd->setRows(2);
        m_gd->clear();
    }
    QStringList headers;
    for (ListField field : columns)
        headers << listHeader(field);
    m_gd->setHeaders(headers);
    for (int c = 0; c < columns.size(); ++c)
        m_gd->setFixedAlignment(c, Qt::AlignCenter);
    // The columns after the note hold what the list does not show (the counter-party's code,
    // the paid amount, the extra item ...): narrowed to nothing, they widen when the current
    // cell moves into them.
    for (int c = StockDocListShownColumns; c < columns.size(); ++c)
        m_gd->setColWidthZero(c);
    // A shown column of the extra item is hidden while the item has no caption.
    for (int c = 0; c < std::min(int(columns.size()), StockDocListShownColumns); ++c)
        if (columns[c] == ListField::Extra && m_lab[9]->text().isEmpty())
            m_gd->setColWidth(c, 0);
    if (!listShowsAmount() && m_policy.listColumnOf(ListField::Amount) >= 0)
        m_gd->setColWidth(m_policy.listColumnOf(ListField::Amount), 0);
    fitColumns();
    DocListRow = 1;
}

QString StockDocForm::listHeader(ListField field) const
{
    switch (field) {
    case ListField::Number:
        return m_policy.texts.numberLabel;
    case ListField::Date:
        return m_policy.texts.dateLabel;
    case ListField::UnitName:
        return m_policy.texts.unitListHeader;
    case ListField::EnteredBy:
        return QStringLiteral("录入员");
    case ListField::Auditor:
        return QStringLiteral("审核人");
    case ListField::Amount:
        return m_policy.texts.listAmountHeader;
    case ListField::Note:
        return QStringLiteral("附注");
    case ListField::UnitCode:
        return m_policy.texts.unitCodeHeader;
    case ListField::Extra:
        return m_lab[9]->text();
    default:
        return {};
    }
}

std::optional<QString> StockDocForm::boxOfField(ListField field) const
{
    switch (field) {
    case ListField::Number:
        return m_txt[0]->text();
    case ListField::Date:
        return m_txt[1]->text();
    case ListField::EnteredBy:
        return m_txt[3]->text();
    case ListField::Amount:
        return m_txt[5]->text();
    case ListField::Note:
        return m_txt[6]->text();
    case ListField::Paid:
        return m_txt[7]->text();
    case ListField::Extra:
        return m_txt[8]->text();
    case ListField::SettlementText:
        return m_lab[8]->text();
    case ListField::Settlement:
        // A kind without settlement items has no index chosen.
        return m_cmbK->currentIndex() < 0 ? QString() : QString::number(m_cmbK->currentIndex());
    // The counter-party as the save left it in the boxes (a kind with one counter-party has none).
    case ListField::UnitName:
        return fixedUnit() ? std::nullopt : std::optional<QString>(m_txt[2]->text());
    case ListField::UnitCode:
        return fixedUnit() ? std::nullopt : std::optional<QString>(m_cmbLB->currentText());
    default:
        return std::nullopt;
    }
}

std::optional<QString> StockDocForm::savedListCell(ListField field, int column, bool edited) const
{
    if (!m_policy.texts.savedRowListsBoxes) {
        // The header saved, but for the amount and the counter-party's code in the forms
        // their boxes hold.
        if (field == ListField::Amount || (field == ListField::UnitCode && !fixedUnit()))
            return boxOfField(field)->trimmed();
        return std::nullopt;
    }
    const std::optional<QString> box = boxOfField(field);
    if (!box || edited)
        return box;
    // A new document's row: the paid amount as its number and the settlement as its index,
    // as saved; the extra item in its own column as it stands; the other boxes trimmed.
    if (field == ListField::Paid || field == ListField::Settlement)
        return std::nullopt;
    if (field == ListField::Extra && column == m_policy.listColumnOf(ListField::Extra))
        return box;
    return box->trimmed();
}

bool StockDocForm::savedRowKeepsBox(ListField field) const
{
    // A figure keeps its box's form only while it is the value stored (SameListValue): the
    // amount stored is the lines' total, whatever the box says.
    const bool figure = field == ListField::Amount || field == ListField::Paid || field == ListField::Settlement ||
                        field == ListField::AssemblyQty;
    return m_policy.texts.savedRowListsBoxes && !figure && boxOfField(field).has_value();
}

QString StockDocForm::listCell(ListField field) const
{
    const int c = m_policy.listColumnOf(field);
    return c < 0 ? QString() : m_gd->textMatrix(DocListRow, c);
}

void StockDocForm::LoadDocList(const QString& condition, const QVariantList& params, bool orphansToo)
{
    SetListGridHeader();
    QString failed;
    const auto tellFailure = [&] { MsgBox(failed, MB::OKOnly | MB::Information, QStringLiteral("提示")); };
    {
        // The whole window takes no input and shows the hourglass while the list is read
        // and filled; a failure is told before or after it takes input again, as the kind says.
        const BusyWindow busy(this);
        StockDocList list;
        try {
            ListStockDocs(m_app.CurrentDatabase, m_policy, m_caption, condition, params, m_app.AmountFormat,
                          orphansToo, list);
        } catch (const DbError& e) {
            failed = e.description();
        }
        if (failed.isEmpty() && list.rows == 0)
            return;
        // A read that failed part way keeps the documents read before the failure; a failure
        // told while the window is held is told before they show.
        const bool toldHeld = !failed.isEmpty() && m_policy.busy.readFailure;
        if (list.rows > 0) {
            if (toldHeld)
                m_gd->setRedraw(false);
            m_gd->load(list.rows, list.cols, std::move(list.cells));
            for (int r = 0; r < int(list.colours.size()); ++r)
                if (list.colours[size_t(r)].first || list.colours[size_t(r)].second)
                    PaintRowColours(m_gd, r + 1, list.colours[size_t(r)].first, list.colours[size_t(r)].second);
            DocListRow = 1;
            if (failed.isEmpty()) {
                // The first row current and selected alone, from column 0 or in the column
                // the clerk left current, as the kind reads its list.
                if (m_policy.texts.listReadFromFirstColumn)
                    m_gd->setCurrent(1, 0);
                else
                    m_gd->setRow(1);
            }
        }
        if (toldHeld) {
            tellFailure();
            m_gd->setRedraw(true);
        }
    }
    if (!failed.isEmpty()) {
        if (!m_policy.busy.readFailure)
            tellFailure();
    } else {
        ShowListStatus();
    }
    // The window widens to the list's columns (unless the clerk sized it), shown from the first.
    if (m_app.MainWindow)
        m_app.MainWindow->fitChildWindow(this);
    m_gd->showFirstColumn();
}

void StockDocForm::ListAddedDocument(const QString& number)
{
    try {
        const StockDocList list = ListStockDocs(m_app.CurrentDatabase, m_policy, m_caption, QStringLiteral("TB1.F1 = ?"),
                                                {number}, m_app.AmountFormat, true);
        if (list.rows == 0)
            return;
        appendListRow(QStringList(list.cells.begin(), list.cells.begin() + list.cols));
        const int amount = m_policy.listColumnOf(ListField::Amount);
        if (m_policy.texts.amountAsNumberText && amount >= 0)
            m_gd->setTextMatrix(DocListRow, amount, NumText(m_gd->textMatrix(DocListRow, amount).toDouble()));
        // The new last row becomes current as after the window's own save, the column
        // staying where the clerk left it.
        m_gd->setRow(DocListRow);
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, QStringLiteral("提示"));
        return;
    }
    ShowListStatus();
    if (m_tabs->currentIndex() != 1)
        m_tabs->setCurrentIndex(1);
    else
        ShowDocument();
}

void StockDocForm::appendListRow(const QStringList& cells)
{
    m_gd->addItem(cells.join(QLatin1Char('\t')));
    if (m_gd->textMatrix(1, 0).trimmed().isEmpty())
        m_gd->removeItem(1);
    DocListRow = m_gd->rows() - 1;
    // Cell by cell as well: a note may hold a tab, which the added item splits at.
    for (int c = 0; c < cells.size(); ++c)
        m_gd->setTextMatrix(DocListRow, c, cells[c]);
}

void StockDocForm::ShowListStatus()
{
    DocListRow = std::clamp(DocListRow, 1, std::max(1, m_gd->rows() - 1));
    if (m_gd->rows() == 2 && m_gd->textMatrix(1, 0).trimmed().isEmpty())
        setStatus(m_policy.texts.emptyListStatus);
    else
        setStatus(QStringLiteral("共 %1 条记录 当前为第 %2 条").arg(m_gd->rows() - 1).arg(DocListRow));
}
