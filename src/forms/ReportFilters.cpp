#include "forms/ReportFilters.h"

#include "platform/Database.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton* pickButton(QWidget* frame, const char* name, const QString& tip)
{
    auto* b = new QPushButton(QStringLiteral("?"), frame);
    b->setObjectName(QString::fromLatin1(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->setFixedWidth(24);
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
    return b;
}

class UnitTipHook : public QObject {
public:
    explicit UnitTipHook(QComboBox* combo) : QObject(combo), m_combo(combo)
    {
        combo->installEventFilter(this);
        QObject::connect(combo, qOverload<int>(&QComboBox::activated), this,
                         [combo](int index) { combo->setToolTip(combo->itemText(index)); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_combo && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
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
    FoldHook(QWidget* panel, QLabel* down, QLabel* up) : QObject(panel), m_panel(panel), m_down(down), m_up(up)
    {
        down->installEventFilter(this);
        up->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && (watched == m_down || watched == m_up)) {
            const bool open = watched == m_down;
            m_panel->setVisible(open);
            m_down->setVisible(!open);
            m_up->setVisible(open);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_panel;
    QLabel* m_down;
    QLabel* m_up;
};

}  // namespace

void TakeTypedUnit(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
}

void ShowUnitAsTip(QComboBox* combo)
{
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
    layout->addWidget(part.label, row, col);
    layout->addWidget(part.Txt, row, col + 1);
    layout->addWidget(part.CmdQuery, row, col + 2);
    QLineEdit* box = part.Txt;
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
    part.combo->setEditable(editable);
    layout->addWidget(part.label, row, col);
    layout->addWidget(part.combo, row, col + 1);
    return part;
}

QStringList CategoryFilterItems(Database& db)
{
    QStringList items;
    Statement st(db, QStringLiteral("SELECT F1, F2 FROM TA3 WHERE F2 IS NOT NULL ORDER BY F1"));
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
    layout->addWidget(part.label, row, col);
    layout->addWidget(part.box, row, col + 1);
    if (pick) {
        part.pickButton = pickButton(frame, buttonName ? buttonName : "CmdUnit", QString());
        layout->addWidget(part.pickButton, row, col + 2);
        QLineEdit* box = part.box;
        QObject::connect(part.pickButton, &QPushButton::clicked, frame, [box, pick = std::move(pick)] { pick(box); });
    }
    return part;
}

bool FoldedFiltersPart::unfolded() const
{
    return panel && panel->isVisibleTo(panel->parentWidget());
}

FoldedFiltersPart AddFoldedFilters(QWidget* frame, QGridLayout* layout, int row, int span,
                                   const std::vector<FilterBox>& boxes)
{
    FoldedFiltersPart part;
    part.panel = new QWidget(frame);
    auto* grid = new QGridLayout(part.panel);
    grid->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const int r = int(i) / 3;
        const int c = int(i) % 3 * 2;
        grid->addWidget(new QLabel(boxes[i].caption, part.panel), r, c);
        auto* box = new QLineEdit(part.panel);
        box->setObjectName(QString::fromLatin1(boxes[i].name));
        grid->addWidget(box, r, c + 1);
        part.boxes.push_back(box);
    }
    layout->addWidget(part.panel, row, 0, 1, span);
    part.panel->hide();
    auto label = [&](const QString& text, const char* name, const QString& tip, int col) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(tip);
        l->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        layout->addWidget(l, row + 1, col);
        return l;
    };
    part.LabDown = label(QStringLiteral(">>"), "LabDown", QStringLiteral("点击这里开启更多的查找项目"), 0);
    part.LabUP = label(QStringLiteral("<<"), "LabUP", QStringLiteral("点击这里返回精简查找模式"), 1);
    part.LabUP->hide();
    new FoldHook(part.panel, part.LabDown, part.LabUP);
    return part;
}
