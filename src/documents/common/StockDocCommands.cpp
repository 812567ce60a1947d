// The commands of the stock-document window: adding, editing, deleting,
// cancelling, saving, auditing, unauditing and printing. Each reads the
// window's controls, asks the service and shows what comes back.

#include "core/App.h"
#include "core/CodeOfItem.h"
#include "core/DocNumbers.h"
#include "core/Permissions.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "documents/common/ShenHeBox.h"
#include "documents/common/StockDocForm.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BusyPointer.h"
#include "widgets/NoRightsRefusal.h"
#include "widgets/SaveHint.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString Tip = QStringLiteral("提示");
constexpr int Info = MB::OKOnly | MB::Information;

void pumpEvents(int times = 3)
{
    for (int i = 0; i < times; ++i)
        QApplication::processEvents();
}

}  // namespace

// Shows the refusal of `check` ("" = allowed, no check = allowed); true when refused.
// The checks read through look-ups that find nothing when they cannot read.
bool StockDocForm::refusedBy(const std::function<QString(const Database&)>& check)
{
    if (!check)
        return false;
    const QString refused = check(m_app.CurrentDatabase);
    if (refused.isEmpty())
        return false;
    MsgBox(refused);
    return true;
}

void StockDocForm::addDocument()
{
    const bool exclusive = m_policy.audit.exclusive;
    if (exclusive && refusedBy(m_policy.audit.canAdd))
        return;
    if (!RequireRight(m_app, m_policy.docType().rightGroup, RightItem1))
        return;
    if (!exclusive && refusedBy(m_policy.audit.canAdd))
        return;
    Edstu = 1;
    EnterEditMode();
    FillSettlementCombo(0);
    if (m_cmbLB->count() > 0)
        m_cmbLB->setCurrentIndex(0);
    const QDate today = QDate::currentDate();
    // Where the kind refuses dates before the latest document, that one's date is proposed
    // when today is refused (a latest date that cannot be read is today); the number is still
    // of today.
    QDate date = today;
    if (dateRefused(today))
        date = LatestDocDate(m_app.CurrentDatabase).value_or(today);
    m_txt[1]->setText(DateText(date));
    {
        const QSignalBlocker block(m_dtp);
        m_dtp->setDate(date);
    }
    // A reservation that cannot be written or read leaves the number proposed without a word;
    // documents that cannot be read are told, and the box holds no number of another document.
    try {
        m_txt[0]->setText(
            ReserveNextDocNumber(m_app, DocNumberPrefix, QStringLiteral("TB1"), today, reservationFlag()));
    } catch (const DbError& e) {
        m_txt[0]->clear();
        MsgBox(e.description(), Info, Tip);
    }
    DocHeldNumber = m_txt[0]->text();
    m_lines->stripCode()->setFocus();
    SetLineGridHeader();
    m_txt[3]->setText(m_app.OperatorName);
    m_lines->editAt(1, LineRole::Code);
    DocKeptSN = 0;
    // The unit the add left in the combo is checked as if the combo had been left: with no
    // unit of the kind to choose, the text the combo still holds is told and emptied.
    if (m_policy.texts.unitCheckedOnLeaving)
        checkLeftUnit();
}

void StockDocForm::editDocument()
{
    if (!RequireRight(m_app, m_policy.docType().rightGroup, RightItem1))
        return;
    if (m_gd->textMatrix(1, 0).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("没有数据可修改！"), Info, Tip);
        return;
    }
    // One read: the audit state refused here is that of the document the editor then shows.
    std::optional<StockDoc> doc;
    try {
        doc = LoadStockDoc(m_app.CurrentDatabase, m_gd->textMatrix(DocListRow, 0).trimmed());
    } catch (const DbError& e) {
        MsgBox(e.description(), Info, Tip);
        return;
    }
    if (doc && !doc->head.auditor.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("此单据已经审核，不可修改！"), Info, Tip);
        return;
    }
    Edstu = 2;
    EnterEditMode(doc ? &*doc : nullptr);
    // The window holds the document's own number, not reserved: it is stored. Held before
    // the focus moves on, so that passing through the number box reserves nothing.
    DocHeldNumber = m_txt[0]->text();
    m_cmbLB->setEditText(listCell(ListField::UnitCode).trimmed() + QLatin1Char('.') + m_txt[2]->text().trimmed());
    m_lines->stripCode()->setFocus();
    m_txt[3]->setText(m_app.OperatorName);
    m_lines->ensureBlankLastRow();
    m_lines->editAt(m_lines->GdMx()->rows() - 1, LineRole::Code);
    // The picker takes the document's date only where the box holds one.
    QString dateText = m_txt[1]->text();
    if (IsDateText(dateText)) {
        const QSignalBlocker block(m_dtp);
        m_dtp->setDate(ParseDate(dateText));
    }
    DocKeptSN = doc ? doc->head.sn : 0;
}

void StockDocForm::deleteDocument()
{
    if (!RequireRight(m_app, m_policy.docType().rightGroup, RightItem1))
        return;
    if (m_gd->textMatrix(1, 0).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("无单据可删除！"), Info, Tip);
        return;
    }
    const bool fromList = m_tabs->currentIndex() == 0;
    if (fromList)
        DocListRow = m_gd->row();
    const QString number = m_gd->textMatrix(DocListRow, 0).trimmed();
    if (!m_gd->textMatrix(DocListRow, 4).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("该单据已审核，不能删除！"), Info, Tip);
        return;
    }
    // The delete acts on the document as the command loaded it: the one shown on the detail
    // tab, or from the list the document of the selected row, read now and not shown, so the
    // window and its status line stay the list's.
    QByteArray loaded = m_shown ? m_shown->loadedStamp : QByteArray();
    if (fromList) {
        try {
            loaded = StoredDocStamp(m_app.CurrentDatabase, number);
        } catch (const DbError& e) {
            MsgBox(e.description(), Info, Tip);
            return;
        }
    }
    if (MsgBox(QStringLiteral("真的要删除编码为") + number + QStringLiteral("的单据吗？"), MB::YesNo | MB::Question,
               Tip) != MB::Yes)
        return;
    try {
        const QString refused = DeleteStockDoc(m_app, number, loaded);
        if (!refused.isEmpty()) {
            MsgBox(refused, Info, Tip);
            return;
        }
    } catch (const DbError& e) {
        MsgBox(e.description(), Info, Tip);
        return;
    }
    if (m_gd->rows() > 2) {
        m_gd->removeItem(DocListRow);
    } else {
        SetListGridHeader();
    }
    DocListRow = std::clamp(DocListRow, 1, std::max(1, m_gd->rows() - 1));
    m_gd->setRow(DocListRow);
    if (m_tabs->currentIndex() == 1)
        m_tabs->setCurrentIndex(0);
    ShowListStatus();
}

void StockDocForm::cancelEdit()
{
    // Where the kind says so, the focus passes through the number box to the lines first,
    // so that what leaving a header box does (the number box's reservation, the unit combo's
    // check of a code no unit has) and the open cell's commit run while the edit stands.
    if (m_policy.texts.cancelLeavesBoxes) {
        m_txt[0]->setFocus();
        pumpEvents();
        m_lines->GdMx()->setFocus();
        pumpEvents();
        m_lines->commitEditor();
    }
    if (Edstu == 1 || !m_policy.storage.numberKeptReserved)
        ReleaseNumber(m_app, DocHeldNumber);
    Edstu = 0;
    LeaveEditMode();
    ShowDocument();
}

void StockDocForm::dateChanged()
{
    if (Edstu == 0 || DateText(m_dtp->date()) == m_txt[1]->text())
        return;
    if (dateRefused(m_dtp->date())) {
        // A refused date goes back to the one the box holds, without a word.
        QString shown = m_txt[1]->text();
        const QSignalBlocker block(m_dtp);
        try {
            m_dtp->setDate(ParseDate(shown));
        } catch (const DateError&) {
        }
        return;
    }
    m_txt[1]->setText(DateText(m_dtp->date()));
    try {
        const QString next =
            NextDocNumber(m_app.CurrentDatabase, DocNumberPrefix, QStringLiteral("TB1"), m_dtp->date(), m_app.OperatorName);
        m_txt[0]->setText(next);
        if (m_policy.storage.dateChangeReserves)
            holdNumber(next);
    } catch (const DbError& e) {
        MsgBox(e.description(), Info, Tip);
    }
}

void StockDocForm::numberEdited()
{
    if (Edstu == 0)
        return;
    QString number = m_txt[0]->text();
    SqlSafe(number);
    if (number != m_txt[0]->text())
        m_txt[0]->setText(number);
    if (!m_policy.storage.numberKeptReserved)
        holdNumber(number);
}

// The kind refuses the date for a new document (a count dated before a stored document).
// A latest date that cannot be read is none, so the check then refuses nothing.
bool StockDocForm::dateRefused(const QDate& date)
{
    return m_policy.audit.canDate && !m_policy.audit.canDate(m_app.CurrentDatabase, date).isEmpty();
}

int StockDocForm::reservationFlag() const
{
    return m_policy.storage.reservedWithEditState ? Edstu : 0;
}

// Moves the window's reservation to `number`, taking it over from whoever reserved it.
void StockDocForm::holdNumber(const QString& number)
{
    if (number == DocHeldNumber)
        return;
    ReleaseNumber(m_app, DocHeldNumber);
    DocHeldNumber = number;
    ReserveNumber(m_app, DocHeldNumber, reservationFlag());
}

void StockDocForm::saveDocument()
{
    // The cursor passes through the lines (an open cell is committed) to the number box,
    // where a refusal leaves it unless it names another box. Where the number is kept
    // reserved it goes to the number box directly: a number typed there stays typed, not
    // yet the window's own, for the check of the numbers reserved elsewhere.
    const bool keepsNumber = m_policy.storage.numberKeptReserved;
    if (!keepsNumber) {
        m_lines->GdMx()->setFocus();
        pumpEvents();
    }
    m_lines->commitEditor();
    m_txt[0]->setFocus();
    pumpEvents();
    // From here to the saved hint (or the refusal) the window takes no input where the kind
    // holds it: its messages and questions stand over a disabled window. A box a refusal
    // sends the clerk to takes the focus when the window takes input again.
    std::optional<BusyWindow> busy;
    if (m_policy.busy.save)
        busy.emplace(this, BusyWindow::Pointer::AsItIs);
    if (m_policy.balance.alwaysSettled)
        m_cmbK->setCurrentIndex(1);
    else if (!m_policy.balance.settlementOffered)
        m_cmbK->setCurrentIndex(0);
    if (m_policy.texts.amountAsNumberText) {
        // The same amount in another form: the settlement the operator chose stays.
        m_filling = true;
        m_txt[5]->setText(NumText(m_txt[5]->text().toDouble()));
        m_filling = false;
    }
    const QString number = DocNumberText(m_txt[0]->text());
    if (number.isEmpty()) {
        MsgBox(m_lab[0]->text() + QStringLiteral("不能为空！"), Info, Tip);
        return;
    }
    if (!m_policy.storage.numberCleanedAfterChecks)
        m_txt[0]->setText(number);
    if (m_policy.texts.savedAmountAsNumberText) {
        // The amount box holds its figure as a number text from here on (-15.00 reads -15);
        // the same figure, so the settlement stays as it is.
        m_filling = true;
        m_txt[5]->setText(NumText(m_txt[5]->text().toDouble()));
        m_filling = false;
    }
    QString dateText = m_txt[1]->text();
    QDate date;
    try {
        date = ParseDate(dateText);
    } catch (const DateError&) {
        MsgBox(m_lab[1]->text() + QStringLiteral("输入错误！"), Info, Tip);
        return;
    }
    // A kind that keeps its date after the latest document refuses an earlier one before
    // it asks about the date (another workstation may have saved a later one meanwhile).
    if (m_policy.audit.canDate) {
        const QString refused = m_policy.audit.canDate(m_app.CurrentDatabase, date);
        if (!refused.isEmpty()) {
            MsgBox(refused, Info, QString());
            return;
        }
    }
    const QDate today = QDate::currentDate();
    if (date > today && MsgBox(QStringLiteral("您输入的日期[") + m_txt[1]->text() +
                                   QStringLiteral("]是未来的日期，您确认录入正确吗？"),
                               MB::YesNo | MB::Question) != MB::Yes)
        return;
    if (std::abs(date.year() - today.year()) > 2 &&
        MsgBox(QStringLiteral("您的电脑系统日期是[") + DateText(today) + QStringLiteral("]，您确认单据是 ") +
                   QString::number(date.year()) + QStringLiteral(" 年发生的吗？"),
               MB::YesNo | MB::Question) != MB::Yes)
        return;
    const QString unitText = fixedUnit() ? unitOfForm() : m_cmbLB->currentText().trimmed();
    if (unitText.isEmpty()) {
        MsgBox(m_lab[2]->text() + QStringLiteral("不能为空！"), Info, Tip);
        return;
    }
    if (m_policy.storage.numberCleanedAfterChecks)
        m_txt[0]->setText(number);
    const QString unitCode = CodeOfItem(unitText, {.trimmed = true, .upperCase = true});
    const QString unitName = CounterPartyName(m_app.CurrentDatabase, unitCode);
    if (unitName.isEmpty() && !fixedUnit()) {
        MsgBox(m_lab[2]->text() + QStringLiteral("编码输入错误！"), Info, Tip);
        BusyWindow::GiveFocus(m_cmbLB);
        return;
    }
    // The box keeps the code alone and the name box shows the name, also when a later check refuses.
    if (!fixedUnit())
        m_cmbLB->setEditText(m_policy.texts.unitBoxKeepsTypedCode ? CodeOfItem(unitText, {.trimmed = true}) : unitCode);
    m_txt[2]->setText(unitName.trimmed());
    if (!m_lines->hasLines()) {
        MsgBox(QStringLiteral("不能保存空的单据！请录入") + m_policy.texts.lineNoun + m_app.GoodsTerm + QStringLiteral("！"),
               Info, Tip);
        return;
    }
    // A line without quantity is told before the document's number is looked at.
    const QString zero = ZeroQuantityRefusal(m_policy, m_lines->read(nullptr));
    if (!zero.isEmpty()) {
        MsgBox(zero, Info, QString());
        return;
    }
    if (keepsNumber && number != DocHeldNumber && !IsDocNumberFree(m_app.CurrentDatabase, number, m_app.OperatorName)) {
        MsgBox(QStringLiteral("系统内已经有其它单据使用了 ") + number + QStringLiteral(" 这个单号!"));
        return;
    }
    // The paid amount is stored as typed, or not at all: a text that is no plain number
    // ("50元", "1,000") is refused, never stored as 0 or as the number it begins with.
    const std::optional<double> paid = TypedNumber(m_txt[7]->text());
    if (!paid) {
        MsgBox(NotANumberText(m_txt[7]->text()), MB::OKOnly | MB::Exclamation, Tip);
        BusyWindow::GiveFocus(m_txt[7]);
        return;
    }

    StockDoc doc = docFromForm();
    doc.head.paid = *paid;
    doc.head.date = date;
    doc.head.unitCode = unitCode;
    doc.head.unitName = unitName;
    const QString old = Edstu == 2 ? m_gd->textMatrix(DocListRow, 0).trimmed() : QString();
    if (m_policy.storage.numberReleasedBeforeLookUp) {
        ReleaseNumber(m_app, DocHeldNumber);
        DocHeldNumber = number;
    }
    try {
        const QString refused = SaveStockDoc(m_app, m_policy, m_caption, doc, old);
        if (!refused.isEmpty()) {
            MsgBox(refused, Info, Tip);
            BusyWindow::GiveFocus(m_txt[0]);
            return;
        }
    } catch (const DbError& e) {
        // A failure of the save itself: its own description, without a title, over the
        // window that takes input again.
        busy.reset();
        MsgBox(e.description(), Info, QString());
        return;
    }
    if (!keepsNumber) {
        ReleaseNumber(m_app, DocHeldNumber);
        ReleaseNumber(m_app, number);
    } else if (number != DocHeldNumber) {
        ReleaseNumber(m_app, DocHeldNumber);
        ReserveNumber(m_app, number, 1);
    }
    DocHeldNumber = number;

    doc.head.auditor.clear();
    // The saved row lists what the window holds (the amount as its box shows it, the unit
    // code as its combo holds it ...) until the list is read again.
    QStringList cells = StockDocListCells(m_policy, doc.head, m_app.AmountFormat);
    for (int c = 0; c < cells.size(); ++c)
        if (const std::optional<QString> shown = savedListCell(m_policy.texts.listColumns[c], c, Edstu == 2))
            cells[c] = *shown;
    if (Edstu == 1) {
        appendListRow(cells);
    } else {
        for (int c = 0; c < cells.size(); ++c)
            m_gd->setTextMatrix(DocListRow, c, cells[c]);
        // The save kept the list row's colours as stored now, perhaps set at another
        // workstation since this one showed them.
        m_gd->setRowBackColor(DocListRow, Grid::colorFromValue(doc.head.backColour));
        m_gd->setRowForeColor(DocListRow, Grid::colorFromValue(doc.head.foreColour));
    }
    ShowListStatus();
    LeaveEditMode();
    ShowDocument(nullptr, ListRowFrom::Save);
    m_gd->showFirstColumn();
    ShowSavedHint(m_app);
}

StockDoc StockDocForm::docFromForm() const
{
    StockDoc doc;
    const bool replacing = Edstu == 2 && m_shown;
    if (replacing) {
        // An edit replaces the document shown: the same stored rows, and the row
        // colours the window does not edit.
        doc.loadedStamp = m_shown->loadedStamp;
        doc.head.backColour = m_shown->head.backColour;
        doc.head.foreColour = m_shown->head.foreColour;
    }
    doc.head.number = m_txt[0]->text().trimmed();
    doc.head.enteredBy = m_txt[3]->text().trimmed();
    doc.head.note = m_txt[6]->text().trimmed();
    doc.head.paid = BoxValue(m_txt[7]->text());
    doc.head.settlement = std::max(0, m_cmbK->currentIndex());
    doc.head.extra = m_policy.storage.extraItemTrimmed ? m_txt[8]->text().trimmed() : m_txt[8]->text();
    doc.head.sn = DocKeptSN;
    fillHeaderExtras(doc.head);
    doc.lines = m_lines->read(replacing ? &*m_shown : nullptr);
    return doc;
}

// Shows why an audit refused a document: a check's own message first, in a box of its
// own. A document whose date is no date is passed over without a word.
void StockDocForm::showAuditRefusal(const AuditedDoc& done)
{
    if (done.undated)
        return;
    if (!done.notice.isEmpty())
        MsgBox(done.notice, Info, QString());
    MsgBox(done.refusal, Info, done.title);
}

// Audits the document of DocListRow; true when it was posted.
bool StockDocForm::postShown()
{
    const QString number = m_gd->textMatrix(DocListRow, 0).trimmed();
    if (number.isEmpty() || !m_gd->textMatrix(DocListRow, 4).trimmed().isEmpty())
        return false;
    AuditedDoc done;
    {
        // The walks of a back-dated document can take a while: the hourglass shows it.
        BusyPointer busy;
        done = AuditStockDocs(m_app, m_policy, {number}).value(0);
    }
    if (!done.refusal.isEmpty()) {
        showAuditRefusal(done);
        return false;
    }
    m_gd->setTextMatrix(DocListRow, 4, m_app.OperatorName);
    // The posting may re-value the document (issues at cost): the document is shown as
    // stored, and its list row is made again from it.
    ShowDocument();
    const int amountColumn = m_policy.listColumnOf(ListField::Amount);
    if (m_policy.texts.amountAsNumberText && m_shown && amountColumn >= 0) {
        // The posted amount as its number text; the header shows the row again, as read.
        const QString amount = NumText(m_gd->textMatrix(DocListRow, amountColumn).toDouble());
        m_gd->setTextMatrix(DocListRow, amountColumn, amount);
        const StockDoc posted = *m_shown;
        ShowDocument(&posted);
    }
    pumpEvents(1);
    return true;
}

void StockDocForm::auditDocuments()
{
    if (!RequireRight(m_app, m_policy.docType().rightGroup, RightItem2))
        return;
    if (m_gd->textMatrix(1, 0).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("没有供审核的单据！"), Info, Tip);
        return;
    }
    if (!m_gd->textMatrix(DocListRow, 4).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("该单据已审核，不需要再次审核！"), Info, Tip);
        return;
    }
    // The goods word goes where the kind's text has a place for it; a text without one stays as it is.
    const QString question = QString(m_policy.audit.auditQuestion).replace(QStringLiteral("%1"), m_app.GoodsTerm);
    ShenHeBox::AuditScope scope = ShenHeBox::AuditScope::Cancelled;
    if (m_policy.audit.confirmation == AuditConfirmation::YesNo) {
        if (MsgBox(question, MB::YesNo | MB::Question, Tip) == MB::Yes)
            scope = ShenHeBox::AuditScope::Selected;
    } else {
        ShenHeBox box(this);
        SetMessageText(box.LabInfo, question);
        const QString caption = m_policy.audit.shownCaption.isEmpty() ? box.Opt0->text() : m_policy.audit.shownCaption;
        box.Opt0->setText(caption + m_gd->textMatrix(DocListRow, 0));
        if (m_tabs->currentIndex() == 1 || m_policy.audit.auditsShownOnly) {
            box.Opt1->hide();
            box.Opt0->setChecked(true);
        }
        box.exec();
        scope = box.Scope;
    }
    if (scope == ShenHeBox::AuditScope::Cancelled)
        return;
    // Where the kind holds its window, it takes no input while the documents are posted and
    // gets its focus back after: the list's arrow keys go on moving its row.
    std::optional<BusyWindow> disabled;
    if (m_policy.busy.audit)
        disabled.emplace(this, BusyWindow::Pointer::AsItIs);
    if (scope == ShenHeBox::AuditScope::Selected) {
        postShown();
    } else {
        // Every unaudited document of the list, in list order; the last row is shown after.
        QStringList numbers;
        QVector<int> rows;
        for (int r = 1; r < m_gd->rows(); ++r) {
            const QString number = m_gd->textMatrix(r, 0).trimmed();
            if (!number.isEmpty() && m_gd->textMatrix(r, 4).trimmed().isEmpty()) {
                numbers << number;
                rows << r;
            }
        }
        QVector<AuditedDoc> done;
        {
            BusyPointer busy;
            done = AuditStockDocs(m_app, m_policy, numbers);
        }
        for (int i = 0; i < done.size(); ++i) {
            if (!done[i].refusal.isEmpty()) {
                showAuditRefusal(done[i]);
                continue;
            }
            m_gd->setTextMatrix(rows[i], 4, m_app.OperatorName);
            // The posted amount in the form the audit of the shown document gives it.
            const int amount = m_policy.listColumnOf(ListField::Amount);
            if (amount >= 0)
                m_gd->setTextMatrix(rows[i], amount,
                                    m_policy.texts.amountAsNumberText ? NumText(done[i].amount)
                                                                      : FormatNumber(done[i].amount, m_app.AmountFormat));
        }
        // The list's highlighted row follows: the next command acts on the row it shows.
        DocListRow = m_gd->rows() - 1;
        m_gd->setRow(DocListRow);
        if (!numbers.isEmpty())
            ShowDocument();
    }
}

void StockDocForm::unauditDocument()
{
    if (m_gd->textMatrix(1, 0).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("请选择要操作的数据行！"), Info, Tip);
        return;
    }
    if (m_gd->textMatrix(DocListRow, 4).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("该单据未审核，不能执行撤销审核！"), Info, Tip);
        return;
    }
    const bool exclusive = m_policy.audit.exclusive;
    if (!exclusive && refusedBy(m_policy.audit.canUnaudit))
        return;
    const QString warning = QString(m_policy.audit.unauditWarning).replace(QStringLiteral("%1"), m_app.GoodsTerm);
    if (MsgBox(warning + QStringLiteral("\r\r") + m_policy.audit.unauditQuestion,
               MB::YesNo | MB::Question | (m_policy.audit.unauditYesByDefault ? 0 : MB::DefaultButton2), Tip) != MB::Yes)
        return;
    if (m_policy.audit.unauditWarnsTwice &&
        MsgBox(QStringLiteral("再次警告:\r\r") + warning +
                   QStringLiteral("\r\r如果您确实需要修改此单，请在合理修改之后，尽快重新审核！\r\r真的要继续吗？"),
               MB::YesNo | MB::Question, QStringLiteral("警告")) != MB::Yes)
        return;
    // Where the kind holds its window, it takes no input from here until the document is
    // taken back: the document is shown, and a refusal told, over the disabled window.
    std::optional<BusyWindow> disabled;
    if (m_policy.busy.unaudit)
        disabled.emplace(this, BusyWindow::Pointer::AsItIs);
    if (m_tabs->currentIndex() == 0)
        ShowDocument();
    if (exclusive && refusedBy(m_policy.audit.canUnaudit))
        return;
    QString refused;
    try {
        // The walks of the goods' later lines can take a while: the hourglass shows it.
        const BusyPointer hourglass;
        refused = UnauditStockDoc(m_app, m_policy, DocLoadedNumber);
    } catch (const DbError& e) {
        refused = e.description();
    }
    if (!refused.isEmpty()) {
        MsgBox(refused, Info, Tip);
        return;
    }
    disabled.reset();
    if (m_policy.audit.unauditDoneMessage)
        MsgBox(QStringLiteral("完成撤销审核!"));
    // The document stays as shown, its lines and the status line where they were; only the
    // auditor goes. What a later delete or print checks is the document as stored now.
    m_txt[4]->clear();
    m_gd->setTextMatrix(DocListRow, 4, QString());
    try {
        m_shown = LoadStockDoc(m_app.CurrentDatabase, DocLoadedNumber);
    } catch (const DbError& e) {
        MsgBox(e.description(), Info, Tip);
    }
}
