/*
 * Builds the report windows' filter controls as children of the frame, on the given grid layout
 * or, without one, left for the window to place with PlaceFilterControl. Pick buttons hand their
 * own box to the BoxPicker on a click. The small hook classes are event filters parented to the
 * widget they watch, so they are created with new, never kept, and deleted with that widget. One
 * hook keeps a unit combo's tool tip, another folds and unfolds extra boxes, and a third lets Tab
 * leave a date box.
 */
#include "forms/ReportFilters.h"

#include "platform/Database.h"
#include "widgets/DesignPlacement.h"
#include "widgets/TypedList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// A bold "?" button; an empty tip leaves the button with no tool tip.
QPushButton* pickButton(QWidget* frame, const char* name, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("?"), frame);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
    return b;
}

// Keeps the combo's tool tip on the chosen item's text. The filter also sees key presses before
// the combo does and passes them on.
class UnitTipHook : public QObject {
public:
    explicit UnitTipHook(QComboBox* combo) : QObject(combo), m_combo(combo)
    {
        combo->installEventFilter(this);
        // Every choice of an item: by the mouse (also the item chosen already,
        // after typing), by the keys and by the window itself.
        const auto tip = [combo](int index) { combo->setToolTip(combo->itemText(index)); };
        // activated also fires when the current item is chosen again, where currentIndexChanged
        // does not; with this as context, both connections end when the hook is deleted.
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), this, tip);
        QObject::connect(combo, &QComboBox::currentIndexChanged, this, tip);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_combo && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return or Enter sets the tip to the box's text as it stands when the key arrives,
            // and any other key empties it.
            m_combo->setToolTip(key == Qt::Key_Return || key == Qt::Key_Enter ? m_combo->currentText() : QString());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_combo;
};

// Unfolds or folds a folded part on a click on its labels.
class FoldHook : public QObject {
public:
    // Parented to LabDown and holding a copy of the part's pointers, so it lives as long as that
    // label.
    FoldHook(const FoldedFiltersPart& part, std::function<void(bool)> folded)
        : QObject(part.LabDown), m_part(part), m_folded(std::move(folded))
    {
        part.LabDown->installEventFilter(this);
        part.LabUP->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A click, the left button's.
        if (event->type() == QEvent::MouseButtonRelease && (watched == m_part.LabDown || watched == m_part.LabUP)
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // Only one of the two labels is visible at a time, so the label clicked tells the
            // direction: LabDown opens and LabUP closes.
            const bool open = watched == m_part.LabDown;
            for (QLineEdit* box : m_part.boxes)
                box->setVisible(open);
            for (QLabel* label : m_part.labels)
                label->setVisible(open);
            m_part.LabDown->setVisible(!open);
            m_part.LabUP->setVisible(open);
            // The callback may be empty, so it is called only when set.
            if (m_folded)
                m_folded(!open);
            // The release is consumed, so the labels see no click of their own.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FoldedFiltersPart m_part;
    std::function<void(bool)> m_folded;
};

// Moves the date box's current section to its last (Tab) or first
// (Shift+Tab) before the key is handled, so the key leaves the box.
class DateTabHook : public QObject {
public:
    // The key is filtered on the box and on the inner line edits found now, whichever of them
    // receives it.
    explicit DateTabHook(QDateEdit* box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        // The key reaches the box's inner line edit, which has the focus.
        for (QLineEdit* edit : box->findChildren<QLineEdit*>())
            edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            // The filter returns the base result, so the box still handles the key. With the
            // section already at the end (Tab) or the start (Shift+Tab), the key moves focus out
            // instead of to another section. Shift+Tab can arrive as Backtab or as Tab with Shift,
            // and the second branch catches both.
            if (plain && key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier))
                m_box->setCurrentSectionIndex(m_box->sectionCount() - 1);
            else if (plain && (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab))
                m_box->setCurrentSectionIndex(0);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDateEdit* m_box;
};

}  // namespace

void TakeTypedUnit(QComboBox* combo)
{
    MakeTypedList(combo);
}

void ShowUnitAsTip(QComboBox* combo)
{
    // The hook is owned by the combo, so nothing keeps or deletes it here.
    new UnitTipHook(combo);
}

GoodsFilterPart AddGoodsFilter(QWidget* frame, QGridLayout* layout, int row, int col, const QString& caption,
                               BoxPicker pick)
{
    GoodsFilterPart part;
    part.label = new QLabel(caption, frame);
    part.Txt = new QLineEdit(frame);
    part.Txt->setObjectName(QStringLiteral("Txt"));
    part.CmdQuery = pickButton(frame, "CmdQuery", QStringLiteral("查找货品编码资料"));
    // The narrow button width is set only when a layout places the part.
    if (layout) {
        part.CmdQuery->setFixedWidth(24);
        layout->addWidget(part.label, row, col);
        layout->addWidget(part.Txt, row, col + 1);
        layout->addWidget(part.CmdQuery, row, col + 2);
    }
    QLineEdit* box = part.Txt;
    // The picker is moved into the slot and tested on each click, so an empty picker leaves the
    // button doing nothing.
    QObject::connect(part.CmdQuery, &QPushButton::clicked, frame, [box, pick = std::move(pick)] {
        if (pick)
            pick(box);
    });
    return part;
}

CategoryFilterPart AddCategoryFilter(QWidget* frame, QGridLayout* layout, int row, int col, const QString& caption,
                                     const char* name, bool editable)
{
    CategoryFilterPart part;
    part.label = new QLabel(caption, frame);
    part.combo = new QComboBox(frame);
    part.combo->setObjectName(QString::fromLatin1(name));
    if (editable)
        MakeTypedList(part.combo);
    if (layout) {
        layout->addWidget(part.label, row, col);
        layout->addWidget(part.combo, row, col + 1);
    }
    return part;
}

QStringList CategoryFilterItems(Database& db, bool unnamedToo)
{
    QStringList items;
    // With unnamedToo the rows with a null F2 are kept as well. Each item is F1 and F2 joined by a
    // dot, in F1 order.
    Statement st(db, unnamedToo ? QStringLiteral("SELECT F1, F2 FROM TA3 ORDER BY F1")
                                : QStringLiteral("SELECT F1, F2 FROM TA3 WHERE F2 IS NOT NULL ORDER BY F1"));
    while (st.step())
        items << st.text(0) + QStringLiteral(".") + st.text(1);
    return items;
}

UnitFilterPart AddUnitFilter(QWidget* frame, QGridLayout* layout, int row, int col, const QString& caption,
                             const char* name, BoxPicker pick, const char* buttonName)
{
    UnitFilterPart part;
    part.label = new QLabel(caption, frame);
    part.box = new QLineEdit(frame);
    part.box->setObjectName(QString::fromLatin1(name));
    if (layout) {
        layout->addWidget(part.label, row, col);
        layout->addWidget(part.box, row, col + 1);
    }
    // Unlike the goods filter, no button is made at all without a picker, so pickButton then stays
    // null.
    if (pick) {
        // Without a button name, the button is named "CmdUnit".
        part.pickButton = pickButton(frame, buttonName ? buttonName : "CmdUnit", QString());
        if (layout) {
            part.pickButton->setFixedWidth(24);
            layout->addWidget(part.pickButton, row, col + 2);
        }
        QLineEdit* box = part.box;
        QObject::connect(part.pickButton, &QPushButton::clicked, frame, [box, pick = std::move(pick)] { pick(box); });
    }
    return part;
}

bool FoldedFiltersPart::unfolded() const
{
    // A hidden LabDown means unfolded; a part whose LabDown is null answers false.
    return LabDown && LabDown->isHidden();
}

FoldedFiltersPart AddFoldedFilters(QWidget* frame, const std::vector<FilterBox>& boxes,
                                   std::function<void(bool folded)> folded)
{
    FoldedFiltersPart part;
    // Each label and its box are hidden at first and pushed in step, so index i pairs a box with
    // its caption.
    for (const FilterBox& b : boxes) {
        auto* label = new QLabel(b.caption, frame);
        label->setObjectName(QString::fromLatin1(b.labelName));
        label->hide();
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(b.name));
        box->hide();
        part.labels.push_back(label);
        part.boxes.push_back(box);
    }
    QFont small = frame->font();
    // The fold labels use the frame's font at 7.5 points, in bold.
    small.setPointSizeF(7.5);
    small.setBold(true);
    auto label = [&](const QString& text, const char* name, const QString& tip) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(tip);
        l->setFont(small);
        QPalette blue = l->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        l->setPalette(blue);
        return l;
    };
    part.LabDown = label(QStringLiteral(">>"), "LabDown", QStringLiteral("点击这里开启更多的查找项目"));
    part.LabUP = label(QStringLiteral("<<"), "LabUP", QStringLiteral("点击这里返回精简查找模式"));
    // The part starts folded, with ">>" showing and "<<" hidden.
    part.LabUP->hide();
    // The hook is owned by LabDown and is deleted with it.
    new FoldHook(part, std::move(folded));
    return part;
}

void PlaceFilterControl(QWidget* control, int left, int top, int width, int height)
{
    // A label is aligned top left, and PlaceLabelTwips sizes it. Another control takes the design
    // rectangle when given a width; otherwise it takes its own natural size and is only moved to
    // the design position.
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        PlaceLabelTwips(label, left, top, width, height);
    } else if (width > 0) {
        PlaceTwips(control, left, top, width, height);
    } else {
        control->adjustSize();
        control->move(Px(left), Px(top));
    }
}

void TabLeavesDateBox(QDateEdit* box)
{
    // The hook is owned by the date box, so nothing keeps or deletes it here.
    new DateTabHook(box);
}
