/*
 * The goods picker dialog, plus helpers that the supplier picker also uses. PickGoods builds a
 * QueryGoods from a request and runs it modally. Every search rebuilds the grid header before
 * loading the SearchGoods rows, and every row change moves the floating select button and
 * refreshes the status line. Choosing a row either accepts with its code in Picked or, in
 * batch-add mode with a host, types the code into the host's line grid and keeps the dialog open.
 * Quick add inserts a goods through QuickAddGoods and appends it to the grid.
 */
#include "basicdata/QueryGoods.h"

#include "core/App.h"
#include "core/CodeOfItem.h"
#include "widgets/GridBehaviours.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EnterAsTab.h"
#include "widgets/GridColumnAutoWiden.h"
#include "widgets/KeyHandOver.h"
#include "core/MainFrame.h"
#include "widgets/NoRightsRefusal.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/LineGridHost.h"
#include "widgets/TypedList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// First item of the category combo. Choosing it means no category filter in a search, and an empty
// category in quick add, which QuickAddGoods refuses.
const QString AllCategories = QStringLiteral("所有类别");
// Twips the select button stands above the current cell's top.
constexpr int SelectButtonRaise = 50;

}  // namespace

QWidget* PickerParent(App& app, QWidget* parent)
{
    // A parent given by the caller is used first. Without one, and without a main window, the
    // picker has no parent.
    if (parent)
        return parent;
    return app.MainWindow ? app.MainWindow->widget() : nullptr;
}

void PlaceSelectButton(Grid* grid, QPushButton* button, int raiseTwips)
{
    const int row = grid->row();
    // A row whose column 0 is empty, such as the blank row 1 of an empty list, has no code to
    // choose, so the button is hidden.
    if (grid->textMatrix(row, 0).isEmpty()) {
        button->hide();
        return;
    }
    // At the grid's right end; a list longer than the grid shows (13 rows)
    // has a scroll bar there, and the button stands 280 twips further left.
    // Its top is the current cell's top in the grid, raised as the picker
    // says. A button without a fixed size takes the row's height.
    const QRect cell = grid->cellRect(row, 0);
    if (button->minimumSize() != button->maximumSize())
        button->resize(button->sizeHint().width(), std::max(cell.height(), 18));
    const int clear = grid->rows() > 13 ? Px(280) : 0;
    // The position is mapped from the grid through global coordinates because the button's parent
    // is not the grid; CmdOK is created on the grid's parent.
    const QPoint inGrid(grid->width() - button->width() - clear, grid->viewport()->y() + cell.y() - Px(raiseTwips));
    button->move(button->parentWidget()->mapFromGlobal(grid->mapToGlobal(inGrid)));
    button->show();
    // Raised so that it stands above the grid, which it overlaps.
    button->raise();
}

void ShowPickerRow(Grid* grid, QPushButton* button, int raiseTwips)
{
    if (!WholeColumnSelected(grid)) {
        // Signals are blocked so that highlighting the row fires none of the grid's signals.
        const QSignalBlocker block(grid);
        grid->selectRows(grid->row(), grid->row());
    }
    PlaceSelectButton(grid, button, raiseTwips);
}

void PickGoodsInto(App& app, QLineEdit* box, QWidget* parent)
{
    GoodsPickRequest req;
    req.preset = box->text();
    // Reports and lists get no quick-add button.
    req.quickAdd = false;
    const QString code = PickGoods(app, req, parent);
    // An empty answer, from the back button, leaves the box's text untouched.
    if (!code.isEmpty())
        box->setText(code);
}

QString PickGoods(App& app, const GoodsPickRequest& request, QWidget* parent)
{
    QueryGoods picker(app, PickerParent(app, parent));
    // The search uses the trimmed preset, while Picked keeps it untrimmed. This way the close box
    // hands back exactly what the caller passed.
    picker.Preset = request.preset.trimmed();
    picker.LoaderForm = request.host;
    picker.GysStr = request.supplier;
    picker.OnlyHaveBom = request.onlyWithStructure ? 1 : 0;
    // Without a host, batch mode cannot be offered. The check box is hidden and its caption
    // emptied, and the empty caption also makes Chkstyle_Click ignore toggles.
    if (!request.host) {
        picker.Chkstyle->hide();
        picker.LabChk->clear();
    }
    if (!request.quickAdd)
        picker.Cmd0->hide();
    picker.Picked = request.preset;
    ExecHandingKeysOn(picker);
    return picker.Picked;
}

QueryGoods::QueryGoods(App& app_, QWidget* parent) : FormDialog(parent), app(app_)
{
    setObjectName(QStringLiteral("QueryGoods"));
    // Every text box and combo lets Enter move on as Tab does; combos are also made typed lists.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        EnterAsTab(e);
        return e;
    };
    auto combo = [this](const char* name) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        MakeTypedList(c);
        EnterAsTab(c);
        return c;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CmbLB = combo("CmbLB");
    Txt0 = edit("Txt0");
    Txt1 = edit("Txt1");
    Txt2 = edit("Txt2");
    CmbDW = combo("CmbDW");
    Txt3 = edit("Txt3");
    Cmd0 = button("Cmd0", QStringLiteral("→ 新 增 资 料"));
    Cmd1 = button("Cmd1", QStringLiteral("↓ 模 糊 查 询"));
    Cmd2 = button("Cmd2", QStringLiteral("↑ 返 回 上 层"));
    GD = new Grid(this);
    GD->setObjectName(QStringLiteral("GD"));
    // Created on the grid's parent, not inside the grid, so PlaceSelectButton maps its place out
    // of grid coordinates.
    CmdOK = new QPushButton(QStringLiteral("←选定"), GD->parentWidget());
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->hide();
    LabStu = new QLabel(this);
    LabStu->setObjectName(QStringLiteral("LabStu"));
    Chkstyle = new QCheckBox(this);
    Chkstyle->setObjectName(QStringLiteral("Chkstyle"));
    LabChk = new QLabel(QStringLiteral("采用批量增加模式(可以一次选定多个编码)"), this);
    LabChk->setObjectName(QStringLiteral("LabChk"));
    LabChk->setStyleSheet(QStringLiteral("color: #808080"));
    // The filter lets a left click on the caption toggle the check box.
    LabChk->installEventFilter(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    // A single 500 ms delay after the first show, used to check the box when batch mode was left
    // on.
    Timer1->setInterval(500);

    auto* grid = new QGridLayout(this);
    const QStringList captions{QStringLiteral("类别"), QStringLiteral("编码"), QStringLiteral("名称"),
                               QStringLiteral("规格"), QStringLiteral("单位"), QStringLiteral("备注")};
    QWidget* fields[] = {CmbLB, Txt0, Txt1, Txt2, CmbDW, Txt3};
    // Six fields in two rows of three, each label in an even column with its box just to the
    // right. For i = 4 (CmbDW), the label goes to row 1, column 2 and the box to row 1, column 3.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(captions[i], this), i / 3, (i % 3) * 2);
        grid->addWidget(fields[i], i / 3, (i % 3) * 2 + 1);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Cmd0);
    buttons->addWidget(Cmd1);
    buttons->addWidget(Cmd2);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 6);
    grid->addWidget(GD, 3, 0, 1, 6);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Chkstyle);
    bottom->addWidget(LabChk);
    bottom->addStretch();
    bottom->addWidget(LabStu);
    grid->addLayout(bottom, 4, 0, 1, 6);
    resize(760, 520);

    // A right click copies the cell it is made on, which becomes current.
    new GridContextMenu(app, GD, {}, GridContextMenu::CopyFrom::ClickedCell);
    new GridColumnAutoWiden(app, GD);
    // Column 3, the stock count, sorts as a number; every other column sorts as text.
    sortMenu = new ColumnSortMenu(
        GD, [](int col) { return col == 3 ? ColumnSortMenu::Kind::Number : ColumnSortMenu::Kind::Text; }, 3);
    // The list has no totals row: every goods is sorted, also one whose remark begins with "合计".
    sortMenu->sortEveryRow();
    // Only a click on a column's caption offers the sort.
    sortMenu->offerFromCaptionOnly();

    connect(Cmd0, &QPushButton::clicked, this, [this] {
        // The code box is turned to upper case before the right check and before the add reads it.
        Txt0->setText(Txt0->text().toUpper());
        if (!RequireRight(app, RightBasicData, RightItem1))
            return;
        quickAdd();
        // Places the button and refreshes the status for the row the add may have appended.
        GD_RowColChange();
    });
    connect(Cmd1, &QPushButton::clicked, this, [this] {
        Txt0->setText(Txt0->text().toUpper());
        // A search that finds nothing still highlights the empty row and
        // hides the select button; its status says that nothing was found.
        QueryGoodsList(false);
        ShowPickerRow(GD, CmdOK, SelectButtonRaise);
    });
    connect(Cmd2, &QPushButton::clicked, this, &QueryGoods::reject);
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        QApplication::processEvents();
        GD_DblClick();
    });
    connect(GD, &Grid::doubleClicked_, this, [this](int, int) { GD_DblClick(); });
    connect(GD, &Grid::keyPressed, this, [this](int key, Qt::KeyboardModifiers, const QString&) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            GD_DblClick();
    });
    connect(GD, &Grid::rowColChanged, this, &QueryGoods::GD_RowColChange);
    connect(Chkstyle, &QCheckBox::toggled, this, &QueryGoods::Chkstyle_Click);
    // The box follows the app-wide batch flag. Checking it fires Chkstyle_Click, which clicks the
    // host's grid.
    connect(Timer1, &QTimer::timeout, this, [this] { Chkstyle->setChecked(app.BatchAddMode == 1); });

    fillCombos();
    SetPickerGridHeader();
}

void QueryGoods::fillCombos()
{
    const Database& db = app.CurrentDatabase;
    CmbLB->addItem(AllCategories);
    // Categories are listed as "code.name", the same form CategoryChoice returns and
    // categoryFilter writes back.
    const RecordSet cats = db.query(QStringLiteral("SELECT F1, F2 FROM TA3 ORDER BY F1"));
    for (int r = 0; r < cats.rowCount(); ++r)
        CmbLB->addItem(cats.text(r, 0) + QLatin1Char('.') + cats.text(r, 1));
    // No category is chosen at first. A blank combo counts as all categories in a search.
    CmbLB->setCurrentIndex(-1);
    CmbLB->setEditText(QString());
    // Units are the distinct non-empty units that goods already use.
    const RecordSet units = db.query(QStringLiteral("SELECT F4 FROM TA4 WHERE F4 <> '' GROUP BY F4 ORDER BY F4"));
    for (int r = 0; r < units.rowCount(); ++r)
        CmbDW->addItem(units.text(r, 0));
    CmbDW->setCurrentIndex(-1);
    CmbDW->setEditText(QString());
}

void QueryGoods::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show searches; later shows keep the list as it is.
    if (activated)
        return;
    activated = true;
    // A preset searches by code once and then empties the code box, so the next search is not
    // limited by it. Without a preset, only the first list of goods is loaded.
    if (!Preset.isEmpty()) {
        Txt0->setText(Preset);
        QueryGoodsList(false);
        Txt0->clear();
    } else {
        QueryGoodsList(true);
    }
    if (app.BatchAddMode == 1)
        Timer1->start();
    // OnlyHaveBom picks the product term over the goods term for the title.
    QString caption = (OnlyHaveBom == 1 ? app.ProductTerm : app.GoodsTerm) + QStringLiteral("资料库");
    if (!GysStr.isEmpty())
        caption += QStringLiteral("(供应商：") + GysStr + QLatin1Char(')');
    setWindowTitle(caption);
}

void QueryGoods::reject()
{
    Picked.clear();
    QDialog::reject();
}

void QueryGoods::closeEvent(QCloseEvent* e)
{
    // The close box leaves the answer as the caller preset it; only the back button empties it.
    const QString preset = Picked;
    QDialog::closeEvent(e);
    Picked = preset;
}

bool QueryGoods::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the caption, the left button's, as on the box itself.
    if (watched == LabChk && event->type() == QEvent::MouseButtonRelease && Chkstyle->isVisible()
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Chkstyle->toggle();
    return QDialog::eventFilter(watched, event);
}

void QueryGoods::SetPickerGridHeader()
{
    // The columns are set first. The rows are set to two around clearRows, so the grid ends with
    // the header and exactly one blank data row.
    GD->setCols(5);
    GD->clear();
    GD->setRows(2);
    GD->clearRows();
    GD->setRows(2);
    GD->setHeaders({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("规格"), QStringLiteral("现存数量"),
                    QStringLiteral("备注")});
    for (int c = 0; c < 5; ++c) {
        GD->setColAlignment(c, Qt::AlignCenter);
        GD->setFixedAlignment(c, Qt::AlignCenter);
    }
    fitColumns();
    // Row 1 is made current, so the status and button rules read the blank row.
    GD->setRow(1);
    ShowPickerStatus();
}

bool QueryGoods::categoryFilter(QString& code)
{
    // Returns false only when the typed text names no category. In that case the message has been
    // shown and the caller abandons the search.
    QString typed = CmbLB->currentText().trimmed();
    if (typed == AllCategories)
        typed.clear();
    code.clear();
    if (typed.isEmpty())
        return true;
    const QString choice = CategoryChoice(app.CurrentDatabase, typed);
    if (choice.isEmpty()) {
        MsgBox(QStringLiteral("请输入有效的类别编码或从下拉列表中选择类别！"));
        return false;
    }
    // The box is rewritten in canonical form, so typing "01" shows "01." followed by that
    // category's name.
    CmbLB->setEditText(choice);
    code = CodeOfItem(choice);
    return true;
}

void QueryGoods::QueryGoodsList(bool firstList)
{
    // The header is rebuilt first, so a refused, failing or empty search leaves a grid with only
    // the blank row.
    SetPickerGridHeader();
    GoodsSearch s;
    if (!categoryFilter(s.categoryCode))
        return;
    s.code = SqlSafe(Txt0->text());
    s.name = SqlSafe(Txt1->text());
    s.spec = SqlSafe(Txt2->text());
    s.unit = SqlSafe(CmbDW->currentText());
    s.remark = SqlSafe(Txt3->text());
    s.supplier = GysStr;
    s.onlyWithStructure = OnlyHaveBom == 1;
    s.firstList = firstList;
    GoodsSearchResult found;
    try {
        found = SearchGoods(app.CurrentDatabase, s);
    } catch (const DbError& e) {
        MsgBox(e.description());
        return;
    }
    if (found.rows == 0) {
        LabStu->setText(QStringLiteral("对不起，没有符合条件的记录！"));
        return;
    }
    // Shown while the grid loads; GD_RowColChange then replaces it with the count.
    LabStu->setText(QStringLiteral("请稍候，正在读入数据……"));
    GD->load(found.rows, GoodsSearchColumns, std::move(found.cells));
    GD->setRow(1);
    // Also when row 1 was current already and the move told nobody.
    GD_RowColChange();
    GD->setFocus();
}

void QueryGoods::GD_RowColChange()
{
    ShowPickerRow(GD, CmdOK, SelectButtonRaise);
    ShowPickerStatus();
}

// The count excludes the header row: with 4 rows and row 2 current, the status reads 3 records and
// current 2.
void QueryGoods::ShowPickerStatus()
{
    // The first row without a name counts as an empty list.
    if (GD->textMatrix(1, 1).isEmpty())
        LabStu->clear();
    else
        LabStu->setText(QStringLiteral("共有 %1 条记录，当前是第 %2 条。").arg(GD->rows() - 1).arg(GD->row()));
}

void QueryGoods::fitColumns()
{
    // The columns are shares of the grid's whole width: the first three a
    // fifth each, stock and remark a sixth.
    const double g = Twips(GD->width());
    // For a grid 6000 twips wide, the widths are 1200, 1200, 1200, 1000 and 1000.
    for (int c = 0; c < 5; ++c)
        GD->setColWidth(c, qRound(g / (c < 3 ? 5 : 6)));
}

void QueryGoods::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Before the first show the columns are fitted by SetPickerGridHeader instead, and there is no
    // row yet for the button.
    if (!activated)
        return;
    fitColumns();
    placeSelectButton();
}

void QueryGoods::placeSelectButton()
{
    PlaceSelectButton(GD, CmdOK, SelectButtonRaise);
}

void QueryGoods::GD_DblClick()
{
    const QString code = GD->textMatrix(GD->row(), 0);
    // Batch mode needs the box checked and visible and a host set. The box is hidden whenever
    // PickGoods had no host.
    if (Chkstyle->isChecked() && !Chkstyle->isHidden() && LoaderForm) {
        batchPick(code);
        return;
    }
    // An empty code, from the blank row, keeps the dialog open but leaves Picked empty.
    Picked = code;
    if (!code.isEmpty())
        accept();
}

void QueryGoods::batchPick(const QString& code)
{
    LineGridHost* host = LoaderForm;
    // The code is typed into the host's entry box, and its lost-focus handler runs as if the user
    // had left the box.
    host->TxtEnter()->setText(code);
    host->TxtEnter_LostFocus();
    QApplication::processEvents();
    Grid* grid = host->GdMx();
    // The host grid's last row becomes current, ready for the next code.
    grid->setRow(grid->rows() - 1);
    host->setCurMxR(grid->row());
    grid->setCol(0);
    if (host->hasCurMxC())
        host->setCurMxC(0);
    host->GdMx_Click();
    // The entry box is shown again for the next pick.
    host->TxtEnter()->setVisible(true);
}

void QueryGoods::Chkstyle_Click()
{
    // An empty caption marks the picker opened without a host, so toggles there change nothing.
    if (LabChk->text().isEmpty())
        return;
    // Stored app-wide, so the next picker opens in the same mode through Timer1.
    app.BatchAddMode = Chkstyle->isChecked() ? 1 : 0;
    if (Chkstyle->isChecked()) {
        LabChk->setStyleSheet(QStringLiteral("color: #0000C0"));
        QApplication::processEvents();
        if (LoaderForm)
            LoaderForm->GdMx_Click();
    } else {
        LabChk->setStyleSheet(QStringLiteral("color: #808080"));
    }
}

void QueryGoods::quickAdd()
{
    // "All categories" counts as no category, which QuickAddGoods refuses with its category
    // message.
    QString category = CmbLB->currentText().trimmed();
    if (category == AllCategories)
        category.clear();
    QString refusal;
    try {
        // The boxes show what the add reads, as far as its checks get: the
        // category as code.name, then the cleaned code, then the cleaned name.
        const QString choice = CategoryChoice(app.CurrentDatabase, category);
        if (!choice.isEmpty()) {
            CmbLB->setEditText(choice);
            Txt0->setText(SqlSafe(Txt0->text()));
            if (!Txt0->text().isEmpty())
                Txt1->setText(SqlSafe(Txt1->text()));
        }
        const QuickGoods goods{category, Txt0->text(), Txt1->text(), Txt2->text(), CmbDW->currentText(), Txt3->text()};
        // An empty answer means the goods was inserted; any other text is the reason it was not.
        refusal = QuickAddGoods(app.CurrentDatabase, goods);
    } catch (const DbError& e) {
        refusal = e.description();
    }
    if (!refusal.isEmpty()) {
        MsgBox(refusal);
        return;
    }
    // The blank last row of an empty list is reused; otherwise a row is appended.
    const int last = GD->rows() - 1;
    int row = last;
    if (!GD->textMatrix(last, 0).isEmpty()) {
        GD->setRows(GD->rows() + 1);
        row = GD->rows() - 1;
    }
    const QStringList cells{SqlSafe(Txt0->text()), SqlSafe(Txt1->text()), Txt2->text().trimmed(),
                            QStringLiteral("0 ") + CmbDW->currentText().trimmed(), Txt3->text().trimmed()};
    for (int c = 0; c < cells.size(); ++c)
        GD->setTextMatrix(row, c, cells[c]);
    ShowPickerStatus();
}
