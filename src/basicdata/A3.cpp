#include "basicdata/A3.h"

#include "basicdata/Categories.h"
#include "core/App.h"
#include "core/MainFrame.h"
#include "platform/Database.h"
#include "platform/Grid.h"

#include "widgets/DesignPlacement.h"

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

namespace {

constexpr int WindowWidth = 4500;  // twips

}  // namespace

A3::A3(App& app, QWidget* parent) : RecordForm(app, RightBasicData, parent)
{
    // The code box above the name box.
    addLineBox(0, QStringLiteral("类别编码"), 25, {{1260, 360, 2085, 330}});
    addLineBox(1, QStringLiteral("类别名称"), 49, {{1260, 840, 2880, 330}});
    Shape s;
    s.objectName = QStringLiteral("A3");
    s.caption = app.GoodsTerm + QStringLiteral("类别");
    s.listTab = app.GoodsTerm + QStringLiteral("类别列表");
    s.detailTab = app.GoodsTerm + QStringLiteral("类别明细");
    s.headers = {QStringLiteral("编码"), QStringLiteral("类别")};
    s.listBoxes = 2;
    s.colourTable = QStringLiteral("TA3");
    s.queryHead = QStringLiteral("Select TA3.* from TA3 ");
    s.queryFields = {{QStringLiteral("编码"), QStringLiteral("TA3.F1"), QueryFieldType::Text},
                     {QStringLiteral("类别"), QStringLiteral("TA3.F2"), QueryFieldType::Text}};
    s.printable = false;
    s.prevNext = false;
    s.widenColumns = false;
    s.enterOrder = {1, 0};
    s.editableTo = 1;
    s.savedRowToEnd = true;
    s.columnMargin = 100;
    s.listBottomMargin = 1100;
    s.designSize = QSize(WindowWidth, 4500);
    s.statusSelectTo = CurrentCellOnly;
    s.keepOneText = QStringLiteral("系统中必须保留至少一种") + app.GoodsTerm + QStringLiteral("类别！");
    start(s, QStringLiteral("select * from TA3 order by F1"));
}

void A3::showEvent(QShowEvent* event)
{
    RecordForm::showEvent(event);
    if (Placed)
        return;
    Placed = true;
    // Once the main window has taken the window into its area, it stands at
    // the area's left edge, 350 twips above its top, 4500 twips wide and as
    // high as the main window less its status bar, plus those 350 twips. A
    // menu bar does not wrap onto a second row here: where its commands need
    // more than 4500 twips, the window is as wide as they need.
    QTimer::singleShot(0, this, [this] {
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        auto* main = app.MainWindow ? qobject_cast<QMainWindow*>(app.MainWindow->widget()) : nullptr;
        if (!frame || !main)
            return;
        const int status = main->statusBar()->isVisible() ? main->statusBar()->height() : 0;
        const int width = std::max(Px(WindowWidth), sizeHint().width() + frame->width() - this->width());
        frame->setGeometry(0, Px(-350), width, main->frameGeometry().height() - status + Px(350));
    });
}

void A3::readList(const QString& statement, RecordList& list)
{
    ListRecords(app.CurrentDatabase, statement, 2, -1, {}, list);
}

RecordSaveResult A3::saveRecord()
{
    CategoryRecord r{boxText(0), boxText(1)};
    std::optional<CategoryRecord> loaded;
    if (Edstu == 2)
        loaded = listedCategory();
    const RecordSaveResult result =
        SaveCategory(app.CurrentDatabase, r, Edstu == 1, GD->textMatrix(CurrentRow, 0), CodeBeforeEdit, loaded);
    setBoxText(0, r.code);
    setBoxText(1, r.name);
    return result;
}

bool A3::codeInUse(const QString& code)
{
    return CategoryCodeInUse(app.CurrentDatabase, code);
}

bool A3::otherRecordExists(const QString& code)
{
    return OtherCategoryExists(app.CurrentDatabase, code);
}

bool A3::deleteRecord(const QString& code)
{
    const CategoryRecord listed = listedCategory();
    if (DeleteCategory(app.CurrentDatabase, code, &listed))
        return true;
    RefuseChangedElsewhereDelete();
    return false;
}

CategoryRecord A3::listedCategory() const
{
    return {GD->textMatrix(CurrentRow, 0), GD->textMatrix(CurrentRow, 1)};
}
