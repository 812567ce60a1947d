// The customer window's quotation grid: loading, in-place editing through the
// cell editor TxtEnter, each committed cell written to the quotations at once,
// and the search bar.

#include "basicdata/A2.h"
#include "basicdata/QueryGoods.h"

#include "core/App.h"
#include "widgets/BackColour.h"
#include "widgets/BusyPointer.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/KeyHandOver.h"
#include "widgets/KeysBeforeMenus.h"
#include "core/SqlText.h"
#include "forms/RecordListGrid.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "platform/SqlFunctions.h"
#include "widgets/DesignPlacement.h"
#include "widgets/WidgetHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

const QColor EditorBack(0xC0, 0xFF, 0xC0);  // &HC0FFC0
// The quotation grid's place in its frame, in twips.
constexpr int QuoteGridLeft = 120;
constexpr int QuoteGridTop = 240;
// How far the button behind the search bar reaches out around it, in pixels.
constexpr int SearchBarEdge = 2;
const QString Hint = QStringLiteral("提示");

}  // namespace

void A2::buildQuotePanel()
{
    Frmbj = new QGroupBox(QStringLiteral("报价记录"), Client);
    Frmbj->setObjectName(QStringLiteral("Frmbj"));
    FrmQ = new QWidget(Frmbj);
    FrmQ->setObjectName(QStringLiteral("FrmQ"));
    SetBackColour(FrmQ, EditorBack);
    auto* search = new QHBoxLayout(FrmQ);
    search->setContentsMargins(6, 4, 6, 4);
    CmbC = new QComboBox(FrmQ);
    CmbC->setObjectName(QStringLiteral("CmbC"));
    CmbC->addItems({app.GoodsTerm + QStringLiteral("编码"), QStringLiteral("品名规格"), QStringLiteral("备注")});
    cmbGx = new QComboBox(FrmQ);
    cmbGx->setObjectName(QStringLiteral("cmbGx"));
    cmbGx->addItems({QStringLiteral("等于"), QStringLiteral("包含")});
    cmbGx->setCurrentIndex(1);
    TxtBJ = new QLineEdit(FrmQ);
    TxtBJ->setObjectName(QStringLiteral("TxtBJ"));
    CmdBJ0 = new QPushButton(QStringLiteral("查 找"), FrmQ);
    CmdBJ0->setObjectName(QStringLiteral("CmdBJ0"));
    CmdBJ1 = new QPushButton(QStringLiteral("取 消"), FrmQ);
    CmdBJ1->setObjectName(QStringLiteral("CmdBJ1"));
    search->addWidget(CmbC);
    search->addWidget(cmbGx);
    search->addWidget(TxtBJ, 1);
    search->addWidget(CmdBJ0);
    search->addWidget(CmdBJ1);
    connect(CmdBJ0, &QPushButton::clicked, this, [this] { CmdBJ_Click(0); });
    connect(CmdBJ1, &QPushButton::clicked, this, [this] { CmdBJ_Click(1); });
    // The caption-less button behind the search bar, a little larger, shows
    // its rim around it; it goes and comes with the bar.
    CmdQ = new QPushButton(Frmbj);
    CmdQ->setObjectName(QStringLiteral("CmdQ"));
    SetBackColour(CmdQ, EditorBack);
    FrmQ->hide();
    CmdQ->hide();

    GdMxGrid = new Grid(Frmbj);
    GdMxGrid->setObjectName(QStringLiteral("GdMx"));
    CmdQ->raise();
    FrmQ->raise();
    OnResize(Frmbj, [this] { placeQuotePanel(); });
    TxtEnterBox = new QLineEdit(Frmbj);
    TxtEnterBox->setObjectName(QStringLiteral("TxtEnter"));
    SetBackColour(TxtEnterBox, EditorBack, QColor(0, 0, 0xFF));
    TxtEnterBox->setFrame(false);
    TxtEnterBox->hide();
    TxtEnterBox->installEventFilter(this);
    CmdQuery = new QPushButton(QStringLiteral("?"), Frmbj);
    CmdQuery->setObjectName(QStringLiteral("CmdQuery"));
    CmdQuery->setToolTip(QStringLiteral("查找货品编码资料"));
    CmdQuery->setAutoDefault(false);
    // A press on "?" leaves the focus in the editor: the grid would take it and
    // commit the search text as a goods code before the picker opens.
    CmdQuery->setFocusPolicy(Qt::ClickFocus);
    CmdQuery->setFocusProxy(TxtEnterBox);
    CmdQuery->hide();
    CmdQuery->installEventFilter(this);
    // The picker's keys open it from the code cell, also where the main menu
    // uses them ("&F.综合报表" is Alt+F).
    ClaimKeysBeforeMenus(TxtEnterBox,
                         [this](const QKeyEvent& key) { return IsGoodsPickerKey(key) && !CmdQuery->isHidden(); });
    // The picker opens as any button goes down on "?"; the left one comes as pressed().
    connect(CmdQuery, &QPushButton::pressed, this, &A2::CmdQuery_MouseDown);
    connect(GdMxGrid, &Grid::clicked_, this, [this] { GdMx_Click(); });
    // Scrolling the lines by hand ends an open cell edit: the grid takes the
    // focus and the editor's text is committed, as when the clerk clicks elsewhere.
    for (QScrollBar* bar : {GdMxGrid->verticalScrollBar(), GdMxGrid->horizontalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, &A2::endQuoteCellEdit);
    GdMxGrid->installEventFilter(this);
    // So does a press on a column's caption, before its sort is offered: the
    // sort moves the lines under an open editor.
    connect(GdMxGrid->horizontalHeader(), &QHeaderView::sectionPressed, this, &A2::endQuoteCellEdit);
    connect(GdMxGrid, &Grid::rowColChanged, this,
            [this](int row, int col) { FitGridColumn(app, GdMxGrid, col, GdMxGrid->textMatrix(row, col)); });
    RowColourTarget colours;
    colours.table = QStringLiteral("KhPrice");
    colours.keyColumns = {QStringLiteral("F1"), QStringLiteral("F0")};
    colours.keyValues = [this](int row) { return QVariantList{GdMxGrid->textMatrix(row, 0), boxText(0)}; };
    new GridContextMenu(app, GdMxGrid, colours);
    QuoteSort = new ColumnSortMenu(
        GdMxGrid, [](int c) { return c == 3 ? ColumnSortMenu::Kind::Number : ColumnSortMenu::Kind::Text; }, 3);
    // Only the right-button popup waits for browsing; the sort is offered in every state.
    QuoteSort->offerWhileEditing();
    SetQuoteGridHeader();
}

void A2::SetQuoteGridHeader()
{
    const QSignalBlocker block(GdMxGrid);
    GdMxGrid->setCols(6);
    GdMxGrid->setRows(2);
    GdMxGrid->clear();
    GdMxGrid->setHeaders({app.GoodsTerm + QStringLiteral("编码"), QStringLiteral("品名规格"), QStringLiteral("单位"),
                          QStringLiteral("报价"), QStringLiteral("备注"), QStringLiteral("报价日期")});
    for (int c = 0; c < 6; ++c)
        GdMxGrid->setFixedAlignment(c, Qt::AlignCenter);
    CurMxR = 1;
}

void A2::placeQuotePanel()
{
    // The grid is 350 twips less high than its frame, under the frame's
    // caption; the search bar lies over its first lines while it is shown.
    const int top = std::max(Px(QuoteGridTop), Frmbj->contentsRect().top());
    const int width = std::max(0, Frmbj->width() - 2 * Px(QuoteGridLeft));
    GdMxGrid->setGeometry(Px(QuoteGridLeft), top, width, Px(std::max(0, Twips(Frmbj->height()) - 350)));
    FrmQ->setGeometry(GdMxGrid->x(), top, width, FrmQ->sizeHint().height());
    const QMargins edge(SearchBarEdge, SearchBarEdge, SearchBarEdge, SearchBarEdge);
    CmdQ->setGeometry(FrmQ->geometry().marginsAdded(edge));
}

void A2::placeQuoteColumns()
{
    // The columns share the grid's width and follow it: a seventh each, the
    // name and spec two, the unit half of one.
    const int seventh = RecordListWidthTwips(GdMxGrid) / 7;
    const int widths[6] = {seventh, 2 * seventh, seventh / 2, seventh, seventh, seventh};
    for (int c = 0; c < 6; ++c)
        GdMxGrid->setColWidth(c, widths[c]);
}

void A2::LoadQuoteGrid()
{
    SetQuoteGridHeader();
    // The window takes no input and shows the hourglass while the grid fills;
    // a failed read is told first, then the window takes input again.
    const BusyWindow busy(this);
    QVector<QuoteLine> lines;
    QString failed;
    try {
        LoadQuotes(app.CurrentDatabase, boxText(0), app.PriceFormat, lines);
    } catch (const DbError& e) {
        failed = e.description();
    }
    // The lines read before a failure stay; they show once the failure is told.
    GdMxGrid->setRedraw(false);
    if (!lines.isEmpty()) {
        std::vector<QString> cells;
        cells.reserve(size_t(lines.size()) * 6);
        for (const QuoteLine& l : lines)
            for (const QString& t : {l.goods, l.nameSpec, l.unit, l.price, l.remark, l.date})
                cells.push_back(t);
        const QSignalBlocker block(GdMxGrid);
        GdMxGrid->load(int(lines.size()), 6, std::move(cells));
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].back != 0 || lines[i].fore != 0)
                PaintRowColours(GdMxGrid, i + 1, lines[i].back, lines[i].fore);
    }
    if (!failed.isEmpty())
        MsgBox(failed);
    GdMxGrid->setRedraw(true);
}

void A2::endQuoteCellEdit()
{
    if (TxtEnterBox->isHidden())
        return;
    GdMxGrid->setFocus();
    TxtEnter_LostFocus();
}

bool A2::lineHasCode(int row) const
{
    return row >= 1 && !GdMxGrid->textMatrix(row, 0).trimmed().isEmpty();
}

bool A2::storeQuote(const std::function<void(Database&)>& write)
{
    try {
        write(app.CurrentDatabase);
        return true;
    } catch (const DbError& e) {
        MsgBox(e.description());
        return false;
    }
}

void A2::CmdBJ_Click(int index)
{
    if (index == 0) {
        const QString text = SqlSafe(TxtBJ->text());
        TxtBJ->setText(text);
        if (text.isEmpty()) {
            MsgBox(QStringLiteral("请输入查找条件！"));
            return;
        }
        const int column = CmbC->currentIndex() == 0 ? 0 : CmbC->currentIndex() == 1 ? 1 : 4;
        QVector<QuoteLine> lines;
        for (int r = 1; r < GdMxGrid->rows(); ++r)
            lines.push_back({GdMxGrid->textMatrix(r, 0), GdMxGrid->textMatrix(r, 1), {}, {},
                             GdMxGrid->textMatrix(r, 4), {}, 0, 0});
        const int found = FindQuoteLine(lines, column, text, cmbGx->currentIndex() == 1);
        if (found < 0) {
            MsgBox(QStringLiteral("没找到符合条件的记录！"));
        } else {
            GdMxGrid->setTopRow(found + 1);
            GdMxGrid->selectRows(found + 1, found + 1);
        }
    }
    hideSearch();
}

void A2::GdMx_Click()
{
    QCoreApplication::processEvents();
    while (!TxtEnterBox->isHidden()) {
        TxtEnter_LostFocus();
        QCoreApplication::processEvents();
    }
    CurMxR = GdMxGrid->row();
    QuoteEditCol = GdMxGrid->col();
    if (QuoteEditCol == 0) {
        const QSignalBlocker block(GdMxGrid);
        GdMxGrid->selectRows(CurMxR, CurMxR);
    }
    if (Edstu == 0)
        return;
    if (SqlSafe(boxText(0)).isEmpty()) {
        Txt[0]->setFocus();
        return;
    }
    const bool editable = QuoteEditCol == 0 || ((QuoteEditCol == 3 || QuoteEditCol == 4) && lineHasCode(CurMxR));
    if (editable)
        PlaceQuoteEditor();
}

QRect A2::quoteEditorTwips(int row, int col) const
{
    // The cell's place in the grid's client area (inside its border, the
    // caption row included); the editor stands in the frame 115 twips right
    // of and 210 twips below that place, at the cell's size.
    const QRect cell = GdMxGrid->cellRect(row, col);
    const QPoint inGrid = GdMxGrid->viewport()->mapTo(GdMxGrid, cell.topLeft()) - GdMxGrid->contentsRect().topLeft();
    return {Twips(inGrid.x()) + 115, Twips(inGrid.y()) + 210, Twips(cell.width()), Twips(cell.height())};
}

void A2::PlaceQuoteEditor()
{
    const QRect editor = quoteEditorTwips(CurMxR, QuoteEditCol);
    TxtEnterBox->setGeometry(TwipsRect(editor.x(), editor.y(), editor.width(), editor.height()));
    TxtEnterBox->setMaxLength(QuoteEditCol == 4 ? 50 : 32767);
    TxtEnterBox->setText(GdMxGrid->textMatrix(CurMxR, QuoteEditCol));
    TxtEnterBox->show();
    TxtEnterBox->raise();
    TxtEnterBox->setFocus();
    TxtEnterBox->selectAll();
    if (QuoteEditCol == 0) {
        // Inside the editor's right end: 25 twips below its top, 30 twips less high.
        const int w = Twips(std::min(24, TxtEnterBox->width() / 3));
        CmdQuery->setGeometry(
            TwipsRect(editor.x() + editor.width() - w, editor.y() + 25, w, editor.height() - 30));
        CmdQuery->show();
        CmdQuery->raise();
    }
}

bool A2::TxtEnter_KeyDown(QKeyEvent* key)
{
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // Keys typed while the editor moves on (a column fitted to its text turns the event
        // loop) go to the cell it ends in.
        const KeysWaitForFocus keys(TxtEnterBox);
        const int edited = QuoteEditCol;
        TxtEnter_LostFocus();
        // An emptied code leaves QuoteEditCol at 1: the editor stays on the cell it was in.
        int row = CurMxR;
        int col = edited;
        if (QuoteEditCol == 0)
            col = lineHasCode(CurMxR) ? 3 : 0;
        else if (QuoteEditCol == 3)
            col = 4;
        else if (QuoteEditCol == 4) {
            col = 0;
            row = std::min(CurMxR + 1, GdMxGrid->rows() - 1);
        }
        {
            const QSignalBlocker block(GdMxGrid);
            GdMxGrid->setCurrent(row, col);
        }
        GdMx_Click();
        return true;
    }
    if (IsGoodsPickerKey(*key) && !CmdQuery->isHidden()) {
        CmdQuery_MouseDown();
        return true;
    }
    return false;
}

void A2::CmdQuery_MouseDown()
{
    // The editor's text is the picker's search, not a line's value: the cell
    // keeps what it held while the picker is open. In batch mode the picker
    // types each chosen goods into the grid itself (LineGridHost).
    GoodsPickRequest request;
    request.preset = TxtEnterBox->text();
    request.host = this;
    TxtEnterBox->hide();
    CmdQuery->hide();
    const QString code = PickGoods(app, request, this);
    CmdQuery->setDown(false);
    // The editor opens again on the grid's cell (after a batch pick, the blank
    // last line) and takes the answer as typed text.
    GdMx_Click();
    if (!code.isEmpty() && !TxtEnterBox->isHidden())
        TxtEnterBox->setText(code);
}

void A2::TxtEnter_LostFocus()
{
    CmdQuery->hide();
    if (Edstu == 0 || TxtEnterBox->isHidden() || Committing)
        return;
    Committing = true;
    const QString typed = TxtEnterBox->text();
    if (typed.trimmed().isEmpty() && QuoteEditCol == 0) {
        if (lineHasCode(CurMxR)
            && MsgBox(QStringLiteral("真的要删除") + app.GoodsTerm + QStringLiteral("[")
                          + GdMxGrid->textMatrix(CurMxR, 1).trimmed() + QStringLiteral("]吗？"),
                      MB::YesNo | MB::Question, Hint)
                   == MB::Yes
            && storeQuote([&](Database& db) {
                   DeleteQuote(db, QuoteOwnerCode, GdMxGrid->textMatrix(CurMxR, 0).trimmed());
               })) {
            if (GdMxGrid->rows() < 3) {
                for (int c = 0; c < 6; ++c)
                    GdMxGrid->setTextMatrix(CurMxR, c, QString());
            } else {
                GdMxGrid->removeItem(CurMxR);
                CurMxR = std::min(CurMxR, GdMxGrid->rows() - 1);
            }
        }
        QuoteEditCol = 1;
    } else if (QuoteEditCol == 0) {
        const QString code = SqlSafe(typed).toUpper();
        int found = -1;
        for (int r = 1; r < GdMxGrid->rows() && found < 0; ++r)
            if (GdMxGrid->textMatrix(r, 0).compare(code, Qt::CaseInsensitive) == 0)
                found = r;
        if (found > 0 && found != CurMxR) {
            MsgBox(QStringLiteral("相同的") + GdMxGrid->textMatrix(0, 0) + QStringLiteral("已经存在！"),
                   MB::OKOnly | MB::Information, Hint);
            CurMxR = found;
            const QSignalBlocker block(GdMxGrid);
            GdMxGrid->setCurrent(found, 0);
        } else if (found < 0) {
            AddQuoteLine(code);
        }
    } else if (QuoteEditCol == 3) {
        double price = LeadingNumber(typed.trimmed());
        if (app.NoNegativeQty == 1)
            price = std::abs(price);
        const QString goods = GdMxGrid->textMatrix(CurMxR, 0).trimmed();
        if (storeQuote([&](Database& db) { StoreQuotePrice(db, QuoteOwnerCode, goods, price); }))
            GdMxGrid->setTextMatrix(CurMxR, 3, NumText(price));
    } else if (QuoteEditCol == 4) {
        const QString remark = SqlSafe(typed).left(50);
        const QString goods = GdMxGrid->textMatrix(CurMxR, 0).trimmed();
        const QString today = QuoteDateText();
        if (storeQuote([&](Database& db) { StoreQuoteRemark(db, QuoteOwnerCode, goods, remark, today); })) {
            GdMxGrid->setTextMatrix(CurMxR, 4, remark);
            GdMxGrid->setTextMatrix(CurMxR, 5, today);
        }
    }
    TxtEnterBox->hide();
    Committing = false;
}

void A2::AddQuoteLine(const QString& code)
{
    if (code.isEmpty())
        return;
    std::optional<QuoteLine> line;
    try {
        line = NewQuoteLine(app.CurrentDatabase, code, QuoteDateText());
    } catch (const DbError& e) {
        MsgBox(e.description());
        return;
    }
    if (!line) {
        MsgBox(app.GoodsTerm + QStringLiteral("资料库中不存在[") + code + QStringLiteral("]这个")
                   + GdMxGrid->textMatrix(0, 0) + QStringLiteral("！"),
               MB::OKOnly | MB::Information, Hint);
        return;
    }
    // A remark already on the line goes with the new quotation; the quotation
    // that stood on this line stays stored and is listed at the next load.
    line->remark = GdMxGrid->textMatrix(CurMxR, 4);
    if (!storeQuote([&](Database& db) { StoreQuote(db, QuoteOwnerCode, *line); }))
        return;
    GdMxGrid->setTextMatrix(CurMxR, 0, line->goods);
    GdMxGrid->setTextMatrix(CurMxR, 1, line->nameSpec);
    GdMxGrid->setTextMatrix(CurMxR, 2, line->unit);
    GdMxGrid->setTextMatrix(CurMxR, 3, line->price);
    GdMxGrid->setTextMatrix(CurMxR, 5, line->date);
    if (lineHasCode(GdMxGrid->rows() - 1))
        GdMxGrid->addItem(QString());
}
