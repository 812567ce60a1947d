#include "documents/common/StockDocForm.h"

#include "core/App.h"
#include "core/CodeOfItem.h"
#include "core/MainFrame.h"
#include "core/Permissions.h"
#include "core/Rounding.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BusyPointer.h"
#include "widgets/CloseWhileEditingGuard.h"
#include "widgets/GridBehaviours.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

StockDocForm::StockDocForm(App& app, StockDocPolicy policy, QWidget* parent)
    : QWidget(parent), m_app(app), m_policy(std::move(policy))
{
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_policy.busy.afterPosting && m_policy.audit.afterPosting)
        m_policy.audit.afterPosting = [this, step = m_policy.audit.afterPosting](App& a, const StockDoc& doc) {
            const BusyWindow busy(this, BusyWindow::Pointer::AsItIs);
            step(a, doc);
        };
    m_caption = StockDocTypeName(app.CurrentDatabase, m_policy);
    setWindowTitle(m_policy.texts.windowCaption.isEmpty() ? m_caption : m_policy.texts.windowCaption);
    buildFrame();
    applyMode();
    // The window opens on its list. A list with documents says where it stands; an empty
    // one leaves the status line as the main window showed it, until the list is clicked.
    m_opening = true;
    LoadDocList(OpeningListCondition(), OpeningListParams(QDate(QDate::currentDate().year(),
                                                                QDate::currentDate().month(), 1)));
    m_opening = false;
    m_linesWidthHint = linesShowingWidth();
}

StockDocForm::~StockDocForm()
{
    // QWidget takes the controls down after this part of the window is gone, and the box
    // that has the focus (the number box, say) loses it on the way: nothing of theirs may
    // reach the window or its line editor from here on, and losing the focus now is no
    // leaving of a box by the clerk (no number is reserved, no cell committed).
    for (QObject* child : findChildren<QObject*>())
        child->blockSignals(true);
    Edstu = 0;
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
    // The line editor refers to the policy and to this window: it goes with them.
    delete m_lines;
}

void StockDocForm::applyMode()
{
    Database& db = m_app.CurrentDatabase;
    DocNumberPrefix = StockDocNumberPrefix(db, m_policy, m_caption);
    const bool hidden = amountsHidden();
    if (hidden && m_menuPrn.size() > 1)
        m_menuPrn[1]->setEnabled(false);
    for (int i : {5, 7}) {
        m_lab[size_t(i)]->setVisible(!hidden);
        m_txt[size_t(i)]->setVisible(!hidden);
        if (hidden)
            m_txt[size_t(i)]->setEchoMode(QLineEdit::Password);
    }
    const bool settlementShown = !hidden && settlementSettingOn() && m_policy.balance.settlementOffered;
    m_lab[7]->setVisible(settlementShown);
    m_txt[7]->setVisible(settlementShown);
    m_lab[8]->setVisible(settlementLabelShown());
    m_cmbK->hide();
    m_menuNoOk->setVisible(IsTopAdministrator(m_app));
    m_cmbLB->hide();
    m_cmdQGys->hide();
    m_dtp->hide();
    // A kind with one fixed counter-party shows none.
    m_lab[2]->setVisible(!fixedUnit());
    m_txt[2]->setVisible(!fixedUnit());
    FillUnitCombo();
    const QString extra = StockDocExtraItemCaption(db, m_policy);
    m_lab[9]->setText(extra);
    m_lab[9]->setVisible(!extra.isEmpty());
    m_txt[8]->setVisible(!extra.isEmpty());
    fitHeaderToExtraItem();
    m_gd->setFixedRows(1);
    SetLineGridHeader();
    m_pages->setCurrentIndex(0);
}

int StockDocForm::settlementSetting() const
{
    return m_policy.balance.paidOnIssue ? m_app.ReceivedOnIssue : m_app.PaidOnReceipt;
}

bool StockDocForm::settlementSettingOn() const
{
    return settlementSetting() != 0;
}

bool StockDocForm::settlementLabelShown() const
{
    // Another value than 0 keeps the paid amount and its combo, but the text shows for 1 only.
    return !amountsHidden() && settlementSetting() == 1 && m_policy.balance.settlementOffered;
}

QString StockDocForm::unitOfForm() const
{
    if (fixedUnit())
        return QString::fromUtf8(m_policy.docType().fixedUnit);
    return CodeOfItem(m_cmbLB->currentText(), {.trimmed = true, .upperCase = true});
}

QDate StockDocForm::dateOfForm() const
{
    QString text = m_txt[1]->text();
    try {
        return ParseDate(text);
    } catch (const DateError&) {
        return QDate::currentDate();
    }
}

void StockDocForm::setStatus(const QString& text)
{
    if (m_app.MainWindow)
        m_app.MainWindow->setStatusText(4, text);
}

void StockDocForm::FillUnitCombo()
{
    m_cmbLB->clear();
    // A failing read ends the list quietly: the units read before it are offered.
    QStringList items;
    try {
        CounterPartyItems(m_app.CurrentDatabase, m_policy, items);
    } catch (const DbError&) {
    }
    m_cmbLB->addItems(items);
}

void StockDocForm::SetLineGridHeader()
{
    m_lines->clear();
    fitColumns();
}

void StockDocForm::selectTab(int index)
{
    m_pages->setCurrentIndex(index);
    if (index == 0) {
        m_cmDan[0]->hide();
        m_cmDan[1]->hide();
        DocListRow = std::clamp(DocListRow, 1, std::max(1, m_gd->rows() - 1));
        m_gd->setRow(DocListRow);
        // The arrow keys move through the list at once.
        m_gd->setFocus();
        ShowListStatus();
    } else {
        ShowDocument();
        m_cmDan[0]->setVisible(m_cmDan[0]->isEnabled() && Edstu == 0);
        m_cmDan[1]->setVisible(m_cmDan[1]->isEnabled() && Edstu == 0);
    }
}

void StockDocForm::moveDocument(int step)
{
    const int target = DocListRow + step;
    QPushButton* clicked = m_cmDan[step < 0 ? 0 : 1];
    if (target < 1 || target > m_gd->rows() - 1) {
        clicked->setEnabled(false);
    } else {
        DocListRow = target;
        m_cmDan[step < 0 ? 1 : 0]->setEnabled(true);
        ShowDocument();
        ShowListStatus();
    }
    for (QPushButton* b : m_cmDan)
        b->setVisible(b->isEnabled());
}

void StockDocForm::ShowDocument(const StockDoc* read, ListRowFrom row)
{
    // The detail frame says so while the document is read.
    m_frm->setTitle(QStringLiteral("数据读取中…"));
    m_frm->repaint();
    DocListRow = std::max(DocListRow, 1);
    const int r = DocListRow;
    // The stored document first: its list row takes what is stored now, so the boxes
    // below show the header the stamp of a later save or delete was read with.
    m_shown.reset();
    DocLoadedNumber.clear();
    if (Edstu == 1)
        SetLineGridHeader();
    else
        LoadDocLines(read, row);
    // The header boxes show the list row, each from the column of its field.
    m_filling = true;
    const ListField boxes[] = {ListField::Number,  ListField::Date,   ListField::UnitName, ListField::EnteredBy,
                               ListField::Auditor, ListField::Amount, ListField::Note};
    for (size_t i = 0; i < std::size(boxes); ++i)
        m_txt[i]->setText(listCell(boxes[i]));
    m_cmbLB->setEditText(listCell(ListField::UnitCode).trimmed() + QLatin1Char('.') + m_txt[2]->text().trimmed());
    // The empty row of an empty list has no paid amount to format: its box stays empty.
    const QString paid = listCell(ListField::Paid).trimmed();
    m_txt[7]->setText(paid.isEmpty() ? QString() : FormatNumber(paid.toDouble(), m_app.AmountFormat));
    m_txt[8]->setText(listCell(ListField::Extra));
    if (fixedUnit())
        m_txt[2]->setText(unitOfForm());
    showAmountSign();
    m_filling = false;
    FillSettlementCombo(int(std::lround(listCell(ListField::Settlement).toDouble())));
    m_cmbK->hide();
    m_lab[8]->setVisible(settlementLabelShown());
    const int last = m_gd->rows() - 1;
    m_cmDan[0]->setEnabled(r > 1 && last > 1);
    m_cmDan[1]->setEnabled(r < last && last > 1);
    // A document shown (after a save too) starts at its lines' first column,
    // wherever the cell editor last scrolled the grid.
    m_lines->GdMx()->showFirstColumn();
    documentShown(m_shown ? &*m_shown : nullptr);
    m_frm->setTitle(QString());
    // Shown on the detail tab, the lines widen the window to their columns where the main
    // window has room, as a list does.
    if (m_app.MainWindow && m_pages->currentIndex() == 1)
        m_app.MainWindow->fitChildWindow(this);
}

void StockDocForm::FillSettlementCombo(int index)
{
    const QSignalBlocker block(m_cmbK);
    m_cmbK->clear();
    // The paid amount's numeric value: "50元" and "5 0" are paid, as 50.
    const double paid = BoxValue(m_txt[7]->text());
    m_cmbK->addItems(paid != 0 ? m_policy.balance.paidSettlement : m_policy.balance.unpaidSettlement);
    m_cmbK->setCurrentIndex(std::clamp(index, 0, m_cmbK->count() - 1));
    m_lab[8]->setText(m_cmbK->currentText());
}

void StockDocForm::LoadDocLines(const StockDoc* read, ListRowFrom row)
{
    SetLineGridHeader();
    const QString number = m_gd->textMatrix(DocListRow, 0).trimmed();
    if (number.isEmpty())
        return;
    DocLoadedNumber = number;
    QString failed;
    const bool toldHeld = m_policy.busy.readFailure;
    {
        // The window takes no input and shows the hourglass while the lines load.
        const BusyWindow busy(this);
        StockDoc readSoFar;
        try {
            if (read)
                m_shown = *read;
            else if (LoadStockDoc(m_app.CurrentDatabase, number, readSoFar))
                m_shown = std::move(readSoFar);
            if (m_shown) {
                // A value the row already shows in the form the save wrote it (an amount as
                // its number text, a code as typed) keeps that form.
                const QStringList cells = StockDocListCells(m_policy, m_shown->head, m_app.AmountFormat);
                for (int c = 0; c < cells.size(); ++c) {
                    const ListField field = m_policy.texts.listColumns[c];
                    if (row == ListRowFrom::Save && savedRowKeepsBox(field))
                        continue;
                    if (!SameListValue(field, m_gd->textMatrix(DocListRow, c), cells[c]))
                        m_gd->setTextMatrix(DocListRow, c, cells[c]);
                }
                m_lines->show(*m_shown);
            }
        } catch (const DbError& e) {
            failed = e.description();
            // The lines read before the failure stay shown, without a totals row; a document
            // not read whole is not the loaded one, so no command acts on it.
            m_shown.reset();
            Grid* grid = m_lines->GdMx();
            if (toldHeld)
                grid->setRedraw(false);
            m_lines->show(readSoFar, false);
            if (toldHeld) {
                MsgBox(failed, MB::OKOnly | MB::Information, QStringLiteral("提示"));
                grid->setRedraw(true);
            }
        }
    }
    if (!failed.isEmpty() && !toldHeld)
        MsgBox(failed, MB::OKOnly | MB::Information, QStringLiteral("提示"));
}

void StockDocForm::lineMoved(int lines, int current)
{
    // Also behind the list: a command that shows the document (an audit, a print) leaves
    // the status line counting that document's lines.
    if (lines == 0)
        setStatus(m_policy.texts.emptyLinesStatus(m_app.GoodsTerm));
    else
        setStatus(QStringLiteral("共 %1 条记录 当前为第 %2 条").arg(lines).arg(current));
}

void StockDocForm::lineTotalChanged(double amount)
{
    m_txt[5]->setText(FormatNumber(amount, m_app.AmountFormat));
    showAmountSign();
}

void StockDocForm::showAmountSign()
{
    if (!m_policy.texts.amountSignColours)
        return;
    // Blue for a surplus (or none), red for a loss.
    const bool loss = m_txt[5]->text().trimmed().startsWith(QLatin1Char('-'));
    QPalette pal = m_txt[5]->palette();
    pal.setColor(QPalette::Text, loss ? QColor(255, 0, 0) : QColor(0, 0, 255));
    m_txt[5]->setPalette(pal);
}

void StockDocForm::EnterEditMode(const StockDoc* read)
{
    if (read)
        ShowDocument(read);
    if (m_tabs->currentIndex() == 0) {
        const QSignalBlocker block(m_tabs);
        if (!read)
            ShowDocument();
        m_tabs->setCurrentIndex(1);
        m_pages->setCurrentIndex(1);
    }
    m_tabs->setEnabled(false);
    m_txt[0]->setReadOnly(false);
    // A new document starts empty, its paid amount (7) and extra item (8) too: a paid
    // amount left from the document shown before would be saved as money paid with the
    // new one, and would change its settlement, unless the clerk noticed and cleared it.
    for (int i = 1; i <= 8; ++i) {
        if (Edstu == 1)
            m_txt[size_t(i)]->clear();
        // The amount (box 5) follows the lines and takes no typing: the save stores the total
        // of the lines, which the posting books to the account and a refresh re-totals for
        // documents valued at cost; a typed figure would be dropped at the next line change.
        m_txt[size_t(i)]->setReadOnly(i == 3 || i == 4 || i == 5);
    }
    m_txt[2]->hide();
    m_cmbLB->setVisible(!fixedUnit());
    m_cmbK->setVisible(!amountsHidden() && settlementSettingOn() && m_policy.balance.settlementOffered);
    // The date picker and the settlement combo stand in for the boxes they edit.
    m_txt[1]->hide();
    if (!m_cmbK->isHidden())
        m_lab[8]->hide();
    m_dtp->show();
    m_cmdQGys->setVisible(m_app.ShowUnitPicker == 1 && !fixedUnit());
    m_lines->startEditing();
    m_cmdFexcel->setVisible(m_app.ExcelLineImport == 1);
    m_cmDan[0]->hide();
    m_cmDan[1]->hide();
    for (QAction* a : {m_menuAdd, m_menuOk, m_menuEdit, m_menuDel, m_menuQuery, m_menuPrint, m_menuNoOk, m_menuTE})
        a->setVisible(false);
    m_menuSave->setVisible(true);
    m_menuCancel->setVisible(true);
    m_menuReturn->setEnabled(false);
    editStateChanged();
}

void StockDocForm::LeaveEditMode()
{
    m_tabs->setEnabled(true);
    for (QLineEdit* box : m_txt)
        box->setReadOnly(true);
    m_txt[2]->setVisible(!fixedUnit());
    m_txt[1]->show();
    m_lab[8]->setVisible(settlementLabelShown());
    m_cmbLB->hide();
    m_cmbK->hide();
    m_dtp->hide();
    m_cmdQGys->hide();
    m_lines->stopEditing();
    m_cmdFexcel->hide();
    // Browsing again: the previous/next buttons stand over the detail again; the document
    // shown next decides which of them can be used.
    for (QPushButton* b : m_cmDan)
        b->show();
    for (QAction* a : {m_menuAdd, m_menuOk, m_menuEdit, m_menuDel, m_menuQuery, m_menuPrint, m_menuTE})
        a->setVisible(true);
    if (IsTopAdministrator(m_app))
        m_menuNoOk->setVisible(true);
    m_menuSave->setVisible(false);
    m_menuCancel->setVisible(false);
    m_menuReturn->setEnabled(true);
    Edstu = 0;
    // After a save the window may still be held: the tab strip takes the focus once it takes input.
    BusyWindow::GiveFocus(m_tabs);
    DocListRow = std::clamp(DocListRow, 1, std::max(1, m_gd->rows() - 1));
    m_gd->setRow(DocListRow);
    editStateChanged();
}
