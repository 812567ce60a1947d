// The controls of the voucher windows beyond the record form's: the voucher
// fields, the sort menu, and the entry helpers (the date picker over the date
// field, the unit box over the unit field) that stand in for their fields
// while a voucher is edited.
#include "accounts/VoucherForm.h"

#include "core/Permissions.h"
#include "core/SqlText.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/BackColour.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EnterAsTab.h"
#include "widgets/TypedList.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

constexpr int FieldCount = 9;
constexpr int DateField = 1;
constexpr int UnitField = 2;
constexpr int AmountField = 5;

// The voucher page in twips on Frm: each field's left, top and width (every
// field 315 high), its caption at 240 (left column) or 4200 (right column).
constexpr int FieldHeight = 315;
constexpr int Places[FieldCount][3] = {{1200, 548, 1695},  {5160, 548, 1695},  {1200, 1371, 5655},
                                       {5160, 1371, 1695}, {5160, 2194, 1695}, {1200, 2194, 1695},
                                       {1200, 3017, 1695}, {5160, 3017, 1695}, {1200, 3840, 5655}};
constexpr int captionLeft(int i) { return Places[i][0] < 4200 ? 240 : 4200; }
// The most characters a field keeps (0: the box's own limit).
constexpr int KeptLengths[FieldCount] = {VoucherNumberLength, 0, 0, 0, 0, 0, VoucherHandlerLength, 0,
                                         VoucherSummaryLength};
constexpr int BoxLimit = 32767;
// The order Tab walks the fields in; the hidden ones are passed over.
constexpr int TabOrder[] = {0, 2, 3, 5, 4, 6, 8, 1, 7};

}  // namespace

void VoucherForm::buildFields()
{
    for (int i = 0; i < FieldCount; ++i) {
        const QRect box(Places[i][0], Places[i][1], Places[i][2], FieldHeight);
        addLineBox(i, Side.headers[i], KeptLengths[i] > 0 ? KeptLengths[i] : BoxLimit,
                   {box, QPoint(captionLeft(i), Places[i][1])});
        // A caption stands level with its field.
        Lab[i]->move(Lab[i]->x(), Txt[i]->y() + (Txt[i]->height() - Lab[i]->height()) / 2);
    }
    Lab9 = new QLabel(Frm);
    Lab9->setObjectName(QStringLiteral("Lab9"));
    Lab9->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    Lab9->setGeometry(Px(240), Px(4680), Px(6600), Lab9->sizeHint().height());
    QList<QWidget*> chain;
    for (int i : TabOrder)
        chain << Txt[i];

    DTP = new QDateEdit(Frm);
    DTP->setObjectName(QStringLiteral("DTP"));
    DTP->setCalendarPopup(true);
    DTP->setDisplayFormat(DateTextFormat());
    DTP->installEventFilter(this);
    DTP->hide();
    DTP->setGeometry(Txt[DateField]->geometry());
    connect(DTP, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (DTP->isVisible())
            setBoxText(DateField, DateText(d));
    });
    CmbEnter2 = new QComboBox(Frm);
    CmbEnter2->setObjectName(QStringLiteral("CmbEnter2"));
    MakeTypedList(CmbEnter2);
    SetBackColour(CmbEnter2, QColor(192, 255, 192), QColor(0, 0, 192));
    CmbEnter2->installEventFilter(this);
    CmbEnter2->hide();
    PlaceTwips(CmbEnter2, Places[UnitField][0], Places[UnitField][1], 1455, FieldHeight);
    CmdQGys = new QPushButton(QStringLiteral("…"), Frm);
    CmdQGys->setObjectName(QStringLiteral("CmdQGys"));
    PlaceTwips(CmdQGys, 6840, 1371, 255, FieldHeight);
    CmdQGys->hide();
    chain << DTP << CmbEnter2 << CmdQGys;
    SetTabChain(chain);
    connect(CmdQGys, &QPushButton::clicked, this, [this] {
        const MessageScope command(this);
        CmdQGys_Click();
    });
}

void VoucherForm::buildSortMenu()
{
    Menu_sort = new QMenu(QStringLiteral("&S.排序"), this);
    Menu_sort->setObjectName(QStringLiteral("Menu_sort"));
    for (int i = 0; i < VoucherSortItems; ++i) {
        auto* item = new QAction(VoucherSortCaption(Side, i), this);
        item->setObjectName(QStringLiteral("Menu_sortBy%1").arg(i));
        item->setCheckable(true);
        Menu_sort->addAction(item);
        Menu_sortBy << item;
        connect(item, &QAction::triggered, this, [this, i] {
            const MessageScope command(this);
            Menu_sortBy_Click(i);
        });
    }
    Menu_sortBy[SortIndex]->setChecked(true);
    Menu_sortBy[VoucherSortByTime]->setVisible(IsTopAdministrator(app));
    addListMenu(Menu_sort);
}

void VoucherForm::layoutExtras(const QRect& client)
{
    // The voucher page leaves 100 twips free at the right and 400 below; the
    // list lies over it, as large.
    Frm->setGeometry(client.x(), client.y(), std::max(0, client.width() - Px(100)),
                     std::max(0, client.height() - Px(shape().pageBottomMargin)));
    GD->setGeometry(Frm->geometry());
}

void VoucherForm::placeListColumns()
{
    if (GD->cols() < VoucherListColumns)
        return;
    // Every column is laid out anew, also the handler and maker a sort by
    // posting time narrowed; the posting time stays as that sort set it. A
    // share of 1 twip or less hides its column and, on the voucher page, its field.
    const int each = std::max(0, qRound(listWidthTwips() / 8.0) - 60);
    for (int c = 0; c < FieldCount; ++c)
        GD->setColWidth(c, each);
    // Twice column 1 as the grid shows it, in whole pixels.
    GD->setColWidth(UnitField, Twips(2 * Px(each)));
    GD->setColWidth(3, 0);
    GD->setColWidth(4, 0);
    if (SortIndex != VoucherSortByTime)
        GD->setColWidth(VoucherTimeColumn, 0);
    GD->setColWidth(VoucherVersionColumn, 0);
    GD->setColWidth(VoucherStoredAmountColumn, 0);
}

void VoucherForm::commitHelpers()
{
    if (CmbEnter2->isVisible()) {
        setBoxText(UnitField, SqlSafe(CmbEnter2->currentText()));
        CmbEnter2->hide();
    }
    DTP->hide();
}

bool VoucherForm::entryHelperEvent(QObject* watched, QEvent* event)
{
    const bool editing = Edstu != 0;
    if (event->type() == QEvent::FocusIn && editing) {
        if (watched == Txt.value(DateField)) {
            QDate d = VoucherDateValue(boxText(DateField));
            if (!d.isValid()) {
                d = QDate::currentDate();
                setBoxText(DateField, DateText(d));
            }
            DTP->setDate(d);
            DTP->setGeometry(Txt[DateField]->geometry());
            DTP->show();
            DTP->raise();
            DTP->setFocus();
        } else if (watched == Txt.value(UnitField)) {
            // The box stands on the unit of the field, or on no item when the
            // field holds none, so that Down then takes the first unit.
            const QString text = boxText(UnitField);
            CmbEnter2->setCurrentIndex(text.isEmpty() ? -1 : CmbEnter2->findText(text));
            CmbEnter2->setEditText(text);
            CmbEnter2->setGeometry(Txt[UnitField]->geometry());
            CmbEnter2->show();
            CmbEnter2->raise();
            CmbEnter2->setFocus();
        }
    } else if (event->type() == QEvent::KeyPress && (watched == DTP || watched == CmbEnter2)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Txt[watched == DTP ? UnitField : AmountField]->setFocus();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == DTP) {
            DTP->hide();
        } else if (watched == CmbEnter2 && editing && CmbEnter2->isVisible()) {
            setBoxText(UnitField, SqlSafe(CmbEnter2->currentText()));
            CmbEnter2->hide();
        }
    }
    return false;
}
