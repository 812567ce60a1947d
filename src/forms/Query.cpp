#include "forms/Query.h"

#include "core/App.h"
#include "core/SqlText.h"
#include "platform/Messages.h"
#include "platform/Grid.h"
#include "widgets/DesignPlacement.h"
#include "widgets/EditFocusColour.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

const QString ListAll = QStringLiteral("列出全部(&L)");
const QString FindTyped = QStringLiteral("按条件查找(&Q)");
const QString FindCollected = QStringLiteral("按条件查找(&F)");
const QString ToAdvanced = QStringLiteral("高级模式(&M)");
const QString AddOne = QStringLiteral("增加条件(&A)");

// Design places in twips: combos and buttons 330 high, buttons 1470 wide;
// the window 7710 wide, 1505 high (outer) in simple mode and 2970 in advanced.
constexpr int RowHeight = 330;
constexpr int ButtonWidth = 1470;
constexpr int ButtonLeft = 6030;
constexpr int FieldRow = 525;
constexpr int WindowWidth = 7710;
constexpr int SimpleHeight = 1505;
constexpr int AdvancedHeight = 2970;
// The field combo alone on its row, and beside the connector once a condition exists.
constexpr int FieldAloneLeft = 210;
constexpr int FieldAloneWidth = 2850;
constexpr int FieldJoinedLeft = 1290;
constexpr int FieldJoinedWidth = 1815;

template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

Query::Query(App& app, QWidget* parent) : FormDialog(parent), app(app)
{
    setObjectName(QStringLiteral("Query"));
    setWindowTitle(QStringLiteral(" 查找条件"));
    setModal(true);

    GD = named(new Grid(this), "GD");
    GD->setCols(3);
    GD->hide();
    // The column headings stand in both modes, under "精简模式(&M)" or "高级模式(&M)",
    // which covers their start.
    CPT = named(new QLabel(QStringLiteral("              项目         关系         值"), this), "CPT");
    QFont bold = CPT->font();
    bold.setBold(true);
    CPT->setFont(bold);
    CPT->setGeometry(Px(255), Px(165), Px(5370), CPT->sizeHint().height());
    CmdYing = named(new QPushButton(QStringLiteral("精简模式(&M)"), this), "CmdYing");
    CmbLG = named(new QComboBox(this), "CmbLG");
    CmbLG->addItems(QueryJoinItems());
    CmbF = named(new QComboBox(this), "CmbF");
    cmbGx = named(new QComboBox(this), "cmbGx");
    Txt = named(new QLineEdit(this), "Txt");
    DTP = named(new QDateEdit(QDate::currentDate(), this), "DTP");
    DTP->setCalendarPopup(true);
    DTP->setDisplayFormat(DateTextFormat());
    DTP->hide();
    CmdAdd = named(new QPushButton(ToAdvanced, this), "CmdAdd");
    CmdRemove = named(new QPushButton(QStringLiteral("删除条件(&D)"), this), "CmdRemove");
    CmdQuery = named(new QPushButton(ListAll, this), "CmdQuery");
    CmdCancel = named(new QPushButton(QStringLiteral("取消查找(&C)"), this), "CmdCancel");
    Lst = named(new QListWidget(this), "Lst");
    PlaceTwips(CmdYing, 210, 150, ButtonWidth, RowHeight);
    PlaceTwips(CmbLG, 210, FieldRow, 960, RowHeight);
    PlaceTwips(cmbGx, 3225, FieldRow, 1095, RowHeight);
    PlaceTwips(Txt, 4440, FieldRow, 1500, RowHeight);
    PlaceTwips(DTP, 4440, FieldRow, 1500, RowHeight);
    PlaceTwips(CmdRemove, ButtonLeft, 990, ButtonWidth, RowHeight);
    PlaceTwips(Lst, 210, 975, 5730, 1320);
    // "高级模式(&M)" starts at its advanced place; the simple mode moves it
    // up and gives its row to the search button.
    PlaceTwips(CmdAdd, ButtonLeft, FieldRow, ButtonWidth, RowHeight);
    PlaceTwips(CmdQuery, ButtonLeft, FieldRow, ButtonWidth, RowHeight);
    PlaceTwips(CmdCancel, ButtonLeft, 1920, ButtonWidth, RowHeight);
    PlaceTwips(CmbF, FieldAloneLeft, FieldRow, FieldAloneWidth, RowHeight);
    CmbLG->hide();  // until the first condition exists
    CmdRemove->setEnabled(false);

    // Enter runs the search, unless another button has the focus.
    setDefaultButton(CmdQuery);
    new EditFocusColour(Txt, [] { return true; }, nullptr, EditFocusColour::SelectOnly);

    connect(CmbF, &QComboBox::activated, this, &Query::CmbF_Click);
    connect(CmdAdd, &QPushButton::clicked, this, &Query::CmdAdd_Click);
    connect(CmdRemove, &QPushButton::clicked, this, &Query::CmdRemove_Click);
    connect(CmdQuery, &QPushButton::clicked, this, &Query::CmdQuery_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &Query::CmdCancel_Click);
    connect(CmdYing, &QPushButton::clicked, this, &Query::CmdYing_Click);
    // Esc belongs to "精简模式(&M)", shown only in advanced mode: there it goes
    // back to simple mode; in simple mode it does nothing. Closing the dialog
    // (the close box, reject()) still ends it without an answer.
    setCancelButton(CmdYing);
    connect(Txt, &QLineEdit::textChanged, this, &Query::Txt_Change);

    CmdYing_Click();  // simple mode, its controls placed
    // Sized again once the window system has framed it.
    OnFrameKnown(this, [this] { setOuterHeight(Advanced ? AdvancedHeight : SimpleHeight); });
    CmbLG->setCurrentIndex(0);
}

void Query::setOuterHeight(int twips)
{
    // The window's outer height is designed; its frame, once the window
    // system has given it one, is part of it.
    setFixedSize(Px(WindowWidth), Px(twips) - (OuterSize(this).height() - height()));
}

void Query::setFields(const QVector<QueryField>& fields, int defaultField)
{
    GD->setRows(int(fields.size()) + 1);
    GD->clear();
    CmbF->clear();
    for (int i = 0; i < fields.size(); ++i) {
        // The field grid keeps the caller's rows from row 1 (row 0 is the grid's header).
        GD->setTextMatrix(i + 1, 0, fields[i].caption);
        GD->setTextMatrix(i + 1, 1, fields[i].column);
        GD->setTextMatrix(i + 1, 2, QString::number(int(fields[i].type)));
        CmbF->addItem(fields[i].caption);
    }
    CmbF->setCurrentIndex(defaultField);
    CmbF_Click();
}

QueryField Query::field(int index) const
{
    const int row = index + 1;
    return {GD->textMatrix(row, 0), GD->textMatrix(row, 1),
            QueryFieldType(std::clamp(int(LeadValue(GD->textMatrix(row, 2))), 0, 2))};
}

void Query::CmbF_Click()
{
    if (CmbF->currentIndex() < 0)
        return;
    cmbGx->clear();
    const QueryFieldType type = field(CmbF->currentIndex()).type;
    cmbGx->addItems(QueryOperatorItems(type));
    if (type == QueryFieldType::Date) {
        Txt->hide();
        DTP->setDate(QDate::currentDate());
        DTP->show();
        Txt->setText(DateText(DTP->date()));
    } else {
        if (DTP->isVisibleTo(this) || Txt->isHidden())
            Txt->clear();
        DTP->hide();
        Txt->show();
    }
    cmbGx->setCurrentIndex(0);
}

bool Query::AddQueryCondition()
{
    if (CmbF->currentIndex() < 0)
        return true;
    const bool first = Conditions.isEmpty();
    const QueryJoin join = first ? QueryJoin::First : QueryJoinOf(CmbLG->currentText());
    const QString value = Txt->isHidden() ? DateText(DTP->date()) : Txt->text();
    // A number field compared with text that is no number would look for 0.
    if (field(CmbF->currentIndex()).type == QueryFieldType::Number && !TypedNumber(value)) {
        MsgBox(NotANumberText(value), MB::OKOnly | MB::Exclamation);
        Txt->setFocus();
        return false;
    }
    Conditions.push_back(
        MakeQueryCondition(join, field(CmbF->currentIndex()), QueryOperatorOf(cmbGx->currentText()), value));
    Lst->addItem(QueryConditionDisplay(Conditions.last(), first));
    if (first) {
        CmbLG->show();
        CmbLG->setCurrentIndex(0);
    }
    CmdQuery->setText(FindCollected);
    CmdRemove->setEnabled(true);
    Txt->clear();
    return true;
}

void Query::CmdAdd_Click()
{
    if (!Advanced) {
        Advanced = true;
        setEnabled(false);
        PlaceTwips(CmdCancel, ButtonLeft, 1920, ButtonWidth, RowHeight);
        PlaceTwips(CmdQuery, ButtonLeft, 1455, ButtonWidth, RowHeight);
        CmdAdd->setText(AddOne);
        PlaceTwips(CmdAdd, ButtonLeft, FieldRow, ButtonWidth, RowHeight);
        for (QWidget* w : {static_cast<QWidget*>(Lst), static_cast<QWidget*>(CmdRemove),
                           static_cast<QWidget*>(CmdYing), static_cast<QWidget*>(CPT)})
            w->show();
        setOuterHeight(AdvancedHeight);
        setEnabled(true);
    } else {
        AddQueryCondition();
        // The connector shows once a condition exists: the field combo makes room for it.
        if (CmbF->x() < Px(1170))
            PlaceTwips(CmbF, FieldJoinedLeft, FieldRow, FieldJoinedWidth, RowHeight);
    }
    if (!Txt->isHidden())
        Txt->setFocus();
    else
        DTP->setFocus();
}

void Query::CmdRemove_Click()
{
    const int index = Lst->currentRow();
    if (index < 0 || index >= Conditions.size())
        return;
    Conditions.removeAt(index);
    Lst->clear();
    for (int i = 0; i < Conditions.size(); ++i)
        Lst->addItem(QueryConditionDisplay(Conditions[i], i == 0));
    if (!Conditions.isEmpty()) {
        Lst->setCurrentRow(int(Conditions.size()) - 1);
        return;
    }
    CmbLG->hide();
    CmdRemove->setEnabled(false);
    CmdQuery->setText(ListAll);
}

void Query::CmdQuery_Click()
{
    if ((!Txt->text().isEmpty() || !DTP->isHidden()) && !AddQueryCondition())
        return;
    Answer = QueryStatement(SqlHeadstr, Conditions);
    accept();
}

void Query::CmdCancel_Click()
{
    Answer = QString();
    accept();
}

void Query::CmdYing_Click()
{
    // Every condition goes as "删除条件(&D)" removes it: the last one sets the
    // search button's caption back to "列出全部(&L)".
    while (!Conditions.isEmpty() && CmdRemove->isEnabled()) {
        Lst->setCurrentRow(0);
        CmdRemove_Click();
    }
    Advanced = false;
    setOuterHeight(SimpleHeight);
    CmdYing->hide();
    CmdQuery->move(CmdQuery->x(), CmdAdd->y());
    CmdCancel->move(CmdCancel->x(), Px(150));
    PlaceTwips(CmdAdd, 210, 150, ButtonWidth, RowHeight);
    CmdAdd->setText(ToAdvanced);
    CmdAdd->setEnabled(true);
    PlaceTwips(CmbF, FieldAloneLeft, FieldRow, FieldAloneWidth, RowHeight);
    Lst->hide();
    CmdRemove->hide();
}

void Query::Txt_Change()
{
    if (!Txt->text().isEmpty()) {
        CmdAdd->setEnabled(true);
        if (CmdQuery->text() == ListAll)
            CmdQuery->setText(FindTyped);
    } else if (!Advanced) {  // simple mode: the window is lower than 2000 twips
        CmdQuery->setText(ListAll);
    }
}

// The dialog's background and its caption row move it, with any mouse button:
// the press notes where the pointer stood, the release moves the window by the
// distance the pointer went since (nothing moves while the button is held). A
// release on the left or top edge line of what was pressed (a coordinate of 0)
// moves nothing. The caption label takes no mouse press, so its presses come
// here too. The four-way pointer shows from the press to the release.
void Query::mousePressEvent(QMouseEvent* event)
{
    DragStart = event->globalPosition().toPoint();
    DragOnCaption = CPT->isVisible() && CPT->geometry().contains(event->position().toPoint());
    setCursor(Qt::SizeAllCursor);
    QDialog::mousePressEvent(event);
}

void Query::mouseReleaseEvent(QMouseEvent* event)
{
    unsetCursor();
    if (DragStart) {
        const QPoint at = DragOnCaption ? CPT->mapFrom(this, event->position().toPoint()) : event->position().toPoint();
        if (Twips(at.x()) != 0 && Twips(at.y()) != 0)
            move(pos() + event->globalPosition().toPoint() - *DragStart);
    }
    DragStart.reset();
    QDialog::mouseReleaseEvent(event);
}

QString RunQuery(App& app, QWidget* parent, const QString& head, const QVector<QueryField>& fields, int defaultField)
{
    Query dialog(app, parent);
    dialog.SqlHeadstr = head;
    dialog.setFields(fields, defaultField);
    dialog.exec();
    return dialog.answer().value_or(QString());
}
