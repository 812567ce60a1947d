// Line entry of the stock-document window: the line grid and the in-cell
// editor laid over it, the quick-entry strip, and the goods and attribute
// pickers they open. Columns are found by role and do what their row of the
// line-role table says.

#include "documents/common/LineEditor.h"

#include "basicdata/QueryGoods.h"
#include "basicdata/QueryHPSX.h"
#include "core/App.h"
#include "core/Permissions.h"
#include "core/Posting.h"
#include "core/Rounding.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "documents/common/StockDocPolicy.h"
#include "documents/common/StockDocService.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/CellEditorBox.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EditFocusColour.h"
#include "widgets/GridBehaviours.h"
#include "widgets/KeyHandOver.h"
#include "widgets/KeysBeforeMenus.h"
#include "widgets/PictureViewer.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

const QString Tip = QStringLiteral("提示");

template <typename T>
T* named(T* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// A figure typed with the line's unit after it, as a cell that opens with its whole text
// shows it ("-0.5 个"), is the figure before the unit; any other text stays as typed.
QString figureBeforeUnit(const QString& text, const QString& unit)
{
    const QString t = text.trimmed();
    const QString tail = QLatin1Char(' ') + unit;
    if (unit.isEmpty() || !t.endsWith(tail))
        return text;
    return t.left(t.size() - tail.size());
}

}  // namespace

LineEditor::LineEditor(App& app, const StockDocPolicy& policy, LineEditorOwner& owner, QWidget* window,
                       QWidget* page)
    : QObject(window), m_app(app), m_policy(policy), m_owner(owner), m_window(window), m_page(page)
{
    for (const LineColumn& c : m_policy.storage.columns)
        m_columns << CompletedLineColumn(c);
    build(page);
}

void LineEditor::build(QWidget* page)
{
    m_grid = named(new Grid(page), QStringLiteral("GdMx"));
    m_grid->setFixedRows(1);
    // Each row keeps the number of the stored line it shows as rows come and go around it.
    const GridModel* model = m_grid->gridModel();
    m_lineNos.fill(0, m_grid->rows());
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        m_lineNos.insert(m_grid->fixedRows() + first, last - first + 1, 0);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
        m_lineNos.remove(m_grid->fixedRows() + first, last - first + 1);
    });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_lineNos.fill(0, m_grid->rows()); });
    m_txtEnter = named(new CellEditorBox(m_grid->viewport()), QStringLiteral("TxtEnter"));
    // The picker buttons stand inside the editor's right end: a click on them leaves the focus
    // in the editor, which stays open with its text until the picker has answered.
    m_cmdQuery = named(new QPushButton(QStringLiteral("?"), m_txtEnter), QStringLiteral("CmdQuery"));
    m_cmdSX = named(new QPushButton(m_policy.texts.attributePickerCaption, m_txtEnter), QStringLiteral("CmdSX"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtEnter, m_cmdQuery, m_cmdSX})
        w->hide();
    // The picker buttons act on the press and never take the focus themselves.
    for (QPushButton* b : {m_cmdQuery, m_cmdSX}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
    }
    m_txtEnter->installEventFilter(this);
    // The goods picker's keys open it from a code cell, also where a menu uses them (Alt+F).
    ClaimKeysBeforeMenus(m_txtEnter,
                         [this](const QKeyEvent& key) { return IsGoodsPickerKey(key) && m_cmdQuery->isVisible(); });
    if (m_policy.texts.cellEditorBack.isValid()) {
        QPalette pal = m_txtEnter->palette();
        pal.setColor(QPalette::Base, m_policy.texts.cellEditorBack);
        m_txtEnter->setPalette(pal);
    }

    m_picLRQ = named(new QWidget(page), QStringLiteral("PicLRQ"));
    auto* strip = new QHBoxLayout(m_picLRQ);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(named(new QLabel(QStringLiteral("货品编码："), m_picLRQ), QStringLiteral("Label1")));
    m_txtHPBM = named(new QLineEdit(m_picLRQ), QStringLiteral("TxtHPBM"));
    strip->addWidget(m_txtHPBM);
    m_cmdQry = named(new QPushButton(QStringLiteral("?"), m_picLRQ), QStringLiteral("CmdQry"));
    m_cmdQry->setToolTip(QStringLiteral("查找货品编码资料"));
    m_cmdQuery->setToolTip(m_cmdQry->toolTip());
    m_cmdSX->setToolTip(m_cmdQry->toolTip());
    strip->addWidget(m_cmdQry);
    strip->addWidget(named(new QLabel(QStringLiteral("数量："), m_picLRQ), QStringLiteral("Label2")));
    m_txtSL = named(new QLineEdit(m_picLRQ), QStringLiteral("TxtSL"));
    strip->addWidget(m_txtSL);
    m_cmdEnter = named(new QPushButton(QStringLiteral("增加货品"), m_picLRQ), QStringLiteral("CmdEnter"));
    m_cmdDel = named(new QPushButton(QStringLiteral("删除货品"), m_picLRQ), QStringLiteral("CmdDel"));
    strip->addWidget(m_cmdEnter);
    strip->addWidget(m_cmdDel);
    // The window gives the strip its designed width: the captions and buttons keep theirs,
    // the quantity box a quantity with its unit as the line shows it ("498.25 PCS"), and
    // the code box takes the rest.
    strip->setSpacing(2);
    for (QPushButton* b : {m_cmdEnter, m_cmdDel})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 10);
    // A narrower strip (the count's) shares what its captions and buttons leave between the two boxes.
    int rest = Grid::twipsToPixels(m_policy.design.stripWidth) - 6 * strip->spacing() - m_cmdEnter->maximumWidth() -
               m_cmdDel->maximumWidth() - Grid::twipsToPixels(255);
    for (QLabel* caption : m_picLRQ->findChildren<QLabel*>())
        rest -= caption->sizeHint().width();
    m_txtSL->setFixedWidth(
        std::min(m_txtSL->fontMetrics().horizontalAdvance(QStringLiteral("000.00 PCS")) + 10, std::max(0, rest / 2)));
    m_txtSL->installEventFilter(this);
    // The strip's boxes are always for typing: light cyan and all selected while focused.
    new EditFocusColour(m_txtSL, [] { return true; });
    new EditFocusColour(m_txtHPBM, [] { return true; }, nullptr,
                        m_policy.storage.stripCodeScanned ? EditFocusColour::SelectOnly : EditFocusColour::Tinted);
    m_cmdQry->setFixedWidth(Grid::twipsToPixels(255));
    m_picLRQ->hide();

    const auto command = [this](void (LineEditor::*step)()) { return [this, step] { run(step); }; };
    connect(m_cmdEnter, &QPushButton::clicked, this, command(&LineEditor::stripEnter));
    connect(m_cmdDel, &QPushButton::clicked, this, command(&LineEditor::deleteLine));
    // Enter in the strip's boxes runs its step and is swallowed there (see eventFilter).
    m_txtHPBM->installEventFilter(this);
    // Letters typed into the code box become upper case as they are typed, so that a code
    // typed in lower case adds to the line of its goods (a count's scanned codes stay as read).
    if (!m_policy.storage.stripCodeScanned)
        connect(m_txtHPBM, &QLineEdit::textEdited, this, [this](const QString& text) {
            const QString upper = text.toUpper();
            if (upper == text)
                return;
            const int at = m_txtHPBM->cursorPosition();
            m_txtHPBM->setText(upper);
            m_txtHPBM->setCursorPosition(at);
        });
    connect(m_txtEnter, &QLineEdit::returnPressed, this, command(&LineEditor::editorEnter));
    connect(m_grid, &Grid::clicked_, this, command(&LineEditor::GdMx_Click));
    // Scrolling the lines by hand ends an open cell edit: the grid takes the focus and the
    // editor's text is committed, as when the operator clicks elsewhere.
    for (QScrollBar* bar : {m_grid->verticalScrollBar(), m_grid->horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, command] {
            if (m_txtEnter->isHidden() || m_picking)
                return;
            m_grid->setFocus();
            command(&LineEditor::commitEditor)();
        });
    // A double click on a line shows its goods' picture, whether or not the document is edited.
    connect(m_grid, &Grid::doubleClicked_, this, [this](int row, int) {
        const MessageScope scope(m_window);
        const QString code = cell(row, LineRole::Code).trimmed();
        if (!code.isEmpty())
            ShowGoodsPicture(m_app, code, cell(row, LineRole::Name));
    });
    // The picker buttons open their pickers as any mouse button goes down on them; the left
    // one comes as pressed().
    connect(m_cmdQuery, &QPushButton::pressed, this, command(&LineEditor::pickCellGoods));
    connect(m_cmdSX, &QPushButton::pressed, this, command(&LineEditor::pickCellAttribute));
    m_cmdQuery->installEventFilter(this);
    m_cmdSX->installEventFilter(this);
    connect(m_cmdQry, &QPushButton::clicked, this, command(&LineEditor::pickStripGoods));
}

int LineEditor::col(LineRole role) const
{
    return m_policy.columnOf(role);
}

bool LineEditor::amountsHidden() const
{
    const int right = m_policy.pricing.priceRight == PriceRight::Profit ? m_app.CanSeeProfit : m_app.CanSeeCost;
    return m_app.WithPrices == 0 || right == 0;
}

bool LineEditor::discountsOn() const
{
    return m_policy.pricing.discountSetting != 0 && !amountsHidden() &&
           SettingValue(m_app.CurrentDatabase, m_policy.pricing.discountSetting) == 1;
}

QString LineEditor::cell(int row, LineRole role) const
{
    const int c = col(role);
    return c < 0 ? QString() : m_grid->textMatrix(row, c);
}

void LineEditor::setCell(int row, LineRole role, const QString& text)
{
    const int c = col(role);
    if (c >= 0)
        m_grid->setTextMatrix(row, c, text);
}

// True when `qty` of the goods on line `row` may be issued from the posted stock on the
// document's date; the document's other lines are not counted (its audit checks them
// all). Shows the shortage.
bool LineEditor::stockCovers(int row, double qty)
{
    if (!m_policy.audit.checksStock || qty == 0)
        return true;
    QString attr = cell(row, LineRole::Attribute).trimmed();
    const std::optional<StockShortage> shortage =
        CheckStockOnDate(m_app, cell(row, LineRole::Code).trimmed(), qty, m_owner.lineDate(), attr);
    if (!shortage)
        return true;
    MsgBox(StockShortageText(*shortage), MB::OKOnly | MB::Information, QString());
    return false;
}

// A typed goods code: with the attribute kept, a new code puts its goods on the row and
// moves to the attribute; without it, a code already on another row moves there instead.
void LineEditor::commitGoodsCode(int r, const QString& text)
{
    const int cCode = col(LineRole::Code);
    const QString code = text.trimmed().toUpper();
    if (!m_app.HpsxName.isEmpty()) {
        if (code != m_grid->textMatrix(r, cCode)) {
            putTypedGoods(code);
            m_grid->setCol(col(LineRole::Attribute));
        }
        return;
    }
    int same = -1;
    for (int i = 1; i < m_grid->rows() && same < 0; ++i)
        if (m_grid->textMatrix(i, cCode) == code)
            same = i;
    if (same > 0 && same != r) {
        MsgBox(QStringLiteral("相同的") + m_grid->textMatrix(0, cCode) + QStringLiteral("已经存在！"),
               MB::OKOnly | MB::Information, Tip);
        m_grid->setCurrent(same, cCode);
        m_curMxR = same;
    } else if (same < 0) {
        putTypedGoods(code);
    }
}

void LineEditor::linesChanged()
{
    ensureBlankLastRow();
    showCurrentLine();
    sumTotals();
}

void LineEditor::ensureBlankLastRow()
{
    if (!m_grid->textMatrix(m_grid->rows() - 1, col(LineRole::Code)).isEmpty())
        m_grid->setRows(m_grid->rows() + 1);
}

void LineEditor::putGoodsOnLine(int row, StockDocLine goods, double qty)
{
    // Every cell but the remark shows the goods' new line; the amount from the price as
    // the price pattern shows it, as a committed cell computes it.
    goods.qty = qty;
    goods.amount = qty * FormatNumber(goods.price, m_app.PriceFormat).toDouble();
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].role != LineRole::Remark)
            m_grid->setTextMatrix(row, c, m_columns[c].show(m_app, goods));
    markAlarms(row);
}

std::optional<double> LineEditor::shownFigure(const TypedFigure& figure, const QString& text)
{
    if (figure.refusal.isEmpty())
        return figure.value;
    MsgBox(figure.refusal, MB::OKOnly | (TypedNumber(text) ? MB::Information : MB::Exclamation), Tip);
    return std::nullopt;
}

std::optional<double> LineEditor::stripFigure(double held, double qty)
{
    return shownFigure(typedFigure(col(m_policy.storage.stripRole), QString::number(held + qty, 'g', 17)),
                       stripQuantityText());
}

QString LineEditor::stripQuantityText() const
{
    // A line's quantity a click copied into the box, unit and all, is the figure before its unit.
    const QString text = m_txtSL->text().trimmed();
    const int blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0 && !TypedNumber(text) && TypedNumber(text.left(blank)))
        return text.left(blank);
    return text;
}

void LineEditor::markAlarms(int row)
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_columns[c].alarm)
            continue;
        if (m_columns[c].alarm(*this, row))
            m_grid->setCellForeColor(row, c, QColor(Qt::red));
        else if (m_grid->cellForeColor(row, c) == QColor(Qt::red))
            m_grid->setCellForeColor(row, c, QColor());
    }
}

bool LineEditor::EnterHPBM()
{
    // Reaching the strip leaves the cell editor, which commits it first.
    commitEditor();
    const QString code = m_txtHPBM->text().trimmed();
    const int stripCol = col(m_policy.storage.stripRole);
    if (code.isEmpty() || stripCol < 0)
        return false;
    // The strip's quantity is read as its cell reads a typed figure; the figure the cell
    // then holds (the line's own plus the strip's) goes through the cell's rule.
    const QString typedText = stripQuantityText();
    const std::optional<double> qty = shownFigure(LineGridHost::typedFigure(stripCol, typedText), typedText);
    if (!qty || *qty == 0)
        return false;
    const bool ownRole = m_policy.storage.stripRole != LineRole::Quantity;
    for (int i = 1; i < m_grid->rows(); ++i) {
        if (cell(i, LineRole::Code).trimmed() != code)
            continue;
        const QString held = m_grid->textMatrix(i, stripCol);
        const double before = held.trimmed().isEmpty() ? 0.0 : LeadValue(held);
        const std::optional<double> figure = stripFigure(before, *qty);
        if (!figure)
            return false;
        m_curMxR = i;
        if (ownRole) {
            m_columns[stripCol].commit(*this, i, QString::number(*figure, 'g', 17));
            markAlarms(i);
        } else {
            const bool covered = !m_policy.storage.entryHeldToStock || stockCovers(i, *figure);
            // A refused increase adds nothing: the strip's quantity becomes 0.
            if (!covered)
                m_txtSL->setText(QStringLiteral("0"));
            // The line's quantity becomes the number alone, without its unit; its amount
            // follows from the quantity as the cell now shows it.
            setCell(i, LineRole::Quantity, NumText(covered ? *figure : before));
            setCell(i, LineRole::Amount, m_policy.storage.stripIncreasedAmountText(ShownQuantityTimesPrice(*this, i)));
        }
        showCurrentLine();
        sumTotals();
        return true;
    }
    // A new line of a figure of its own (a count) starts without it, so its rule has no
    // figure of the strip's to refuse; a new line's quantity goes through its cell's rule.
    const std::optional<double> figure = ownRole ? qty : stripFigure(0, *qty);
    if (!figure)
        return false;
    bool added = false;
    const std::optional<StockDocLine> goods = GoodsForLine(
        m_app, m_policy, code, m_policy.pricing.stripPriceForParty ? m_owner.lineCounterParty() : QString(),
        m_owner.lineDate());
    if (!goods) {
        MsgBox(UnknownStripGoodsText(m_app.GoodsTerm, code, m_grid->textMatrix(0, col(LineRole::Code))),
               MB::OKOnly | MB::Information, Tip);
    } else {
        int row = m_grid->rows() - 1;
        if (!cell(row, LineRole::Code).trimmed().isEmpty())
            m_grid->setRows(++row + 1);
        // The proposed price whether or not the operator may see cost prices: a
        // hidden price is still the goods' price, never 0.
        putGoodsOnLine(row, *goods, *figure);
        // A department's line from the strip has no price before discount and no discount
        // (the goods' line holds 0 for both): both cells stay empty, and the line is stored
        // with the discount 0.
        if (m_policy.department()) {
            setCell(row, LineRole::OriginalPrice, QString());
            setCell(row, LineRole::Discount, QString());
        }
        m_curMxR = row;
        // A line of a figure of its own (a count) starts without it, as a code typed into
        // the grid does; the strip's quantity adds to it once the line stands.
        if (!ownRole) {
            // The new line's quantity is the general text of the figure with the unit, its
            // price and amount plain numbers.
            setCell(row, LineRole::Quantity, GeneralNumberText(*figure) + QLatin1Char(' ') + goods->unit);
            proposePrice(row, NumText(goods->price));
            setCell(row, LineRole::Amount, NumText(ShownQuantityTimesPrice(*this, row)));
        }
        added = true;
    }
    linesChanged();
    return added;
}

void LineEditor::proposePrice(int row, const QString& price)
{
    setCell(row, LineRole::Price, price);
    if (m_policy.pricing.discountSetting != 0)
        setCell(row, LineRole::OriginalPrice, price);
}

// The goods of a code typed into the code cell, put on the current line.
void LineEditor::putTypedGoods(const QString& code)
{
    if (code.isEmpty())
        return;
    const std::optional<StockDocLine> goods =
        GoodsForLine(m_app, m_policy, code, m_owner.lineCounterParty(), m_owner.lineDate());
    if (!goods) {
        const QString header = m_grid->textMatrix(0, col(LineRole::Code));
        const auto& told = m_policy.texts.unknownCellGoods;
        MsgBox(told ? told(m_app.GoodsTerm, header)
                    : m_app.GoodsTerm + QStringLiteral("资料库中不存在这个") + header +
                          QStringLiteral("！\r\r请在顶部 “货品编码”栏输入模糊查找条件，并点击“？”按钮查找系统中存在的") +
                          header + QStringLiteral("，\r\r或在基础数据中增加新的") + m_app.GoodsTerm +
                          QStringLiteral("资料！"),
               MB::OKOnly | MB::Information, Tip);
    } else {
        const double qty = m_policy.storage.entryHeldToStock && m_app.NoOverIssue != 0 ? 0 : 1;
        const QString attribute = cell(m_curMxR, LineRole::Attribute);
        const QString original = cell(m_curMxR, LineRole::OriginalPrice);
        // A typed code's line starts undiscounted in either mode, a department's too.
        StockDocLine typed = *goods;
        typed.discount = 1;
        putGoodsOnLine(m_curMxR, typed, qty);
        setCell(m_curMxR, LineRole::Attribute, m_policy.storage.codeChangeKeepsAttribute ? attribute : QString());
        // Without discounts (a department's issue) the price before discount is no price of
        // the goods: its cell stays as the line had it.
        if (m_policy.pricing.discountSetting == 0)
            setCell(m_curMxR, LineRole::OriginalPrice, original);
        if (m_policy.pricing.typedPriceText) {
            proposePrice(m_curMxR, m_policy.pricing.typedPriceText(m_app, goods->goods, m_owner.lineCounterParty(),
                                                                    m_owner.lineDate(), goods->price));
            setCell(m_curMxR, LineRole::Amount, NumText(RoundToPattern(goods->price * qty, m_app.PriceFormat)));
        }
    }
    sumTotals();
    ensureBlankLastRow();
}

void LineEditor::GdMx_Click()
{
    commitEditor();
    m_curMxR = std::max(1, m_grid->row());
    showCurrentLine();
    m_curMxC = m_grid->col();
    if (m_curMxC == col(LineRole::Code)) {
        const int last = m_policy.storage.codeClickSelectsTo;
        m_grid->setColSel(last >= 0 ? std::min(last, m_grid->cols() - 1) : col(LineRole::Remark));
    }
    if (!m_owner.linesEditable())
        return;
    const bool hasGoods = !cell(m_curMxR, LineRole::Code).trimmed().isEmpty();
    if (m_curMxC >= 0 && m_curMxC < m_columns.size() && m_columns[m_curMxC].editable(*this, hasGoods))
        placeCellEditor();
    // The strip mirrors the line: its code, and its quantity cell as it reads, with the unit.
    m_txtHPBM->setText(cell(m_grid->row(), LineRole::Code));
    m_txtSL->setText(cell(m_grid->row(), m_policy.storage.stripRole));
}

void LineEditor::editAt(int row, LineRole role)
{
    m_grid->setCurrent(row, std::max(0, col(role)));
    GdMx_Click();
}

void LineEditor::placeCellEditor()
{
    const QRect rect = m_grid->cellRect(m_curMxR, m_curMxC);
    // The offset is reckoned on the page the grid stands on.
    const QRect place = m_editorOffset ? m_grid->floatingEditorRect(m_curMxR, m_curMxC, m_grid->parentWidget(),
                                                                    *m_editorOffset)
                                       : rect;
    m_txtEnter->setGeometry(place);
    const QString text = m_grid->textMatrix(m_curMxR, m_curMxC);
    const LineColumn& column = m_columns[m_curMxC];
    m_txtEnter->setText(column.editText ? column.editText(text) : text);
    m_txtEnter->show();
    m_txtEnter->raise();
    m_txtEnter->setFocus();
    m_txtEnter->selectAll();
    m_txtEnter->setReadOnly(m_policy.storage.attributeFromPicker && m_curMxC == col(LineRole::Attribute));
    QPushButton* picker = m_curMxC == col(LineRole::Code)        ? m_cmdQuery
                          : m_curMxC == col(LineRole::Attribute) ? m_cmdSX
                                                                 : nullptr;
    // The picker button stands inside the editor's right end, 255 twips wide, from 25 twips
    // below its top to 5 twips above its bottom.
    if (picker) {
        const int w = Px(255);
        picker->setGeometry(rect.width() - w, Px(25), w, rect.height() - Px(30));
        picker->show();
        picker->raise();
    }
}

void LineEditor::emptyLine(int row)
{
    if (m_grid->rows() > 2) {
        m_grid->removeItem(row);
        return;
    }
    for (int c = 0; c < m_grid->cols(); ++c)
        m_grid->setTextMatrix(1, c, QString());
    m_lineNos[1] = 0;
}

void LineEditor::TxtEnter_LostFocus()
{
    m_cmdQuery->hide();
    m_cmdSX->hide();
    if (!m_owner.linesEditable() || m_txtEnter->isHidden())
        return;
    m_txtEnter->hide();
    const int r = m_curMxR;
    const QString text = m_txtEnter->text();
    if (m_curMxC == col(LineRole::Code) && text.trimmed().isEmpty()) {
        if (!cell(r, LineRole::Code).trimmed().isEmpty() &&
            MsgBox(QStringLiteral("真的要删除") + m_app.GoodsTerm + QLatin1Char('[') +
                       cell(r, LineRole::Name).trimmed() + QStringLiteral("]吗？"),
                   MB::YesNo | MB::Question, Tip) == MB::Yes)
            emptyLine(r);
        // Whatever the answer, nothing is committed, and Enter opens the code cell again.
        m_curMxC = col(LineRole::Name);
        sumTotals();
        return;
    }
    if (m_curMxC < 0 || m_curMxC >= m_columns.size())
        return;
    const LineColumn& column = m_columns[m_curMxC];
    QString committed = text;
    if (column.numeric.value_or(false)) {
        // A figure that is no number, or that the column refuses, is refused; the cell keeps what it held.
        const QString typed = figureBeforeUnit(text, AfterSpace(cell(r, m_policy.storage.unitRole)));
        const std::optional<double> figure = shownFigure(typedFigure(m_curMxC, typed), typed);
        if (!figure)
            return;
        committed = QString::number(*figure, 'g', 17);
    }
    column.commit(*this, r, committed);
    markAlarms(r);
    sumTotals();
}

TypedFigure LineEditor::typedFigure(int c, const QString& text) const
{
    const TypedFigure typed = LineGridHost::typedFigure(c, text);
    if (!typed.refusal.isEmpty() || c < 0 || c >= m_columns.size() || !m_columns[c].figure)
        return typed;
    return m_columns[c].figure(m_app, typed.value);
}

void LineEditor::commitEditor()
{
    while (!m_txtEnter->isHidden())
        TxtEnter_LostFocus();
}

void LineEditor::editorEnter()
{
    m_grid->setFocus();
    TxtEnter_LostFocus();
    if (m_curMxC < 0 || m_curMxC >= m_columns.size())
        return;
    const NextCell next = m_columns[m_curMxC].next(*this, m_curMxR);
    editAt(std::min(m_curMxR + next.rowStep, m_grid->rows() - 1), next.role);
}

void LineEditor::run(void (LineEditor::*step)())
{
    // What the operator does in the lines is a command of the window: its messages stand
    // over it, and the keys typed while it runs go to the box it leaves the focus in.
    const MessageScope scope(m_window);
    const KeysWaitForFocus keys(m_window);
    (this->*step)();
}

void LineEditor::sumTotals()
{
    double sum = 0;
    for (int r = 1; r < m_grid->rows(); ++r) {
        if (cell(r, LineRole::Code).trimmed().isEmpty())
            break;
        sum += cell(r, LineRole::Amount).toDouble();
    }
    m_owner.lineTotalChanged(sum);
}

void LineEditor::showCurrentLine()
{
    m_grid->setRow(std::clamp(m_curMxR, 1, std::max(1, m_grid->rows() - 1)));
    int lines = 0;
    const int last = m_grid->rows() - 1;
    if (!(m_grid->rows() == 2 && m_grid->textMatrix(1, 0).trimmed().isEmpty()))
        lines = m_grid->textMatrix(last, 0).trimmed().isEmpty() ? m_grid->rows() - 2 : m_grid->rows() - 1;
    m_owner.lineMoved(lines, m_curMxR);
}

void LineEditor::stripEnter()
{
    EnterHPBM();
    if (!m_app.HpsxName.isEmpty() && cell(m_curMxR, LineRole::Attribute).isEmpty()) {
        m_grid->setCol(col(LineRole::Attribute));
        GdMx_Click();
    } else {
        m_txtHPBM->setFocus();
    }
}

void LineEditor::stripCodeEnter()
{
    m_txtHPBM->setText(m_txtHPBM->text().toUpper());
    m_txtSL->setFocus();
    m_txtSL->setText(QStringLiteral("1"));
    m_cmdEnter->click();
}

void LineEditor::stripQtyEnter()
{
    if (m_txtHPBM->text().trimmed().isEmpty())
        m_txtHPBM->setFocus();
    else
        m_cmdEnter->click();
}

void LineEditor::deleteLine()
{
    commitEditor();
    const QString code = m_txtHPBM->text().trimmed();
    if (code.isEmpty() || m_curMxR < 1 || m_curMxR > m_grid->rows() - 1 ||
        cell(m_curMxR, LineRole::Code).trimmed() != code) {
        MsgBox(QStringLiteral("请点击要删除的行！"), MB::OKOnly | MB::Information, Tip);
        return;
    }
    if (MsgBox(QStringLiteral("真的要删除第 %1 行").arg(m_curMxR) + m_app.GoodsTerm + QLatin1Char('[') +
                   cell(m_curMxR, LineRole::Name).trimmed() + QStringLiteral("] 吗？"),
               MB::YesNo | MB::Question, Tip) == MB::Yes)
        emptyLine(m_curMxR);
    m_curMxR = std::min(m_curMxR, m_grid->rows() - 1);
    showCurrentLine();
    sumTotals();
}

void LineEditor::clear()
{
    m_grid->setCols(m_columns.size());
    m_grid->setRows(2);
    m_grid->clear();
    QStringList headers;
    for (const LineColumn& c : m_columns)
        headers << (c.header.isEmpty() && c.defaultHeader ? c.defaultHeader(m_app) : c.header);
    m_grid->setHeaders(headers);
    for (int c = 0; c < m_columns.size(); ++c)
        m_grid->setFixedAlignment(c, Qt::AlignCenter);
    for (int c = 0; c < m_columns.size(); ++c)
        if (!m_columns[c].share->shown() || !m_columns[c].shown(*this))
            m_grid->setColWidth(c, 0);
    m_lineNos.fill(0);
    m_curMxR = 1;
}

void LineEditor::show(const StockDoc& doc, bool whole)
{
    if (doc.lines.isEmpty())
        return;
    m_grid->setRows(doc.lines.size() + (whole ? 2 : 1));
    double qty = 0;
    double amount = 0;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const StockDocLine& l = doc.lines[i];
        const int row = i + 1;
        for (int c = 0; c < m_columns.size(); ++c)
            m_grid->setTextMatrix(row, c, m_columns[c].show(m_app, l));
        m_lineNos[row] = l.lineNo;
        if (l.backColour || l.foreColour)
            PaintRowColours(m_grid, row, l.backColour, l.foreColour);
        markAlarms(row);
        qty += l.qty;
        amount += RoundToPattern(l.amount, m_app.AmountFormat);
    }
    if (!whole)
        return;
    const int totals = doc.lines.size() + 1;
    setCell(totals, LineRole::Quantity, NumText(qty));
    setCell(totals, LineRole::Amount, FormatNumber(amount, m_app.AmountFormat));
    markAlarms(totals);
    m_curMxR = 1;
    showCurrentLine();
}

QVector<StockDocLine> LineEditor::read(const StockDoc* replaced) const
{
    QHash<int, const StockDocLine*> stored;
    if (replaced)
        for (const StockDocLine& l : replaced->lines)
            stored.insert(l.lineNo, &l);
    QVector<StockDocLine> lines;
    for (int r = 1; r < m_grid->rows(); ++r) {
        StockDocLine l;
        for (int c = 0; c < m_columns.size(); ++c)
            m_columns[c].store(l, m_grid->textMatrix(r, c));
        if (l.goods.isEmpty())
            continue;
        // A row that still holds the goods of the stored line it showed is that line, wherever
        // lines deleted or added before it moved it: the save gives it the colours stored for it now.
        const StockDocLine* was = stored.value(m_lineNos.value(r));
        if (was && m_lineNos.value(r) > 0 && was->goods.compare(l.goods, Qt::CaseInsensitive) == 0) {
            l.lineNo = was->lineNo;
            l.backColour = was->backColour;
            l.foreColour = was->foreColour;
        }
        lines << l;
    }
    return lines;
}

bool LineEditor::hasLines() const
{
    return !cell(1, LineRole::Code).trimmed().isEmpty();
}

void LineEditor::startEditing()
{
    m_picLRQ->show();
    const int last = m_grid->rows() - 1;
    if (m_grid->textMatrix(last, 0).isEmpty()) {
        setCell(last, LineRole::Quantity, QString());
        setCell(last, LineRole::Amount, QString());
    }
}

void LineEditor::stopEditing()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_picLRQ, m_cmdQuery, m_cmdSX, m_txtEnter})
        w->hide();
}

int LineEditor::fitColumns(int gridTwips)
{
    // Each shown column takes its share of the grid's width; while prices and amounts are
    // hidden, the price's share goes to the name and the amount's to the remark.
    const bool discounts = discountsOn();
    const auto share = [&](int c) {
        const LineColumn& column = m_columns[c];
        return (discounts && column.discountShare ? *column.discountShare : *column.share).of(gridTwips);
    };
    QVector<int> widths(m_columns.size(), 0);
    for (int c = 0; c < m_columns.size(); ++c)
        widths[c] = share(c);
    if (amountsHidden()) {
        const auto move = [&](LineRole from, LineRole to) {
            const int f = m_policy.columnOf(from);
            const int t = m_policy.columnOf(to);
            if (f >= 0 && t >= 0)
                widths[t] += widths[f];
        };
        move(LineRole::Price, LineRole::Name);
        move(LineRole::Amount, LineRole::Remark);
    }
    int total = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (!m_grid->colEnterable(c))
            continue;
        m_grid->setColWidth(c, std::max(0, widths[c]));
        total += Grid::twipsToPixels(std::max(0, widths[c]));
    }
    return total;
}

void LineEditor::pickIntoEditor(QPushButton* button, const std::function<QString()>& pick)
{
    // The editor stays open over its cell with the text the picker searches with; while the
    // picker is open only the picker commits it (in batch mode, one chosen goods after another).
    m_picking = true;
    const QString answer = pick();
    m_picking = false;
    button->setDown(false);
    // Then the editor's text is committed as typed, and the editor opens again on the cell
    // the grid stood on (after a batch pick, the blank last row), whatever cell the commit
    // moved to, and takes the answer as typed text.
    const int row = m_grid->row();
    const int c = m_grid->col();
    commitEditor();
    m_grid->setCurrent(std::min(row, m_grid->rows() - 1), c);
    GdMx_Click();
    if (!answer.isEmpty() && !m_txtEnter->isHidden())
        m_txtEnter->setText(answer);
}

bool LineEditor::quickAddOffered() const
{
    return m_policy.storage.pickerQuickAdd && HasRight(m_app, RightBasicData, RightItem1);
}

void LineEditor::pickStripGoods()
{
    GoodsPickRequest request;
    request.preset = m_txtHPBM->text();
    request.supplier = m_owner.lineGoodsFilter();
    request.quickAdd = quickAddOffered();
    m_page->setEnabled(false);
    const QString code = PickGoods(m_app, request, m_window);
    m_page->setEnabled(true);
    if (!code.isEmpty()) {
        m_txtHPBM->setText(code);
        if (!m_policy.storage.stripCodeScanned)
            m_txtSL->setFocus();
    }
}

void LineEditor::pickCellGoods()
{
    if (!m_owner.linesEditable())
        return;
    GoodsPickRequest request;
    request.preset = m_txtEnter->text();
    request.host = this;
    request.supplier = m_owner.lineGoodsFilter();
    request.quickAdd = quickAddOffered();
    pickIntoEditor(m_cmdQuery, [&] { return PickGoods(m_app, request, m_window); });
}

void LineEditor::pickCellAttribute()
{
    if (!m_owner.linesEditable())
        return;
    const int r = m_curMxR;
    const QString goods = cell(r, LineRole::Code);
    AttributePickRequest request{m_txtEnter->text(), goods, m_owner.lineDate(),
                                 m_policy.storage.attributeOut ? StockDirection::Out : StockDirection::In,
                                 m_app.GoodsTerm + QStringLiteral("编码：") + goods + QStringLiteral(" 品名规格：") +
                                     cell(r, LineRole::Name) + QStringLiteral(" 单位：") +
                                     AfterSpace(cell(r, m_policy.storage.unitRole))};
    pickIntoEditor(m_cmdSX, [&] { return PickAttributeValue(m_app, request, m_window); });
}

bool LineEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The editor commits when the focus moves elsewhere in the window; leaving the
    // window, or a picker opening over it, commits nothing.
    if (watched == m_txtEnter && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!m_picking && !m_txtEnter->isHidden() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            TxtEnter_LostFocus();
    }
    // The strip's quantity box by the number its text holds (BoxValue: the leading number,
    // 0 without one): entering it with 0 there offers one piece, selected so that typing
    // replaces it; leaving it with a number below zero leaves "0", whatever the kind and the
    // negative-quantity setting. Enter in the box takes the figure as typed. Keys typed into
    // the box before its window has the keyboard back (a picker just closed) are kept: the
    // window's return enters the box again only while nothing was typed there.
    const auto reentered = [this](QEvent* e) {
        return static_cast<QFocusEvent*>(e)->reason() == Qt::ActiveWindowFocusReason && m_txtSL->isModified();
    };
    if (watched == m_txtSL && event->type() == QEvent::FocusIn && !reentered(event)) {
        if (BoxValue(m_txtSL->text()) == 0)
            m_txtSL->setText(QStringLiteral("1"));
        m_txtSL->selectAll();
    }
    if (watched == m_txtSL && event->type() == QEvent::FocusOut && BoxValue(m_txtSL->text()) < 0)
        m_txtSL->setText(QStringLiteral("0"));
    // Enter in the strip's boxes is swallowed: the step it runs may move the focus elsewhere
    // (the cell editor on the new line's attribute cell), and the key goes no further than
    // the box it was typed into. The count's code box leaves Enter alone.
    if ((watched == m_txtHPBM || watched == m_txtSL) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !(watched == m_txtHPBM && m_policy.storage.stripCodeScanned)) {
            run(watched == m_txtHPBM ? &LineEditor::stripCodeEnter : &LineEditor::stripQtyEnter);
            return true;
        }
    }
    if ((watched == m_cmdQuery || watched == m_cmdSX) && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        run(watched == m_cmdQuery ? &LineEditor::pickCellGoods : &LineEditor::pickCellAttribute);
        return true;
    }
    if (watched == m_txtEnter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsGoodsPickerKey(*key) && m_cmdQuery->isVisible()) {
            run(&LineEditor::pickCellGoods);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
