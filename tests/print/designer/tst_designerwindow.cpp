#include "platform/Grid.h"
#include "core/Files.h"
#include "platform/UserSettings.h"
#include "print/Myprn.h"
#include "print/PageSurface.h"
#include "print/PlistPrint.h"
#include "print/PrintSetStore.h"
#include "print/PrinterSettings.h"
#include "print/TemplateFile.h"
#include "print/designer/DesignerDialogs.h"
#include "print/designer/PrintDesigner.h"
#include "print/designer/Register.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"
#include "widgets/DesignPlacement.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringEncoder>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

const QString Pid = QStringLiteral("设计测试");
// Pixels per layout unit of the A4 preview at 96 dpi (the layout is 210 units across).
const double PxPerMm = 96 / 25.4;

QStringList Template()
{
    return {QStringLiteral("PID=") + Pid, QStringLiteral("PRNSQL=select F1,F2 from Plist order by F0"),
            QStringLiteral("PAPER=A4"), QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297"),
            QStringLiteral("DESIGNWIDTH=210"), QStringLiteral("VERSION=5.0"), QStringLiteral("ITEM=@0"),
            QStringLiteral("LEFT=10"), QStringLiteral("RIGHT=90"), QStringLiteral("FONTSIZE=12"),
            QStringLiteral("TABTOP=60"), QStringLiteral("TABBTM=-40"), QStringLiteral("ROWHEIGHT=8"),
            QStringLiteral("RCDTOP=1"), QStringLiteral("RCDLINETOP=8"), QStringLiteral("RCDLINELEFT=5"),
            QStringLiteral("RCDLINERIGHT=205"), QStringLiteral("ITEM=@1"), QStringLiteral("LEFT=110"),
            QStringLiteral("RIGHT=200"), QStringLiteral("FONTSIZE=12"), QStringLiteral("ITEM=合计"),
            QStringLiteral("LEFT=20"), QStringLiteral("TOP=20"), QStringLiteral("RIGHT=80"),
            QStringLiteral("FONTSIZE=14"), QStringLiteral("FONTBOLD=0"), QStringLiteral("ALIGN=0"),
            QStringLiteral("ITEM=合计"), QStringLiteral("LEFT=120"), QStringLiteral("TOP=30"),
            QStringLiteral("RIGHT=180"), QStringLiteral("FONTSIZE=14"), QStringLiteral("FONTBOLD=0"),
            QStringLiteral("ALIGN=0"), QStringLiteral("ITEM=@LINE//;;顶框线"), QStringLiteral("LEFT=5"),
            QStringLiteral("TOP=60"), QStringLiteral("RIGHT=205"), QStringLiteral("BOTTOM=60"),
            QStringLiteral("FONTSIZE=2")};
}

// The value of `key` of the n-th constant (0-based) in table order.
QString Constant(const std::vector<ItemRow>& rows, int n, const QString& key)
{
    int seen = -1;
    QString owner;
    for (const ItemRow& r : rows) {
        if (r.key == QLatin1String("VALUE")) {
            owner = r.owner;
            seen += owner == QStringLiteral("常量");
            continue;
        }
        if (owner == QStringLiteral("常量") && seen == n && r.key == key)
            return r.value;
    }
    return QString();
}

// The constant (0 or 1) whose LEFT is `left`, found by position in the table.
int ConstantAt(const std::vector<ItemRow>& rows, const QString& left)
{
    for (int n = 0; n < 2; ++n)
        if (Constant(rows, n, QStringLiteral("LEFT")) == left)
            return n;
    return -1;
}

QPushButton* Button(QWidget* w, const QString& name)
{
    return w->findChild<QPushButton*>(name);
}

void Press(QWidget* w, const QString& name, Qt::KeyboardModifiers mods = {})
{
    QPushButton* b = Button(w, name);
    QVERIFY2(b && b->isEnabled(), qPrintable(name));
    QTest::mousePress(b, Qt::LeftButton, mods);
    QTest::mouseRelease(b, Qt::LeftButton, mods);
}

// Ink (pixels clearly darker than the white page) of a picture inside a layout
// rectangle: the thin strokes of a Song face are drawn mostly in greys.
int InkIn(const QImage& page, Myprn* w, const QRectF& layoutRect)
{
    const QRect r = QRectF(w->toPixel(layoutRect.topLeft()), w->toPixel(layoutRect.bottomRight())).toRect();
    int n = 0;
    for (int y = std::max(0, r.top()); y < std::min(page.height(), r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x < std::min(page.width(), r.right()); ++x)
            n += qGray(page.pixel(x, y)) < 192;
    return n;
}

}  // namespace

class TestDesignerWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void designAndSave();
    void toolButtonsTakeAnyMouseButton_data();
    void designerMenusKeepASelectedItem_data();
    void designerMenusKeepASelectedItem();
    void toolButtonsTakeAnyMouseButton();
    void keysKeepReachingThePage();
    void toolPressHandsTheKeyboardToThePage();
    void logoToolLetsGoOfASelectedLogo_data();
    void logoToolLetsGoOfASelectedLogo();
    void bandMeasuresFromItsCurrentEdges_data();
    void bandMeasuresFromItsCurrentEdges();
    void bandStandsAtThePressAndFollowsEveryMove_data();
    void bandStandsAtThePressAndFollowsEveryMove();
    void logoFileDialogOpensOnTheTemplateFolderJpegs();
    void keysOnThePageOnlyPressEnabledMoveButtons_data();
    void keysOnThePageOnlyPressEnabledMoveButtons();
    void ruleLinesBandIsMeasuredOnThePageWidth_data();
    void ruleLinesBandIsMeasuredOnThePageWidth();
    void itemListStepsAsideForTheProperties_data();
    void itemListStepsAsideForTheProperties();
    void propertyToolOpensInTheMiddleOfTheScreen();
    void operatorsKeepPrintSetUpTemplateAndLogo();
    void savingKeepsTheSelectionPrintingForgetsIt();
    void printSetUpGivesTheNextPrintItsPaper();
    void recordListSetsColumnsAcross_data();
    void recordListSetsColumnsAcross();
    void hidingAllLinesIsStoredHidingVariablesIsNot();
    void templateMatchesLayout_data();
    void templateMatchesLayout();
    void templateChoiceAssignsTheFileAndKeepsItWhole();
    void templateChoiceRefusesWithItsOneMessage_data();
    void templateChoiceRefusesWithItsOneMessage();
    void savedTemplateKeepsItsMode();
    void printSetUpWithoutPrinterOnlyTells();
    void toolStripStandsAtItsPlace_data();
    void toolStripStandsAtItsPlace();
    void toolColoursShowAsDrawn_data();
    void toolColoursShowAsDrawn();
    void itemListsTakeTheirSizeAndColumns_data();
    void itemListsTakeTheirSizeAndColumns();
    void propertyButtonsStandAtTheirPlaces();
    void logoPictureStandsUnderTheControls_data();
    void logoPictureStandsUnderTheControls();
    void movingRightStopsShortOfThePageWidth_data();
    void movingRightStopsShortOfThePageWidth();
    void designerReadsTheNumberATextBeginsWith();
    void sameTextItemsMoveTheSelectedOne_data();
    void sameTextItemsMoveTheSelectedOne();
    void hiddenLogoSelectedMovesTheRecordLine();
    void selectedLineKeepsAFieldBelowIt();
    void addedAndCancelledItemStaysListed();
    void customPaperThatCannotBeAddedIsRefused();
    void templateChoiceTakesAnyReadableText();

private:
    // Writes the layout file design.vxp from template lines.
    void writeDesign(const QStringList& lines);
    void run(const std::function<void(Myprn*)>& during, const QList<QPair<QString, QString>>& values = {});
    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<FakePrinters::Installation> printers;
};

void TestDesignerWindow::initTestCase()
{
    RegisterPrintDesigner();
}

void TestDesignerWindow::init()
{
    set = std::make_unique<FreshAccountSet>();
    set->loginAs(QStringLiteral("001"));
    printers.reset();
    printers = std::make_unique<FakePrinters::Installation>(set->folder());
    QVERIFY(InstallPrintFiles(set->programFolder(), {QStringLiteral("vxp.dat")}));
    writeDesign(Template());
    PrintSetStore(set->db()).Assign(Pid, ComputerName(), QStringLiteral("测试打印机"), QStringLiteral("design.vxp"), false);
}

void TestDesignerWindow::writeDesign(const QStringList& lines)
{
    PrintLayout layout;
    QVERIFY(TemplateFile::ReadLines(layout, lines, Pid));
    layout.GdM.erase(layout.GdM.begin(), layout.GdM.begin() + 4);
    QCOMPARE(TemplateFile::Save(layout, set->app().AppFolder + QStringLiteral("design.vxp")), QString());
}

void TestDesignerWindow::run(const std::function<void(Myprn*)>& during, const QList<QPair<QString, QString>>& values)
{
    PlistPrint job(set->app());
    job.Pid = Pid;
    for (const auto& [name, value] : values)
        job.setValue(name, value);
    job.RptFile = set->app().AppFolder + QStringLiteral("vxp.dat");
    for (int i = 1; i <= 5; ++i)
        job.addRow({QStringLiteral("货品%1").arg(i), QStringLiteral("A-%1").arg(i)});
    job.PrnSQL = QStringLiteral("select F1,F2 from Plist order by F0");
    QVERIFY(ShowPrintJob(job, during));
}

void TestDesignerWindow::designAndSave()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        auto* pic = w->findChild<QLabel*>(QStringLiteral("Pic"));
        auto* strip = w->findChild<QWidget*>(QStringLiteral("PTool"));
        QVERIFY(strip->isVisible());
        auto& rows = w->engine().GdM;
        // Edit mode: six tools wait for a selection.
        QVERIFY(!Button(w, QStringLiteral("CmdMove1"))->isEnabled());
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QCOMPARE(Button(w, QStringLiteral("Cmd"))->text(), QStringLiteral("★"));
        int enabled = 0;
        for (int i = 0; i < 15; ++i)
            enabled += Button(w, QStringLiteral("CmdMove%1").arg(i))->isEnabled();
        QCOMPARE(enabled, 6);

        // A click just left of the second "合计" selects it, not the first.
        const QImage before = w->pageImage();
        QTest::mouseClick(pic, Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QVERIFY(designer);
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("常量"));
        QCOMPARE(designer->designer().selection().left, 120.0);
        const int second = ConstantAt(rows, QStringLiteral("120"));

        // Up with the tool button, left with Ctrl and the arrow key (3 units).
        Press(w, QStringLiteral("CmdMove1"));
        QCOMPARE(Constant(rows, second, QStringLiteral("TOP")), QStringLiteral("29"));
        QTest::keyClick(pic, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(Constant(rows, second, QStringLiteral("LEFT")), QStringLiteral("117"));
        QCOMPARE(Constant(rows, second, QStringLiteral("RIGHT")), QStringLiteral("177"));
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        // The page changed where the item was and where it went; the other "合计" stays.
        QCOMPARE(Constant(rows, 1 - second, QStringLiteral("LEFT")), QStringLiteral("20"));
        QCOMPARE(Constant(rows, 1 - second, QStringLiteral("TOP")), QStringLiteral("20"));

        // Larger, bold and centred.
        Press(w, QStringLiteral("CmdMove9"));
        Press(w, QStringLiteral("CmdMove13"));
        Press(w, QStringLiteral("CmdMove8"));
        QCOMPARE(Constant(rows, second, QStringLiteral("FONTSIZE")), QStringLiteral("15"));
        QCOMPARE(Constant(rows, second, QStringLiteral("FONTBOLD")), QStringLiteral("1"));
        QCOMPARE(Constant(rows, second, QStringLiteral("ALIGN")), QStringLiteral("2"));

        // The barcode window: a medium barcode with its text.
        WhenModalOver(w, [](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyprnBC"));
            box->findChild<QCheckBox*>(QStringLiteral("ChK0"))->click();
            box->findChild<QAbstractButton*>(QStringLiteral("Opt1"))->click();
            box->findChild<QCheckBox*>(QStringLiteral("ChK1"))->click();
            Button(box, QStringLiteral("Cmd0"))->click();
        });
        Press(w, QStringLiteral("CmdMove12"));
        QCOMPARE(Constant(rows, second, QStringLiteral("FONTBOLD")), QStringLiteral("5"));
        QVERIFY(!Button(w, QStringLiteral("CmdMove9"))->isEnabled());

        // The property window edits the selected item: its font size back to 12.
        WhenModalOver(w, [](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyprnDesignBox"));
            auto* gd = box->findChild<Grid*>(QStringLiteral("GD"));
            for (int r = 1; r < gd->rows(); ++r)
                if (gd->textMatrix(r, 1) == QLatin1String("FONTSIZE"))
                    gd->setTextMatrix(r, 2, QStringLiteral("12"));
                else if (gd->textMatrix(r, 1) == QLatin1String("FONTBOLD"))
                    gd->setTextMatrix(r, 2, QStringLiteral("0"));
            Button(box, QStringLiteral("Cmd0"))->click();
        });
        Press(w, QStringLiteral("CmdMove11"));
        const int moved = ConstantAt(rows, QStringLiteral("117"));
        QVERIFY(moved >= 0);
        QCOMPARE(Constant(rows, moved, QStringLiteral("FONTSIZE")), QStringLiteral("12"));
        QCOMPARE(Constant(rows, 1 - moved, QStringLiteral("FONTSIZE")), QStringLiteral("14"));

        // A rubber band around the first "合计" selects it.
        QTest::mousePress(pic, Qt::LeftButton, {}, w->toPixel({15, 15}).toPoint());
        QMouseEvent move(QEvent::MouseMove, w->toPixel({30, 25}), pic->mapToGlobal(w->toPixel({30, 25})),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pic, &move);
        QTest::mouseRelease(pic, Qt::LeftButton, {}, w->toPixel({30, 25}).toPoint());
        QCOMPARE(designer->designer().selection().left, 20.0);

        QVERIFY(w->pageImage() != before);

        // The item list: delete the first constant.
        WhenModalOver(w, [&msgs](QWidget* list) {
            QCOMPARE(list->objectName(), QStringLiteral("MyprnDesign"));
            auto* gd = list->findChild<Grid*>(QStringLiteral("GD"));
            QCOMPARE(gd->rows(), 3);
            gd->setRow(1);
            msgs.expect(QStringLiteral("真的要删除[合计]吗？"), MB::OK);
            list->findChild<QAction*>(QStringLiteral("Menu_fun2"))->trigger();
            QCOMPARE(gd->rows(), 2);
            list->findChild<QAction*>(QStringLiteral("Menu_fun5"))->trigger();
        });
        const QImage withBoth = w->pageImage();
        w->findChild<QAction*>(QStringLiteral("menu_DesignStr"))->trigger();
        // The page loses exactly the deleted item.
        QVERIFY(InkIn(withBoth, w, QRectF(19, 19, 62, 8)) > 20);
        QCOMPARE(InkIn(w->pageImage(), w, QRectF(19, 19, 62, 8)), 0);
        QCOMPARE(InkIn(w->pageImage(), w, QRectF(100, 27, 105, 8)), InkIn(withBoth, w, QRectF(100, 27, 105, 8)));
        int constants = 0;
        for (const ItemRow& r : rows)
            constants += r.owner == QStringLiteral("常量") && r.key == QLatin1String("VALUE");
        QCOMPARE(constants, 1);

        // A logo from the template's folder, placed at 30, 2 and drawn there.
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::black);
        QVERIFY(logo.save(set->app().AppFolder + QStringLiteral("logo.bmp")));
        DialogScript files;
        files.openFile(set->app().AppFolder + QStringLiteral("logo.bmp"));
        WhenModalOver(w, [](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyprnLogoPic"));
            Button(box, QStringLiteral("Cmd0"))->click();
        });
        QCOMPARE(InkIn(w->pageImage(), w, QRectF(31, 3, 10, 5)), 0);
        w->findChild<QAction*>(QStringLiteral("menu_DesignPic"))->trigger();
        QCOMPARE(w->engine().LogoPic, QStringLiteral("logo.bmp"));
        QCOMPARE(w->engine().LogoLeft, 30.0);
        QCOMPARE(w->engine().LogoTop, 2.0);
        QVERIFY(InkIn(w->pageImage(), w, QRectF(31, 3, 10, 5)) > 100);

        // Save, then the file read back means what the window shows.
        msgs.expect(QStringLiteral("真的保存当前设置吗"), MB::OK);
        w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->trigger();
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        QStringList lines;
        QVERIFY(TemplateFile::ReadFile(set->app().AppFolder + QStringLiteral("design.vxp"), lines));
        PrintEngine back;
        back.Pid = Pid;
        back.LogopicPath = set->app().AppFolder;
        QVERIFY(back.ReadTemplateLines(lines));
        QCOMPARE(Constant(back.GdM, 0, QStringLiteral("LEFT")), QStringLiteral("117"));
        QCOMPARE(Constant(back.GdM, 0, QStringLiteral("TOP")), QStringLiteral("29"));
        QCOMPARE(Constant(back.GdM, 0, QStringLiteral("ALIGN")), QStringLiteral("2"));
        QCOMPARE(back.LogoPic, QStringLiteral("logo.bmp"));
        // Leaving edit mode draws the page without any mark: the saved layout renders the same page.
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        back.GdM.clear();
        back.startNamedValues(set->app().CompanyName);
        QVERIFY(back.ReadTemplateLines(lines));
        back.OpenRecords(set->db());
        back.SetUpPage();
        back.CurPage = 1;
        ImageSurface page(back.pageWidth(), back.pageHeight(), Myprn::PreviewDpi);
        back.PrepareSurface(page);
        back.RenderPage(page);
        QVERIFY(PictureMismatch(page.image(), w->pageImage()) < 0.001);
    });
}

void TestDesignerWindow::designerMenusKeepASelectedItem_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("print set-up") << "menu_DesignPaper";
    QTest::newRow("variables") << "menu_DesignVal";
    QTest::newRow("constants") << "menu_DesignStr";
    QTest::newRow("lines") << "menu_DesignLine";
    QTest::newRow("record set") << "menu_DesignRst";
}

// A designer window closed unchanged leaves the selected item selected: the
// tool buttons still move it.
void TestDesignerWindow::designerMenusKeepASelectedItem()
{
    QFETCH(QString, menu);
    MessageScript msgs;
    run([&](Myprn* w) {
        auto* pic = w->findChild<QLabel*>(QStringLiteral("Pic"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mouseClick(pic, Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QCOMPARE(designer->designer().selection().left, 120.0);
        bool shown = false;
        WhenModalOver(w, [&shown](QWidget* box) {
            shown = true;
            static_cast<QDialog*>(box)->reject();
        });
        w->findChild<QAction*>(menu)->trigger();
        QVERIFY(shown);
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("常量"));
        QVERIFY(Button(w, QStringLiteral("CmdMove12"))->isEnabled());
        Press(w, QStringLiteral("CmdMove1"));
        auto& rows = w->engine().GdM;
        QCOMPARE(Constant(rows, ConstantAt(rows, QStringLiteral("120")), QStringLiteral("TOP")), QStringLiteral("29"));
        QCOMPARE(w->engine().TopMargin, 0.0);
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
    });
}

void TestDesignerWindow::toolButtonsTakeAnyMouseButton_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("keys");
    QTest::addColumn<QString>("top");
    QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << "29";
    QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << "29";
    QTest::newRow("right with shift and ctrl") << Qt::RightButton << (Qt::ShiftModifier | Qt::ControlModifier) << "26";
    QTest::newRow("middle") << Qt::MiddleButton << Qt::KeyboardModifiers() << "29";
}

// A tool acts as any mouse button goes down on it, with the keys held then.
void TestDesignerWindow::toolButtonsTakeAnyMouseButton()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, keys);
    QFETCH(QString, top);
    run([&](Myprn* w) {
        auto* pic = w->findChild<QLabel*>(QStringLiteral("Pic"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mouseClick(pic, Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        const int second = ConstantAt(w->engine().GdM, QStringLiteral("120"));
        QTest::mousePress(Button(w, QStringLiteral("CmdMove1")), button, keys);
        QCOMPARE(Constant(w->engine().GdM, second, QStringLiteral("TOP")), top);
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        QTest::mouseRelease(Button(w, QStringLiteral("CmdMove1")), button, keys);
        QCOMPARE(Constant(w->engine().GdM, second, QStringLiteral("TOP")), top);
        // A disabled tool takes no button.
        QTest::mousePress(Button(w, QStringLiteral("CmdMove14")), button, keys);
        QTest::mouseRelease(Button(w, QStringLiteral("CmdMove14")), button, keys);
        QCOMPARE(Constant(w->engine().GdM, second, QStringLiteral("TOP")), top);
        MessageScript msgs;
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
}

// Each arrow key and tool press redraws the page; the keyboard stays on the
// page, so the next arrow key moves the selection again.
void TestDesignerWindow::keysKeepReachingThePage()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
        auto* pic = w->findChild<QLabel*>(QStringLiteral("Pic"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mouseClick(pic, Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        const int second = ConstantAt(w->engine().GdM, QStringLiteral("120"));
        const auto key = [](Qt::Key k) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->objectName(), QStringLiteral("Pic"));
            QTest::keyClick(focus, k);
        };
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Up);
        QCOMPARE(Constant(w->engine().GdM, second, QStringLiteral("TOP")), QStringLiteral("27"));
        Press(w, QStringLiteral("CmdMove3"));
        key(Qt::Key_Right);
        QCOMPARE(Constant(w->engine().GdM, second, QStringLiteral("LEFT")), QStringLiteral("122"));
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
    QCOMPARE(msgs.pending(), 0);
}

// A move of the mouse with the left button held, on the page.
static void DragTo(Myprn* w, const QPointF& layoutPoint)
{
    QWidget* pic = w->picture();
    const QPointF at = w->toPixel(layoutPoint);
    QMouseEvent move(QEvent::MouseMove, at, pic->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic, &move);
}

void TestDesignerWindow::bandMeasuresFromItsCurrentEdges_data()
{
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPointF>("firstMove");
    QTest::addColumn<QPointF>("release");
    QTest::addColumn<QRectF>("band");       // layout units, as the band stands before the release
    QTest::addColumn<double>("selectedLeft");  // -1000: nothing selected
    // The first "合计" has its corner at 20, 20.
    QTest::newRow("straight drag") << QPointF(15, 15) << QPointF(25, 22) << QPointF(30, 25)
                                   << QRectF(15, 15, 15, 10) << 20.0;
    QTest::newRow("back right of the new left edge") << QPointF(25, 15) << QPointF(15, 25) << QPointF(22, 25)
                                                     << QRectF(15, 15, 7, 10) << 20.0;
    QTest::newRow("back below the new top edge") << QPointF(15, 25) << QPointF(25, 15) << QPointF(25, 22)
                                                 << QRectF(15, 15, 10, 7) << 20.0;
    QTest::newRow("back left of the press point") << QPointF(25, 15) << QPointF(35, 25) << QPointF(18, 25)
                                                  << QRectF(18, 15, 7, 10) << 20.0;
    QTest::newRow("pulled past, then away from the item") << QPointF(22, 15) << QPointF(15, 25)
                                                          << QPointF(19, 25) << QRectF(15, 15, 4, 10) << -1000.0;
}

// The press point is not kept: each move re-shapes the band from its current
// left and top edges, so the band shown and the items it selects follow them.
void TestDesignerWindow::bandMeasuresFromItsCurrentEdges()
{
    QFETCH(QPointF, press);
    QFETCH(QPointF, firstMove);
    QFETCH(QPointF, release);
    QFETCH(QRectF, band);
    QFETCH(double, selectedLeft);
    run([&](Myprn* w) {
        auto* pic = w->picture();
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        auto* shp = pic->findChild<QWidget*>(QStringLiteral("Shp"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mousePress(pic, Qt::LeftButton, {}, w->toPixel(press).toPoint());
        DragTo(w, firstMove);
        DragTo(w, release);
        QVERIFY(shp->isVisible());
        const QRectF shown(w->toPixel(band.topLeft()), w->toPixel(band.bottomRight()));
        const QRect g = shp->geometry();
        QVERIFY2(qAbs(g.left() - shown.left()) <= 1 && qAbs(g.top() - shown.top()) <= 1 &&
                     qAbs(g.width() - shown.width()) <= 1 && qAbs(g.height() - shown.height()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())));
        QTest::mouseRelease(pic, Qt::LeftButton, {}, w->toPixel(release).toPoint());
        QVERIFY(!shp->isVisible());
        QCOMPARE(designer->designer().selection().left, selectedLeft);
        QCOMPARE(designer->designer().selection().kind, selectedLeft < 0 ? QString() : QStringLiteral("常量"));
    });
}

void TestDesignerWindow::bandStandsAtThePressAndFollowsEveryMove_data()
{
    QTest::addColumn<QList<QPoint>>("moves");   // pixels from the press, the left button held
    QTest::addColumn<QSizeF>("band");           // layout units, as the band stands before the release
    QTest::addColumn<double>("selectedLeft");   // -1000: nothing selected
    // The press lies 1 unit left of and 0.3 above the corner of "合计" at 120, 30.
    QTest::newRow("a click") << QList<QPoint>{} << QSizeF(2, 1) << 120.0;
    QTest::newRow("a drag of 2 pixels is a band of 2 pixels")
        << QList<QPoint>{{1, 1}, {2, 2}} << QSizeF(2 / PxPerMm, 2 / PxPerMm) << -1000.0;
    QTest::newRow("a drag past the corner") << QList<QPoint>{{2, 1}, {9, 5}} << QSizeF(9 / PxPerMm, 5 / PxPerMm)
                                            << 120.0;
}

// The band stands at the press 2 units wide and 1 high, so a click catches
// what lies up to 2 units right of it and 1 below; every move with the left
// button held re-shapes it to the pointer, however small the move.
void TestDesignerWindow::bandStandsAtThePressAndFollowsEveryMove()
{
    QFETCH(QList<QPoint>, moves);
    QFETCH(QSizeF, band);
    QFETCH(double, selectedLeft);
    run([&](Myprn* w) {
        auto* pic = w->picture();
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        auto* shp = pic->findChild<QWidget*>(QStringLiteral("Shp"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        const QPoint press = w->toPixel({119, 29.7}).toPoint();
        QTest::mousePress(pic, Qt::LeftButton, {}, press);
        QPoint at = press;
        for (const QPoint& by : moves) {
            at = press + by;
            QMouseEvent move(QEvent::MouseMove, QPointF(at), pic->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(pic, &move);
        }
        QVERIFY(shp->isVisible());
        // The band shown, to the pixel: 2 by 1 units are 7.6 by 3.8 pixels at 96 dpi.
        const QPointF shown = w->toPixel({band.width(), band.height()}) - w->toPixel({0, 0});
        const QRect g = shp->geometry();
        QVERIFY2(qAbs(g.left() - press.x()) <= 1 && qAbs(g.top() - press.y()) <= 1 &&
                     qAbs(g.width() - shown.x()) < 1 && qAbs(g.height() - shown.y()) < 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())));
        QTest::mouseRelease(pic, Qt::LeftButton, {}, at);
        QVERIFY(!shp->isVisible());
        QCOMPARE(designer->designer().selection().left, selectedLeft);
        QCOMPARE(designer->designer().selection().kind, selectedLeft < 0 ? QString() : QStringLiteral("常量"));
    });
}

// With no logo set, the logo command's file dialog opens in the template's
// folder with "*.jpg" in its name box; cancelling it changes nothing.
void TestDesignerWindow::logoFileDialogOpensOnTheTemplateFolderJpegs()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        QCOMPARE(w->engine().LogoPic, QString());
        const ShownFileDialog shown = ShowFileDialogOf(
            [w] { w->findChild<QAction*>(QStringLiteral("menu_DesignPic"))->trigger(); });
        QVERIFY(shown.shown);
        QCOMPARE(shown.title, QStringLiteral("打开标志图片文件"));
        QCOMPARE(shown.name, QStringLiteral("*.jpg"));
        QCOMPARE(shown.folder, QDir(set->app().AppFolder).absolutePath());
        QCOMPARE(shown.currentType, QStringLiteral("*.jpg"));
        QCOMPARE(w->engine().LogoPic, QString());
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
    });
    QCOMPARE(msgs.count(), 0);
}

void TestDesignerWindow::keysOnThePageOnlyPressEnabledMoveButtons_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::newRow("outside edit mode, down") << false << int(Qt::Key_Down);
    QTest::newRow("outside edit mode, up") << false << int(Qt::Key_Up);
    // The whole record row moves only up and down.
    QTest::newRow("whole record row selected, left") << true << int(Qt::Key_Left);
    // The keys a scrolled page would take.
    QTest::newRow("outside edit mode, page down") << false << int(Qt::Key_PageDown);
    QTest::newRow("outside edit mode, page up") << false << int(Qt::Key_PageUp);
    QTest::newRow("edit mode, page down") << true << int(Qt::Key_PageDown);
    QTest::newRow("edit mode, page up") << true << int(Qt::Key_PageUp);
    QTest::newRow("edit mode, escape") << true << int(Qt::Key_Escape);
}

// An arrow key on the page presses its move button only when that button is
// enabled; any other key does nothing. Otherwise nothing happens: the page
// does not scroll, the window stays open and the layout stays as it is.
void TestDesignerWindow::keysOnThePageOnlyPressEnabledMoveButtons()
{
    QFETCH(bool, editing);
    QFETCH(int, key);
    run([&](Myprn* w) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("Scroll"));
        QScrollBar* down = scroll->verticalScrollBar();
        QScrollBar* across = scroll->horizontalScrollBar();
        // The A4 page is taller than the window: the page can scroll.
        QVERIFY(down->maximum() > 0);
        down->setValue(down->maximum() / 2);
        across->setValue(across->maximum() / 2);
        if (editing) {
            QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
            QTest::mousePress(w->picture(), Qt::LeftButton, {}, w->toPixel({5, 65}).toPoint());
            DragTo(w, {200, 72});
            QTest::mouseRelease(w->picture(), Qt::LeftButton, {}, w->toPixel({200, 72}).toPoint());
            auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
            QVERIFY(designer->designer().selection().wholeRow);
            QVERIFY(!Button(w, QStringLiteral("CmdMove0"))->isEnabled());
            QVERIFY(!Button(w, QStringLiteral("CmdMove3"))->isEnabled());
            down->setValue(down->maximum() / 2);
            across->setValue(across->maximum() / 2);
        }
        const int downAt = down->value(), acrossAt = across->value();
        const std::vector<ItemRow> rows = w->engine().GdM;
        const double top = w->engine().TopMargin, left = w->engine().LeftMargin;
        w->picture()->setFocus();
        QTest::keyClick(w->picture(), Qt::Key(key));
        QTest::keyClick(w->picture(), Qt::Key(key));
        QCOMPARE(down->value(), downAt);
        QCOMPARE(across->value(), acrossAt);
        QVERIFY(w->isVisible());
        QCOMPARE(w->engine().TopMargin, top);
        QCOMPARE(w->engine().LeftMargin, left);
        QCOMPARE(w->engine().GdM.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(w->engine().GdM[i].value, rows[i].value);
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
    });
}

void TestDesignerWindow::ruleLinesBandIsMeasuredOnThePageWidth_data()
{
    QTest::addColumn<double>("width");  // of the band, in layout units
    QTest::addColumn<bool>("selected");
    // The A4 page is 210 mm wide, the layout 300 units: 210 / 170 is below
    // 1.3, 300 / 170 is not; 210 / 150 is above 1.3.
    QTest::newRow("170 units across") << 170.0 << true;
    QTest::newRow("200 units across") << 200.0 << true;
    QTest::newRow("150 units across") << 150.0 << false;
}

// A band inside the record table that catches no item selects the rule lines
// when the page width divided by the band's width is below 1.3.
void TestDesignerWindow::ruleLinesBandIsMeasuredOnThePageWidth()
{
    QFETCH(double, width);
    QFETCH(bool, selected);
    MessageScript msgs;
    run([&](Myprn* w) {
        w->engine().DesignWidth = 300;
        w->relayout();
        auto* pic = w->picture();
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mousePress(pic, Qt::LeftButton, {}, w->toPixel({5, 150}).toPoint());
        DragTo(w, {5 + width, 160});
        QTest::mouseRelease(pic, Qt::LeftButton, {}, w->toPixel({5 + width, 160}).toPoint());
        QCOMPARE(designer->designer().selection().kind, selected ? QStringLiteral("字段") : QString());
        QCOMPARE(designer->designer().selection().name, selected ? QStringLiteral("记录集横线") : QString());
        // The tools follow: the rule lines grow and shrink, nothing selected does not.
        QCOMPARE(Button(w, QStringLiteral("CmdMove4"))->isEnabled(), selected);
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
    QCOMPARE(msgs.pending(), 0);
}

void TestDesignerWindow::itemListStepsAsideForTheProperties_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("col");  // the list cell double-clicked: row 1, this column
    QTest::newRow("variables") << "menu_DesignVal" << 0;
    QTest::newRow("record set") << "menu_DesignRst" << 1;
    QTest::newRow("constants") << "menu_DesignStr" << 1;
    QTest::newRow("lines") << "menu_DesignLine" << 1;
}

// Editing an item moves the list window to 150 twips (10 px) from the
// screen's left, its bottom 500 twips (33 px) above the screen's bottom,
// while the property window is open; it stays there afterwards.
void TestDesignerWindow::itemListStepsAsideForTheProperties()
{
    QFETCH(QString, menu);
    QFETCH(int, col);
    run([&](Myprn* w) {
        QRect opened, during, after, screen, boxAt;
        QString property;
        WhenModalOver(w, [&](QWidget* list) {
            const auto closing = qScopeGuard([list] {
                if (list->isVisible())
                    static_cast<QDialog*>(list)->reject();
            });
            QCOMPARE(list->objectName(), QStringLiteral("MyprnDesign"));
            opened = list->frameGeometry();
            screen = list->screen()->geometry();
            WhenModalOver(list, [&](QWidget* box) {
                const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
                property = box->objectName();
                during = list->frameGeometry();
                boxAt = box->frameGeometry();
                static_cast<QDialog*>(box)->reject();
            });
            auto* gd = list->findChild<Grid*>(QStringLiteral("GD"));
            gd->setRow(1);
            gd->setCol(col);
            QTest::mouseDClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(1, col).center());
            QTRY_COMPARE_WITH_TIMEOUT(property, QStringLiteral("MyprnDesignBox"), TestWaitMs());
            after = list->frameGeometry();
            list->findChild<QAction*>(QStringLiteral("Menu_fun5"))->trigger();
        });
        w->findChild<QAction*>(menu)->trigger();
        QCOMPARE(property, QStringLiteral("MyprnDesignBox"));
        QVERIFY(opened.left() != screen.left() + 10);
        QCOMPARE(during.left(), screen.left() + 10);
        QCOMPARE(during.bottom(), screen.bottom() - 33);
        QCOMPARE(during.size(), opened.size());
        QCOMPARE(after.topLeft(), during.topLeft());
        // The property window itself opens in the middle of the screen.
        QVERIFY(std::abs(boxAt.center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(boxAt.center().y() - screen.center().y()) <= 1);
    });
}

// Opened by the property tool from the preview, wherever the preview stands,
// the property window opens in the middle of the screen.
void TestDesignerWindow::propertyToolOpensInTheMiddleOfTheScreen()
{
    run([&](Myprn* w) {
        w->move(0, 0);
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mouseClick(w->picture(), Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        QRect box, screen;
        WhenModalOver(w, [&](QWidget* b) {
            QCOMPARE(b->objectName(), QStringLiteral("MyprnDesignBox"));
            box = b->frameGeometry();
            screen = b->screen()->geometry();
            static_cast<QDialog*>(b)->reject();
        });
        Press(w, QStringLiteral("CmdMove11"));
        QVERIFY(box.isValid());
        QVERIFY(std::abs(box.center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(box.center().y() - screen.center().y()) <= 1);
        w->reject();
    });
}

void TestDesignerWindow::operatorsKeepPrintSetUpTemplateAndLogo()
{
    set->loginAs(QStringLiteral("002"));
    run([](Myprn* w) {
        QVERIFY(!w->findChild<QWidget*>(QStringLiteral("PTool"))->isVisible());
        for (const char* name : {"menu_DesignPaper", "menu_DesignPrinter", "menu_DesignPic"}) {
            QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(a && a->isVisible() && a->isEnabled(), name);
        }
        for (const char* name : {"menu_DesignVal", "menu_DesignStr", "menu_DesignLine", "menu_DesignRst",
                                 "menu_DesignL1", "menu_DesignL2"}) {
            QAction* a = w->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(a && !a->isVisible(), name);
        }
        QString shown;
        WhenModalOver(w, [&shown](QWidget* box) {
            shown = box->objectName();
            box->close();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(shown, QStringLiteral("MyprnDesignPaper"));
    });
}

void TestDesignerWindow::savingKeepsTheSelectionPrintingForgetsIt()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        auto* pic = w->findChild<QLabel*>(QStringLiteral("Pic"));
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QPushButton* cmd = Button(w, QStringLiteral("Cmd"));
        // The face of a button, told by a pixel inside it: light green or the standard grey.
        const auto greenish = [](QPushButton* b) {
            const QRgb c = b->grab().toImage().pixel(b->width() / 2, b->height() - 5);
            return qGreen(c) - qRed(c) > 20 && qGreen(c) - qBlue(c) > 20;
        };
        // The switch opens in the standard face of the move buttons; green while editing.
        QVERIFY(!greenish(cmd));
        QVERIFY(!greenish(Button(w, QStringLiteral("CmdMove0"))));
        QTest::mouseClick(cmd, Qt::LeftButton);
        QVERIFY(greenish(cmd));
        const auto select = [&](double top) {
            QTest::mouseClick(pic, Qt::LeftButton, {}, w->toPixel({119.5, top - 0.2}).toPoint());
            QCOMPARE(designer->designer().selection().kind, QStringLiteral("常量"));
        };
        // Saving lets go of a logo only: the constant stays selected with its
        // tools, and edit mode stays on.
        select(30);
        Press(w, QStringLiteral("CmdMove1"));  // one up: the constant's top is 29
        QVERIFY(Button(w, QStringLiteral("CmdMove9"))->isEnabled());
        msgs.expect(QStringLiteral("真的保存当前设置吗"), MB::OK);
        w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->trigger();
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("常量"));
        QCOMPARE(designer->designer().selection().top, 29.0);
        QCOMPARE(cmd->text(), QStringLiteral("★"));
        QVERIFY(Button(w, QStringLiteral("CmdMove9"))->isEnabled());
        // Printing leaves edit mode: no selection, every tool disabled, the switch in its standard face.
        w->findChild<QAction*>(QStringLiteral("Menu_print"))->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("打印完成！"));
        QCOMPARE(printers->printers->jobs.size(), 1);
        QVERIFY(designer->designer().selection().kind.isEmpty());
        QVERIFY(!designer->designer().editing());
        QCOMPARE(cmd->text(), QStringLiteral("☆"));
        QCOMPARE(cmd->toolTip(), QStringLiteral("开始编辑"));
        for (int i = 0; i < 15; ++i)
            QVERIFY(!Button(w, QStringLiteral("CmdMove%1").arg(i))->isEnabled());
        QVERIFY(!greenish(cmd));
        QVERIFY(greenish(Button(w, QStringLiteral("CmdMove11"))));  // the property tool keeps its green
    });
    QCOMPARE(msgs.pending(), 0);
}

void TestDesignerWindow::printSetUpGivesTheNextPrintItsPaper()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        WhenModalOver(w, [&msgs](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyprnDesignPaper"));
            Button(box, QStringLiteral("Command1"))->click();
            box->findChild<QLineEdit*>(QStringLiteral("TxtN"))->setText(QStringLiteral("标签"));
            box->findChild<QLineEdit*>(QStringLiteral("TxtWN"))->setText(QStringLiteral("60"));
            box->findChild<QLineEdit*>(QStringLiteral("TxtHN"))->setText(QStringLiteral("100"));
            Button(box, QStringLiteral("Command5"))->click();
            QCOMPARE(box->findChild<QLineEdit*>(QStringLiteral("Txt"))->text(), QStringLiteral("Vorlo标签"));
            box->findChild<QAbstractButton*>(QStringLiteral("Opt1"))->click();
            box->findChild<QLineEdit*>(QStringLiteral("TxtTop"))->setText(QStringLiteral("5"));
            msgs.expect(QStringLiteral("程序不能强制改变所有型号打印机的默认打印方向"));
            box->findChild<QCheckBox*>(QStringLiteral("ChkPo0"))->click();
            QCOMPARE(msgs.last().text, QStringLiteral("程序不能强制改变所有型号打印机的默认打印方向，\r\r请您在选中此项后测试打印效果，"
                                                      "\r\r如果效果不佳，请取消此选项，进入打印机首选项界面直接修改默认打印方向。"));
            Button(box, QStringLiteral("Command2"))->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        PrintEngine& e = w->engine();
        QCOMPARE(e.PaperName, QStringLiteral("Vorlo标签"));
        QCOMPARE(e.PaperW, 60.0);
        QCOMPARE(e.PaperH, 100.0);
        QCOMPARE(e.Porientation, 2);
        QCOMPARE(e.TopMargin, -5.0);
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        // The preview is the landscape label.
        QVERIFY(w->pageImage().width() > w->pageImage().height());
        // The assignment of this computer now follows the layout's orientation.
        const RecordSet rows = set->db().query(
            QStringLiteral("select Pname,Pfile,I4 from PrintSet where Pid=? and Pcomputer=?"), {Pid, ComputerName()});
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.text(0, 1), QStringLiteral("design.vxp"));
        QCOMPARE(rows.text(0, 2), QStringLiteral("1"));
        msgs.expect(QStringLiteral("真的保存当前设置吗"), MB::OK);
        w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->trigger();
    });
    // The next print takes the saved paper: the 60 x 100 mm label across, a 100 x 60 mm page.
    run([&](Myprn* w) {
        QCOMPARE(w->engine().PaperName, QStringLiteral("Vorlo标签"));
        w->findChild<QAction*>(QStringLiteral("Menu_print"))->trigger();
    });
    QCOMPARE(printers->printers->jobs.size(), 1);
    const QString info = RunTool(QStringLiteral("pdfinfo"), {printers->printers->jobs[0]});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(m.hasMatch(), qPrintable(info));
    QVERIFY2(qAbs(m.captured(1).toDouble() - 100 / 25.4 * 72) < 2 && qAbs(m.captured(2).toDouble() - 60 / 25.4 * 72) < 2,
             qPrintable(info));
}

void TestDesignerWindow::recordListSetsColumnsAcross_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("refusal");  // "" none
    QTest::addColumn<int>("labMode");
    QTest::newRow("3 columns") << "3" << "" << 2;
    QTest::newRow("blanks around") << " 3 " << "" << 2;
    QTest::newRow("3.0") << "3.0" << "请输入2-20之间的整数" << 0;
    QTest::newRow("03") << "03" << "请输入2-20之间的整数" << 0;
    QTest::newRow("1") << "1" << "请输入2-20之间的整数" << 0;
    QTest::newRow("21") << "21" << "请输入2-20之间的整数" << 0;
    QTest::newRow("empty") << "" << "" << 0;
}

void TestDesignerWindow::recordListSetsColumnsAcross()
{
    QFETCH(QString, answer);
    QFETCH(QString, refusal);
    QFETCH(int, labMode);
    MessageScript msgs;
    run([&](Myprn* w) {
        WhenModalOver(w, [&](QWidget* list) {
            QCOMPARE(list->objectName(), QStringLiteral("MyprnDesign"));
            QCOMPARE(list->windowTitle(), QStringLiteral("记录集"));
            auto* gd = list->findChild<Grid*>(QStringLiteral("GD"));
            QCOMPARE(gd->textMatrix(0, 1), QStringLiteral("1.F2"));
            QCOMPARE(gd->textMatrix(5, 0), QStringLiteral("货品5"));
            msgs.expectInput(QStringLiteral("请输入横向排版列数（2-20）"), answer);
            if (!refusal.isEmpty())
                msgs.expect(refusal);
            list->findChild<QAction*>(QStringLiteral("Menu_PB1"))->trigger();
            // The check mark stands at the direction the records run, also after a refusal.
            QCOMPARE(list->findChild<QAction*>(QStringLiteral("Menu_PB0"))->isChecked(), labMode == 0);
            QCOMPARE(list->findChild<QAction*>(QStringLiteral("Menu_PB1"))->isChecked(), labMode != 0);
            if (labMode == 0) {
                // Down the page already: the box only tells so, and the mark stays.
                msgs.expect(QStringLiteral("当前记录集的排版方向为【纵向】。"));
                list->findChild<QAction*>(QStringLiteral("Menu_PB0"))->trigger();
                QVERIFY(list->findChild<QAction*>(QStringLiteral("Menu_PB0"))->isChecked());
                QVERIFY(!list->findChild<QAction*>(QStringLiteral("Menu_PB1"))->isChecked());
            }
            list->findChild<QAction*>(QStringLiteral("Menu_fun5"))->trigger();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignRst"))->trigger();
        QCOMPARE(w->engine().LabMode, labMode);
        QCOMPARE(w->engine().MainRcd, labMode == 2 ? 2 : 5);
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible(), labMode != 0);
        if (labMode != 0) {
            msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
            w->reject();
        }
    });
    QCOMPARE(msgs.pending(), 0);
}

void TestDesignerWindow::hidingAllLinesIsStoredHidingVariablesIsNot()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        for (const char* menu : {"menu_DesignVal", "menu_DesignLine"}) {
            WhenModalOver(w, [&](QWidget* list) {
                msgs.expect(QStringLiteral("你确定要"), MB::Yes);
                list->findChild<QAction*>(QStringLiteral("Menu_fun3"))->trigger();
                list->findChild<QAction*>(QStringLiteral("Menu_fun5"))->trigger();
            });
            w->findChild<QAction*>(QString::fromLatin1(menu))->trigger();
            const bool lines = QByteArray(menu) == "menu_DesignLine";
            QCOMPARE(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible(), lines);
        }
        QVERIFY(w->engine().AllValHide);
        QVERIFY(w->engine().AllLineHide);
        QCOMPARE(msgs.recorded()[0].title, QStringLiteral("隐藏变量"));
        QCOMPARE(msgs.recorded()[1].title, QStringLiteral("隐藏表线"));
        // The parts of each question stand two carriage returns apart; No is its default button.
        QCOMPARE(msgs.recorded()[0].text,
                 QStringLiteral("本操作用于暂时隐藏所有变量。\r\r如果您想永久隐藏某些变量，请鼠标双击该项目进入属性窗口设置隐藏属性为 1 。"
                                "\r\r此为临时设置项，仅供调试版面及临时打印空表之用。\r\r你确定要暂时隐藏所有变量吗？"));
        QCOMPARE(msgs.recorded()[1].text,
                 QStringLiteral("本操作用于隐藏所有表线。\r\r如果您只想隐藏个别项目，请鼠标双击该项目进入属性窗口设置隐藏属性为 1 。"
                                "\r\r你确定要隐藏所有表线吗？"));
        for (int i : {0, 1})
            QCOMPARE(DefaultAnswer(msgs.recorded()[i].style), int(MB::No));
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::Yes);
        msgs.expect(QStringLiteral("真的保存当前设置吗"), MB::OK);
        w->reject();
    });
    QStringList lines;
    QVERIFY(TemplateFile::ReadFile(set->app().AppFolder + QStringLiteral("design.vxp"), lines));
    QVERIFY(lines.contains(QStringLiteral("LINEHIDE=1")));
}

void TestDesignerWindow::templateMatchesLayout_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("same layout") << QStringList{QStringLiteral("PID=设计测试"), QStringLiteral("PAPER=A4")} << true;
    QTest::newRow("another layout") << QStringList{QStringLiteral("PID=客户档案")} << false;
    QTest::newRow("no PID line") << QStringList{QStringLiteral("PAPER=A4")} << true;
    QTest::newRow("inside a longer text") << QStringList{QStringLiteral("pid=旧设计测试版")} << true;
    QTest::newRow("one of two lines") << QStringList{QStringLiteral("PID=客户"), QStringLiteral("PID=设计测试")} << true;
    QTest::newRow("no file") << QStringList() << false;
    // Any readable text without a PID line is taken: it is an empty layout.
    QTest::newRow("empty file") << QStringList{QString()} << true;
    QTest::newRow("text of another kind") << QStringList{QStringLiteral("订货单"), QStringLiteral("数量 5")} << true;
}

void TestDesignerWindow::templateMatchesLayout()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, accepted);
    const QString path = set->folder() + QStringLiteral("check.vxp");
    if (!lines.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QStringEncoder encode("GB18030");
        if (lines != QStringList{QString()})
            f.write(encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    QCOMPARE(TemplateChoiceDialog::TemplateMatchesPid(path, Pid), accepted);
}

// Choosing another template takes effect at the next opening. The layout on
// screen still belongs to the old file: saving it on closing must go there,
// not over the newly chosen template.
void TestDesignerWindow::templateChoiceAssignsTheFileAndKeepsItWhole()
{
    const QString chosen = set->app().AppFolder + QStringLiteral("other.vxp");
    QVERIFY(QFile::copy(set->app().AppFolder + QStringLiteral("design.vxp"), chosen));
    QFile original(chosen);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray chosenBytes = original.readAll();
    original.close();
    MessageScript msgs;
    DialogScript files;
    files.openFile(chosen);
    run([&](Myprn* w) {
        w->engine().LeftMargin = -7;
        w->layoutChanged();
        WhenModalOver(w, [&](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyPrinterSetUp"));
            Button(box, QStringLiteral("cmdOpen"))->click();
            QCOMPARE(box->findChild<QLineEdit*>(QStringLiteral("TxtFile"))->text(), chosen);
            msgs.expect(QStringLiteral("您改变了打印模版文件，重新进入打印模块才能生效！"));
            msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::Yes);
            msgs.expect(QStringLiteral("真的保存当前设置吗"), MB::OK);
            Button(box, QStringLiteral("Cmd0"))->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPrinter"))->trigger();
        QVERIFY(!w->isVisible());
    });
    QCOMPARE(msgs.pending(), 0);
    const RecordSet rows = set->db().query(QStringLiteral("select Pfile from PrintSet where Pid=? and Pcomputer=?"),
                                           {Pid, ComputerName()});
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text(0, 0), QStringLiteral("other.vxp"));
    QFile after(chosen);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), chosenBytes);
    QStringList lines;
    QVERIFY(TemplateFile::ReadFile(set->app().AppFolder + QStringLiteral("design.vxp"), lines));
    QVERIFY(lines.contains(QStringLiteral("LEFTMARGIN=7")));
}

void TestDesignerWindow::templateChoiceRefusesWithItsOneMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("made for another layout") << "other";
    QTest::newRow("no such file") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("not text at all") << "binary";
}

// A browsed file that cannot be opened or read, or is no template, is refused
// like a template of another layout: one information box with an empty title
// naming the layout id; the path is not taken and nothing is assigned.
void TestDesignerWindow::templateChoiceRefusesWithItsOneMessage()
{
    QFETCH(QString, kind);
    const QString bad = set->app().AppFolder + QStringLiteral("bad.vxp");
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(bad));
    } else if (kind != QLatin1String("missing")) {
        QFile out(bad);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind == QLatin1String("binary"))
            out.write(QByteArray("PID=\xc9\xe8\xbc\xc6\xb2\xe2\xca\xd4\r\n\x00\x01\x02\xff\xfe", 19));
        else
            out.write(QStringEncoder("GB18030")(QStringLiteral("PID=客户档案\r\nPAPER=A4\r\nITEM=@END\r\n")));
    }
    MessageScript msgs;
    DialogScript files;
    files.openFile(bad);
    run([&](Myprn* w) {
        const QString before = w->engine().RptFile;
        QString shown;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            msgs.expect(QStringLiteral("您选择的文件不是针对［设计测试］设计的打印模版！"));
            Button(box, QStringLiteral("cmdOpen"))->click();
            shown = box->findChild<QLineEdit*>(QStringLiteral("TxtFile"))->text();
            Button(box, QStringLiteral("Cmd0"))->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPrinter"))->trigger();
        QCOMPARE(shown, before);
        QVERIFY(w->isVisible());
        QCOMPARE(w->engine().RptFile, before);
    });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, QStringLiteral("您选择的文件不是针对［设计测试］设计的打印模版！"));
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(msgs.last().title, QString());
    const RecordSet rows = set->db().query(QStringLiteral("select Pfile from PrintSet where Pid=?"), {Pid});
    QCOMPARE(rows.rowCount(), 1);
    QCOMPARE(rows.text(0, 0), QStringLiteral("design.vxp"));
}

// A template the user keeps private stays private when the layout is saved
// into it, though new files are made group-writable.
void TestDesignerWindow::savedTemplateKeepsItsMode()
{
    const QString file = set->app().AppFolder + QStringLiteral("design.vxp");
    QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const mode_t before = ::umask(002);
    const auto restore = qScopeGuard([before] { ::umask(before); });
    MessageScript msgs;
    run([&](Myprn* w) {
        w->engine().LeftMargin = -12;
        w->layoutChanged();
        msgs.expect(QStringLiteral("真的保存当前设置吗"), MB::OK);
        w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->trigger();
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
    });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(QFile::permissions(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                           QFileDevice::WriteUser);
    QStringList lines;
    QVERIFY(TemplateFile::ReadFile(file, lines));
    QVERIFY(lines.contains(QStringLiteral("LEFTMARGIN=12")));
}

void TestDesignerWindow::printSetUpWithoutPrinterOnlyTells()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        printers.reset();
        printers = std::make_unique<FakePrinters::Installation>(set->folder(), false);
        msgs.expect(QStringLiteral("对不起，您的电脑没有安装打印机！\r\r系统按照 A4(210*297)进行打印预览显示。"));
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
    });
    QCOMPARE(msgs.pending(), 0);
}

void TestDesignerWindow::toolColoursShowAsDrawn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("switchClicks");  // clicks on the edit switch first
    QTest::addColumn<bool>("green");        // light green, else the standard face
    QTest::newRow("edit switch while editing") << "Cmd" << 1 << true;
    QTest::newRow("edit switch before editing") << "Cmd" << 0 << false;
    QTest::newRow("edit switch after editing") << "Cmd" << 2 << false;
    QTest::newRow("properties 详") << "CmdMove11" << 0 << true;
    QTest::newRow("barcode 条") << "CmdMove12" << 0 << true;
    QTest::newRow("properties 详 while editing") << "CmdMove11" << 1 << true;
    QTest::newRow("barcode 条 while editing") << "CmdMove12" << 1 << true;
    QTest::newRow("move up while editing") << "CmdMove1" << 1 << false;
}

// The light green back colour (192, 255, 192) of the edit switch while
// editing and of the property and barcode tools is drawn as it is, behind
// the caption, enabled or not; the other tools and the switch out of edit
// mode show the standard face of a push button.
void TestDesignerWindow::toolColoursShowAsDrawn()
{
    QFETCH(QString, button);
    QFETCH(int, switchClicks);
    QFETCH(bool, green);
    run([&](Myprn* w) {
        for (int i = 0; i < switchClicks; ++i)
            QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QPushButton* b = Button(w, button);
        QPushButton standard(b->text());
        standard.resize(b->size());
        standard.setFont(b->font());
        standard.setEnabled(b->isEnabled());
        QVERIFY(DrawnBackColour(&standard) != QColor(192, 255, 192));
        QCOMPARE(DrawnBackColour(b), green ? QColor(192, 255, 192) : DrawnBackColour(&standard));
    });
}

void TestDesignerWindow::toolStripStandsAtItsPlace_data()
{
    QTest::addColumn<QSize>("window");  // invalid: as the window opens
    QTest::newRow("as opened") << QSize();
    QTest::newRow("resized") << QSize(900, 640);
}

// The edit strip stands 2 mm (8 px) from the left and the top of the client
// area under the menu bar and reaches down to 6 mm (22.7 px) above the status
// bar, over the page's desk; its buttons are 320 twips square at its left
// edge, one above the other at the tops of their table.
void TestDesignerWindow::toolStripStandsAtItsPlace()
{
    QFETCH(QSize, window);
    run([&](Myprn* w) {
        if (window.isValid()) {
            w->resize(window);
            QTRY_COMPARE_WITH_TIMEOUT(w->size(), window, TestWaitMs());
        }
        auto* strip = w->findChild<QWidget*>(QStringLiteral("PTool"));
        auto* status = w->findChild<QStatusBar*>(QStringLiteral("StBar"));
        auto* desk = w->findChild<QWidget*>(QStringLiteral("Desk"));
        QVERIFY(strip->isVisible());
        const int clientTop = w->findChild<QMenuBar*>()->geometry().bottom() + 1;
        QTRY_COMPARE_WITH_TIMEOUT(strip->pos(), QPoint(8, clientTop + 8), TestWaitMs());
        QCOMPARE(strip->width(), 21);
        const double height = status->geometry().top() - strip->geometry().top() - 6 * 96 / 25.4;
        QVERIFY2(std::abs(strip->height() - height) <= 1, qPrintable(QStringLiteral("%1 for %2").arg(strip->height()).arg(height)));
        // Over the desk, which takes the whole width.
        QCOMPARE(desk->x(), 0);
        QWidget* over = w->childAt(strip->geometry().center());
        QVERIFY(over == strip || strip->isAncestorOf(over));
        const struct {
            const char* name;
            int top;
        } tools[] = {{"Cmd", 0},         {"CmdMove1", 600},   {"CmdMove2", 960},   {"CmdMove0", 1320},
                     {"CmdMove3", 1680}, {"CmdMove4", 2280},  {"CmdMove5", 2640},  {"CmdMove9", 3240},
                     {"CmdMove10", 3600}, {"CmdMove13", 4200}, {"CmdMove6", 4800},  {"CmdMove8", 5160},
                     {"CmdMove7", 5520}, {"CmdMove12", 6120}, {"CmdMove14", 6720}, {"CmdMove11", 7320}};
        for (const auto& t : tools)
            QCOMPARE(Button(w, QString::fromLatin1(t.name))->geometry(), TwipsRect(0, t.top, 320, 320));
        QCOMPARE(w->childAt(strip->mapTo(w, Button(w, QStringLiteral("Cmd"))->geometry().center())),
                 Button(w, QStringLiteral("Cmd")));
    });
}

void TestDesignerWindow::itemListsTakeTheirSizeAndColumns_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("kind");
    QTest::newRow("variables") << "menu_DesignVal" << 0;
    QTest::newRow("constants") << "menu_DesignStr" << 2;
    QTest::newRow("lines") << "menu_DesignLine" << 3;
}

// The list window is (rows - 10) x the row height + 3600 twips high, frame
// included; the list stands at its top left under the menu bar, 100 twips
// narrower and 700 twips lower than the window, its rows of their real
// height. The variables' two columns are half the list less 100 twips each,
// the constants' text column the list less 50, the lines' the list less
// 100, beside their hidden kind column; the second column is left-aligned,
// numbers too.
void TestDesignerWindow::itemListsTakeTheirSizeAndColumns()
{
    QFETCH(QString, menu);
    QFETCH(int, kind);
    run(
        [&](Myprn* w) {
            bool seen = false;
            WhenModalOver(w, [&](QWidget* list) {
                const auto closing = qScopeGuard([list] {
                    if (list->isVisible())
                        static_cast<QDialog*>(list)->reject();
                });
                QCOMPARE(list->objectName(), QStringLiteral("MyprnDesign"));
                auto* gd = list->findChild<Grid*>(QStringLiteral("GD"));
                const int rows = gd->rows();
                const int row = Twips(gd->rowHeight());
                QCOMPARE(gd->QTableView::rowHeight(rows - 2), gd->rowHeight());  // the last list row
                QTRY_COMPARE_WITH_TIMEOUT(list->frameGeometry().height(), Px((rows - 10) * row + 3600), TestWaitMs());
                const QRect expected(0, list->findChild<QMenuBar*>()->geometry().bottom() + 1,
                                     Px(Twips(list->frameGeometry().width()) - 100), Px((rows - 10) * row + 2900));
                QTRY_COMPARE_WITH_TIMEOUT(gd->geometry(), expected, TestWaitMs());
                const int width = Twips(gd->width());
                if (kind == 0) {
                    QCOMPARE(gd->columnWidth(0), Px(width / 2 - 100));
                    QCOMPARE(gd->columnWidth(1), Px(width / 2 - 100));
                } else {
                    QCOMPARE(gd->columnWidth(0), 0);
                    QCOMPARE(gd->columnWidth(1), Px(width - (kind == 2 ? 50 : 100)));
                }
                for (int r = 1; r < rows; ++r)
                    QCOMPARE(gd->gridModel()->effectiveAlignment(r, 1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
                if (kind == 0) {
                    int number = -1;
                    for (int r = 1; r < rows; ++r)
                        if (gd->textMatrix(r, 0) == QStringLiteral("Total"))
                            number = r;
                    QVERIFY(number > 0);
                    QCOMPARE(gd->textMatrix(number, 1), QStringLiteral("12.5"));
                }
                seen = true;
            });
            w->findChild<QAction*>(menu)->trigger();
            QVERIFY(seen);
        },
        {{QStringLiteral("Total"), QStringLiteral("12.5")}});
}

// The property window's "确 定" and "取 消" stand at 2445 and 3600 twips,
// 4440 from the top, beside "返 回" at 120.
void TestDesignerWindow::propertyButtonsStandAtTheirPlaces()
{
    run([&](Myprn* w) {
        QMap<QString, QRect> places;
        WhenModalOver(w, [&](QWidget* list) {
            const auto closing = qScopeGuard([list] {
                if (list->isVisible())
                    static_cast<QDialog*>(list)->reject();
            });
            WhenModalOver(list, [&](QWidget* box) {
                const auto closing = qScopeGuard([box] {
                    if (box->isVisible())
                        static_cast<QDialog*>(box)->reject();
                });
                QCOMPARE(box->objectName(), QStringLiteral("MyprnDesignBox"));
                for (const char* name : {"Cmd0", "Cmd1", "Cmd2"})
                    places.insert(QString::fromLatin1(name), Button(box, QString::fromLatin1(name))->geometry());
                QCOMPARE(Button(box, QStringLiteral("Cmd0"))->text(), QStringLiteral("确 定"));
                QCOMPARE(Button(box, QStringLiteral("Cmd1"))->text(), QStringLiteral("取 消"));
                QCOMPARE(box->findChild<Grid*>(QStringLiteral("GD"))->geometry(), TwipsRect(120, 480, 4575, 3855));
            });
            auto* gd = list->findChild<Grid*>(QStringLiteral("GD"));
            gd->setCurrent(1, 1);
            QTest::mouseDClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(1, 1).center());
            QTRY_COMPARE_WITH_TIMEOUT(places.size(), 3, TestWaitMs());
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignStr"))->trigger();
        QCOMPARE(places.value(QStringLiteral("Cmd0")), TwipsRect(2445, 4440, 975, 375));
        QCOMPARE(places.value(QStringLiteral("Cmd1")), TwipsRect(3600, 4440, 975, 375));
        QCOMPARE(places.value(QStringLiteral("Cmd2")), TwipsRect(120, 4440, 975, 375));
    });
}

void TestDesignerWindow::logoPictureStandsUnderTheControls_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("raised");  // centred lower than 1800 twips, so raised by 600
    QTest::newRow("small: centred, raised by 600") << QSize(60, 30) << true;
    QTest::newRow("high: 1200 from the top") << QSize(60, 900) << false;
    QTest::newRow("wide: at the left edge") << QSize(2400, 30) << true;
}

// When the logo window becomes active its picture stands 1200 twips
// from the top; narrower than the window it is centred across; with room
// under 1200 it is centred in that room and, lower than 1800, raised by 600.
void TestDesignerWindow::logoPictureStandsUnderTheControls()
{
    QFETCH(QSize, picture);
    QFETCH(bool, raised);
    QImage logo(picture, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QVERIFY(logo.save(set->app().AppFolder + QStringLiteral("logo.bmp")));
    MessageScript msgs;
    msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
    run([&](Myprn* w) {
        DialogScript files;
        files.openFile(set->app().AppFolder + QStringLiteral("logo.bmp"));
        QRect placed;
        QSize outer;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            QCOMPARE(box->objectName(), QStringLiteral("MyprnLogoPic"));
            auto* image = box->findChild<QLabel*>(QStringLiteral("Image1"));
            QTRY_VERIFY_WITH_TIMEOUT(box->isActiveWindow(), TestWaitMs());
            placed = image->geometry();
            outer = box->frameGeometry().size();
            QCOMPARE(image->pixmap().size(), picture);
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPic"))->trigger();
        QCOMPARE(placed.size(), picture);
        // 1200 twips are 80 px, 600 are 40.
        if (picture.width() < outer.width())
            QVERIFY2(std::abs(placed.center().x() + 0.5 - outer.width() / 2.0) <= 1, qPrintable(QString::number(placed.left())));
        else
            QCOMPARE(placed.left(), 0);
        if (picture.height() + 80 >= outer.height()) {
            QCOMPARE(placed.top(), 80);
        } else {
            // In the middle of the room under 80 px, 40 px higher when that middle lies below 120 px.
            const double middle = 80 + (outer.height() - 80 - picture.height()) / 2.0;
            QCOMPARE(middle > 120, raised);
            QVERIFY2(std::abs(placed.top() - (middle - (raised ? 40 : 0))) <= 1, qPrintable(QString::number(placed.top())));
        }
    });
}

void TestDesignerWindow::movingRightStopsShortOfThePageWidth_data()
{
    QTest::addColumn<int>("designWidth");
    QTest::addColumn<int>("left");   // the constant's LEFT
    QTest::addColumn<int>("moved");  // its LEFT after one press of →
    // The page picture is 210 mm wide (A4 upright), whatever the design width.
    QTest::newRow("300 wide, at 208: moves") << 300 << 208 << 209;
    QTest::newRow("300 wide, at 209: stays") << 300 << 209 << 209;
    QTest::newRow("190 wide, at 189: moves past the design width") << 190 << 189 << 190;
}

// → moves an item when LEFT + step stays less than the width of the page
// picture, the page's millimetres after its orientation.
void TestDesignerWindow::movingRightStopsShortOfThePageWidth()
{
    QFETCH(int, designWidth);
    QFETCH(int, left);
    QFETCH(int, moved);
    QStringList lines = Template();
    lines.replaceInStrings(QRegularExpression(QStringLiteral("^DESIGNWIDTH=210$")),
                           QStringLiteral("DESIGNWIDTH=%1").arg(designWidth));
    const int at = int(lines.indexOf(QStringLiteral("LEFT=120")));
    QVERIFY(at > 0);
    lines[at] = QStringLiteral("LEFT=%1").arg(left);
    lines[at + 2] = QStringLiteral("RIGHT=%1").arg(left);
    writeDesign(lines);
    // The printer starts upright, whatever an earlier test made its default.
    DeleteSetting(QStringLiteral("Vorlixstore"), QStringLiteral("PrinterOrientation"));
    run([&](Myprn* w) {
        QCOMPARE(w->engine().DesignWidth, double(designWidth));
        QCOMPARE(w->engine().pageWidth(), 210.0);
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mouseClick(w->picture(), Qt::LeftButton, {}, w->toPixel({left - 1.0, 29.5}).toPoint());
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("常量"));
        Press(w, QStringLiteral("CmdMove3"));
        QCOMPARE(ConstantAt(w->engine().GdM, QString::number(moved)), 1);
        QCOMPARE(Constant(w->engine().GdM, 1, QStringLiteral("RIGHT")), QString::number(moved));
        QCOMPARE(designer->designer().selection().left, double(moved));
        QCOMPARE(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible(), moved != left);
        MessageScript msgs;
        if (moved != left)
            msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->close();
    });
}

// The property row `key` of the n-th constant (0-based) in table order.
static ItemRow* ConstantRow(std::vector<ItemRow>& rows, int n, const QString& key)
{
    int seen = -1;
    QString owner;
    for (ItemRow& r : rows) {
        if (r.key == QLatin1String("VALUE")) {
            owner = r.owner;
            seen += owner == QStringLiteral("常量");
            if (owner == QStringLiteral("常量") && seen == n && key == QLatin1String("VALUE"))
                return &r;
            continue;
        }
        if (owner == QStringLiteral("常量") && seen == n && r.key == key)
            return &r;
    }
    return nullptr;
}

// The value of property `key` of record-set field 0.
static QString FieldZero(const std::vector<ItemRow>& rows, const QString& key)
{
    bool inside = false;
    for (const ItemRow& r : rows) {
        if (r.key == QLatin1String("VALUE")) {
            inside = r.owner == QStringLiteral("字段") && r.value == QLatin1String("0");
            continue;
        }
        if (inside && r.key == key)
            return r.value;
    }
    return QString();
}

// A rubber band on the page from `from` to `to`, in layout units.
static void Band(Myprn* w, const QPointF& from, const QPointF& to)
{
    QTest::mousePress(w->picture(), Qt::LeftButton, {}, w->toPixel(from).toPoint());
    DragTo(w, to);
    QTest::mouseRelease(w->picture(), Qt::LeftButton, {}, w->toPixel(to).toPoint());
}

// A tool press gives the page the keyboard, wherever it was: the switch
// reached by Tab loses it, and the next arrow key moves the item again.
void TestDesignerWindow::toolPressHandsTheKeyboardToThePage()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w, TestWaitMs()));
        QPushButton* cmd = Button(w, QStringLiteral("Cmd"));
        QTest::mouseClick(cmd, Qt::LeftButton);
        QTest::mouseClick(w->picture(), Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        const int second = ConstantAt(w->engine().GdM, QStringLiteral("120"));
        cmd->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), cmd);
        Press(w, QStringLiteral("CmdMove1"));
        QCOMPARE(QApplication::focusWidget(), w->picture());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(Constant(w->engine().GdM, second, QStringLiteral("TOP")), QStringLiteral("28"));
        // A press with another mouse button too.
        cmd->setFocus(Qt::TabFocusReason);
        QTest::mousePress(Button(w, QStringLiteral("CmdMove2")), Qt::RightButton);
        QCOMPARE(QApplication::focusWidget(), w->picture());
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
    QCOMPARE(msgs.pending(), 0);
}

void TestDesignerWindow::logoToolLetsGoOfASelectedLogo_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("图") << "CmdMove14";
    QTest::newRow("图 by the settings menu") << "menu_DesignPic";
}

// The logo tool does what the settings menu's logo command does: a selected
// logo is let go before the logo window opens; the tools stay as they were.
void TestDesignerWindow::logoToolLetsGoOfASelectedLogo()
{
    QFETCH(QString, tool);
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QVERIFY(logo.save(set->app().AppFolder + QStringLiteral("logo.bmp")));
    run([&](Myprn* w) {
        PrintEngine& e = w->engine();
        e.LogopicPath = set->app().AppFolder;
        e.LogoPic = e.LoadLogoPIC(QStringLiteral("logo.bmp"));
        e.LogoLeft = 30;
        e.LogoTop = 2;
        w->ReDrawPic();
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        Band(w, {25, 1}, {60, 20});
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("#LOGO"));
        QString during;
        WhenModalOver(w, [&](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyprnLogoPic"));
            during = designer->designer().selection().kind;
            static_cast<QDialog*>(box)->reject();
        });
        if (tool.startsWith(QLatin1String("menu")))
            w->findChild<QAction*>(tool)->trigger();
        else
            Press(w, tool);
        QCOMPARE(during, QString());
        QCOMPARE(designer->designer().selection().kind, QString());
        QVERIFY(Button(w, QStringLiteral("CmdMove14"))->isEnabled());
        MessageScript msgs;
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
}

// The designer reads a number as the number its text begins with, wherever
// it reads one: a font size "1e1" is 1, a left "1 5" is 1, "1e2" is 1; a
// constant's "~#" ending goes up by one in plain decimal.
void TestDesignerWindow::designerReadsTheNumberATextBeginsWith()
{
    MessageScript msgs;
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QVERIFY(logo.save(set->app().AppFolder + QStringLiteral("logo.bmp")));
    DialogScript files;
    files.openFile(set->app().AppFolder + QStringLiteral("logo.bmp"));
    run([&](Myprn* w) {
        auto& rows = w->engine().GdM;
        const int second = ConstantAt(rows, QStringLiteral("120"));
        // A font size as the property window stores a typed "1e1".
        ConstantRow(rows, second, QStringLiteral("FONTSIZE"))->value = QStringLiteral("1e1");
        ConstantRow(rows, 1 - second, QStringLiteral("VALUE"))->value = QStringLiteral("T~#2.5");
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        QTest::mouseClick(w->picture(), Qt::LeftButton, {}, w->toPixel({119.5, 29.8}).toPoint());
        Press(w, QStringLiteral("CmdMove9"));
        QCOMPARE(Constant(rows, second, QStringLiteral("FONTSIZE")), QStringLiteral("2"));

        // The property window: → on a left of "1 5" gives 2; the name of
        // the other constant, "T~#2.5", becomes "T~#3.5".
        QString left, name;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            QCOMPARE(box->objectName(), QStringLiteral("MyprnDesignBox"));
            auto* gd = box->findChild<Grid*>(QStringLiteral("GD"));
            int leftRow = -1;
            for (int r = 1; r < gd->rows(); ++r)
                if (gd->textMatrix(r, 1) == QLatin1String("LEFT"))
                    leftRow = r;
            QVERIFY(leftRow > 0);
            gd->setTextMatrix(leftRow, 2, QStringLiteral("1 5"));
            Button(box, QStringLiteral("CmdMove3"))->click();
            left = gd->textMatrix(leftRow, 2);
            gd->setRow(1);
            box->findChild<QLineEdit*>(QStringLiteral("TxtEnter"))->setText(QStringLiteral("T~#2.5"));
            name = gd->textMatrix(1, 2);
            Button(box, QStringLiteral("Cmd1"))->click();
        });
        Press(w, QStringLiteral("CmdMove11"));
        QCOMPARE(left, QStringLiteral("2"));
        QCOMPARE(name, QStringLiteral("T~#3.5"));

        // The logo window: a left of "1 5" and a top of "1e2" are both 1.
        WhenModalOver(w, [](QWidget* box) {
            QCOMPARE(box->objectName(), QStringLiteral("MyprnLogoPic"));
            box->findChild<QLineEdit*>(QStringLiteral("Txt0"))->setText(QStringLiteral("1 5"));
            box->findChild<QLineEdit*>(QStringLiteral("Txt1"))->setText(QStringLiteral("1e2"));
            Button(box, QStringLiteral("Cmd0"))->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPic"))->trigger();
        QCOMPARE(w->engine().LogoLeft, 1.0);
        QCOMPARE(w->engine().LogoTop, 1.0);
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
}

void TestDesignerWindow::sameTextItemsMoveTheSelectedOne_data()
{
    QTest::addColumn<bool>("samePlace");
    QTest::newRow("two at one place: the later, drawn selected") << true;
    QTest::newRow("the earlier at its own place, the later next to it") << false;
}

// Two constants "合计" stand one after the other in the item table; a press
// moves the one the selection means.
void TestDesignerWindow::sameTextItemsMoveTheSelectedOne()
{
    QFETCH(bool, samePlace);
    MessageScript msgs;
    run([&](Myprn* w) {
        auto& rows = w->engine().GdM;
        if (samePlace) {
            ConstantRow(rows, 1, QStringLiteral("LEFT"))->value = QStringLiteral("20");
            ConstantRow(rows, 1, QStringLiteral("TOP"))->value = QStringLiteral("20");
            ConstantRow(rows, 1, QStringLiteral("RIGHT"))->value = QStringLiteral("80");
            w->ReDrawPic();
        }
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        Band(w, {15, 15}, {30, 25});
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("常量"));
        QCOMPARE(designer->designer().selection().left, 20.0);
        Press(w, QStringLiteral("CmdMove2"));
        QCOMPARE(Constant(rows, samePlace ? 1 : 0, QStringLiteral("TOP")), QStringLiteral("21"));
        QCOMPARE(Constant(rows, samePlace ? 0 : 1, QStringLiteral("TOP")), samePlace ? QStringLiteral("20")
                                                                                    : QStringLiteral("30"));
        QCOMPARE(FieldZero(rows, QStringLiteral("RCDLINETOP")), QStringLiteral("8"));
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
}

// A band around a hidden logo selects it; a press then finds no item of
// that kind and works on the record table: ← moves the record line, not the page.
void TestDesignerWindow::hiddenLogoSelectedMovesTheRecordLine()
{
    MessageScript msgs;
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::black);
    QVERIFY(logo.save(set->app().AppFolder + QStringLiteral("logo.bmp")));
    run([&](Myprn* w) {
        PrintEngine& e = w->engine();
        e.LogopicPath = set->app().AppFolder;
        e.LogoPic = e.LoadLogoPIC(QStringLiteral("logo.bmp"));
        QCOMPARE(e.LogoPic, QStringLiteral("logo.bmp"));
        e.LogoLeft = 30;
        e.LogoTop = 2;
        e.LogoHide = true;
        w->ReDrawPic();
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        Band(w, {25, 1}, {60, 20});
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("#LOGO"));
        Press(w, QStringLiteral("CmdMove0"));
        QCOMPARE(FieldZero(e.GdM, QStringLiteral("RCDLINELEFT")), QStringLiteral("4"));
        QCOMPARE(FieldZero(e.GdM, QStringLiteral("RCDLINERIGHT")), QStringLiteral("204"));
        QCOMPARE(e.LeftMargin, 0.0);
        QCOMPARE(e.LogoLeft, 30.0);
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
}

// A line caught first keeps the selection against a record-set field that
// the same band catches at its first row's top plus its TOP: the field rules
// hold only while no line is selected.
void TestDesignerWindow::selectedLineKeepsAFieldBelowIt()
{
    run([&](Myprn* w) {
        QVERIFY(!w->InRedShp(1, 2, 3, 4));
        auto& rows = w->engine().GdM;
        auto field = std::find_if(rows.begin(), rows.end(), [](const ItemRow& r) {
            return r.owner == QStringLiteral("字段") && r.key == QLatin1String("VALUE");
        });
        QVERIFY(field != rows.end());
        const auto at = field - rows.begin();
        rows.insert(rows.begin() + at, {{QStringLiteral("LINE"), QStringLiteral("VALUE"), QStringLiteral("线X")},
                                        {QStringLiteral("LINE"), QStringLiteral("LEFT"), QStringLiteral("120")},
                                        {QStringLiteral("LINE"), QStringLiteral("TOP"), QStringLiteral("74")},
                                        {QStringLiteral("LINE"), QStringLiteral("RIGHT"), QStringLiteral("200")},
                                        {QStringLiteral("LINE"), QStringLiteral("BOTTOM"), QStringLiteral("74")}});
        // Field 1 at 110, 5 mm below its row's top: the first row's top is
        // 60 + 8.2 + 1 (the rows fill the table), so the field stands at 74.2.
        const auto one = std::find_if(rows.begin(), rows.end(), [](const ItemRow& r) {
            return r.owner == QStringLiteral("字段") && r.key == QLatin1String("VALUE") && r.value == QLatin1String("1");
        });
        QVERIFY(one != rows.end());
        rows.insert(one + 1, {QStringLiteral("字段"), QStringLiteral("TOP"), QStringLiteral("5")});
        w->ReDrawPic();
        QTest::mouseClick(Button(w, QStringLiteral("Cmd")), Qt::LeftButton);
        Band(w, {105, 72}, {130, 76});
        auto* designer = w->findChild<PrintDesigner*>(QStringLiteral("PrintDesigner"));
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("LINE"));
        QCOMPARE(designer->designer().selection().name, QStringLiteral("线X"));
        // Without the line the same band catches the field.
        rows.erase(rows.begin() + at, rows.begin() + at + 5);
        Band(w, {105, 72}, {130, 76});
        QCOMPARE(designer->designer().selection().kind, QStringLiteral("字段"));
        QCOMPARE(designer->designer().selection().name, QStringLiteral("1"));
    });
}

// A constant added in the item list and cancelled in its property window
// stays listed, though the layout does not have it; the list is not read
// again after an edit, and an edited name shows on its row.
void TestDesignerWindow::addedAndCancelledItemStaysListed()
{
    MessageScript msgs;
    run([&](Myprn* w) {
        QStringList listed;
        WhenModalOver(w, [&](QWidget* list) {
            const auto closing = qScopeGuard([list] {
                if (list->isVisible())
                    static_cast<QDialog*>(list)->reject();
            });
            auto* gd = list->findChild<Grid*>(QStringLiteral("GD"));
            QCOMPARE(gd->rows(), 3);
            WhenModalOver(list, [](QWidget* box) {
                QCOMPARE(box->objectName(), QStringLiteral("MyprnDesignBox"));
                Button(box, QStringLiteral("Cmd1"))->click();
            });
            msgs.expectInput(QStringLiteral("请输入要增加的常量的值："), QStringLiteral("备注"));
            list->findChild<QAction*>(QStringLiteral("Menu_fun0"))->trigger();
            // The first row renamed in its property window.
            WhenModalOver(list, [](QWidget* box) {
                auto* gd = box->findChild<Grid*>(QStringLiteral("GD"));
                gd->setRow(1);
                box->findChild<QLineEdit*>(QStringLiteral("TxtEnter"))->setText(QStringLiteral("小计"));
                Button(box, QStringLiteral("Cmd0"))->click();
            });
            gd->setRow(1);
            list->findChild<QAction*>(QStringLiteral("Menu_fun1"))->trigger();
            for (int r = 1; r < gd->rows(); ++r)
                listed << gd->textMatrix(r, 1);
            list->findChild<QAction*>(QStringLiteral("Menu_fun5"))->trigger();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignStr"))->trigger();
        QCOMPARE(listed, (QStringList{QStringLiteral("小计"), QStringLiteral("合计"), QStringLiteral("备注")}));
        QStringList constants;
        for (const ItemRow& r : w->engine().GdM)
            if (r.owner == QStringLiteral("常量") && r.key == QLatin1String("VALUE"))
                constants << r.value;
        constants.sort();
        QCOMPARE(constants, (QStringList{QStringLiteral("合计"), QStringLiteral("小计")}));
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
    QCOMPARE(msgs.pending(), 0);
}

// A custom paper whose form cannot be added (a custom form of that name and
// another size is there) is refused wherever the paper goes on the printer:
// at the page set-up (the page keeps the layout's size), before the print
// set-up window (not shown) and twice before printing (nothing printed).
void TestDesignerWindow::customPaperThatCannotBeAddedIsRefused()
{
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo挡"), 60000, 100000}));
    QStringList lines = Template();
    lines.replaceInStrings(QStringLiteral("PAPER=A4"), QStringLiteral("PAPER=Vorlo挡"));
    lines.replaceInStrings(QStringLiteral("PAPERW=210"), QStringLiteral("PAPERW=150"));
    lines.replaceInStrings(QStringLiteral("PAPERH=297"), QStringLiteral("PAPERH=100"));
    lines.replaceInStrings(QStringLiteral("DESIGNWIDTH=210"), QStringLiteral("DESIGNWIDTH=150"));
    lines.replaceInStrings(QStringLiteral("TABBTM=-40"), QStringLiteral("TABBTM=-10"));
    writeDesign(lines);
    const QString refused = QStringLiteral("找不到自定义纸张类型“Vorlo挡”！");
    // Every page set-up tells it (the preview is drawn again more than once).
    MessageScript msgs;
    msgs.allowAny();
    run([&](Myprn* w) {
        QVERIFY(msgs.count() >= 1);
        QCOMPARE(w->engine().pageWidth(), 150.0);
        QCOMPARE(w->engine().pageHeight(), 100.0);
        // No window follows the message (one would stand unanswered and fail the test).
        int before = msgs.count();
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(msgs.count(), before + 1);
        before = msgs.count();
        w->findChild<QAction*>(QStringLiteral("Menu_print"))->trigger();
        QVERIFY(msgs.count() >= before + 2);
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Menu_print"))->isEnabled());
    });
    QCOMPARE(printers->printers->jobs.size(), 0);
    for (const RecordedMessage& m : msgs.recorded()) {
        QCOMPARE(m.text, refused);
        QCOMPARE(m.icon(), MB::Exclamation);
        QCOMPARE(m.title, QStringLiteral("操作失败"));
    }
}

// A readable text file without template lines is taken as the template:
// an empty layout.
void TestDesignerWindow::templateChoiceTakesAnyReadableText()
{
    const QString chosen = set->app().AppFolder + QStringLiteral("hello.vxp");
    {
        QFile out(chosen);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("hello\r\nworld\r\n");
    }
    MessageScript msgs;
    DialogScript files;
    files.openFile(chosen);
    run([&](Myprn* w) {
        QString shown;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            Button(box, QStringLiteral("cmdOpen"))->click();
            shown = box->findChild<QLineEdit*>(QStringLiteral("TxtFile"))->text();
            static_cast<QDialog*>(box)->reject();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPrinter"))->trigger();
        QCOMPARE(shown, chosen);
    });
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestDesignerWindow)
#include "tst_designerwindow.moc"
