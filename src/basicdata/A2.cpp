/*
 * Builds the customer window on UnitForm: box captions and twips places, a folder-link icon with
 * its menu, and the quotation panel, then starts the list on TA1. The folder path lives only in
 * ImgDir's tooltip; folderPath and setFolderPath read and write it, and completeSave copies it
 * into the record when unit folders are on. The add, edit, cancel and save hooks keep
 * QuoteOwnerCode and the Quotes session in step with the code box. Leaving the code box runs
 * checkTypedCode, which refuses a code another TA1 row holds and otherwise moves the stored
 * quotations to the new code. eventFilter routes the icon's right button, the grid's keys and
 * resizes, and the cell editor's keys and focus loss.
 */
#include "basicdata/A2.h"

#include "core/App.h"
#include "core/Files.h"
#include "core/Permissions.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "widgets/GridBehaviours.h"
#include "widgets/GridColumnAutoWiden.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "widgets/DesignPlacement.h"
#include "widgets/WidgetHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

// Longest folder path menu_Set_Click accepts; a longer pick is refused with a message and the
// previous link stays.
constexpr int MaxFolderPath = 150;
// The detail frame's design size in twips; the window never resizes it.
constexpr int FrameWidth = 9375;
constexpr int FrameHeight = 3180;

}  // namespace

A2::A2(App& app, QWidget* parent) : UnitForm(app, parent, UnitKind::Customer)
{
    UnitCaptions c;
    c.boxes = {QStringLiteral("单位编码"), QStringLiteral("单位名称"), QStringLiteral("地址"), QStringLiteral("电话"),
               QStringLiteral("传真"), QStringLiteral("联系人"), QStringLiteral("备注"), QStringLiteral("年初应收款"),
               QStringLiteral("手机")};
    // Eight headers, the last blank; the list sort below treats columns 0 to 6 as text and column
    // 7 as unsortable.
    c.headers = {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("地址"), QStringLiteral("电话"),
                 QStringLiteral("传真"), QStringLiteral("联系人"), QStringLiteral("备注"), QString()};
    c.dualRoleText = QStringLiteral("该单位具有“客户”及“供应商”双重身份");
    // Rectangles in twips: left, top, width, height.
    c.places = {
        {{1260, 360, 2085, 330}},  {{4815, 360, 4335, 330}}, {{1260, 780, 7890, 330}},
        {{1260, 1200, 3435, 330}}, {{6150, 1200, 1950, 330}}, {{1260, 1635, 1155, 330}},
        {{1260, 2055, 7845, 985}}, {{6150, 1635, 1950, 330}}, {{3180, 1635, 1515, 330}},
    };
    c.dualRoleBox = QRect(1260, 2790, 210, 255);
    c.dualRoleLabel = QRect(1560, 2827, 2700, 180);
    c.remarkBesideDualRole = 675;
    buildUnit(c);
    buildFolderLink();
    buildQuotePanel();
    // Links show only when the account set's SetUnitFolders setting is exactly 1; otherwise the
    // icon stays hidden and completeSave leaves docDir alone.
    UnitFoldersEnabled = SettingValue(app.CurrentDatabase, SetUnitFolders) == 1;
    // Gates the quotation frame in tabExtras and every quotation write in beginQuoteSession,
    // cancelExtras and checkTypedCode.
    QuotesOffered = app.OfferCustomerPrice != 0;
    // Stays hidden until tabExtras shows it on tab 1.
    Frmbj->hide();
    // One sort order for the window: a sort of the list decides the direction
    // of the next sort of the quotations, and back.
    auto* listSort =
        new ColumnSortMenu(GD, [](int c) { return c < 7 ? ColumnSortMenu::Kind::Text : ColumnSortMenu::Kind::None; }, 3);
    listSort->shareOrderWith(QuoteSort);
    Shape s = unitShape(QStringLiteral("A2"), QStringLiteral("客户资料"), QStringLiteral("客户列表"),
                        QStringLiteral("客户资料"), QStringLiteral("系统中必须保留至少一条客户记录！"));
    s.exportRight = RightItem3;
    s.columnMargin = 30;
    s.designSize = QSize(9600, 7200);
    start(s, QStringLiteral("select * from TA1 "));
}

void A2::layoutExtras(const QRect& client)
{
    // The detail frame keeps its designed size, centred in the window's outer
    // width, at the tab strip's client top. The quotations' frame stands 30
    // twips under it, as wide; its height is the window's outer height less
    // its own top (its place in the window's client area) less 500 twips.
    const QSize outer = OuterSize(this);
    // Example: an outer width of 10000 twips gives left (10000 - 9375) / 2 = 312 by integer
    // division.
    const int left = (Twips(outer.width()) - FrameWidth) / 2;
    PlaceTwips(Frm, left, Twips(client.top()), FrameWidth, FrameHeight);
    const int top = Twips(Frm->y()) + FrameHeight + 30;
    // Example: outer height 7200 and Frm at 300 twips give top 300 + 3180 + 30 = 3510 and height
    // 7200 - 3510 - 500 = 3190; a window too short clamps the height to 0.
    PlaceTwips(Frmbj, left, top, FrameWidth, std::max(0, Twips(outer.height()) - top - 500));
}

void A2::buildFolderLink()
{
    ImgDir = new QToolButton(Frm);
    ImgDir->setObjectName(QStringLiteral("ImgDir"));
    ImgDir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    ImgDir->setIconSize(QSize(28, 28));
    ImgDir->setAutoRaise(true);
    ImgDir->hide();
    // The filter catches the right button, which opens the menu only while browsing.
    ImgDir->installEventFilter(this);
    // A double-click opens the folder straight away, as the menu's first item does.
    OnDoubleClick(ImgDir, [this] { ImgDir_DblClick(); });
    PlaceTwips(ImgDir, 8400, 1200, 480, 480);
    Menu_DocDir = new QMenu(this);
    Menu_DocDir->setObjectName(QStringLiteral("Menu_DocDir"));
    Menu_open = Menu_DocDir->addAction(QStringLiteral("打开文件夹"));
    Menu_open->setObjectName(QStringLiteral("Menu_open"));
    menu_Set = Menu_DocDir->addAction(QStringLiteral("设置文件夹位置"));
    menu_Set->setObjectName(QStringLiteral("menu_Set"));
    Menu_line = Menu_DocDir->addSeparator();
    Menu_line->setObjectName(QStringLiteral("Menu_line"));
    Menu_Quxiao = Menu_DocDir->addAction(QStringLiteral("取消文件夹链接功能"));
    Menu_Quxiao->setObjectName(QStringLiteral("Menu_Quxiao"));
    connect(Menu_open, &QAction::triggered, this, &A2::ImgDir_DblClick);
    connect(menu_Set, &QAction::triggered, this, &A2::menu_Set_Click);
    connect(Menu_Quxiao, &QAction::triggered, this, &A2::Menu_Quxiao_Click);
    // A left click always pops the menu; popupFolderMenu decides what it offers.
    connect(ImgDir, &QToolButton::clicked, this, &A2::popupFolderMenu);
}

QString A2::folderPath() const
{
    return ImgDir->toolTip();
}

void A2::setFolderPath(const QString& path)
{
    ImgDir->setToolTip(path);
}

void A2::popupFolderMenu()
{
    const bool editing = Edstu != 0;
    // Browsing with no link leaves nothing to offer, so no menu appears.
    if (!editing && folderPath().isEmpty())
        return;
    // Example: browsing with a path shows only the open item; the top administrator editing sees
    // set, the separator, cancel and, if a path exists, open.
    menu_Set->setVisible(editing);
    const bool admin = editing && IsTopAdministrator(app);
    Menu_line->setVisible(admin);
    Menu_Quxiao->setVisible(admin);
    Menu_open->setVisible(!folderPath().isEmpty());
    // The menu opens under the icon's bottom-left corner.
    Menu_DocDir->popup(ImgDir->mapToGlobal(QPoint(0, ImgDir->height())));
}

void A2::ImgDir_DblClick()
{
    const QString path = folderPath();
    if (path.isEmpty())
        return;
    // An empty answer from FolderUsable is taken as a missing folder: the clerk is told and
    // nothing opens.
    if (FolderUsable(path).isEmpty()) {
        MsgBox(QStringLiteral("找不到文件夹 ") + path);
        return;
    }
    OpenDocument(path);
}

void A2::menu_Set_Click()
{
    const QString chosen = Dialogs().pickFolder(this, QStringLiteral("请选择文件夹路径："), folderPath());
    // An empty answer is taken as a cancelled dialog.
    if (!chosen.isEmpty()) {
        if (chosen.size() > MaxFolderPath)
            MsgBox(QStringLiteral("您设置的文件夹路径字串过长，系统不能保存！"));
        else
            setFolderPath(chosen);
        return;
    }
    // Cancelling with a link already set asks whether to keep it; Cancel on that question clears
    // it, OK keeps it.
    if (folderPath().isEmpty())
        return;
    if (MsgBox(QStringLiteral("该客户相关文档文件所在的文件夹为  ") + folderPath()
                   + QStringLiteral("\r\r您要保留这个设置吗？ \r\r点击<确定>保留该设置，点击<取消>清除该设置。"),
               MB::OKCancel | MB::Question)
        == MB::Cancel)
        setFolderPath(QString());
}

void A2::Menu_Quxiao_Click()
{
    // Only the tooltip clears; the record's docDir changes when the save runs completeSave.
    setFolderPath(QString());
}

void A2::completeSave(UnitRecord& record, UnitSaveRequest& request)
{
    if (UnitFoldersEnabled) {
        record.docDir = folderPath();
        // The loaded copy, when present, also gets the docDir shown when the record was displayed.
        if (request.loaded)
            request.loaded->docDir = ShownExtras.docDir;
    }
}

void A2::showRecordExtras()
{
    UnitForm::showRecordExtras();
    QString path;
    // With links off the path is cleared, so an earlier record's tooltip cannot reach a save.
    if (UnitFoldersEnabled)
        path = ShownExtras.docDir;
    setFolderPath(path);
    ImgDir->setVisible(UnitFoldersEnabled && !path.isEmpty());
    // The quotations reload for the code in box 0 each time a record is shown.
    LoadQuoteGrid();
}

void A2::enterEditExtras()
{
    UnitForm::enterEditExtras();
    // Editing shows the icon even with no path, so the clerk can click it to set one.
    ImgDir->setVisible(UnitFoldersEnabled);
    setBoxBack(7, QColor());
}

void A2::leaveEditExtras()
{
    // Browsing, the dual-role box shows only for a unit that has the role.
    showDualRole(ChkSCSF->isChecked());
    // After a save the icon shows the stored link; Cancel shows the record again anyway.
    ImgDir->setVisible(UnitFoldersEnabled && !folderPath().isEmpty());
    TxtEnterBox->hide();
    CmdQuery->hide();
    const int last = GdMxGrid->rows() - 1;
    // The blank trailing line offered for entry goes when editing ends, but only with the caption
    // row and at least two lines present. Example: rows() 3 with row 2 empty leaves 2 rows.
    if (GdMxGrid->rows() > 2 && GdMxGrid->textMatrix(last, 0).isEmpty())
        GdMxGrid->removeItem(last);
}

void A2::addExtras()
{
    UnitForm::addExtras();
    SetQuoteGridHeader();
    QuoteOwnerCode.clear();
    // A new customer has no saved code, so a cancel deletes the quotations written under the typed
    // code.
    beginQuoteSession(QString());
    setFolderPath(QString());
}

void A2::editExtras()
{
    UnitForm::editExtras();
    // The owner starts as the shown code; CodeBeforeEdit is where a cancel puts the quotations
    // back.
    QuoteOwnerCode = boxText(0);
    beginQuoteSession(CodeBeforeEdit);
    // A blank line is offered for entry when the last line already holds a goods code.
    if (lineHasCode(GdMxGrid->rows() - 1))
        GdMxGrid->addItem(QString());
}

void A2::beginQuoteSession(const QString& savedCode)
{
    // This empty session stays when quotations are not offered or BeginQuoteSession throws; the
    // error is told and the edit goes on.
    Quotes = {savedCode, 0, {}};
    if (!QuotesOffered)
        return;
    try {
        Quotes = BeginQuoteSession(app.CurrentDatabase, savedCode);
    } catch (const DbError& e) {
        MsgBox(e.description());
    }
}

void A2::cancelExtras()
{
    TxtEnterBox->hide();
    CmdQuery->hide();
    // The quotations written meanwhile followed the code box; they go back
    // under the customer's saved code, or, for a customer never saved, away.
    if (Edstu == 0 || !QuotesOffered)
        return;
    try {
        CancelQuotes(app.CurrentDatabase, Quotes, QuoteOwnerCode);
        // Once the quotations are back under the saved code, the owner matches it again.
        QuoteOwnerCode = Quotes.savedCode;
    } catch (const DbError& e) {
        MsgBox(e.description());
    }
}

void A2::tabExtras(int tab)
{
    UnitForm::tabExtras(tab);
    Frmbj->setVisible(tab == 1 && QuotesOffered);
    // Returning to tab 0 closes the search bar.
    if (tab == 0)
        hideSearch();
}

void A2::beforeCommand()
{
    hideSearch();
}

void A2::hideSearch()
{
    FrmQ->hide();
    CmdQ->hide();
}

bool A2::queryHandled()
{
    // Off the quotation tab, false leaves the query to the base window.
    if (TabS->currentIndex() != 1)
        return false;
    const bool show = FrmQ->isHidden();
    // Only the bar shows or hides: the caret stays where the clerk had it.
    FrmQ->setVisible(show);
    CmdQ->setVisible(show);
    return true;
}

bool A2::beforeSave()
{
    // An open cell edit is committed before the save: focus moves to the code box, the cell is
    // stored, and the queued events run with the editor hidden, so the focus-out that follows
    // returns at once.
    if (!TxtEnterBox->isHidden()) {
        Txt[0]->setFocus();
        TxtEnter_LostFocus();
        TxtEnterBox->hide();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    return true;
}

void A2::afterSave()
{
    // After a save the quotations sit under the code just saved.
    QuoteOwnerCode = boxText(0);
}

QString A2::exportName() const
{
    // On tab 1 the export is named after the customer's name in box 1.
    return TabS->currentIndex() == 1 ? boxText(1) + QStringLiteral("报价") : windowTitle();
}

Grid* A2::exportGrid()
{
    return TabS->currentIndex() == 1 ? GdMxGrid : GD;
}

QList<int> A2::exportNumericColumns() const
{
    // Column 3 holds the price.
    if (TabS->currentIndex() == 1)
        return {3};
    return {};
}

void A2::checkTypedCode()
{
    if (Edstu == 0 || boxText(0).trimmed().isEmpty())
        return;
    const QString typed = NormaliseCode(boxText(0));
    // A code equal to the owner needs neither a check nor a move.
    if (typed == QuoteOwnerCode)
        return;
    const std::optional<QVariant> holder =
        app.CurrentDatabase.scalarRow(QStringLiteral("SELECT F2 FROM TA1 WHERE F1 = ? LIMIT 1"), {typed});
    const QString listed = GD->textMatrix(CurrentRow, 0).trimmed();
    // Adding (Edstu 1), any holder is a clash; editing, the holder may be the listed record
    // itself. Example: listed "C01", typed "c01" is no clash.
    if (holder && (Edstu == 1 || typed.compare(listed, Qt::CaseInsensitive) != 0)) {
        MsgBox(QStringLiteral("系统中已经存在 ") + boxText(0) + QStringLiteral("' 这个编码！（") + holder->toString()
                   + QStringLiteral("）"),
               MB::OKOnly, app.AppTitle);
        // The box goes back to the code the quotations are stored under.
        setBoxText(0, QuoteOwnerCode);
        return;
    }
    // The quotations already stored for this customer follow its new code.
    if (QuotesOffered) {
        try {
            MoveQuotes(app.CurrentDatabase, Quotes, QuoteOwnerCode, typed);
        } catch (const DbError& e) {
            MsgBox(e.description());
            // A failed move also restores the box; the owner stays unchanged.
            setBoxText(0, QuoteOwnerCode);
            return;
        }
    }
    QuoteOwnerCode = typed;
}

bool A2::eventFilter(QObject* watched, QEvent* event)
{
    // Browsing, either button offers the folder; the left one comes as a click.
    if (watched == ImgDir && event->type() == QEvent::MouseButtonRelease && Edstu == 0
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        popupFolderMenu();
        return true;
    }
    // The columns re-share the new width; the resize is not eaten.
    if (watched == GdMxGrid && event->type() == QEvent::Resize)
        placeQuoteColumns();
    // Enter or F2 on the quotation grid opens the current cell as a click does.
    if (watched == GdMxGrid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool open = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2;
        // Only unmodified keys open the cell; Shift+Enter and the like reach the grid.
        if (open && key->modifiers() == Qt::NoModifier) {
            GdMx_Click();
            return true;
        }
    }
    // Any non-left press on "?" opens the picker; the left one arrives through pressed().
    if (watched == CmdQuery && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        CmdQuery_MouseDown();
        return true;
    }
    if (watched == TxtEnterBox) {
        if (event->type() == QEvent::KeyPress) {
            return TxtEnter_KeyDown(static_cast<QKeyEvent*>(event));
        }
        // Committing skips the focus loss that a message box raised inside a commit would cause.
        if (event->type() == QEvent::FocusOut && !Committing)
            TxtEnter_LostFocus();
        return false;
    }
    // Checked before the base filter runs, and the check runs after it; CheckingCode stops a
    // message box in checkTypedCode from starting a second check when box 0 loses focus again.
    const bool leavingCode = !Txt.isEmpty() && watched == Txt[0] && event->type() == QEvent::FocusOut;
    const bool handled = UnitForm::eventFilter(watched, event);
    if (leavingCode && !CheckingCode) {
        CheckingCode = true;
        checkTypedCode();
        CheckingCode = false;
    }
    return handled;
}
