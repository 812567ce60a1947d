// The controls of the voucher windows beyond the record form's: the voucher
// fields, the sort menu, and the entry helpers (the date picker over the date
// field, the unit box over the unit field) that stand in for their fields
// while a voucher is edited.
#include "accounts/VoucherForm.h"

#include "core/Permissions.h"
#include "core/SqlText.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/EnterAsTab.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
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

// The voucher page: two columns of labelled fields, each field 1695 twips
// wide, the right column's labels at 4200 and fields at 5160 twips, rows
// 823 twips apart; the unit and the summary reach from the left column's
// fields to the end of the right column's, and the unit picker stands at the
// unit's right end. Grid columns of Frm: a caption and a field on the left,
// the gap between the two columns, a caption and a field on the right, the
// picker, then the free space.
enum PageColumn { LeftCaption, LeftField, Gap, RightCaption, RightField, Picker, Free };
constexpr int FieldTwips = 1695;
constexpr int CaptionTwips = 960;  // from a caption's left to its field's left
constexpr int GapTwips = 4200 - 1200 - FieldTwips;  // from a left field's end to a right caption
constexpr int RowTwips = 823;
constexpr int TopTwips = 548;  // of the first row's fields
// Field i mirrors list column i: its row, side (0 left, 1 right) and whether
// it reaches across both columns.
constexpr int Places[FieldCount][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {2, 1, 0},
                                       {2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {4, 0, 1}};
constexpr int fieldColumn(int i) { return Places[i][1] == 0 ? LeftField : RightField; }
constexpr int fieldSpan(int i) { return Places[i][2] ? RightField - LeftField + 1 : 1; }
// The most characters a field keeps (0: the box's own limit).
constexpr int KeptLengths[FieldCount] = {VoucherNumberLength, 0, 0, 0, 0, 0, VoucherHandlerLength, 0,
                                         VoucherSummaryLength};
constexpr int BoxLimit = 32767;
// The order Tab walks the shown fields in.
constexpr int TabOrder[] = {0, 2, 5, 6, 8, 1, 7};

}  // namespace

void VoucherForm::buildFields()
{
    const int spacing = FrmLayout->horizontalSpacing();
    const int row = Grid::twipsToPixels(RowTwips);
    FrmLayout->setVerticalSpacing(0);
    for (int i = 0; i < FieldCount; ++i) {
        QLineEdit* box = addLineBox(i, Side.headers[i], KeptLengths[i] > 0 ? KeptLengths[i] : BoxLimit,
                                    Places[i][0], fieldColumn(i) - 1, fieldSpan(i));
        if (fieldSpan(i) == 1)
            box->setFixedWidth(Grid::twipsToPixels(FieldTwips));
    }
    // The columns in between make a wide field as long as the two columns.
    FrmLayout->setColumnMinimumWidth(LeftCaption, Grid::twipsToPixels(CaptionTwips) - spacing);
    FrmLayout->setColumnMinimumWidth(Gap, Grid::twipsToPixels(GapTwips) - 2 * spacing);
    FrmLayout->setColumnMinimumWidth(RightCaption, Grid::twipsToPixels(CaptionTwips) - spacing);
    FrmLayout->setColumnStretch(Free, 1);
    // Rows at their pitch, each field standing in the middle of its row.
    const int fieldHeight = Txt[0]->sizeHint().height();
    QMargins m = FrmLayout->contentsMargins();
    m.setTop(std::max(0, Grid::twipsToPixels(TopTwips) - (row - fieldHeight) / 2));
    FrmLayout->setContentsMargins(m);
    for (int r = 0; r < 6; ++r)
        FrmLayout->setRowMinimumHeight(r, row);
    Lab9 = new QLabel(Frm);
    Lab9->setObjectName(QStringLiteral("Lab9"));
    Lab9->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    FrmLayout->addWidget(Lab9, 5, LeftCaption, 1, Picker - LeftCaption);
    FrmLayout->setRowStretch(6, 1);
    for (int i : {3, 4}) {  // related document and payment method: never stored, never shown
        Txt[i]->hide();
        Lab[i]->hide();
    }
    QList<QWidget*> chain;
    for (int i : TabOrder)
        chain << Txt[i];
    SetTabChain(chain);

    DTP = new QDateEdit(Frm);
    DTP->setObjectName(QStringLiteral("DTP"));
    DTP->setCalendarPopup(true);
    DTP->setDisplayFormat(DateTextFormat());
    DTP->installEventFilter(this);
    DTP->hide();
    DTP->setFixedWidth(Grid::twipsToPixels(FieldTwips));
    FrmLayout->addWidget(DTP, Places[DateField][0], fieldColumn(DateField));
    connect(DTP, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (DTP->isVisible())
            setBoxText(DateField, DateText(d));
    });
    CmbEnter2 = new QComboBox(Frm);
    CmbEnter2->setObjectName(QStringLiteral("CmbEnter2"));
    CmbEnter2->setEditable(true);
    CmbEnter2->setInsertPolicy(QComboBox::NoInsert);
    CmbEnter2->setStyleSheet(QStringLiteral("QComboBox { background: rgb(192,255,192); color: rgb(0,0,192); }"));
    CmbEnter2->installEventFilter(this);
    CmbEnter2->hide();
    FrmLayout->addWidget(CmbEnter2, Places[UnitField][0], fieldColumn(UnitField), 1, fieldSpan(UnitField));
    CmdQGys = new QPushButton(QStringLiteral("…"), Frm);
    CmdQGys->setObjectName(QStringLiteral("CmdQGys"));
    CmdQGys->setFixedWidth(Grid::twipsToPixels(255) + 8);
    CmdQGys->hide();
    FrmLayout->addWidget(CmdQGys, Places[UnitField][0], Picker);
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

void VoucherForm::placeListColumns()
{
    if (GD->cols() < VoucherListColumns)
        return;
    // Every column is laid out anew, also the handler and maker a sort by
    // posting time narrowed; the posting time stays as that sort set it.
    const int each = std::max(600, listWidthTwips() / 8 - 60);
    for (int c = 0; c < FieldCount; ++c)
        GD->setColWidth(c, each);
    GD->setColWidth(UnitField, each * 2);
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
            DTP->show();
            DTP->raise();
            DTP->setFocus();
        } else if (watched == Txt.value(UnitField)) {
            // The box stands on the unit of the field, or on no item when the
            // field holds none, so that Down then takes the first unit.
            const QString text = boxText(UnitField);
            CmbEnter2->setCurrentIndex(text.isEmpty() ? -1 : CmbEnter2->findText(text));
            CmbEnter2->setEditText(text);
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
