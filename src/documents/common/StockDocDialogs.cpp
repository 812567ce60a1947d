// The stock-document window's hand-overs to the shared dialogs: the unit
// picker, the search, the export, the line import and the print (the goods
// and attribute pickers are the line editor's). Each sets the dialog up from the window, shows it modal and
// takes its answer back; what to hand over comes from StockDocExchange.

#include "forms/Query.h"
#include "basicdata/QueryGoods.h"
#include "basicdata/QueryGys.h"
#include "basicdata/QueryHPSX.h"
#include "core/App.h"
#include "core/CodeOfItem.h"
#include "core/MainFrame.h"
#include "core/Permissions.h"
#include "core/SqlText.h"
#include "documents/common/StockDocExchange.h"
#include "documents/common/StockDocForm.h"
#include "documents/common/StockDocPrint.h"
#include "exchange/GridExport.h"
#include "exchange/ImportOpeners.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "print/PlistPrint.h"
#include "print/Primitives.h"
#include "widgets/NoRightsRefusal.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

const QString Tip = QStringLiteral("提示");

}  // namespace

QString StockDocForm::lineGoodsFilter() const
{
    if (F3isBm() || !m_policy.storage.goodsPickerBySupplier)
        return {};
    const Database& db = m_app.CurrentDatabase;
    return SupplierGoodsFilter(db, FixedSupplierSetting(db) && m_app.Menus.isVisible(QStringLiteral("Menu_AA0")), m_cmbLB->currentText());
}

void StockDocForm::CmdQGys_Click()
{
    const MessageScope command(this);
    const QString picked = PickUnit(m_app, this, code(m_policy.docType().counterParty), m_policy.texts.unitPickerCaption, false);
    if (UnitChosen(picked))
        m_cmbLB->setEditText(picked);
    m_cmbLB->setFocus();
}

bool StockDocForm::eventFilter(QObject* watched, QEvent* event)
{
    // A picker or message opening over the window, or a popup of the combo, is no leaving.
    if (watched == m_cmbLB && event->type() == QEvent::FocusOut && Edstu != 0 && m_policy.texts.unitCheckedOnLeaving) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            checkLeftUnit();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return headerEnter(watched);
    }
    return QWidget::eventFilter(watched, event);
}

// The unit combo left while editing: a code (the text before a "." that is not its first
// character) that no business unit of any kind has is told, emptied, and the focus comes back.
void StockDocForm::checkLeftUnit()
{
    const QString code =
        CodeOfItem(m_cmbLB->currentText(), {.trimmed = true, .leadingPointIsCode = true});
    if (code.isEmpty())
        return;
    try {
        if (!CounterPartyName(m_app.CurrentDatabase, code).isEmpty())
            return;
    } catch (const DbError&) {
        return;
    }
    const MessageScope command(this);
    MsgBox(QLatin1Char('[') + code + QStringLiteral("]不是有效的") + m_lab[2]->text() + QStringLiteral("]编码！"),
           MB::OKOnly | MB::Information, QString());
    m_cmbLB->setEditText(QString());
    QTimer::singleShot(0, m_cmbLB, [this] { m_cmbLB->setFocus(); });
}

// Enter in the header while editing: a header box goes on to the unit combo (where
// the kind says so, as Tab does; the box still sees its Enter), the unit combo to
// the quick-entry code box, the settlement combo on as Tab. The date picker, which
// stands in for the date box, is a header box: it takes the date typed into it and
// moves on as the boxes do. True when swallowed.
bool StockDocForm::headerEnter(QObject* watched)
{
    const auto tab = [](QObject* from) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(from, &press);
        return true;
    };
    if (watched == m_cmbK)
        return tab(watched);
    // The keys reach the combo or, sent to it directly, its line edit.
    if (watched == m_cmbLB || watched == m_cmbLB->lineEdit()) {
        if (m_lines->stripCode()->isVisibleTo(this))
            m_lines->stripCode()->setFocus();
        return true;
    }
    const bool date = watched == m_dtp;
    if (Edstu == 0 || (!date && std::find(m_txt.begin(), m_txt.end(), watched) == m_txt.end() &&
                       !m_rowBoxes.contains(watched)))
        return false;
    if (date)
        m_dtp->interpretText();
    if (m_policy.texts.headerEnterAsTab) {
        if (!date)
            return tab(watched);
        // Tab in the date picker steps through its day, month and year; Enter leaves the date.
        focusNextPrevChild(true);
        return true;
    }
    if (m_cmbLB->isVisibleTo(this)) {
        // What is typed next replaces the unit shown.
        m_cmbLB->setFocus();
        m_cmbLB->lineEdit()->selectAll();
    }
    return date;
}

void StockDocForm::Menu_query_Click()
{
    QStringList headers;
    for (int c = 0; c < m_gd->cols(); ++c)
        headers << m_gd->textMatrix(0, c);
    const QString head = StockDocSearchHead(m_policy.texts.searchColumns);
    const QString answer = RunQuery(m_app, this, head, StockDocSearchFields(headers, m_policy.texts.listColumns), 0);
    if (m_tabs->currentIndex() == 1)
        m_tabs->setCurrentIndex(0);
    const std::optional<QString> condition = StockDocSearchCondition(answer, head);
    if (condition)
        LoadDocList(*condition, {}, true);
}

void StockDocForm::Menu_TE_Click()
{
    if (m_policy.print.exportNeedsRight && !RequireRight(m_app, m_policy.docType().rightGroup, RightItem3))
        return;
    if (m_tabs->currentIndex() == 0) {
        // The list's amount goes out as a number.
        SetExportColKinds(m_app, m_gd, {m_policy.listColumnOf(ListField::Amount)});
        ToExcel(m_app, m_gd, m_tabs->tabText(0), QString(), QString(), 1, this);
        return;
    }
    // The header of the document loaded, as its list row holds it (the boxes show the same).
    QVector<QPair<QString, QString>> header{{m_lab[0]->text(), listCell(ListField::Number)},
                                            {m_lab[1]->text(), listCell(ListField::Date)}};
    // A kind with one fixed counter-party names none.
    if (!fixedUnit())
        header.append({m_lab[2]->text(), listCell(ListField::UnitName)});
    if (!m_txt[8]->isHidden() && !listCell(ListField::Extra).isEmpty())
        header.append({m_lab[9]->text(), listCell(ListField::Extra)});
    const QString footer = StockDocExportFooter(
        {{m_lab[3]->text(), listCell(ListField::EnteredBy)}, {m_lab[4]->text(), listCell(ListField::Auditor)}},
        {m_lab[6]->text(), listCell(ListField::Note)});
    QList<int> numbers;  // the kind's number columns it has go out as numbers
    for (LineRole role : m_policy.storage.exportNumbers)
        if (m_lines->col(role) >= 0)
            numbers.append(m_lines->col(role));
    SetExportColKinds(m_app, m_lines->GdMx(), numbers);
    ToExcel(m_app, m_lines->GdMx(), m_tabs->tabText(1), StockDocExportHeader(header), footer, 1, this);
}

void StockDocForm::CmdFexcel_Click()
{
    const MessageScope command(this);
    if (Edstu == 0)
        return;
    DanExcel(m_app, *m_lines, m_policy.storage.importLayout, m_policy.texts.importCaption, this);
    // The import writes quantities and prices after each goods was committed.
    m_lines->sumTotals();
}

void StockDocForm::printDocument(int plan)
{
    for (PrintStep step : m_policy.print.steps) {
        switch (step) {
        case PrintStep::Right:
            if (!RequireRight(m_app, m_policy.docType().rightGroup, RightItem3))
                return;
            break;
        case PrintStep::Printer:
            if (NoPrinter(1))
                return;
            break;
        case PrintStep::ShowDocument:
            if (m_tabs->currentIndex() == 0)
                ShowDocument();
            break;
        case PrintStep::Lines:
            if (!m_lines->hasLines()) {
                MsgBox(QStringLiteral("无数据可打印！"), MB::OKOnly | MB::Information, Tip);
                return;
            }
            break;
        case PrintStep::Rule: {
            const QString refused = StockDocPrintRuleRefusal(m_app.CurrentDatabase, !printed().head.auditor.trimmed().isEmpty());
            if (!refused.isEmpty()) {
                MsgBox(refused);
                return;
            }
            break;
        }
        }
    }
    PrintStockDoc(m_app, this, m_policy, m_caption, printed(), plan - 1, !amountsHidden());
}

// What a print prints: while browsing the document loaded, as stored; while editing
// the one being edited, as the window holds it.
StockDoc StockDocForm::printed() const
{
    if (Edstu == 0)
        return m_shown ? *m_shown : StockDoc{};
    StockDoc doc = docFromForm();
    doc.head.date = dateOfForm();
    doc.head.unitCode = unitOfForm();
    doc.head.unitName = m_txt[2]->text();
    doc.head.auditor = m_txt[4]->text().trimmed();
    return doc;
}
