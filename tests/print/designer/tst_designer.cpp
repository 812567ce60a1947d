#include "print/PageSurface.h"
#include "print/PlistPrint.h"
#include "print/PrintEngine.h"
#include "print/PrintSetStore.h"
#include "print/TemplateFile.h"
#include "print/designer/DesignerDialogs.h"
#include "print/designer/ItemListDialog.h"
#include "print/designer/ItemPropertyDialog.h"
#include "print/designer/LayoutDesigner.h"
#include "print/designer/LayoutEditor.h"
#include "platform/Grid.h"
#include "support/DrawnColour.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"
#include "widgets/DesignPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A layout with a record table, two constants of the same text and a line.
QStringList Layout()
{
    return {QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297"), QStringLiteral("DESIGNWIDTH=210"),
            QStringLiteral("VERSION=5.0"), QStringLiteral("ITEM=@0"), QStringLiteral("LEFT=10"),
            QStringLiteral("RIGHT=60"), QStringLiteral("TABTOP=40"), QStringLiteral("TABBTM=-30"),
            QStringLiteral("ROWHEIGHT=8"), QStringLiteral("RCDTOP=1"), QStringLiteral("RCDLINETOP=8"),
            QStringLiteral("RCDLINELEFT=0"), QStringLiteral("RCDLINERIGHT=190"),
            QStringLiteral("ITEM=合计"), QStringLiteral("LEFT=20"), QStringLiteral("TOP=10"),
            QStringLiteral("RIGHT=60"), QStringLiteral("FONTSIZE=12"), QStringLiteral("FONTBOLD=0"),
            QStringLiteral("ITEM=合计"), QStringLiteral("LEFT=100"), QStringLiteral("TOP=20"),
            QStringLiteral("RIGHT=140"), QStringLiteral("FONTSIZE=47"),
            QStringLiteral("ITEM=@LINE//;;线1"), QStringLiteral("LEFT=5"), QStringLiteral("TOP=30"),
            QStringLiteral("RIGHT=200"), QStringLiteral("BOTTOM=30"), QStringLiteral("FONTSIZE=1")};
}

struct Session {
    PrintEngine engine;
    LayoutEditor editor{engine};
    LayoutDesigner designer{engine, editor};
    Session()
    {
        engine.ReadTemplateLines(Layout());
        engine.SetUpPage();
        engine.readFieldProps(engine.pageHeight());
        designer.setEditing(true);
    }
    // The value of `key` of the n-th item (0-based) of kind `kind`.
    QString value(const QString& kind, int n, const QString& key) const
    {
        int seen = -1;
        QString owner;
        for (const ItemRow& r : engine.GdM) {
            if (r.key == QLatin1String("VALUE")) {
                owner = r.owner;
                if (owner == kind)
                    ++seen;
                continue;
            }
            if (owner == kind && seen == n && r.key == key)
                return r.value;
        }
        return QString();
    }
};

// Pixels of a clear red in a rectangle of layout millimetres of a page drawn at 96 dpi.
int RedPixels(const QImage& page, const QRectF& mm)
{
    const double g = 96 / 25.4;
    const QRect box = QRectF(mm.topLeft() * g, mm.bottomRight() * g).toAlignedRect() & page.rect();
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 120 && c.blue() < 120;
        }
    return n;
}

QImage DrawnPage(PrintEngine& e)
{
    ImageSurface s(e.pageWidth(), e.pageHeight(), 96);
    e.PrepareSurface(s);
    e.myrs.moveFirst();
    e.RenderPage(s);
    return s.image();
}

}  // namespace

class TestDesigner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickSelectsTheItemAtItsCorner_data();
    void clickSelectsTheItemAtItsCorner();
    void toolPresses_data();
    void toolPresses();
    void flatBandSelectsALine();
    void nothingSelectedMovesThePage();
    void missingTopIsInsertedFirst();
    void recordRulesAndRowHeight();
    void wholeRowMovesTheRecords();
    void topFrameLineCarriesTheTableAndItemsAbove();
    void frameLineChangedSinceSelectedStillCarriesTheTable();
    void barcodeAnswerSetsTheCode();
    void barcodeWindowShowsItsSample();
    void propertyWindowEditsTheSelectedOfTwoEqualConstants();
    void propertyWindowButtonsWriteBackAtOnce();
    void propertyEditorsStandOverTheirCell();
    void choiceListTakesTheEntryItShowsWhenLeft();
    void fontListChoiceGoesIntoTheValue();
    void propertyWindowSizeAndColumnsFollowingIt();
    void renamingKeepsNamesUnique_data();
    void renamingKeepsNamesUnique();
    void listHeadingsAreCentred_data();
    void listHeadingsAreCentred();
    void listHeightFollowsItsRows_data();
    void listHeightFollowsItsRows();
    void listAddsUniqueItems_data();
    void listAddsUniqueItems();
    void printSetAssignmentIsOneTransactionWithBoundValues();
    void failedTemplateSaveKeepsTheFile();
    void propertyWindowHeadingsAndTitle_data();
    void propertyWindowHeadingsAndTitle();
    void selectionIsDrawnInRed_data();
    void selectionIsDrawnInRed();
};

void TestDesigner::clickSelectsTheItemAtItsCorner_data()
{
    QTest::addColumn<QPointF>("click");
    QTest::addColumn<QString>("left");
    QTest::newRow("just left of the second constant") << QPointF(99, 19.5) << QStringLiteral("100");
    QTest::newRow("just left of the first constant") << QPointF(19, 9.5) << QStringLiteral("20");
    QTest::newRow("too far left") << QPointF(97, 19.5) << QString();
}

void TestDesigner::clickSelectsTheItemAtItsCorner()
{
    QFETCH(QPointF, click);
    QFETCH(QString, left);
    Session s;
    const bool any = s.designer.selectBand(QRectF(click, QSizeF(2, 1)), click);
    QCOMPARE(any, !left.isEmpty());
    if (any) {
        QCOMPARE(s.designer.selection().kind, QStringLiteral("常量"));
        QCOMPARE(ShortNumber(s.designer.selection().left), left);
        QVERIFY(s.designer.toolEnabled(LayoutDesigner::Bold));
    }
}

void TestDesigner::toolPresses_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("shift");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up with shift+ctrl moves 4") << int(LayoutDesigner::MoveUp) << 3 << "TOP" << "16";
    QTest::newRow("down moves 1") << int(LayoutDesigner::MoveDown) << 0 << "TOP" << "21";
    QTest::newRow("left with ctrl moves 3, right follows") << int(LayoutDesigner::MoveLeft) << 2 << "RIGHT" << "137";
    QTest::newRow("larger from 47 gives 48") << int(LayoutDesigner::Larger) << 0 << "FONTSIZE" << "48";
    QTest::newRow("centre sets 2") << int(LayoutDesigner::Centre) << 0 << "ALIGN" << "";
    QTest::newRow("bold inserts the row first") << int(LayoutDesigner::Bold) << 0 << "FONTBOLD" << "0";
    QTest::newRow("shorter") << int(LayoutDesigner::Shorter) << 0 << "RIGHT" << "139";
}

void TestDesigner::toolPresses()
{
    QFETCH(int, tool);
    QFETCH(int, shift);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    Session s;
    QVERIFY(s.designer.selectBand(QRectF(99, 19.5, 2, 1), QPointF(99, 19.5)));
    QSignalSpy changed(&s.editor, &LayoutEditor::changed);
    s.designer.press(tool, shift);
    QCOMPARE(s.value(QStringLiteral("常量"), 1, key), expected);
    // The other constant of the same text is never touched.
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("TOP")), QStringLiteral("10"));
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("RIGHT")), QStringLiteral("60"));
    // One change, one announcement; an inserted default announces nothing.
    QCOMPARE(changed.count(), tool == LayoutDesigner::Bold || tool == LayoutDesigner::Centre ? 0 : 1);
}

void TestDesigner::flatBandSelectsALine()
{
    Session s;
    QVERIFY(s.designer.selectBand(QRectF(3, 29, 8, 2), QPointF(11, 31)));
    QCOMPARE(s.designer.selection().kind, QStringLiteral("LINE"));
    QCOMPARE(s.designer.selection().name, QStringLiteral("线1"));
    QVERIFY(!s.designer.toolEnabled(LayoutDesigner::AlignLeft));
    QVERIFY(!s.designer.selectBand(QRectF(3, 29, 8, 3), QPointF(11, 32)));
}

void TestDesigner::nothingSelectedMovesThePage()
{
    Session s;
    QSignalSpy changed(&s.editor, &LayoutEditor::changed);
    for (int i = 0; i < 3; ++i)
        s.designer.press(LayoutDesigner::MoveUp, 0);
    s.designer.press(LayoutDesigner::MoveLeft, LayoutDesigner::CtrlKey);
    QCOMPARE(s.engine.TopMargin, 3.0);
    QCOMPARE(s.engine.LeftMargin, 3.0);
    QCOMPARE(changed.count(), 4);
}

void TestDesigner::missingTopIsInsertedFirst()
{
    Session s;
    s.editor.addItem(QStringLiteral("常量"), QStringLiteral("无顶"), {{QStringLiteral("LEFT"), QStringLiteral("150")}});
    s.engine.readFieldProps(s.engine.pageHeight());
    // Without a TOP row the item stands at -100 for the hit test; a band there catches nothing,
    // so select it the way the tool buttons see it.
    QVERIFY(s.designer.selectBand(QRectF(149, -101, 4, 2), QPointF(149, -101)));
    QSignalSpy changed(&s.editor, &LayoutEditor::changed);
    s.designer.press(LayoutDesigner::MoveUp, 0);
    const int row = s.editor.findItem(QStringLiteral("常量"), QStringLiteral("无顶"));
    QCOMPARE(s.engine.GdM[size_t(row) + 1].key, QStringLiteral("TOP"));
    QCOMPARE(s.engine.GdM[size_t(row) + 1].value, QStringLiteral("0"));
    s.designer.press(LayoutDesigner::MoveUp, 0);  // refused at 0
    QCOMPARE(s.engine.GdM[size_t(row) + 1].value, QStringLiteral("0"));
    QCOMPARE(changed.count(), 0);
}

void TestDesigner::recordRulesAndRowHeight()
{
    Session s;
    // A wide band inside the table that catches no item selects the rule lines.
    QVERIFY(s.designer.selectBand(QRectF(1, 200, 200, 5), QPointF(201, 205)));
    QCOMPARE(s.designer.selection().name, QStringLiteral("记录集横线"));
    s.designer.press(LayoutDesigner::Larger, LayoutDesigner::ShiftKey);  // 1 whatever the keys
    s.designer.press(LayoutDesigner::MoveRight, LayoutDesigner::ShiftKey);
    s.designer.press(LayoutDesigner::Bold, 0);
    s.designer.press(LayoutDesigner::Bold, LayoutDesigner::ShiftKey);
    const int field = s.editor.findItem(QStringLiteral("字段"), QStringLiteral("0"));
    PropertyList props = s.editor.properties(field);
    const auto get = [&props](const char* key) {
        for (const auto& [k, v] : props)
            if (k == QLatin1String(key))
                return v;
        return QString();
    };
    QCOMPARE(get("ROWHEIGHT"), QStringLiteral("9"));
    QCOMPARE(get("RCDLINELEFT"), QStringLiteral("2"));
    QCOMPARE(get("RCDLINERIGHT"), QStringLiteral("192"));
    QCOMPARE(s.engine.RcdLineH, 3);  // 1 -> 2 alone, then + 1 with a key held
    // The constants and the line are left alone.
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("LEFT")), QStringLiteral("20"));
}

void TestDesigner::wholeRowMovesTheRecords()
{
    Session s;
    // A band two thirds of the page wide over column 0's first row.
    QVERIFY(s.designer.selectBand(QRectF(5, 45, 180, 10), QPointF(185, 55)));
    QVERIFY(s.designer.selection().wholeRow);
    QVERIFY(s.designer.toolEnabled(LayoutDesigner::MoveUp));
    QVERIFY(!s.designer.toolEnabled(LayoutDesigner::MoveLeft));
    s.designer.press(LayoutDesigner::MoveUp, LayoutDesigner::CtrlKey);
    const int field = s.editor.findItem(QStringLiteral("字段"), QStringLiteral("0"));
    for (const auto& [k, v] : s.editor.properties(field))
        if (k == QLatin1String("RCDTOP"))
            QCOMPARE(v, QStringLiteral("-2"));
}

void TestDesigner::topFrameLineCarriesTheTableAndItemsAbove()
{
    Session s;
    s.editor.addItem(QStringLiteral("LINE"), QStringLiteral("顶框线"),
                     {{QStringLiteral("LEFT"), QStringLiteral("5")}, {QStringLiteral("TOP"), QStringLiteral("40")},
                      {QStringLiteral("RIGHT"), QStringLiteral("200")}, {QStringLiteral("BOTTOM"), QStringLiteral("40")},
                      {QStringLiteral("FONTSIZE"), QStringLiteral("2")}});
    QVERIFY(s.designer.selectBand(QRectF(3, 39, 8, 2), QPointF(11, 41)));
    QCOMPARE(s.designer.selection().name, QStringLiteral("顶框线"));
    s.designer.press(LayoutDesigner::MoveDown, LayoutDesigner::ShiftKey);
    const int field = s.editor.findItem(QStringLiteral("字段"), QStringLiteral("0"));
    for (const auto& [k, v] : s.editor.properties(field))
        if (k == QLatin1String("TABTOP"))
            QCOMPARE(v, QStringLiteral("42"));
    // Items above the table bottom follow; the line itself moved once, by its own rule.
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("TOP")), QStringLiteral("12"));
    QCOMPARE(s.value(QStringLiteral("常量"), 1, QStringLiteral("TOP")), QStringLiteral("22"));
    QCOMPARE(s.value(QStringLiteral("LINE"), 1, QStringLiteral("TOP")), QStringLiteral("42"));
    QCOMPARE(s.value(QStringLiteral("LINE"), 1, QStringLiteral("BOTTOM")), QStringLiteral("42"));
}

// A frame line whose row changed after it was selected is found no more: the
// press goes to the record table settings, and the frame line still carries
// the table's top with it.
void TestDesigner::frameLineChangedSinceSelectedStillCarriesTheTable()
{
    Session s;
    const int line = s.editor.addItem(QStringLiteral("LINE"), QStringLiteral("顶框线"),
                                      {{QStringLiteral("LEFT"), QStringLiteral("5")}, {QStringLiteral("TOP"), QStringLiteral("40")},
                                       {QStringLiteral("RIGHT"), QStringLiteral("200")}, {QStringLiteral("BOTTOM"), QStringLiteral("40")},
                                       {QStringLiteral("FONTSIZE"), QStringLiteral("2")}});
    QVERIFY(s.designer.selectBand(QRectF(3, 39, 8, 2), QPointF(11, 41)));
    QCOMPARE(s.designer.selection().name, QStringLiteral("顶框线"));
    s.editor.setValue(line + 1, QStringLiteral("6"));  // its LEFT, behind the selection
    QSignalSpy changed(&s.editor, &LayoutEditor::changed);
    s.designer.press(LayoutDesigner::MoveDown, 0);
    const int field = s.editor.findItem(QStringLiteral("字段"), QStringLiteral("0"));
    QString tabTop, lineTop;
    for (const auto& [k, v] : s.editor.properties(field)) {
        if (k == QLatin1String("TABTOP"))
            tabTop = v;
        if (k == QLatin1String("RCDLINETOP"))
            lineTop = v;
    }
    QCOMPARE(lineTop, QStringLiteral("9"));  // the record table settings' rule
    QCOMPARE(tabTop, QStringLiteral("41"));  // the frame line's rule
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("TOP")), QStringLiteral("11"));
    QCOMPARE(s.value(QStringLiteral("LINE"), 1, QStringLiteral("TOP")), QStringLiteral("40"));  // the line itself stays
    QCOMPARE(changed.count(), 1);
}

void TestDesigner::barcodeAnswerSetsTheCode()
{
    Session s;
    QVERIFY(s.designer.selectBand(QRectF(19, 9.5, 2, 1), QPointF(19, 9.5)));
    int asked = -1;
    s.designer.askBarcode = [&asked](int code) {
        asked = code;
        return QStringLiteral("22");
    };
    s.designer.press(LayoutDesigner::Barcode, 0);
    QCOMPARE(asked, 0);
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("FONTBOLD")), QStringLiteral("5"));
    QVERIFY(!s.designer.toolEnabled(LayoutDesigner::Bold));
    s.designer.askBarcode = [](int) { return QString(); };
    s.designer.press(LayoutDesigner::Barcode, 0);
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("FONTBOLD")), QStringLiteral("5"));
}

// The property window used to find its item again by its text, so of two
// constants "合计" it always edited the first one.
void TestDesigner::barcodeWindowShowsItsSample()
{
    BarcodeDialog box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, TestWaitMs()));
    auto* sample = box.findChild<QLabel*>(QStringLiteral("Image1"));
    auto* caption = box.findChild<QLabel*>(QStringLiteral("Label2"));
    QVERIFY(sample && caption);
    QVERIFY(sample->isVisible() && caption->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("↑条形码示例"));
    // Grey, under the picture, above the first switch.
    const QColor grey = caption->palette().color(QPalette::WindowText);
    QVERIFY2(grey.red() == grey.green() && grey.green() == grey.blue() && grey.red() > 64 && grey.red() < 192,
             qPrintable(grey.name()));
    QVERIFY(caption->geometry().top() >= sample->geometry().bottom());
    QVERIFY(box.findChild<QWidget*>(QStringLiteral("ChK0"))->geometry().top() >= caption->geometry().bottom());
    // The picture is a Code 39 symbol a reader decodes.
    QTemporaryDir dir;
    const QImage picture = sample->pixmap().toImage();
    QVERIFY(!picture.isNull());
    const QString file = dir.filePath(QStringLiteral("sample.png"));
    QVERIFY(picture.scaled(picture.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file));
    QCOMPARE(DecodeBarcodes(file), QStringList{QStringLiteral("VORLIX39")});
}

void TestDesigner::propertyWindowEditsTheSelectedOfTwoEqualConstants()
{
    Session s;
    QVERIFY(s.designer.selectBand(QRectF(99, 19.5, 2, 1), QPointF(99, 19.5)));
    int kind = -1, row = -1;
    s.designer.showProperties = [&](int k, int r) {
        kind = k;
        row = r;
    };
    s.designer.press(LayoutDesigner::Properties, 0);
    QCOMPARE(kind, 2);
    ItemPropertyDialog box(s.editor, kind, row);
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    QVERIFY(gd);
    QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("值"));
    int leftRow = -1;
    for (int r = 1; r < gd->rows(); ++r)
        if (gd->textMatrix(r, 1) == QLatin1String("LEFT"))
            leftRow = r;
    QCOMPARE(gd->textMatrix(leftRow, 2), QStringLiteral("100"));
    gd->setTextMatrix(leftRow, 2, QStringLiteral("120"));
    QVERIFY(box.ApplyItemProperties());
    // The edited item moves to the end of the table; the other stays as it was.
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("LEFT")), QStringLiteral("20"));
    QCOMPARE(s.value(QStringLiteral("常量"), 1, QStringLiteral("LEFT")), QStringLiteral("120"));
    QCOMPARE(s.value(QStringLiteral("常量"), 1, QStringLiteral("FONTSIZE")), QStringLiteral("47"));
    // A second write-back replaces the same item: it is never there twice.
    QVERIFY(box.ApplyItemProperties());
    int constants = 0;
    for (const ItemRow& r : s.engine.GdM)
        constants += r.owner == QStringLiteral("常量") && r.key == QLatin1String("VALUE");
    QCOMPARE(constants, 2);
}

void TestDesigner::propertyWindowButtonsWriteBackAtOnce()
{
    Session s;
    const int first = s.editor.findItem(QStringLiteral("常量"), QStringLiteral("合计"));
    const int second = s.engine.itemEnd(first);
    ItemPropertyDialog box(s.editor, 2, second);
    QSignalSpy changed(&s.editor, &LayoutEditor::changed);
    for (int i = 0; i < 3; ++i)
        box.findChild<QPushButton*>(QStringLiteral("CmdMove0"))->click();
    box.findChild<QPushButton*>(QStringLiteral("CmdMove8"))->click();  // no ALIGN row yet: one is added
    box.findChild<QPushButton*>(QStringLiteral("Cmd1"))->click();      // cancel keeps what the buttons wrote
    QCOMPARE(changed.count(), 4);
    QCOMPARE(s.value(QStringLiteral("常量"), 1, QStringLiteral("LEFT")), QStringLiteral("97"));
    QCOMPARE(s.value(QStringLiteral("常量"), 1, QStringLiteral("RIGHT")), QStringLiteral("137"));
    QCOMPARE(s.value(QStringLiteral("常量"), 1, QStringLiteral("ALIGN")), QStringLiteral("2"));
    QCOMPARE(s.value(QStringLiteral("常量"), 0, QStringLiteral("LEFT")), QStringLiteral("20"));
}

void TestDesigner::propertyEditorsStandOverTheirCell()
{
    Session s;
    const int first = s.editor.findItem(QStringLiteral("常量"), QStringLiteral("合计"));
    ItemPropertyDialog box(s.editor, 2, first);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, TestWaitMs()));
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    auto* text = box.findChild<QLineEdit*>(QStringLiteral("TxtEnter"));
    auto* choice = box.findChild<QComboBox*>(QStringLiteral("CmbEnter"));
    int leftRow = -1;
    for (int r = 1; r < gd->rows(); ++r)
        if (gd->textMatrix(r, 1) == QLatin1String("LEFT"))
            leftRow = r;
    const auto green = [](QWidget* w) {
        const QImage face = w->grab().toImage();
        return face.pixel(face.width() / 2, face.height() - 3) == qRgb(192, 255, 192);
    };

    // Places measured from the list's outer edge, in pixels of twips.
    const auto inList = [gd](QWidget* w) { return QRect(gd->viewport()->mapTo(gd, w->pos()), w->size()); };
    const auto cellInList = [gd](int row, int col) {
        return QRect(gd->viewport()->mapTo(gd, gd->cellRect(row, col).topLeft()), gd->cellRect(row, col).size());
    };
    const int aboveCell = Grid::twipsToPixels(20);

    // A filled row: the text box over its value cell, light green: 30 twips
    // right of the columns before it, 20 above the cell, 20 narrower than the
    // column, 270 high.
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(leftRow, 0).center());
    QVERIFY(text->isVisible());
    QCOMPARE(text->parentWidget(), gd->viewport());
    QCOMPARE(inList(text), QRect(Grid::twipsToPixels(gd->colWidth(0) + gd->colWidth(1) + 30),
                                 cellInList(leftRow, 2).top() - aboveCell,
                                 Grid::twipsToPixels(gd->colWidth(2) - 20), Grid::twipsToPixels(270)));
    QVERIFY(gd->cellRect(leftRow, 2).contains(text->geometry().center()));
    QCOMPARE(text->text(), QStringLiteral("20"));
    QVERIFY(green(text));

    // The empty last row: the choice list over its caption cell, light green with blue text.
    const int last = gd->rows() - 1;
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(last, 2).center());
    QVERIFY(!text->isVisible());
    QVERIFY(choice->isVisible());
    QCOMPARE(inList(choice), QRect(Grid::twipsToPixels(30), cellInList(last, 0).top() - aboveCell,
                                   Grid::twipsToPixels(gd->colWidth(0) - 20), Grid::twipsToPixels(300)));
    QVERIFY(gd->cellRect(last, 0).contains(choice->geometry().center()));
    QCOMPARE(DrawnBackColour(choice), QColor(192, 255, 192));
    QCOMPARE(choice->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
    // Leaving it without a choice hides it and adds nothing.
    const int rows = gd->rows();
    gd->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!choice->isVisible(), TestWaitMs());
    QCOMPARE(gd->rows(), rows);
}

// The choice list of the empty row takes its entry when it loses the focus:
// the arrow keys walk the entries while it stays shown.
void TestDesigner::choiceListTakesTheEntryItShowsWhenLeft()
{
    Session s;
    const int first = s.editor.findItem(QStringLiteral("常量"), QStringLiteral("合计"));
    ItemPropertyDialog box(s.editor, 2, first);
    box.show();
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box, TestWaitMs()));
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    auto* choice = box.findChild<QComboBox*>(QStringLiteral("CmbEnter"));
    const int last = gd->rows() - 1;
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(last, 0).center());
    QVERIFY(choice->hasFocus());
    QTest::keyClick(choice, Qt::Key_Down);
    QTest::keyClick(choice, Qt::Key_Down);
    QVERIFY(choice->isVisible());
    QCOMPARE(gd->rows(), last + 1);
    const QString shown = choice->currentText();
    QCOMPARE(shown, choice->itemText(1));
    gd->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!choice->isVisible(), TestWaitMs());
    QCOMPARE(gd->textMatrix(last, 0), shown);
    QCOMPARE(gd->rows(), last + 2);
    // The property taken is offered no more.
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(last + 1, 0).center());
    QVERIFY(choice->isVisible());
    QCOMPARE(choice->findText(shown), -1);
}

// The font list's choice goes into the value cell at once, whether the mouse,
// an arrow key or the list's own selection of the row's font made it.
void TestDesigner::fontListChoiceGoesIntoTheValue()
{
    Session s;
    const int first = s.editor.findItem(QStringLiteral("常量"), QStringLiteral("合计"));
    s.editor.insertProperty(first, QStringLiteral("常量"), QStringLiteral("FONTNAME"), QString());
    ItemPropertyDialog box(s.editor, 2, first);
    box.show();
    QApplication::setActiveWindow(&box);
    QVERIFY(QTest::qWaitForWindowActive(&box, TestWaitMs()));
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    auto* fonts = box.findChild<QComboBox*>(QStringLiteral("CmbFonts"));
    QVERIFY(fonts->count() >= 3);
    const QString font = fonts->itemText(1);
    QVERIFY(font != font.toLower());
    QCOMPARE(gd->textMatrix(2, 1), QStringLiteral("FONTNAME"));
    gd->setTextMatrix(2, 2, font.toLower());
    // Opened over the row, the list selects the row's font in its own spelling.
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(2, 2).center());
    QVERIFY(fonts->isVisible());
    QCOMPARE(fonts->currentText(), font);
    QCOMPARE(gd->textMatrix(2, 2), font);
    QTest::keyClick(fonts, Qt::Key_Down);
    QCOMPARE(gd->textMatrix(2, 2), fonts->itemText(2));
    // A font the list does not hold leaves the list's selection and the value as they are.
    gd->setFocus();
    gd->setTextMatrix(2, 2, QStringLiteral("无此字体"));
    QTest::mouseClick(gd->viewport(), Qt::LeftButton, {}, gd->cellRect(2, 2).center());
    QCOMPARE(fonts->currentText(), fonts->itemText(2));
    QCOMPARE(gd->textMatrix(2, 2), QStringLiteral("无此字体"));
}

// The window opens at its size; its tool buttons stand in three groups
// (moves, length, alignment left to right), "返 回" apart from "确 定" and
// "取 消"; the caption and value columns share the list's width at any size.
void TestDesigner::propertyWindowSizeAndColumnsFollowingIt()
{
    Session s;
    ItemPropertyDialog box(s.editor, 2, s.editor.findItem(QStringLiteral("常量"), QStringLiteral("合计")));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, TestWaitMs()));
    QCOMPARE(box.size(), QSize(Grid::twipsToPixels(4770), Grid::twipsToPixels(4905)));
    const auto button = [&box](const QString& name) { return box.findChild<QPushButton*>(name)->geometry(); };
    const QString order[] = {"←", "↑", "↓", "→", "长", "短", "左", "中", "右"};
    QList<QRect> tools;
    for (const QString& caption : order)
        for (QPushButton* b : box.findChildren<QPushButton*>())
            if (b->text() == caption && b->objectName().startsWith(QStringLiteral("CmdMove")))
                tools << b->geometry();
    QCOMPARE(tools.size(), 9);
    // The strip stands at 120, 70 twips of the window; CmdMove 0-8 at their
    // lefts on it, 320 twips square.
    auto* strip = box.findChild<QWidget*>(QStringLiteral("Picture1"));
    QVERIFY(strip);
    QCOMPARE(strip->geometry(), TwipsRect(120, 70, 4575, 375));
    const int lefts[9] = {0, 360, 720, 1080, 1560, 1920, 2400, 3120, 2760};
    for (int i = 0; i < 9; ++i) {
        auto* tool = box.findChild<QPushButton*>(QStringLiteral("CmdMove%1").arg(i));
        QCOMPARE(tool->parentWidget(), strip);
        QCOMPARE(QRect(tool->mapTo(&box, QPoint(0, 0)), tool->size()), TwipsRect(120 + lefts[i], 70, 320, 320));
    }
    QList<int> gaps;
    for (int i = 1; i < 9; ++i) {
        QCOMPARE(tools[i].top(), tools[0].top());
        gaps << tools[i].left() - tools[i - 1].right();
    }
    for (int i : {0, 1, 2, 4, 6, 7})
        QVERIFY2(gaps[i] < gaps[3] && gaps[i] < gaps[5], qPrintable(QString::number(i)));
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    const int middle = gd->geometry().center().x();
    QVERIFY(button(QStringLiteral("Cmd2")).right() < middle);
    QVERIFY(button(QStringLiteral("Cmd0")).left() > middle);
    QVERIFY(button(QStringLiteral("Cmd1")).left() > button(QStringLiteral("Cmd0")).right());
    for (int width : {0, 600, 260}) {
        if (width)
            box.resize(width, box.height());
        QTRY_COMPARE_WITH_TIMEOUT(box.width(), width ? width : Grid::twipsToPixels(4770), TestWaitMs());
        const int half = Grid::twipsToPixels(int(std::lround(gd->width() * Grid::TwipsPerPixel / 2.0)) - 300);
        QCOMPARE(gd->columnWidth(0), half);
        QCOMPARE(gd->columnWidth(1), 0);
        QCOMPARE(gd->columnWidth(2), half);
    }
}

void TestDesigner::renamingKeepsNamesUnique_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("constant taking another's text") << 2 << "合计" << "合计~#1";
    QTest::newRow("constant with blanks and a line break") << 2 << "  总计\n" << "总计";
    QTest::newRow("constant whose taken text ends in the mark") << 2 << "甲~#乙~#" << "甲~#乙~#1";
    QTest::newRow("line 9 taken") << 3 << "线9" << "线10";
    QTest::newRow("line of digits") << 3 << "12" << "线13";
    QTest::newRow("line free name") << 3 << "边框" << "边框";
}

void TestDesigner::renamingKeepsNamesUnique()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Session s;
    s.editor.addItem(QStringLiteral("LINE"), QStringLiteral("线9"), {});
    s.editor.addItem(QStringLiteral("LINE"), QStringLiteral("12"), {});
    s.editor.addItem(QStringLiteral("常量"), QStringLiteral("甲~#乙~#"), {});
    const int target = kind == 2 ? s.editor.addItem(QStringLiteral("常量"), QStringLiteral("小计"), {})
                                 : s.editor.findItem(QStringLiteral("LINE"), QStringLiteral("线1"));
    ItemPropertyDialog box(s.editor, kind, target);
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    Q_EMIT gd->clicked_(1, 2);
    box.findChild<QLineEdit*>(QStringLiteral("TxtEnter"))->setText(typed);
    QCOMPARE(gd->textMatrix(1, 2), stored);
    QVERIFY(box.ApplyItemProperties());
    QVERIFY(s.editor.findItem(kind == 2 ? QStringLiteral("常量") : QStringLiteral("LINE"), stored) >= 0);
}

void TestDesigner::listHeadingsAreCentred_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("variables") << 0 << "变量名" << "值";
    QTest::newRow("constants") << 2 << "常量" << "常量";
    QTest::newRow("lines") << 3 << "表线" << "表线";
}

void TestDesigner::listHeadingsAreCentred()
{
    QFETCH(int, kind);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Session s;
    ItemListDialog list(s.engine, s.editor, kind);
    QVERIFY(list.fill());
    auto* gd = list.findChild<Grid*>(QStringLiteral("GD"));
    QCOMPARE(gd->textMatrix(0, 0), first);
    QCOMPARE(gd->textMatrix(0, 1), second);
    for (int c = 0; c < 2; ++c)
        QCOMPARE(gd->gridModel()->effectiveAlignment(0, c) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The items below keep the general alignment: text to the left.
    QCOMPARE(gd->gridModel()->effectiveAlignment(1, 1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TestDesigner::listHeightFollowsItsRows_data()
{
    QTest::addColumn<int>("extra");  // constants added to the layout's two
    QTest::addColumn<int>("rows");   // list rows with the heading
    QTest::newRow("three rows") << 0 << 3;
    QTest::newRow("twenty rows") << 17 << 20;
    QTest::newRow("more than the screen takes") << 150 << 153;
}

// The list window is (rows - 10) x the row height + 3600 twips high, within
// two thirds of the screen; the list 700 twips less; its height stays so.
void TestDesigner::listHeightFollowsItsRows()
{
    QFETCH(int, extra);
    QFETCH(int, rows);
    Session s;
    for (int i = 0; i < extra; ++i)
        s.editor.addItem(QStringLiteral("常量"), QStringLiteral("项%1").arg(i),
                         {{QStringLiteral("LEFT"), QStringLiteral("10")}, {QStringLiteral("TOP"), QString::number(i)}});
    ItemListDialog list(s.engine, s.editor, 2);
    QVERIFY(list.fill());
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, TestWaitMs()));
    auto* gd = list.findChild<Grid*>(QStringLiteral("GD"));
    QCOMPARE(gd->rows(), rows);
    const int row = Grid::pixelsToTwips(gd->rowHeight());
    const int most = Grid::pixelsToTwips(list.screen()->geometry().height()) * 2 / 3;
    const int window = std::min((rows - 10) * row + 3600, most);
    QCOMPARE(gd->height(), Grid::twipsToPixels(window - 700));
    QCOMPARE(gd->geometry().top(), list.findChild<QMenuBar*>()->geometry().bottom() + 1);
    // Dragging the window's edge leaves the height as it is; the list follows the width.
    const int before = list.height();
    list.resize(list.width() + 50, before + 200);
    QCOMPARE(list.height(), before);
    QTRY_COMPARE_WITH_TIMEOUT(gd->width(), Grid::twipsToPixels(Grid::pixelsToTwips(list.frameGeometry().width()) - 100), TestWaitMs());
}

void TestDesigner::listAddsUniqueItems_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("added");  // "" nothing
    QTest::newRow("constant ab") << 2 << "ab" << true << "ab~#2";
    QTest::newRow("constant with a line break") << 2 << "c\n" << true << "c";
    QTest::newRow("only line breaks") << 2 << "\r\n" << true << "";
    QTest::newRow("cancelled property window") << 2 << "new" << false << "";
    QTest::newRow("line x") << 3 << "x" << true << "x11";
}

void TestDesigner::listAddsUniqueItems()
{
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(bool, confirm);
    QFETCH(QString, added);
    Session s;
    const QString word = kind == 2 ? QStringLiteral("常量") : QStringLiteral("LINE");
    for (const QString& name : kind == 2 ? QStringList{QStringLiteral("ab"), QStringLiteral("ab~#1")}
                                         : QStringList{QStringLiteral("x"), QStringLiteral("x1")})
        s.editor.addItem(word, name, {{QStringLiteral("LEFT"), QStringLiteral("1")}});
    const size_t rowsBefore = s.engine.GdM.size();
    ItemListDialog list(s.engine, s.editor, kind);
    QVERIFY(list.fill());
    MessageScript msgs;
    msgs.expectInput(QString(), answer);
    bool opened = false;
    // Armed only when a property window is to come: a poller left waiting
    // would act on a later test's window.
    if (!answer.trimmed().isEmpty())
        WhenModal([&](QWidget* box) {
            opened = true;
            auto* gd = box->findChild<Grid*>(QStringLiteral("GD"));
            Q_EMIT gd->clicked_(1, 0);  // the first row becomes the item's value
            box->findChild<QPushButton*>(confirm ? QStringLiteral("Cmd0") : QStringLiteral("Cmd1"))->click();
        });
    list.add();
    QCOMPARE(opened, !answer.trimmed().isEmpty());
    if (added.isEmpty()) {
        QCOMPARE(s.engine.GdM.size(), rowsBefore);
    } else {
        QVERIFY(s.editor.findItem(word, added) >= 0);
        QCOMPARE(s.engine.GdM.size(), rowsBefore + 1);
    }
}

// The assignment used to be two statements with the values pasted in: an
// apostrophe broke the insert after the delete had run, leaving the layout
// with no assignment at all.
void TestDesigner::printSetAssignmentIsOneTransactionWithBoundValues()
{
    FreshAccountSet set;
    PrintSetStore store(set.db());
    const QString pid = QStringLiteral("客户's 档案");
    const QString printer = QStringLiteral("Tom's 激光打印机 with a name far longer than fifty characters ......");
    store.Assign(pid, QStringLiteral("PC-1"), QStringLiteral("旧打印机"), QStringLiteral("old.vxp"), false);
    store.Assign(pid, QStringLiteral("PC-1"), printer, QStringLiteral("O'Brien/模版.vxp"), true);
    PrintSetChoice c = store.Choose(pid, QStringLiteral("001"), QStringLiteral("PC-1"));
    QCOMPARE(c.printer, printer);
    QCOMPARE(c.file, QStringLiteral("O'Brien/模版.vxp"));
    QVERIFY(c.changePrinterOrientation);
    QCOMPARE(set.db().query(QStringLiteral("select count(*) from PrintSet where Pid=?"), {pid}).text(0, 0),
             QStringLiteral("1"));
    // An insert that fails leaves the previous assignment.
    set.db().execute(QStringLiteral("create temp trigger refuse before insert on PrintSet "
                                    "begin select raise(abort, 'refused'); end"));
    QVERIFY_THROWS_EXCEPTION(DbError, store.Assign(pid, QStringLiteral("PC-1"), QStringLiteral("新"),
                                                   QStringLiteral("new.vxp"), false));
    c = store.Choose(pid, QStringLiteral("001"), QStringLiteral("PC-1"));
    QCOMPARE(c.printer, printer);
}

void TestDesigner::failedTemplateSaveKeepsTheFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("layout.vxp"));
    PrintEngine e;
    QVERIFY(e.ReadTemplateLines(Layout()));
    QCOMPARE(TemplateFile::Save(e, file), QString());
    QStringList before;
    QVERIFY(TemplateFile::ReadFile(file, before));
    // The backup's name is taken by a folder that cannot be replaced (not
    // even by root): the save is reported and the template stays as it was.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("layout.vxp_OLD/inside")));
    e.GdM.push_back({QStringLiteral("常量"), QStringLiteral("VALUE"), QStringLiteral("新")});
    const QString problem = TemplateFile::Save(e, file);
    QVERIFY(problem.contains(QStringLiteral("无法写入")));
    QStringList after;
    QVERIFY(TemplateFile::ReadFile(file, after));
    QCOMPARE(after, before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("layout.vxp")});
    // Saved and read back, the layout means the same.
    QVERIFY(QDir(dir.filePath(QStringLiteral("layout.vxp_OLD"))).removeRecursively());
    QCOMPARE(TemplateFile::Save(e, file), QString());
    PrintEngine back;
    QStringList lines;
    QVERIFY(TemplateFile::ReadFile(file, lines));
    QVERIFY(back.ReadTemplateLines(lines));
    QCOMPARE(back.GdM, e.GdM);
}

void TestDesigner::propertyWindowHeadingsAndTitle_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstCaption");
    QTest::newRow("constant") << 2 << "常量 合计 属性" << "值";
    QTest::newRow("line") << 3 << "表线 线1 属性" << "值";
    QTest::newRow("record-set field") << 1 << "字段 0 属性" << "值";
    QTest::newRow("variable") << 0 << "变量 %AUTO_总页数 属性" << "";
}

// The list is headed "属性" and "设置", both centred over their columns; the
// key column is hidden; the title names the kind and the item.
void TestDesigner::propertyWindowHeadingsAndTitle()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, firstCaption);
    Session s;
    const int row = kind == 0 ? 0
                  : s.editor.findItem(QString::fromUtf8(kind == 1 ? "字段" : kind == 2 ? "常量" : "LINE"),
                                      QString::fromUtf8(kind == 1 ? "0" : kind == 2 ? "合计" : "线1"));
    QVERIFY(row >= 0);
    ItemPropertyDialog box(s.editor, kind, row);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box, TestWaitMs()));
    QCOMPARE(box.windowTitle(), title);
    auto* gd = box.findChild<Grid*>(QStringLiteral("GD"));
    QCOMPARE(gd->textMatrix(0, 0), QStringLiteral("属性"));
    QCOMPARE(gd->textMatrix(0, 2), QStringLiteral("设置"));
    for (int col : {0, 2}) {
        const int shown = gd->gridModel()->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        QCOMPARE(shown & int(Qt::AlignHorizontal_Mask), int(Qt::AlignHCenter));
    }
    QCOMPARE(gd->columnWidth(1), 0);
    QCOMPARE(gd->textMatrix(1, 0), firstCaption);
    // The last row is the empty one on which a property is added.
    QCOMPARE(gd->textMatrix(gd->rows() - 1, 0), QString());
    QCOMPARE(gd->textMatrix(gd->rows() - 1, 1), QString());
}

void TestDesigner::selectionIsDrawnInRed_data()
{
    QTest::addColumn<QRectF>("band");
    QTest::addColumn<QRectF>("red");    // where the selected item is drawn
    QTest::addColumn<QRectF>("black");  // an item that is not selected
    const QRectF first(20, 10, 40, 6), second(100, 20, 40, 6), line(5, 29, 195, 2), field(10, 48, 50, 6);
    QTest::newRow("the second of two equal constants") << QRectF(99, 19.5, 2, 1) << second << first;
    QTest::newRow("a line") << QRectF(3, 29, 8, 2) << line << second;
    QTest::newRow("a record-set field") << QRectF(9, 48.5, 2, 1) << field << first;
    QTest::newRow("the whole record row") << QRectF(9, 48.5, 150, 1) << QRectF(10, 56, 50, 6) << line;
    QTest::newRow("the rule lines of the records") << QRectF(1, 200, 200, 5) << QRectF(0, 56, 190, 3) << field;
}

// The selected item is drawn in red on the page, everything else in black,
// and nothing is red once the selection is forgotten.
void TestDesigner::selectionIsDrawnInRed()
{
    QFETCH(QRectF, band);
    QFETCH(QRectF, red);
    QFETCH(QRectF, black);
    FreshAccountSet set;
    PlistPrint job(set.app());
    for (int i = 1; i <= 3; ++i)
        job.addRow({QStringLiteral("编号%1").arg(i)});
    job.stage();
    Session s;
    s.engine.PrnSQL = QStringLiteral("select F1 from Plist order by F0");
    QCOMPARE(s.engine.OpenRecords(set.db()), QString());
    s.engine.CurPage = 1;
    QCOMPARE(RedPixels(DrawnPage(s.engine), QRectF(0, 0, 210, 297)), 0);
    QVERIFY(s.designer.selectBand(band, band.bottomRight()));
    const QImage page = DrawnPage(s.engine);
    QVERIFY(RedPixels(page, red) > 10);
    QCOMPARE(RedPixels(page, black), 0);
    s.designer.clearSelection();
    QCOMPARE(RedPixels(DrawnPage(s.engine), QRectF(0, 0, 210, 297)), 0);
}

VX_REGISTER_TEST(TestDesigner)
#include "tst_designer.moc"
