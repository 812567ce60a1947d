#include "core/App.h"
#include "core/SavedHintMark.h"
#include "documents/StockDocTestSupport.h"
#include "documents/inbound/B1.h"
#include "documents/outbound/D1.h"
#include "documents/supplierreturn/B3.h"
#include "platform/Grid.h"
#include "widgets/DesignPlacement.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/MdiFrame.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QAbstractItemModel>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMenu>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

// How the shared document frame lays out its boxes, on the real windows.
class TestDocFrameLooks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settlementComboShowsItsWholeText_data();
    void settlementComboShowsItsWholeText();
    void frameFollowsTheWindowsSize_data();
    void frameFollowsTheWindowsSize();
    void topRightControlsStandAtTheOuterWidthLessTheirPlaces_data();
    void topRightControlsStandAtTheOuterWidthLessTheirPlaces();
    void countStandsWhereDesigned();
    void unitPickerLiesInsideTheUnitCombo_data();
    void unitPickerLiesInsideTheUnitCombo();
    void noteTakesTheFootersSecondRow_data();
    void noteTakesTheFootersSecondRow();
    void headerEndsAfterTheUnitWithoutAnExtraItem_data();
    void headerEndsAfterTheUnitWithoutAnExtraItem();
    void assemblyRowIsTheHeadersSecondRow_data();
    void assemblyRowIsTheHeadersSecondRow();
    void detailFrameTellsWhileADocumentIsRead_data();
    void detailFrameTellsWhileADocumentIsRead();
    void columnsTakeTheirSharesOfTheGrids_data();
    void columnsTakeTheirSharesOfTheGrids();
    void listColumnsOfNoWidthWidenWhenEntered_data();
    void listColumnsOfNoWidthWidenWhenEntered();
};

using WindowMaker = std::function<StockDocForm*(App&)>;
Q_DECLARE_METATYPE(WindowMaker)

namespace {

int px(int twips)
{
    return Grid::twipsToPixels(twips);
}

// Where a control stands on its frame.
QRect at(QWidget* w, const char* name)
{
    return control<QWidget>(w, name)->geometry();
}

// Two lengths that differ by the rounding of their twips at most.
bool near(int a, int b)
{
    return std::abs(a - b) <= 1;
}

#define QCOMPARE_NEAR(actual, expected)                                                                     \
    QVERIFY2(near(actual, expected),                                                                      \
             qPrintable(QStringLiteral("%1 is %2, not %3").arg(QString::fromLatin1(#actual)).arg(actual).arg(expected)))

// The five windows that share the frame.
void fiveKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"purchase receipt", "purchase return", "sales delivery", "customer return", "stocktaking"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The four windows with a counter-party to choose.
void unitKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"purchase receipt", "purchase return", "sales delivery", "customer return"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void captionExtraItem(FreshAccountSet& set, const QString& kind, const QString& caption)
{
    const DocType type = kind == QLatin1String("purchase receipt")  ? DocType::PurchaseReceipt
                         : kind == QLatin1String("purchase return") ? DocType::PurchaseReturn
                         : kind == QLatin1String("sales delivery")  ? DocType::SalesDelivery
                         : kind == QLatin1String("customer return") ? DocType::CustomerReturn
                                                                    : DocType::Stocktaking;
    const int setting = DocTypeOf(type).extraItemSetting();
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = ?"), {setting});
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"),
                     {setting, caption.isEmpty() ? 0 : 1, caption});
}

// The window of `kind` shown at `size`.
std::unique_ptr<StockDocForm> shown(App& app, const QString& kind, QSize size = {1000, 620})
{
    std::unique_ptr<StockDocForm> w = openDocKind(app, kind);
    w->resize(size);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get(), TestWaitMs()))
        qFatal("window not shown");
    return w;
}

}  // namespace

void TestDocFrameLooks::settlementComboShowsItsWholeText_data()
{
    QTest::addColumn<WindowMaker>("make");
    QTest::addColumn<QString>("paidBox");
    QTest::newRow("receipt") << WindowMaker([](App& a) -> StockDocForm* { return new PurchaseReceiptWindow(a); })
                             << QStringLiteral("Txt7");
    QTest::newRow("delivery") << WindowMaker([](App& a) -> StockDocForm* { return new SalesDeliveryWindow(a); })
                              << QStringLiteral("Txt10");
    QTest::newRow("return") << WindowMaker([](App& a) -> StockDocForm* { return new PurchaseReturnWindow(a); })
                            << QStringLiteral("Txt7");
}

void TestDocFrameLooks::settlementComboShowsItsWholeText()
{
    QFETCH(WindowMaker, make);
    QFETCH(QString, paidBox);
    FreshAccountSet set;
    set.loginAs(QStringLiteral("001"));
    App& app = set.app();
    app.CanSeeCost = -1;
    app.CanSeeProfit = -1;
    app.PaidOnReceipt = 1;
    app.ReceivedOnIssue = 1;
    RememberSavedHintOff(set.db());
    // Each window's unit combo has a unit to choose.
    AddUnit(set.db(), {QStringLiteral("A001"), QStringLiteral("供应商一"), UnitKind::Supplier, 0});
    AddUnit(set.db(), {QStringLiteral("B001"), QStringLiteral("客户一"), UnitKind::Customer, 0});
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w(make(app));
    w->resize(900, 560);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));

    trigger(w.get(), "Menu_Add");
    auto* combo = control<QComboBox>(w.get(), "CmbK");
    QVERIFY(combo->isVisible());
    // Typing a paid amount switches the choices to the longer texts.
    w->findChild<QLineEdit*>(paidBox)->setText(QStringLiteral("10"));
    QVERIFY(combo->currentText().startsWith(QStringLiteral("余款记入应")));
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
    // The closed combo shows its chosen text whole, whichever is chosen.
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
        QVERIFY2(field.width() >= combo->fontMetrics().horizontalAdvance(combo->itemText(i)),
                 qPrintable(QStringLiteral("%1 in %2 px").arg(combo->itemText(i)).arg(field.width())));
}

void TestDocFrameLooks::frameFollowsTheWindowsSize_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("headerTop");  // twips, on the detail frame
    QTest::addColumn<int>("linesGap");   // the lines' top below the header's height
    QTest::addColumn<int>("linesRest");  // the detail frame's height the lines leave
    QTest::addColumn<int>("browseTop");  // the previous/next buttons' top
    QTest::addColumn<int>("stripWidth");
    QTest::newRow("purchase receipt") << "purchase receipt" << 150 << 250 << 680 << 0 << 6000;
    QTest::newRow("purchase return") << "purchase return" << 150 << 200 << 600 << 0 << 6000;
    QTest::newRow("sales delivery") << "sales delivery" << 150 << 200 << 600 << 0 << 6000;
    QTest::newRow("customer return") << "customer return" << 150 << 200 << 600 << 0 << 6000;
    QTest::newRow("stocktaking") << "stocktaking" << 225 << 250 << 680 << 480 << 4680;
}

// The window's resize steps: the header and the footer centred on the detail frame, the
// footer 400 twips above its bottom, the lines between them from 80 twips in and 100
// twips short of its width, the list 100 and 400 twips short of the tab strip's client
// area, the previous/next buttons ending 300 twips short of W, the window's outer width
// (its frame's border included), and the quick-entry strip 200 twips short of it (100
// twips left of the line import button when that is in use), at two sizes of the window.
void TestDocFrameLooks::frameFollowsTheWindowsSize()
{
    QFETCH(QString, kind);
    QFETCH(int, headerTop);
    QFETCH(int, linesGap);
    QFETCH(int, linesRest);
    QFETCH(int, browseTop);
    QFETCH(int, stripWidth);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    set.app().ExcelLineImport = 0;
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    auto* frm = control<QGroupBox>(w.get(), "Frm");
    QWidget* surface = control<QWidget>(w.get(), "CmDan0")->parentWidget();
    // W, the window's outer width with its frame, reckoned from the left edge of the surface
    // the buttons stand on, which is the window's own left edge.
    const auto outerEdge = [&] { return w->frameGeometry().width(); };
    QVERIFY(w->frameGeometry().width() > w->width());
    QCOMPARE(surface->mapTo(w.get(), QPoint(0, 0)).x(), 0);
    for (const QSize size : {QSize(1000, 620), QSize(1230, 760)}) {
        w->resize(size);
        QApplication::processEvents();
        const QRect top = at(w.get(), "FrmTop");
        const QRect bottom = at(w.get(), "FrmBtm");
        const QRect lines = at(w.get(), "GdMx");
        QCOMPARE_NEAR(top.x(), (frm->width() - top.width()) / 2);
        QCOMPARE(top.y(), px(headerTop));
        QCOMPARE_NEAR(bottom.x(), (frm->width() - bottom.width()) / 2);
        QCOMPARE_NEAR(bottom.y(), frm->height() - bottom.height() - px(400));
        QCOMPARE(lines.x(), px(80));
        QCOMPARE_NEAR(lines.y(), top.height() + px(linesGap));
        QCOMPARE_NEAR(lines.width(), frm->width() - px(100));
        QCOMPARE_NEAR(lines.height(), frm->height() - top.height() - bottom.height() - px(linesRest));
        // The list stands at the same client area as the detail frame.
        const QRect list = at(w.get(), "GD");
        QCOMPARE(list.topLeft(), QPoint(0, 0));
        QCOMPARE_NEAR(list.width(), frm->width() - px(100));
        QCOMPARE_NEAR(list.height(), frm->height() - px(400));
        QCOMPARE(frm->mapTo(surface, QPoint(0, 0)), QPoint(0, at(w.get(), "TabS").height()));
        QCOMPARE(frm->width(), surface->width());
        for (int i : {0, 1}) {
            const QRect button = at(w.get(), i == 0 ? "CmDan0" : "CmDan1");
            QCOMPARE(button.size(), QSize(81, 20));
            QCOMPARE(button.y(), px(browseTop));
            QCOMPARE_NEAR(button.x(), outerEdge() - (2 - i) * 81 - px(300));
        }
    }
    trigger(w.get(), "Menu_Add");
    QApplication::processEvents();
    const QRect strip = at(w.get(), "PicLRQ");
    QVERIFY(control<QWidget>(w.get(), "PicLRQ")->isVisible());
    QCOMPARE(strip.size(), QSize(px(stripWidth), 18));
    QCOMPARE(strip.y(), px(8));
    QCOMPARE_NEAR(strip.right() + 1, outerEdge() - px(200));
    trigger(w.get(), "Menu_cancel");
}

void TestDocFrameLooks::topRightControlsStandAtTheOuterWidthLessTheirPlaces_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inMainWindow");  // in an MDI frame, else on the desktop
    QTest::addColumn<bool>("lineImport");    // ExcelLineImport
    for (const char* kind : {"purchase receipt", "production receipt", "sales delivery", "department issue",
                             "purchase return", "rework return", "customer return", "department return",
                             "stocktaking"}) {
        QTest::addRow("%s, desktop", kind) << QString::fromLatin1(kind) << false << false;
        QTest::addRow("%s, main window, line import", kind) << QString::fromLatin1(kind) << true << true;
    }
}

// W is the window's outer width in twips, its frame's border included, and each control at
// the tab strip's right stands at W less its width and margin from the window's own left
// edge, no border subtracted: "上一单↑" at W - 2 x 1215 - 300, "下一单↓" at W - 1215 - 300,
// "Excel数据导入↓" at W - 1695 - 200 and the quick-entry strip ending 200 twips short of W,
// or 100 twips left of the import button when that is in use.
void TestDocFrameLooks::topRightControlsStandAtTheOuterWidthLessTheirPlaces()
{
    QFETCH(QString, kind);
    QFETCH(bool, inMainWindow);
    QFETCH(bool, lineImport);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    set.app().ExcelLineImport = lineImport ? 1 : 0;
    MessageScript msgs;
    const bool count = kind == QLatin1String("stocktaking");
    const int browseTop = count ? 480 : 0;
    const int stripWidth = count ? 4680 : 6000;
    QMdiArea area;
    std::unique_ptr<StockDocForm> owned;
    StockDocForm* w = nullptr;
    QWidget* outer = nullptr;
    if (inMainWindow) {
        w = openDocKind(set.app(), kind).release();
        w->setAttribute(Qt::WA_DeleteOnClose, true);
        outer = ShowInMdiFrame(area, w, {1000, 640});
        QVERIFY(outer);
    } else {
        owned = shown(set.app(), kind);
        w = owned.get();
        outer = w;
    }
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    // The window's area starts a border into its outer frame.
    QVERIFY(w->mapTo(outer, QPoint(0, 0)).x() > 0 || w->frameGeometry().width() > w->width());
    const auto W = [&] { return Twips(OuterSize(w).width()); };
    QCOMPARE(W(), Twips(inMainWindow ? outer->width() : w->frameGeometry().width()));
    QWidget* surface = control<QWidget>(w, "CmDan0")->parentWidget();
    QCOMPARE(surface->mapTo(w, QPoint(0, 0)).x(), 0);
    control<QTabBar>(w, "TabS")->setCurrentIndex(1);
    for (int wider : {0, 77}) {
        QWidget* sized = inMainWindow ? outer : w;
        const int width = sized->width() + wider;
        sized->resize(width, sized->height());
        QTRY_COMPARE_WITH_TIMEOUT(sized->width(), width, TestWaitMs());
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        QCOMPARE(at(w, "CmDan1"), TwipsRect(W() - 1215 - 300, browseTop, 1215, 300));
        QCOMPARE(at(w, "CmDan0"), TwipsRect(W() - 2 * 1215 - 300, browseTop, 1215, 300));
    }
    trigger(w, "Menu_Add");
    QApplication::processEvents();
    QCOMPARE(control<QWidget>(w, "CmdFexcel")->isVisible(), lineImport);
    QVERIFY(control<QWidget>(w, "PicLRQ")->isVisible());
    const int stripRight = lineImport ? W() - 1695 - 200 - 100 : W() - 200;
    if (lineImport)
        QCOMPARE(at(w, "CmdFexcel"), TwipsRect(W() - 1695 - 200, 0, 1695, 300));
    QCOMPARE(at(w, "PicLRQ"), TwipsRect(stripRight - stripWidth, 8, stripWidth, 270));
    trigger(w, "Menu_cancel");
}

// The count's controls at their designed twips (Left, Top, Width, Height / 15 = px).
void TestDocFrameLooks::countStandsWhereDesigned()
{
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    captionExtraItem(set, QStringLiteral("stocktaking"), QStringLiteral("盘点人"));
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), QStringLiteral("stocktaking"));
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QApplication::processEvents();
    QCOMPARE(at(w.get(), "FrmTop").topLeft().y(), 15);  // 225
    // On a detail frame of the design's width (11100 twips) the header stands at its
    // designed left, 165 twips; on one a pixel narrower the half twip of the centring
    // goes to the even neighbour: (11085 - 10770) / 2 = 157.5 gives 158 twips.
    auto* frm = control<QWidget>(w.get(), "Frm");
    for (const auto& [frameWidth, left] : {std::pair{740, 11}, std::pair{739, 11}}) {
        w->resize(w->width() - frm->width() + frameWidth, w->height());
        QApplication::processEvents();
        QCOMPARE(frm->width(), frameWidth);
        QCOMPARE(at(w.get(), "FrmTop").x(), left);
    }
    QCOMPARE(at(w.get(), "FrmTop").size(), QSize(718, 32));  // 10770 x 480
    QCOMPARE(at(w.get(), "Txt0"), QRect(60, 7, 99, 22));     // 900, 105, 1485, 330
    QCOMPARE(at(w.get(), "Txt1"), QRect(233, 7, 86, 22));    // 3495, 105, 1290, 330
    QCOMPARE(at(w.get(), "Txt8"), QRect(418, 7, 91, 22));    // 6270, 105, 1365, 330
    QVERIFY(control<QWidget>(w.get(), "Txt8")->isVisible());
    QCOMPARE(control<QLabel>(w.get(), "Lab9")->text(), QStringLiteral("盘点人"));
    QCOMPARE(at(w.get(), "FrmBtm").size(), QSize(697, 82));  // 10455 x 1230
    QCOMPARE(at(w.get(), "Txt5"), QRect(78, 15, 80, 22));    // 1170, 225, 1200, 330
    QCOMPARE(at(w.get(), "Txt3"), QRect(497, 15, 72, 22));   // 7455, 225, 1080, 330
    QCOMPARE(at(w.get(), "Txt4"), QRect(624, 15, 66, 22));   // 9360, 225, 990, 330
    QCOMPARE(at(w.get(), "Txt6"), QRect(78, 49, 621, 22));   // 1170, 735, 9315, 330
    // The date picker is laid over the date box, 150 twips wider.
    QCOMPARE(at(w.get(), "DTP1"), QRect(233, 7, 96, 22));
    QCOMPARE(control<QWidget>(w.get(), "DTP1")->parentWidget(), control<QWidget>(w.get(), "FrmTop"));
}

void TestDocFrameLooks::unitPickerLiesInsideTheUnitCombo_data()
{
    unitKinds();
}

// The unit picker "…" lies inside the right end of the unit combo, 20 twips below its
// top, in front of it.
void TestDocFrameLooks::unitPickerLiesInsideTheUnitCombo()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    trigger(w.get(), "Menu_Add");
    QApplication::processEvents();
    auto* picker = control<QPushButton>(w.get(), "CmdQGys");
    auto* combo = control<QComboBox>(w.get(), "CmbLB");
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->text(), QStringLiteral("…"));
    QCOMPARE(picker->parentWidget(), combo->parentWidget());
    QCOMPARE(picker->geometry().right(), combo->geometry().right());
    QCOMPARE(picker->y(), combo->y() + px(20));
    QVERIFY(picker->geometry().bottom() <= combo->geometry().bottom());
    QCOMPARE(picker->width(), px(255));
    QCOMPARE(combo->parentWidget()->childAt(picker->geometry().center()), picker);
    // The unit combo stands where the unit box stands while browsing.
    QCOMPARE(combo->geometry(), at(w.get(), "Txt2"));
    trigger(w.get(), "Menu_cancel");
}

void TestDocFrameLooks::noteTakesTheFootersSecondRow_data()
{
    fiveKinds();
}

// The footer's first row holds the amount and the operators; the note "附注" is its
// second row, one wide box across the footer.
void TestDocFrameLooks::noteTakesTheFootersSecondRow()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QApplication::processEvents();
    QWidget* footer = control<QWidget>(w.get(), "FrmBtm");
    QCOMPARE(control<QLabel>(w.get(), "Lab6")->text(), QStringLiteral("附注"));
    const QRect note = at(w.get(), "Txt6");
    for (const char* name : {"Txt5", "Txt3", "Txt4", "Lab3", "Lab4", "Lab5"}) {
        QCOMPARE(control<QWidget>(w.get(), name)->parentWidget(), footer);
        QVERIFY2(at(w.get(), name).bottom() < note.top(), name);
    }
    QCOMPARE(note.left(), at(w.get(), "Txt5").left());
    QVERIFY(note.right() >= at(w.get(), "Txt4").right());
    QVERIFY(note.right() >= footer->width() - 2);
    QCOMPARE(at(w.get(), "Lab6").center().y(), note.center().y());
    QVERIFY(at(w.get(), "Lab6").right() < note.left());
}

void TestDocFrameLooks::headerEndsAfterTheUnitWithoutAnExtraItem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    for (const char* kind : {"purchase receipt", "purchase return", "sales delivery", "customer return"})
        for (const char* caption : {"", "订单号码"})
            QTest::addRow("%s %s", kind, *caption ? "with the item" : "without")
                << QString::fromLatin1(kind) << QString::fromUtf8(caption);
}

// Without a caption of the extra header item the header ends 500 twips after the unit
// box, and the lines take the room; with one, the item stands in the header after the unit.
void TestDocFrameLooks::headerEndsAfterTheUnitWithoutAnExtraItem()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    captionExtraItem(set, kind, caption);
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QApplication::processEvents();
    const QRect header = at(w.get(), "FrmTop");
    const QRect unit = at(w.get(), "Txt2");
    auto* label = control<QLabel>(w.get(), "Lab9");
    const QString boxName = kind == QLatin1String("sales delivery") ? QStringLiteral("Txt11") : QStringLiteral("Txt8");
    QWidget* item = w->findChild<QWidget*>(boxName);
    QVERIFY(item);
    if (caption.isEmpty()) {
        QCOMPARE_NEAR(header.width(), unit.x() + unit.width() + px(500));
        QVERIFY(label->isHidden());
        QVERIFY(item->isHidden());
    } else {
        QCOMPARE(label->text(), caption);
        QVERIFY(label->isVisible());
        QVERIFY(item->isVisible());
        QVERIFY(label->x() > unit.right());
        QVERIFY(item->geometry().right() < header.width());
        QVERIFY(header.width() > unit.x() + unit.width() + px(500));
    }
}

void TestDocFrameLooks::assemblyRowIsTheHeadersSecondRow_data()
{
    QTest::addColumn<bool>("assemblies");
    QTest::addColumn<QString>("caption");
    QTest::newRow("assemblies") << true << QString();
    QTest::newRow("assemblies, extra item") << true << QStringLiteral("订单号码");
    QTest::newRow("no assemblies") << false << QString();
}

// The outbound header is 1200 twips high with the assembly row under the first one (left
// to right: the product code with its picker, the quantity with its unit and "组装", then
// the name), 600 twips without; the lines start 200 twips below it. Beside an extra item
// the name box is 4500 twips wide.
void TestDocFrameLooks::assemblyRowIsTheHeadersSecondRow()
{
    QFETCH(bool, assemblies);
    QFETCH(QString, caption);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = ? WHERE ID = 92"), {assemblies ? 1 : 0});
    captionExtraItem(set, QStringLiteral("sales delivery"), caption);
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), QStringLiteral("sales delivery"));
    trigger(w.get(), "Menu_Add");
    QApplication::processEvents();
    const QRect header = at(w.get(), "FrmTop");
    QCOMPARE(header.height(), px(assemblies ? 1200 : 600));
    QCOMPARE_NEAR(at(w.get(), "GdMx").y(), header.height() + px(200));
    const QStringList row{"Txt7", "CmdZZQuery", "Txt8", "LabDW10", "CmdRfSL", "Txt9"};
    if (!assemblies) {
        for (const QString& name : row)
            QVERIFY2(!w->findChild<QWidget*>(name)->isVisible(), qPrintable(name));
        trigger(w.get(), "Menu_cancel");
        return;
    }
    int left = -1;
    for (const QString& name : row) {
        QWidget* c = w->findChild<QWidget*>(name);
        QVERIFY2(c->isVisible(), qPrintable(name));
        QCOMPARE(c->parentWidget(), control<QWidget>(w.get(), "FrmTop"));
        QVERIFY2(c->x() > left, qPrintable(name));
        QVERIFY2(c->y() > at(w.get(), "Txt0").bottom() && c->geometry().bottom() < header.height(), qPrintable(name));
        left = c->geometry().right();
    }
    QVERIFY(left < header.width());
    QCOMPARE(at(w.get(), "Txt9").width(), caption.isEmpty() ? at(w.get(), "Txt9").width() : px(4500));
    trigger(w.get(), "Menu_cancel");
}

void TestDocFrameLooks::detailFrameTellsWhileADocumentIsRead_data()
{
    fiveKinds();
}

// The detail page is a captioned frame: while a document is being shown its caption
// reads "数据读取中…", then it is empty again.
void TestDocFrameLooks::detailFrameTellsWhileADocumentIsRead()
{
    QFETCH(QString, kind);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    saveDocOfKind(set, kind, QStringLiteral("X1"), true);
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    auto* frm = control<QGroupBox>(w.get(), "Frm");
    QCOMPARE(frm->title(), QString());
    QStringList whileFilled;
    QAbstractItemModel* lines = w->lines().GdMx()->model();
    const auto seen = [&] { whileFilled << frm->title(); };
    connect(lines, &QAbstractItemModel::modelReset, frm, seen);
    connect(lines, &QAbstractItemModel::dataChanged, frm, seen);
    control<QTabBar>(w.get(), "TabS")->setCurrentIndex(1);
    QCOMPARE(w->lines().GdMx()->textMatrix(2, 0), QStringLiteral("G2"));
    QVERIFY(!whileFilled.isEmpty());
    QCOMPARE(whileFilled.count(QStringLiteral("数据读取中…")), whileFilled.size());
    QCOMPARE(frm->title(), QString());
    QCOMPARE(msgs.count(), 0);
}

namespace {

// The twips a column's width rule gives on a grid `W` twips wide. The rule is a sum of
// terms "d/l" (W / d - l, rounded) or "d/lxk" (k times that); "-" is a hidden column.
int ruleTwips(const QString& rule, int W)
{
    int sum = 0;
    for (const QString& term : rule.split(QLatin1Char('+'))) {
        const QStringList times = term.split(QLatin1Char('x'));
        const QStringList parts = times[0].split(QLatin1Char('/'));
        sum += times.value(1, QStringLiteral("1")).toInt() *
               int(std::nearbyint(double(W) / parts[0].toInt() - parts[1].toInt()));
    }
    return sum;
}

// Each column of `grid` against its rule, at the grid's present width.
void compareWidths(Grid* grid, const QString& rules, const QString& which)
{
    const int W = grid->width() * Grid::TwipsPerPixel;
    const QStringList rule = rules.split(QLatin1Char(' '));
    for (int c = 0; c < rule.size(); ++c) {
        const int expected = rule[c] == QLatin1String("-") ? 0 : Grid::twipsToPixels(ruleTwips(rule[c], W));
        QVERIFY2(Grid::twipsToPixels(grid->colWidth(c)) == expected,
                 qPrintable(QStringLiteral("%1 column %2 on %3 twips: %4 px, not %5 (%6)")
                                .arg(which).arg(c).arg(W).arg(Grid::twipsToPixels(grid->colWidth(c)))
                                .arg(expected).arg(rule[c])));
    }
}

}  // namespace

void TestDocFrameLooks::columnsTakeTheirSharesOfTheGrids_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<bool>("pricesSeen");
    QTest::addColumn<bool>("discounts");
    QTest::addColumn<QString>("list");   // columns 0 to 6
    QTest::addColumn<QString>("lines");  // every line column
    const QString seventh = QStringLiteral("7/0 7/0 7/0 7/0 7/0 7/0 7/0");
    const QString noAmount = QStringLiteral("7/0 7/0 7/0 7/0 7/0 - 7/0");
    QTest::newRow("receipt") << "purchase receipt" << true << true << false << seventh
                             << "8/50 8/50x2 8/50 8/50 8/50 8/50 8/50 -";
    QTest::newRow("receipt, no attribute, amounts hidden")
        << "purchase receipt" << false << false << false << noAmount << "8/50 8/50x2+8/50 - 8/50 - - 8/50+8/50 -";
    QTest::newRow("delivery") << "sales delivery" << true << true << false << seventh
                              << "8/50 8/50x2 8/50 8/50 - - 8/50 8/50 8/50 -";
    QTest::newRow("delivery with discounts") << "sales delivery" << true << true << true << seventh
                                             << "8/50 8/50x2 8/50 12/0 12/0 12/0 12/0 12/0 12/0 -";
    QTest::newRow("delivery, prices hidden") << "sales delivery" << true << false << true
                                             << "7/0 7/0 7/0 7/0 7/0 - 4/0"
                                             << "8/50 8/50x2+8/50 8/50 8/50 - - - - 8/50+8/50 -";
    QTest::newRow("department issue") << "department issue" << true << true << false
                                      << "7/0 7/0 7/0 7/0 7/0 - 4/0" << "8/50 8/50x2 8/50 8/50 - - 8/50 8/50 8/50 -";
    QTest::newRow("return to supplier") << "purchase return" << true << true << false << seventh
                                        << "7/50 7/50 7/50 7/50 7/50 7/50 7/50 -";
    QTest::newRow("return to supplier, prices hidden") << "purchase return" << true << false << false << noAmount
                                                       << "7/50 7/50+7/50 7/50 7/50 - - 7/50+7/50 -";
    QTest::newRow("return to stock") << "customer return" << true << true << false << seventh
                                     << "7/50 7/50 7/50 7/50 7/50 7/50 7/50 -";
    QTest::newRow("stocktaking") << "stocktaking" << true << true << false
                                 << "7/20 7/20 7/20 7/20 7/20 7/20 7/20"
                                 << "8/50 8/50x2 8/50 12/0 12/0 12/0 12/0 12/0 12/0";
    QTest::newRow("stocktaking, no attribute, prices hidden")
        << "stocktaking" << false << false << false << "7/20 7/20 7/20 7/20 7/20 - 7/20"
        << "8/50 8/50x2+12/0 - 12/0 12/0 12/0 - - 12/0+12/0";
}

// The list's columns 0 to 6 take a seventh of its width each, and the lines' columns
// their kind's shares of the line grid's width, with prices hidden moving the price's
// share to the name and the amount's to the remark; at two window sizes.
void TestDocFrameLooks::columnsTakeTheirSharesOfTheGrids()
{
    QFETCH(QString, kind);
    QFETCH(bool, attribute);
    QFETCH(bool, pricesSeen);
    QFETCH(bool, discounts);
    QFETCH(QString, list);
    QFETCH(QString, lines);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, attribute);
    captionExtraItem(set, kind, QStringLiteral("仓库"));
    if (!pricesSeen) {
        set.app().CanSeeCost = 0;
        set.app().CanSeeProfit = 0;
    }
    set.db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID = 3196"));
    set.db().execute(QStringLiteral("INSERT INTO sysinfo (ID, setval) VALUES (3196, ?)"), {discounts ? 1 : 0});
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    for (const QSize size : {QSize(1000, 620), QSize(1260, 760)}) {
        w->resize(size);
        QApplication::processEvents();
        compareWidths(control<Grid>(w.get(), "GD"), list, QStringLiteral("list"));
        compareWidths(w->lines().GdMx(), lines, QStringLiteral("lines"));
    }
    QCOMPARE(msgs.count(), 0);
}

void TestDocFrameLooks::listColumnsOfNoWidthWidenWhenEntered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("pricesSeen");
    for (const char* kind : {"purchase receipt", "sales delivery", "purchase return", "customer return"})
        QTest::newRow(kind) << QString::fromLatin1(kind) << true;
    QTest::newRow("purchase receipt, amounts hidden") << "purchase receipt" << false;
}

// The list's columns after the note take no room, yet the arrow keys move into them and
// the column entered widens to its text (the counter-party's code), so it can be sorted;
// the amount hidden from the operator is never entered.
void TestDocFrameLooks::listColumnsOfNoWidthWidenWhenEntered()
{
    QFETCH(QString, kind);
    QFETCH(bool, pricesSeen);
    FreshAccountSet set;
    prepareDocBooks(set, DocSide::Customer, false);
    if (!pricesSeen)
        set.app().CanSeeCost = 0;
    for (const char* number : {"N3", "N1", "N2"})
        saveDocOfKind(set, kind, QString::fromLatin1(number));
    MessageScript msgs;
    std::unique_ptr<StockDocForm> w = shown(set.app(), kind);
    Grid* gd = control<Grid>(w.get(), "GD");
    QCOMPARE(gd->rows(), 4);
    QCOMPARE(gd->colWidth(7), 0);
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(1, 4).center());
    QCOMPARE(gd->col(), 4);
    QTest::keyClick(gd, Qt::Key_Right);
    QCOMPARE(gd->col(), pricesSeen ? 5 : 6);
    if (!pricesSeen)
        QCOMPARE(gd->colWidth(5), 0);
    while (gd->col() < 7)
        QTest::keyClick(gd, Qt::Key_Right);
    QCOMPARE(gd->col(), 7);
    const QString code = gd->textMatrix(1, 7);
    const int wanted = int(std::ceil(QFontMetricsF(QApplication::font()).horizontalAdvance(code))) * 15 + 100;
    QTRY_VERIFY_WITH_TIMEOUT(gd->colWidth(7) >= wanted, TestWaitMs());
    // Its caption now takes a click: the sort is offered for it.
    QString caption;
    WhenPopup([&caption](QMenu* menu) {
        caption = menu->findChild<QAction*>(QStringLiteral("Menu_sortBy"))->text();
        ChoosePopupItem(menu, QStringLiteral("Menu_sortBy"));
    });
    QHeaderView* header = gd->horizontalHeader();
    gd->scrollTo(gd->model()->index(0, 7));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(7) + header->sectionSize(7) / 2, header->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(caption, QStringLiteral("按") + gd->textMatrix(0, 7) + QStringLiteral("排序"), TestWaitMs());
    QCOMPARE(msgs.count(), 0);
}

VX_REGISTER_TEST(TestDocFrameLooks)
#include "tst_docframelooks.moc"
