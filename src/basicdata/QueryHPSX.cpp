/*
 * Lets the user pick one attribute value of one goods. PickAttributeValue copies the request into
 * HPBM, Qdate, RKCK and the goods line, runs the dialog, and returns either Picked or the caller's
 * preset. The list is first filled when the dialog is first shown, using whatever the search box
 * holds. Enter in the search box runs the search again and moves focus to the grid. In the grid,
 * Enter, a double click or the floating select button takes column 0 of the current row and
 * accepts. The back button rejects.
 */
#include "basicdata/QueryHPSX.h"

#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "core/MainFrame.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/DesignPlacement.h"
#include "widgets/KeyHandOver.h"
#include "widgets/WidgetHooks.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Twips the select button stands above the current cell's top.
constexpr int SelectButtonRaise = 20;

}  // namespace

QString PickAttributeValue(App& app, const AttributePickRequest& request, QWidget* parent)
{
    QueryHPSX picker(app, PickerParent(app, parent));
    picker.HPBM = request.goods;
    picker.Qdate = request.date;
    picker.RKCK = request.direction;
    picker.LabHP->setText(request.goodsLine);
    ExecHandingKeysOn(picker);
    // Only an accepted dialog has a Picked value. Rejecting or closing returns the preset, so the
    // caller's cell text stays as it was.
    return picker.result() == QDialog::Accepted ? picker.Picked : request.preset;
}

QueryHPSX::QueryHPSX(App& app_, QWidget* parent) : FormDialog(parent), app(app_)
{
    setObjectName(QStringLiteral("QueryHPSX"));
    setWindowTitle(app.HpsxName + QStringLiteral("选择"));
    LabHP = new QLabel(this);
    LabHP->setObjectName(QStringLiteral("LabHP"));
    LabSX = new QLabel(app.HpsxName + QStringLiteral("："), this);
    LabSX->setObjectName(QStringLiteral("LabSX"));
    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    Cmd1 = new QPushButton(QStringLiteral("↓ 模糊查询"), this);
    Cmd1->setObjectName(QStringLiteral("Cmd1"));
    Cmd2 = new QPushButton(QStringLiteral("↑ 返回上层"), this);
    Cmd2->setObjectName(QStringLiteral("Cmd2"));
    GD = new Grid(this);
    GD->setObjectName(QStringLiteral("GD"));
    CmdOK = new QPushButton(QStringLiteral("←选定"), GD->parentWidget());
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->hide();

    auto* layout = new QGridLayout(this);
    layout->addWidget(LabHP, 0, 0, 1, 4);
    layout->addWidget(LabSX, 1, 0);
    layout->addWidget(Txt, 1, 1);
    layout->addWidget(Cmd1, 1, 2);
    layout->addWidget(Cmd2, 1, 3);
    layout->addWidget(GD, 2, 0, 1, 4);
    resize(480, 420);

    GD->setCols(2);
    GD->setRows(2);
    // The value takes half and its stock a third of the grid's whole width.
    OnResize(GD, [this] {
        const double g = Twips(GD->width());
        GD->setColWidth(0, qRound(g / 2));
        GD->setColWidth(1, qRound(g / 3));
    });
    for (int c = 0; c < 2; ++c)
        GD->setFixedAlignment(c, Qt::AlignCenter);

    connect(Cmd1, &QPushButton::clicked, this, &QueryHPSX::QueryHpsxList);
    connect(Cmd2, &QPushButton::clicked, this, &QueryHPSX::reject);
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        QApplication::processEvents();
        GD_DblClick();
    });
    connect(GD, &Grid::doubleClicked_, this, [this](int, int) { GD_DblClick(); });
    connect(GD, &Grid::keyPressed, this, [this](int key, Qt::KeyboardModifiers, const QString&) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            GD_DblClick();
    });
    // Enter in the search box searches and hands on to the list, where Enter chooses.
    Txt->installEventFilter(this);
    connect(GD, &Grid::rowColChanged, this, &QueryHPSX::GD_RowColChange);
}

void QueryHPSX::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // showEvent runs each time the dialog is shown. The flag keeps the list query and the cursor
    // setup to the first showing only.
    if (!activated) {
        activated = true;
        QueryHpsxList();
        // A search handed over goes on being typed in the box.
        if (!Txt->text().isEmpty()) {
            Txt->setFocus();
            Txt->deselect();
            Txt->end(false);
            searchHandedOver = true;
        }
    }
}

bool QueryHPSX::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Txt && event->type() == QEvent::KeyPress) {
        // The first key after a handed-over search adds to it, even where the window's
        // activation selected the text before the key came.
        if (searchHandedOver) {
            searchHandedOver = false;
            Txt->deselect();
            Txt->end(false);
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QueryHpsxList();
            GD->setFocus();
            // The Enter key is consumed here. It goes no further than the search and the focus
            // move, so the dialog does not also act on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QueryHPSX::QueryHpsxList()
{
    QVector<AttributeStock> values;
    try {
        // The global query function has to be qualified because this member has the same name and
        // would hide it.
        values = ::QueryHpsxList(app.CurrentDatabase, HPBM, Qdate, RKCK, Txt->text());
    } catch (const DbError& e) {
        MsgBox(e.description());
    }
    GD->clear();
    GD->setHeaders({app.HpsxName, QStringLiteral("存量")});
    std::vector<QString> cells;
    cells.reserve(size_t(values.size()) * 2);
    for (const AttributeStock& v : values) {
        cells.push_back(v.value);
        cells.push_back(NumText(v.qty));
    }
    // An empty result leaves the header row plus one blank row 1. This is why row 1 can always be
    // made current.
    if (values.isEmpty()) {
        GD->clearRows();
        GD->setRows(2);
    } else {
        GD->load(int(values.size()), 2, std::move(cells));
    }
    GD->setRow(1);
    // The first value stands highlighted across the row, the select button beside it.
    if (!GD->textMatrix(1, 0).isEmpty())
        GD_RowColChange();
    else
        placeSelectButton();
}

void QueryHPSX::GD_RowColChange()
{
    ShowPickerRow(GD, CmdOK, SelectButtonRaise);
}

void QueryHPSX::placeSelectButton()
{
    PlaceSelectButton(GD, CmdOK, SelectButtonRaise);
}

void QueryHPSX::GD_DblClick()
{
    const QString value = GD->textMatrix(GD->row(), 0);
    // A blank row names no value. Enter or a double click on an empty list therefore leaves the
    // dialog open.
    if (value.isEmpty())
        return;
    Picked = value;
    accept();
}
