#include "documents/common/StockDocForm.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BusyPointer.h"
#include "widgets/GridBehaviours.h"

#include <QLabel>
#include <QTabBar>
#include <algorithm>

// The list tab of a stock-document window: its headings, the documents read
// into it, a document added to it after a save, and its status line.

void StockDocForm::SetListGridHeader()
{
    m_gd->setCols(StockDocListColumns);
    m_gd->setRows(2);
    m_gd->clear();
    // Without a counter-party to list, column 2 holds the extra header item under its caption.
    const QString column2 = fixedUnit() ? m_lab[9]->text() : m_policy.texts.unitListHeader;
    m_gd->setHeaders({m_policy.texts.numberLabel, m_policy.texts.dateLabel, column2, QStringLiteral("录入员"),
                      QStringLiteral("审核人"), m_policy.texts.listAmountHeader, QStringLiteral("附注"), m_policy.texts.unitCodeHeader,
                      QString(), QString(), QString(), m_lab[9]->text()});
    for (int c = 0; c < StockDocListColumns; ++c)
        m_gd->setFixedAlignment(c, Qt::AlignCenter);
    // The columns after the note hold what the list does not show (the counter-party's code,
    // the paid amount, the extra item ...): narrowed to nothing, they widen when the current
    // cell moves into them.
    for (int c = 7; c < StockDocListColumns; ++c)
        m_gd->setColWidthZero(c);
    if (fixedUnit() && m_lab[9]->text().isEmpty())
        m_gd->setColWidth(2, 0);
    if (!listShowsAmount())
        m_gd->setColWidth(5, 0);
    fitColumns();
    DocListRow = 1;
}

void StockDocForm::LoadDocList(const QString& condition, const QVariantList& params, bool orphansToo)
{
    SetListGridHeader();
    BusyPointer busy;
    try {
        StockDocList list = ListStockDocs(m_app.CurrentDatabase, m_policy, m_caption, condition, params,
                                          m_app.AmountFormat, orphansToo);
        if (list.rows == 0)
            return;
        const std::vector<std::pair<qint64, qint64>> colours = list.colours;
        m_gd->load(list.rows, StockDocListColumns, std::move(list.cells));
        for (int r = 0; r < int(colours.size()); ++r)
            if (colours[size_t(r)].first || colours[size_t(r)].second)
                PaintRowColours(m_gd, r + 1, colours[size_t(r)].first, colours[size_t(r)].second);
        DocListRow = 1;
        m_gd->setCurrent(1, 0);
        ShowListStatus();
    } catch (const DbError& e) {
        MsgBox(e.description(), MB::OKOnly | MB::Information, QStringLiteral("提示"));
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
        appendListRow(QStringList(list.cells.begin(), list.cells.begin() + StockDocListColumns));
        if (m_policy.texts.amountAsNumberText)
            m_gd->setTextMatrix(DocListRow, StockDocListAmountColumn,
                                NumText(m_gd->textMatrix(DocListRow, StockDocListAmountColumn).toDouble()));
        m_gd->setCurrent(DocListRow, 0);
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
