// The controls of the record window (menus, tab strip, previous/next buttons,
// the list and detail pages) and the list tab: its header, its filling from a
// statement and its status line.

#include "forms/RecordForm.h"

#include "core/App.h"
#include "core/MainFrame.h"
#include "core/Permissions.h"
#include "forms/RecordListGrid.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BackColour.h"
#include "widgets/BusyPointer.h"
#include "widgets/CloseWhileEditingGuard.h"
#include "widgets/EditFocusColour.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"

#include "widgets/DesignPlacement.h"
#include "widgets/WidgetHooks.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// The top buttons are flat, pale green (&H00C0FFC0), 300 twips high.
const QColor GraphicalButton(0xC0, 0xFF, 0xC0);
constexpr int TopButtonHeight = 300;
constexpr int PrevNextWidth = 1215;
constexpr int ImportWidth = 1695;

}  // namespace

RecordForm::RecordForm(App& app, int rightGroup, QWidget* parent)
    : QWidget(parent), app(app), RightGroupOfForm(rightGroup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Guard = new CloseWhileEditingGuard(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* menus = Menus = new QMenuBar(this);
    menus->setObjectName(QStringLiteral("MenuBar"));
    outer->setMenuBar(menus);
    Menu_Add = action("Menu_Add", "&A.增加");
    Menu_edit = action("Menu_edit", "&E.修改");
    Menu_del = action("Menu_del", "&D.删除");
    Menu_query = action("Menu_query", "&Q.查找");
    Menu_TE = action("Menu_TE", "&T.导出");
    Menu_print = action("Menu_print", "&P.打印");
    Menu_save = action("Menu_save", "&S.保存");
    Menu_cancel = action("Menu_cancel", "&C.取消");
    Menu_Return = action("Menu_Return", "&R.返回");
    for (QAction* a : {Menu_Add, Menu_edit, Menu_del, Menu_query, Menu_TE, Menu_print, Menu_save, Menu_cancel,
                       Menu_Return})
        menus->addAction(a);
    Menu_save->setVisible(false);
    Menu_cancel->setVisible(false);
    connect(Menu_Add, &QAction::triggered, this, &RecordForm::Menu_Add_Click);
    connect(Menu_edit, &QAction::triggered, this, &RecordForm::Menu_edit_Click);
    connect(Menu_del, &QAction::triggered, this, &RecordForm::Menu_del_Click);
    connect(Menu_query, &QAction::triggered, this, &RecordForm::Menu_query_Click);
    connect(Menu_TE, &QAction::triggered, this, &RecordForm::Menu_TE_Click);
    connect(Menu_print, &QAction::triggered, this, &RecordForm::Menu_print_Click);
    connect(Menu_save, &QAction::triggered, this, &RecordForm::Menu_save_Click);
    connect(Menu_cancel, &QAction::triggered, this, &RecordForm::Menu_cancel_Click);
    connect(Menu_Return, &QAction::triggered, this, &RecordForm::Menu_Return_Click);

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    outer->addWidget(Client, 1);
    TabS = new QTabBar(Client);
    TabS->setObjectName(QStringLiteral("TabS"));
    TabS->addTab(QString());
    TabS->addTab(QString());
    TabS->setExpanding(false);
    GD = new Grid(Client);
    GD->installEventFilter(this);
    GD->setObjectName(QStringLiteral("GD"));
    Frm = new QFrame(Client);
    Frm->setObjectName(QStringLiteral("Frm"));
    Frm->hide();
    CmDan0 = new QPushButton(QStringLiteral("上一个↑"), Client);
    CmDan1 = new QPushButton(QStringLiteral("下一个↓"), Client);
    CmDan0->setObjectName(QStringLiteral("CmDan0"));
    CmDan1->setObjectName(QStringLiteral("CmDan1"));
    for (QPushButton* b : {CmDan0, CmDan1}) {
        b->resize(Px(PrevNextWidth), Px(TopButtonHeight));
        SetBackColour(b, GraphicalButton);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    connect(CmDan0, &QPushButton::clicked, this, [this] { CmDan_Click(0); });
    connect(CmDan1, &QPushButton::clicked, this, [this] { CmDan_Click(1); });
    OnResize(Client, [this] { Form_Resize(); });
    // The places reckoned from the outer frame follow it once it is known.
    OnFrameKnown(this, [this] { Form_Resize(); });

    connect(TabS, &QTabBar::currentChanged, this, &RecordForm::TabS_Click);
    connect(GD, &Grid::rowColChanged, this, &RecordForm::GD_RowColChange);
    connect(GD, &Grid::doubleClicked_, this, [this] {
        GD_RowColChange();
        TabS->setCurrentIndex(1);
    });
    new StatusPanelRestore(app, this);
}

RecordForm::~RecordForm() = default;

QSize RecordForm::sizeHint() const
{
    // The designed area under the menu bar (or what a detail page laid out by
    // its own layout asks), and wide enough for every command of the bar.
    QSize design(Px(S.designSize.width()), Px(S.designSize.height()));
    if (Frm->layout()) {
        design = design.expandedTo(Frm->sizeHint() + QSize(0, TabS->sizeHint().height()));
    } else {
        // Every control placed on the page shows whole, also one shown only
        // in some state (the posting time, an entry aid), which is hidden now.
        int bottom = 0;
        for (const QWidget* control : Frm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, control->geometry().bottom() + 1);
        design.setHeight(std::max(design.height(), TabS->sizeHint().height() + bottom + Px(S.pageBottomMargin)));
    }
    return {std::max(design.width(), Menus->sizeHint().width()), Menus->sizeHint().height() + design.height()};
}

void RecordForm::Form_Resize()
{
    // W is the window's outer width; the buttons stand on the tab strip's row,
    // at its right, their left edges W less their widths and a margin (300
    // twips for the previous/next buttons, 200 for the import button),
    // reckoned in the window's own area as its design reckons every place.
    const int w = Twips(OuterSize(this).width());
    CmDan0->move(Px(w - 2 * PrevNextWidth - 300), 0);
    CmDan1->move(Px(w - PrevNextWidth - 300), 0);
    if (CmdFexcel)
        CmdFexcel->move(Px(w - ImportWidth - 200), 0);
    TabS->setGeometry(0, 0, Client->width(), TabS->sizeHint().height());
    const QRect client = tabClientRect();
    GD->setGeometry(client.x(), client.y(), std::max(0, client.width() - Px(100)),
                    std::max(0, client.height() - Px(S.listBottomMargin)));
    Frm->setGeometry(client);
    layoutExtras(client);
    for (QWidget* b : {static_cast<QWidget*>(CmDan0), static_cast<QWidget*>(CmDan1)})
        b->raise();
    if (CmdFexcel)
        CmdFexcel->raise();
}

QRect RecordForm::tabClientRect() const
{
    const int top = TabS->sizeHint().height();
    return {0, top, Client->width(), std::max(0, Client->height() - top)};
}

QAction* RecordForm::action(const char* name, const char* caption)
{
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

void RecordForm::addListMenu(QMenu* menu)
{
    Menus->insertMenu(Menu_TE, menu);
    ListMenus << menu->menuAction();
}

void RecordForm::addImportButton(std::function<bool()> import)
{
    CmdFexcel = new QPushButton(QStringLiteral("Excel数据导入↓"), Client);
    CmdFexcel->setObjectName(QStringLiteral("CmdFexcel"));
    CmdFexcel->resize(Px(ImportWidth), Px(TopButtonHeight));
    SetBackColour(CmdFexcel, GraphicalButton);
    CmdFexcel->hide();
    connect(CmdFexcel, &QPushButton::clicked, this, [this, import = std::move(import)] {
        const MessageScope command(this);
        PubSql.clear();
        if (import())
            PubSql = QStringLiteral("OK");
        if (!PubSql.isEmpty())
            Menu_query_Click();
    });
}

void RecordForm::start(const Shape& shape, const QString& statement)
{
    S = shape;
    setObjectName(S.objectName);
    setWindowTitle(S.caption);
    TabS->setTabText(0, S.listTab);
    TabS->setTabText(1, S.detailTab);
    Menu_print->setVisible(S.printable);
    for (EditFocusColour* look : FocusColours) {
        look->setColour(S.focusColour);
        if (S.browsedBoxKeepsFocus)
            look->setBrowseTarget(nullptr);
    }
    if (!S.colourTable.isEmpty())
        new GridContextMenu(app, GD, RowColourTarget::byColumn(S.colourTable, QStringLiteral("F1"), GD, 0));
    else if (S.copyOnlyPopup)
        new GridContextMenu(app, GD, {}, GridContextMenu::CopyFrom::CurrentCell);
    if (!S.closeQuestion.isEmpty())
        Guard->setDropQuestion([this] {
            const MessageScope command(this);
            // No is the default: a Return that meets the question keeps the typed entry.
            if (MsgBox(S.closeQuestion, MB::YesNo | MB::Question | MB::DefaultButton2, QStringLiteral("提示")) !=
                MB::Yes)
                return false;
            Menu_cancel_Click();
            return true;
        });
    if (S.widenColumns)
        connect(GD, &Grid::rowColChanged, this, [this](int row, int col) {
            FitGridColumn(app, GD, col, GD->textMatrix(row, col));
        });
    Edstu = 0;
    FillList(statement);
    // The window opens on its list. The fill has written the status line when
    // it found records; an empty list leaves it as the main window showed it,
    // until a click on the list counts it.
    showTab(0, ListCount > 0);
}

void RecordForm::SetListHeader()
{
    // The columns are laid out over the grid when they are first made and then
    // whenever the grid changes size (eventFilter). A refill keeps the widths
    // they have: a column a cell widened, or one a list command set, stays so
    // until the window is next resized.
    const bool firstHeader = GD->cols() != S.headers.size();
    SetRecordListHeader(GD, S.headers, exportNumericColumns());
    for (int c : S.centredColumns)
        GD->setColAlignment(c, Qt::AlignCenter);
    if (firstHeader)
        placeListColumns();
    CurrentRow = 1;
}

void RecordForm::placeListColumns()
{
    SpreadRecordListColumns(GD, int(S.headers.size()), listWidthTwips(), S.hiddenLastColumn, S.columnMargin);
}

int RecordForm::listWidthTwips() const
{
    return RecordListWidthTwips(GD);
}

void RecordForm::takeListRow(int row)
{
    if (GD->rows() < 3) {
        SetListHeader();
    } else {
        const QSignalBlocker block(GD);
        GD->removeItem(row);
    }
}

void RecordForm::FillList(const QString& statement)
{
    SetListHeader();
    QString failed;
    {
        // The whole window takes no input and shows the hourglass until the list is
        // read and written into the grid; a failure is told once it takes input again.
        const BusyWindow busy(this);
        RecordList list;
        try {
            readList(statement, list);
        } catch (const DbError& e) {
            failed = e.description();
        }
        // A read that failed part way lists the records read before the failure.
        ListCount = list.rows;
        if (ListCount == 0 && failed.isEmpty())
            return;
        if (ListCount > 0)
            LoadRecordList(GD, std::move(list), S.colouredColumns);
    }
    if (!failed.isEmpty()) {
        MsgBox(S.listFailureText + failed, MB::OKOnly | MB::Information, QStringLiteral("提示"));
        return;
    }
    CurrentRow = 1;
    ShowStatusLine();
    if (S.backToList)
        showListTab();
    // The window widens to the columns the list needs (unless the clerk sized
    // it), and the list shows from its first column.
    if (app.MainWindow)
        app.MainWindow->fitChildWindow(this);
    GD->showFirstColumn();
}

bool RecordForm::hasCurrentRecord() const
{
    return ListCount > 0 && CurrentRow >= 1 && CurrentRow < GD->rows()
           && !GD->textMatrix(CurrentRow, 0).trimmed().isEmpty();
}

void RecordForm::showListTab()
{
    if (TabS->currentIndex() == 0)
        TabS_Click(0);
    else
        TabS->setCurrentIndex(0);
}

int RecordForm::openBlankListRow()
{
    const QSignalBlocker block(GD);
    if (!GD->textMatrix(GD->rows() - 1, 0).isEmpty())
        GD->setRows(GD->rows() + 1);
    GD->setCurrent(GD->rows() - 1, GD->col());
    return GD->rows() - 1;
}

void RecordForm::ShowStatusLine()
{
    {
        const QSignalBlocker block(GD);
        const int col = GD->col();
        if (!WholeColumnSelected(GD)) {
            GD->setCurrent(CurrentRow, col);
            GD->setRowSel(CurrentRow);
            int to = S.statusSelectTo;
            if (to == CurrentCellOnly)
                to = col;
            else if (to < 0)
                to = col < 3 ? std::min(6, GD->cols() - 1) : 0;
            GD->setColSel(to);
        }
    }
    if (app.MainWindow)
        app.MainWindow->setStatusText(
            4, QStringLiteral("共 %1 条记录 当前为第 %2 条").arg(ListCount).arg(CurrentRow));
}

void RecordForm::GD_RowColChange()
{
    CurrentRow = GD->row();
    ShowStatusLine();
}
