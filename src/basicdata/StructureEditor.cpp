/*
 * Edits a product's part list inside a grid, using one floating line editor that is laid over the
 * current cell. A click, Enter or a loss of focus moves that editor through the code, usage and
 * remark cells. TxtEnter_LostFocus commits its text: it checks part codes against the product
 * itself, against other rows and against cycles, and fills a row from the goods record. m_row and
 * m_col hold the cell being edited, and m_committing keeps a commit from re-entering while its
 * message boxes run the event loop. After every change, the last row is kept with an empty code
 * and carries the totals.
 */
#include "basicdata/StructureEditor.h"

#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "core/MainFrame.h"
#include "core/Rounding.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BusyPointer.h"
#include "widgets/DesignPlacement.h"
#include "widgets/KeyHandOver.h"
#include "widgets/KeysBeforeMenus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The number of a usage cell's text: the editor opens on "4 个", so the unit
// after the number is no part of what was typed.
QString usageNumber(const QString& entry)
{
    // Example: "2.5 个" gives "2.5"; "abc def" gives the whole text, because its first word is no
    // number.
    const QString t = entry.trimmed();
    const int blank = t.indexOf(QLatin1Char(' '));
    return blank > 0 && !t.left(blank).isEmpty() && TypedNumber(t.left(blank)) ? t.left(blank) : t;
}

}  // namespace

namespace {
constexpr int Cols = 7;
enum Col { Code = 0, Name = 1, Stock = 2, Usage = 3, Price = 4, Amount = 5, Remark = 6 };
}  // namespace

StructureEditor::StructureEditor(App& app_, QWidget* parent) : QWidget(parent), app(app_)
{
    setObjectName(QStringLiteral("StructureEditor"));
    // A usage cell reads "4 个": the number comes first, then a blank, then the part unit, and
    // lines() reads it back in that form.
    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("GdMx"));
    // The editor and its "?" stand over the grid, not in its viewport: an editor
    // placed off its cell may reach over the caption row.
    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("TxtEnter"));
    m_editor->hide();
    // The filter on the editor handles Enter, the picker key and focus loss; the filter on "?"
    // catches presses of the other mouse buttons.
    m_editor->installEventFilter(this);
    CmdQuery = new QPushButton(QStringLiteral("?"), this);
    CmdQuery->setObjectName(QStringLiteral("CmdQuery"));
    CmdQuery->setAutoDefault(false);
    CmdQuery->setFocusPolicy(Qt::NoFocus);
    CmdQuery->hide();
    CmdQuery->installEventFilter(this);
    // The picker's keys open it from the code editor, also where a menu uses them (Alt+F).
    ClaimKeysBeforeMenus(m_editor,
                         [this](const QKeyEvent& key) { return IsGoodsPickerKey(key) && CmdQuery->isVisible(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    connect(CmdQuery, &QPushButton::pressed, this, &StructureEditor::CmdQuery_MouseDown);
    connect(m_grid, &Grid::clicked_, this, [this](int, int) { GdMx_Click(); });
    // Scrolling the structure by hand ends an open cell edit: the grid takes the
    // focus and the editor's text is committed, as when the clerk clicks elsewhere.
    for (QScrollBar* bar : {m_grid->verticalScrollBar(), m_grid->horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
            if (m_editor->isHidden())
                return;
            m_grid->setFocus();
            TxtEnter_LostFocus();
        });
    SetLineGridHeader();
}

void StructureEditor::SetLineGridHeader()
{
    m_grid->setCols(Cols);
    m_grid->clear();
    m_grid->clearRows();
    // Two rows: the header row and the blank totals row that every later fill keeps last.
    m_grid->setRows(2);
    m_grid->setHeaders({app.PartTerm + QStringLiteral("编码"), app.PartTerm + QStringLiteral("名称规格"),
                        QStringLiteral("存量"), QStringLiteral("用量"), QStringLiteral("单价"), QStringLiteral("金额"),
                        QStringLiteral("备注")});
    for (int c = 0; c < Cols; ++c)
        m_grid->setFixedAlignment(c, Qt::AlignCenter);
    // Row 1 and column Name are where the editor starts after a reset.
    m_row = 1;
    m_col = 1;
}

void StructureEditor::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Widths are in twips. Example: a grid 9000 twips wide gives code 1335, name 2250, remark
    // 1800, and stock, usage and price 900 each.
    const int m = Grid::pixelsToTwips(m_grid->width());
    m_grid->setColWidth(Code, m / 7 + 50);
    m_grid->setColWidth(Name, m / 4);
    m_grid->setColWidth(Remark, m / 5);
    for (int c : {Stock, Usage, Price})
        m_grid->setColWidth(c, m / 10);
    // Width 0 hides price and amount from an operator who may see neither cost nor profit; the
    // cells are still filled.
    if (!app.CanSeeCost && !app.CanSeeProfit) {
        m_grid->setColWidth(Price, 0);
        m_grid->setColWidth(Amount, 0);
    }
}

double StructureEditor::LoadBomGrid(const QString& product, PriceBasis basis, const QString& productUnit)
{
    SetLineGridHeader();
    QString failure;
    double sum = 0;
    {
        // The window takes no input and shows the hourglass while the grid fills.
        const BusyWindow busy(window());
        QVector<StructureLine> parts;
        try {
            parts = LoadStructure(app.CurrentDatabase, product, basis);
        } catch (const DbError& e) {
            failure = e.description();
        }
        sum = fillLines(parts, productUnit);
        m_grid->setRow(1);
        m_row = 1;
        ShowLineStatus();
    }
    if (!failure.isEmpty())
        MsgBox(failure);
    return sum;
}

double StructureEditor::fillLines(const QVector<StructureLine>& parts, const QString& productUnit)
{
    double sum = 0;
    m_grid->setRedraw(false);
    // One row per part, plus the header row and the totals row.
    m_grid->setRows(int(parts.size()) + 2);
    for (int i = 0; i < parts.size(); ++i) {
        const StructureLine& l = parts[i];
        const int r = i + 1;
        m_grid->setTextMatrix(r, Code, l.part);
        m_grid->setTextMatrix(r, Name, l.nameSpec);
        m_grid->setTextMatrix(r, Stock, NumText(l.stock) + QLatin1Char(' ') + l.unit);
        m_grid->setTextMatrix(r, Usage, NumText(l.usage) + QLatin1Char(' ') + l.unit);
        // A part missing from TA4 that has price 0 keeps blank price and amount cells instead of
        // showing zeros.
        if (!l.nameSpec.isEmpty() || l.price != 0) {
            m_grid->setTextMatrix(r, Price, FormatNumber(l.price, app.PriceFormat));
            m_grid->setTextMatrix(r, Amount, FormatNumber(l.amount(), app.AmountFormat));
        }
        m_grid->setTextMatrix(r, Remark, l.remark);
        if (l.back || l.fore) {
            if (l.back)
                m_grid->setRowBackColor(r, Grid::colorFromValue(l.back));
            if (l.fore)
                m_grid->setRowForeColor(r, Grid::colorFromValue(l.fore));
        }
        // The sum adds the amount as it was formatted, so the returned total matches the shown
        // figures at AmountFormat.
        sum += BoxValue(m_grid->textMatrix(r, Amount));
    }
    const int last = m_grid->rows() - 1;
    m_grid->setTextMatrix(last, Name, QStringLiteral(" 现存") + app.PartTerm + QStringLiteral("可组装成品数量："));
    m_grid->setTextMatrix(last, Stock, QString::number(AssemblableCount(parts)) + QLatin1Char(' ') + productUnit);
    // The total's caption and figure appear only for a nonzero sum; the assemblable count is
    // always written.
    if (sum != 0) {
        m_grid->setTextMatrix(last, Price, QStringLiteral(" 金额合计："));
        m_grid->setTextMatrix(last, Amount, FormatNumber(sum, app.AmountFormat));
    }
    m_grid->setRedraw(true);
    return sum;
}

QVector<StructureLine> StructureEditor::lines() const
{
    QVector<StructureLine> out;
    // The loop runs through the totals row, but the empty-code check drops it along with any blank
    // line.
    for (int r = 1; r < m_grid->rows(); ++r) {
        const QString code = m_grid->textMatrix(r, Code).trimmed();
        if (code.isEmpty())
            continue;
        StructureLine l;
        l.part = code;
        l.nameSpec = m_grid->textMatrix(r, Name);
        l.usage = LeadValue(m_grid->textMatrix(r, Usage));
        l.unit = AfterSpace(m_grid->textMatrix(r, Usage));
        l.price = BoxValue(m_grid->textMatrix(r, Price));
        l.remark = m_grid->textMatrix(r, Remark);
        // Row colours are read from the code cell; an invalid colour means the default and is
        // stored as 0.
        const QColor back = m_grid->cellBackColor(r, Code);
        const QColor fore = m_grid->cellForeColor(r, Code);
        l.back = back.isValid() ? Grid::colorToValue(back) : 0;
        l.fore = fore.isValid() ? Grid::colorToValue(fore) : 0;
        out.append(l);
    }
    return out;
}

double StructureEditor::total() const
{
    double sum = 0;
    // The upper bound leaves out the totals row, whose amount cell holds the total itself.
    for (int r = 1; r < m_grid->rows() - 1; ++r)
        sum += BoxValue(m_grid->textMatrix(r, Amount));
    return sum;
}

bool StructureEditor::hasParts() const
{
    return !m_grid->textMatrix(1, Code).trimmed().isEmpty();
}

void StructureEditor::GdMx_Click()
{
    // Any open edit is committed first. processEvents lets its effects settle, and the loop ends
    // as soon as the editor hides or a commit is already running further up the stack.
    while (m_editor->isVisible() && !m_committing) {
        TxtEnter_LostFocus();
        QApplication::processEvents();
    }
    m_row = m_grid->row();
    ShowLineStatus();
    m_col = m_grid->col();
    // A click on the code column selects the whole row, which matches the row the delete question
    // names.
    if (m_col == Code)
        m_grid->selectRows(m_row, m_row);
    if (!editing())
        return;
    // Usage and remark open only on a row that already has a part; code opens on any row,
    // including the blank last one.
    if (m_col == Code || ((m_col == Usage || m_col == Remark) && !m_grid->textMatrix(m_row, Code).trimmed().isEmpty()))
        PlaceCellEditor();
}

void StructureEditor::setCellEditorOffset(const QWidget* frame, QPoint twips)
{
    m_editorFrame = frame;
    m_editorOffset = twips;
}

void StructureEditor::PlaceCellEditor()
{
    const QRect inViewport = m_editorFrame
                                 ? m_grid->floatingEditorRect(m_row, m_col, m_editorFrame, m_editorOffset)
                                 : m_grid->cellRect(m_row, m_col);
    // The editor is a child of this widget, not of the viewport, so the cell's viewport rectangle
    // is mapped into this widget's coordinates.
    const QRect place(m_grid->viewport()->mapTo(this, inViewport.topLeft()), inViewport.size());
    m_editor->setGeometry(place);
    m_editor->setText(m_grid->textMatrix(m_row, m_col));
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
    m_editor->selectAll();
    if (m_col == Code) {
        // Inside the editor's right edge, 25 twips below its top and 30
        // twips shorter than it.
        const int w = std::max(16, place.height());
        CmdQuery->setGeometry(place.right() - w + 1, place.top() + Px(25), w, std::max(0, place.height() - Px(30)));
        CmdQuery->show();
        CmdQuery->raise();
    }
}

void StructureEditor::ShowLineStatus()
{
    // The clamp keeps the grid's current row off the header row and inside the grid after rows
    // were removed.
    m_grid->setRow(std::clamp(m_row, 1, m_grid->rows() - 1));
    if (!app.MainWindow)
        return;
    QString text;
    if (m_grid->rows() == 2 && m_grid->textMatrix(1, Code).trimmed().isEmpty()) {
        text = QStringLiteral("产品构成表：无") + theHname + QStringLiteral("信息");
    } else {
        // A blank last row is not counted. Example: 5 rows with an empty last code give 3 records.
        const int n = m_grid->textMatrix(m_grid->rows() - 1, Code).trimmed().isEmpty() ? m_grid->rows() - 2
                                                                                       : m_grid->rows() - 1;
        text = QStringLiteral("产品构成表：共 %1 条记录 当前为第 %2 条").arg(n).arg(m_row);
    }
    app.MainWindow->setStatusText(4, text);
}

void StructureEditor::TxtEnter_LostFocus()
{
    CmdQuery->hide();
    // The button is hidden before the guard, so it disappears even when no commit happens.
    if (!editing() || !m_editor->isVisible() || m_committing)
        return;
    // A message box below runs the event loop, and the focus-out filter or GdMx_Click would
    // otherwise commit the same text a second time.
    m_committing = true;
    const QString entry = m_editor->text();
    bool columnAction = true;
    if (entry.trimmed().isEmpty() && m_col == Code) {
        // Clearing a part is no entry into a column: Enter then leaves the grid's
        // current cell where it is, whatever the answer.
        columnAction = false;
        // Setting m_col to Name makes enterPressed move nowhere after the clear.
        m_col = Name;
        if (!m_grid->textMatrix(m_row, Code).trimmed().isEmpty()) {
            const QString question = QStringLiteral("真的要删除") + theHname + QLatin1Char('[') +
                                     m_grid->textMatrix(m_row, Name).trimmed() + QStringLiteral("]吗？");
            if (MsgBox(question, MB::YesNo | MB::Question, QStringLiteral("提示")) == MB::Yes) {
                // More than two rows means other lines exist, so the row is removed; a single line
                // is blanked instead, which keeps the header row and the totals row.
                if (m_grid->rows() > 2) {
                    m_grid->removeItem(m_row);
                    ensureBlankLastRow();
                } else {
                    for (int c = 0; c < Cols; ++c)
                        m_grid->setTextMatrix(1, c, QString());
                }
            }
        }
    }
    if (columnAction) {
        if (m_col == Code) {
            const QString code = entry.trimmed().toUpper();
            const QString header = m_grid->textMatrix(0, Code);
            int found = -1;
            // Without a break, found ends on the last matching row. Cells are compared as stored
            // against the upper-cased entry.
            for (int r = 1; r < m_grid->rows(); ++r)
                if (m_grid->textMatrix(r, Code) == code)
                    found = r;
            if (code == productCode().trimmed().toUpper()) {
                MsgBox(QStringLiteral("产品构成表中不能包含产品本身！"));
            } else if (found >= 0 && found != m_row) {
                MsgBox(QStringLiteral("相同的") + header + QStringLiteral("已经存在！"), MB::OKOnly | MB::Information,
                       QStringLiteral("提示"));
                // Making the existing row current lets enterPressed move on to its usage cell.
                m_row = found;
                m_grid->setRow(found);
            } else if (found < 0) {
                bool cycle = false;
                try {
                    // A database error here counts as no cycle, and the code goes on to the goods
                    // lookup.
                    cycle = IsPartOf(app.CurrentDatabase, productCode(), code);
                } catch (const DbError&) {
                }
                if (cycle)
                    MsgBox(QStringLiteral("在系统中已经设置了[") + productCode().trimmed() + QStringLiteral("]是组成[") + code +
                           QStringLiteral("]的零件之一！两者所属关系不能混乱！"));
                else
                    CheckLineGoodsCode(code);
            }
        } else if (m_col == Usage && !TypedNumber(usageNumber(entry))) {
            // No number: the usage keeps what it held.
            MsgBox(NotANumberText(entry), MB::OKOnly | MB::Exclamation);
        } else if (m_col == Usage) {
            // The unit comes from the stock cell, so a usage typed with another unit still shows
            // the part's own unit.
            const QString unit = AfterSpace(m_grid->textMatrix(m_row, Stock));
            double v = *TypedNumber(usageNumber(entry));
            if (app.NoNegativeQty == 1)
                v = std::fabs(v);
            m_grid->setTextMatrix(m_row, Usage, NumText(v) + QLatin1Char(' ') + unit);
            // Example: usage 3 with a shown price of 2.50 writes amount 7.5, unformatted until the
            // next load.
            m_grid->setTextMatrix(m_row, Amount, NumText(v * BoxValue(m_grid->textMatrix(m_row, Price))));
        } else if (m_col == Remark) {
            // The remark is stored exactly as typed, without trimming.
            m_grid->setTextMatrix(m_row, Remark, entry);
        }
    }
    m_editor->hide();
    // The editor is hidden before the flag is cleared, so focus events raised by the hide cannot
    // start a new commit.
    updateTotals();
    m_committing = false;
}

bool StructureEditor::CheckLineGoodsCode(const QString& code)
{
    if (code.isEmpty())
        return false;
    std::optional<StructureLine> part;
    try {
        // A database error is treated like an unknown code and gets the same message.
        part = LookupPart(app.CurrentDatabase, code, app.CanSeeCost != 0, app.PriceFormat);
    } catch (const DbError&) {
    }
    if (!part) {
        MsgBox(theHname + QStringLiteral("资料库中不存在[") + code + QStringLiteral("]这个") + m_grid->textMatrix(0, Code) +
                   QStringLiteral("！"),
               MB::OKOnly | MB::Information, QStringLiteral("提示"));
        // On an unknown code, the row's own cells are left unchanged.
        ensureBlankLastRow();
        return false;
    }
    m_grid->setTextMatrix(m_row, Code, part->part);
    m_grid->setTextMatrix(m_row, Name, part->nameSpec);
    m_grid->setTextMatrix(m_row, Stock, NumText(part->stock) + QLatin1Char(' ') + part->unit);
    m_grid->setTextMatrix(m_row, Usage, QStringLiteral("1 ") + part->unit);
    m_grid->setTextMatrix(m_row, Price, NumText(part->price));
    // Usage starts at 1, so the amount equals the price.
    m_grid->setTextMatrix(m_row, Amount, NumText(part->price));
    ensureBlankLastRow();
    return true;
}

void StructureEditor::ensureBlankLastRow()
{
    // Only the code cell decides: filling the blank last row with a part appends a new blank row,
    // which keeps the totals row empty-coded.
    if (!m_grid->textMatrix(m_grid->rows() - 1, Code).isEmpty())
        m_grid->setRows(m_grid->rows() + 1);
}

void StructureEditor::updateTotals()
{
    const int last = m_grid->rows() - 1;
    // When no blank last row exists, the totals are not written, which keeps part cells from being
    // overwritten.
    if (!m_grid->textMatrix(last, Code).isEmpty())
        return;
    m_grid->setTextMatrix(last, Price, QStringLiteral("合计"));
    m_grid->setTextMatrix(last, Amount, FormatNumber(total(), app.AmountFormat));
}

void StructureEditor::enterPressed()
{
    // Keys typed while the editor moves on go to the cell it ends in.
    const KeysWaitForFocus keys(this);
    // The next cell follows the commit's own row and column: a duplicate code made its
    // first row current, so Enter goes on to that row's usage.
    TxtEnter_LostFocus();
    // Code moves to usage only when the row got a part; an unknown code stays on the code cell for
    // another try.
    if (m_col == Code)
        m_grid->setCurrent(m_row, m_grid->textMatrix(m_row, Code).trimmed().isEmpty() ? Code : Usage);
    else if (m_col == Usage)
        m_grid->setCurrent(m_row, Remark);
    else if (m_col == Remark)
        m_grid->setCurrent(std::min(m_row + 1, m_grid->rows() - 1), Code);
    GdMx_Click();
}

void StructureEditor::CmdQuery_MouseDown()
{
    GoodsPickRequest request;
    request.preset = m_editor->text();
    request.host = this;
    const QString code = PickGoods(app, request, window());
    // Any open edit is committed and the editor is reopened on the grid's current cell; the picked
    // code then replaces its text, still uncommitted.
    GdMx_Click();
    if (!code.isEmpty())
        m_editor->setText(code);
    // The cursor comes back to the structure: the cell being entered, or the grid.
    if (m_editor->isVisible())
        m_editor->setFocus(Qt::OtherFocusReason);
    else
        m_grid->setFocus(Qt::OtherFocusReason);
}

bool StructureEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The picker opens as any button goes down on "?"; the left one comes as pressed().
    if (watched == CmdQuery && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        // Returning true keeps the button from treating the press as its own.
        CmdQuery_MouseDown();
        return true;
    }
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterPressed();
            return true;
        }
        if (IsGoodsPickerKey(*key) && CmdQuery->isVisible()) {
            CmdQuery_MouseDown();
            return true;
        }
    }
    // The editor commits whenever the focus leaves it within the window (a
    // click, Tab, a command); a message box or menu over the window is no leaving.
    if (watched == m_editor && event->type() == QEvent::FocusOut && !m_committing && m_editor->isVisible()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A window losing activation, or a popup, moves the focus away without leaving the
        // structure, so those focus losses do not commit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            TxtEnter_LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}
