#include "basicdata/GoodsDetail.h"
#include "support/TestPaths.h"
#include "basicdata/PictureImport.h"
#include "basicdata/StructureEditor.h"
#include "core/App.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/DesignPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProxyStyle>
#include <QTest>

// The goods window's detail tab: entry reactions, pictures, structure copy.
class TestGoodsDetail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pinyinCodeFollowsTheName();
    void numberBoxKeepsItsNumber();
    void openingFiguresGiveStockAndCost();
    void pictureImportAndItsRefusal();
    void pictureDialogOffersOneEntry();
    void pictureOpensOnTheLeftDoubleClick_data();
    void pictureOpensOnTheLeftDoubleClick();
    void savedPictureReferenceStaysRelative();
    void structureCopyWritesNothing();
    void compositeCaptionTogglesOnlyWhileEditing();
    void structureEditorStandsOffItsCell_data();
    void structureEditorStandsOffItsCell();
    void hiddenPricesShowStars_data();
    void hiddenPricesShowStars();

private:
    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<GoodsDetail> detail;
};

void TestGoodsDetail::init()
{
    set = std::make_unique<FreshAccountSet>();
    set->loginAs(QStringLiteral("001"));
    set->app().AppFolder = QStringLiteral(VX_BIN_DIR "/");
    set->app().CanSeeCost = -1;
    detail = std::make_unique<GoodsDetail>(set->app(), QStringLiteral("成品"));
    detail->compositeAllowed = true;
    detail->resize(900, 600);
    detail->show();
}

void TestGoodsDetail::cleanup()
{
    detail.reset();
    set.reset();
}

void TestGoodsDetail::pinyinCodeFollowsTheName()
{
    QVERIFY(detail->ChkBM[0]->isEnabled());
    detail->Edstu = 1;
    detail->EnterEditMode(true);
    QTest::mouseClick(detail->ChkBM[0], Qt::LeftButton);
    detail->Txt[1]->setText(QStringLiteral("不锈钢螺丝"));
    QCOMPARE(detail->Txt[0]->text(), QStringLiteral("BXGLS"));
}

// A figure box given text that is no number says so and gets its number back.
void TestGoodsDetail::numberBoxKeepsItsNumber()
{
    detail->Edstu = 1;
    detail->EnterEditMode(true);
    QLineEdit* box = detail->Txt[8];
    box->setText(QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_Return);
    MessageScript msgs;
    for (const QString& bad : {QStringLiteral("abc"), QStringLiteral("12..5"), QStringLiteral("1,000")}) {
        msgs.expect(QStringLiteral("[") + bad + QStringLiteral("]不是有效的数字"));
        box->setText(bad);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("5"));
    }
    QCOMPARE(msgs.count(), 3);
    box->setText(QStringLiteral("7.5"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QStringLiteral("7.5"));
    QCOMPARE(msgs.count(), 3);
}

void TestGoodsDetail::openingFiguresGiveStockAndCost()
{
    detail->Edstu = 1;
    detail->EnterEditMode(true);
    detail->Txt[10]->setText(QStringLiteral("10"));
    detail->Txt[11]->setText(QStringLiteral("25"));
    QCOMPARE(detail->TxtSL->text(), QStringLiteral("10"));
    QCOMPARE(detail->Txt[5]->text(), QStringLiteral("2.50"));
}

// A chosen file that is no readable picture imports nothing, without a word:
// the picture box and the label keep what they showed, so the save keeps the
// goods' picture, or its having none, as it was.
void TestGoodsDetail::pictureImportAndItsRefusal()
{
    QTemporaryDir src;
    QFile fake(src.filePath(QStringLiteral("fake.jpg")));
    QVERIFY(fake.open(QIODevice::WriteOnly));
    fake.write("no picture here");
    fake.close();
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString bmp = src.filePath(QStringLiteral("real.bmp"));
    img.save(bmp, "BMP");

    detail->Edstu = 2;
    detail->EnterEditMode(false);
    DialogScript dialogs;
    dialogs.openFile(fake.fileName()).openFile(bmp).openFile(fake.fileName());
    MessageScript msgs;
    // A goods without a picture still has none.
    QTest::mouseClick(detail->cmdOpen, Qt::LeftButton);
    QCOMPARE(detail->LabInfo->text(), ImportPictureText);
    QCOMPARE(detail->input().picture, ImportPictureText);
    QVERIFY(detail->Img->pixmap().isNull());
    QTest::mouseClick(detail->cmdOpen, Qt::LeftButton);
    // The label reads the reference the goods stores: the folder's marker and the copy's name.
    const QString imported = detail->LabInfo->text();
    QVERIFY(imported.startsWith(QStringLiteral("#PicPath#\\")));
    QCOMPARE(detail->input().picture, imported);
    QVERIFY(QFileInfo::exists(ResolvePictureReference(set->app().AccountSetFolder, imported)));
    QVERIFY(!detail->Img->pixmap().isNull());
    const qint64 shown = detail->Img->pixmap().cacheKey();
    // A goods with a picture keeps it.
    QTest::mouseClick(detail->cmdOpen, Qt::LeftButton);
    QCOMPARE(detail->LabInfo->text(), imported);
    QCOMPARE(detail->input().picture, imported);
    QCOMPARE(detail->Img->pixmap().cacheKey(), shown);
    QCOMPARE(QDir(PictureFolder(set->app().AccountSetFolder)).entryList(QDir::Files).size(), 1);
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(dialogs.titles.value(0), QStringLiteral("导入成品图片"));
}

// The picture's open dialog has the one entry "图片文件(*.jpg;*.gif;*.bmp)".
void TestGoodsDetail::pictureDialogOffersOneEntry()
{
    detail->Edstu = 2;
    detail->EnterEditMode(false);
    MessageScript msgs;
    const ShownFileDialog shown = ShowFileDialogOf([&] { QTest::mouseClick(detail->cmdOpen, Qt::LeftButton); });
    QVERIFY(shown.shown);
    QCOMPARE(shown.title, QStringLiteral("导入成品图片"));
    QCOMPARE(shown.types, QStringList{QStringLiteral("图片文件(*.jpg;*.gif;*.bmp)")});
    QCOMPARE(shown.name, QString());
    QCOMPARE(detail->LabInfo->text(), ImportPictureText);
    QCOMPARE(msgs.count(), 0);
}

void TestGoodsDetail::pictureOpensOnTheLeftDoubleClick_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("left") << int(Qt::LeftButton) << 1;
    QTest::newRow("right") << int(Qt::RightButton) << 0;
    QTest::newRow("middle") << int(Qt::MiddleButton) << 0;
}

// While editing, a double click on the picture, the left button's, opens the
// picture's file dialog; another button's opens nothing.
void TestGoodsDetail::pictureOpensOnTheLeftDoubleClick()
{
    QFETCH(int, button);
    QFETCH(int, dialogs);
    detail->Edstu = 2;
    detail->EnterEditMode(false);
    DialogScript script;
    if (dialogs)
        script.openFile(QString());
    MessageScript msgs;
    QTest::mouseDClick(detail->Img, Qt::MouseButton(button));
    QCOMPARE(script.titles, dialogs ? QStringList{QStringLiteral("导入成品图片")} : QStringList());
    QCOMPARE(msgs.count(), 0);
}

void TestGoodsDetail::savedPictureReferenceStaysRelative()
{
    const QString folder = PictureFolder(set->app().AccountSetFolder);
    QDir().mkpath(folder);
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(folder + QStringLiteral("/old.jpg"), "JPG"));
    GoodsSpec g{QStringLiteral("G1"), QStringLiteral("螺丝")};
    AddGoods(set->db(), g);
    // An older record saved the resolved path.
    set->db().execute(QStringLiteral("UPDATE TA4 SET F9 = ? WHERE F1 = 'G1'"), {folder + QStringLiteral("/old.jpg")});
    QStringList row(18);
    row[0] = QStringLiteral("G1");
    row[1] = QStringLiteral("螺丝");
    detail->ShowGoodsRecord(row);
    QCOMPARE(detail->LabInfo->text(), folder + QStringLiteral("/old.jpg"));
    QCOMPARE(detail->input().picture, QStringLiteral("#PicPath#\\old.jpg"));
}

void TestGoodsDetail::structureCopyWritesNothing()
{
    AddGoods(set->db(), {QStringLiteral("P1"), QStringLiteral("零件")});
    AddGoods(set->db(), {QStringLiteral("Y"), QStringLiteral("另一成品")});
    AddBomPart(set->db(), QStringLiteral("Y"), QStringLiteral("P1"), 3);
    set->db().execute(QStringLiteral("UPDATE TA4 SET RkF7 = 7 WHERE F1 = 'X'"));
    detail->Edstu = 2;
    detail->EnterEditMode(false);
    detail->Txt[0]->setText(QStringLiteral("X"));
    detail->ChK->setChecked(true);
    QVERIFY(detail->CmdCopy->isVisible());
    WhenModal([](QWidget* w) {
        Grid* gd = w->findChild<Grid*>(QStringLiteral("GD"));
        QCOMPARE(gd->textMatrix(1, 0), QStringLiteral("Y"));
        gd->setRow(1);
        QTest::keyClick(gd, Qt::Key_Return);
    });
    QTest::mouseClick(detail->CmdCopy, Qt::LeftButton);
    QCOMPARE(detail->Structure->lines().size(), 1);
    QCOMPARE(detail->Structure->lines()[0].usage, 3.0);
    QCOMPARE(set->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Bom WHERE F0 = 'X'")).toInt(), 0);
}

void TestGoodsDetail::compositeCaptionTogglesOnlyWhileEditing()
{
    QTest::mouseClick(detail->Lab[12], Qt::LeftButton);
    QVERIFY(!detail->ChK->isChecked());
    detail->Edstu = 1;
    detail->EnterEditMode(true);
    QTest::mouseClick(detail->Lab[12], Qt::LeftButton);
    QVERIFY(detail->ChK->isChecked());
    QVERIFY(detail->Structure->isVisible());
    QVERIFY(detail->Lab[12]->text().endsWith(QStringLiteral("组成↓")));
}

void TestGoodsDetail::structureEditorStandsOffItsCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::newRow("part code") << 1 << 0;
    QTest::newRow("usage") << 1 << 3;
    QTest::newRow("remark") << 1 << 6;
    QTest::newRow("code of the totals row") << 2 << 0;
}

// The structure's cell editor stands on the detail frame 220 twips right of
// and 4060 twips below its cell's place within the grid, at the cell's size.
// The grid stands at 120, 4140 twips on the frame, so the editor stands 100
// twips right of its cell and 80 twips above it; the "?" of a code cell inside
// the editor's right end.
void TestGoodsDetail::structureEditorStandsOffItsCell()
{
    QFETCH(int, row);
    QFETCH(int, col);
    AddGoods(set->db(), {QStringLiteral("P1"), QStringLiteral("零件")});
    detail->Edstu = 1;
    detail->EnterEditMode(true);
    detail->Txt[0]->setText(QStringLiteral("X"));
    detail->ChK->setChecked(true);
    QVERIFY(detail->Structure->isVisible());
    StructureEditor* s = detail->Structure;
    Grid* g = s->gdMx();
    g->setCurrent(1, 0);
    s->GdMx_Click();
    s->txtEnter()->setText(QStringLiteral("P1"));
    s->TxtEnter_LostFocus();
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("P1"));

    g->setCurrent(row, col);
    s->GdMx_Click();
    QLineEdit* editor = s->txtEnter();
    QVERIFY(editor->isVisible());
    const QRect cell = g->cellRect(row, col);
    const QPoint cellOnFrame = g->viewport()->mapTo(detail.get(), cell.topLeft());
    const QPoint editorOnFrame = editor->mapTo(detail.get(), QPoint(0, 0));
    QCOMPARE(g->mapTo(detail.get(), QPoint(0, 0)), QPoint(Px(120), Px(4140)));
    QCOMPARE(editorOnFrame, g->viewport()->mapTo(g, cell.topLeft()) + QPoint(Px(220), Px(4060)));
    QCOMPARE(editorOnFrame - cellOnFrame, QPoint(Px(220) - Px(120), Px(4060) - Px(4140)));
    QCOMPARE(editor->size(), cell.size());
    // Nothing cuts the editor off where it stands above its cell.
    QCOMPARE(editor->visibleRegion().boundingRect().topLeft(), QPoint(0, 0));
    QCOMPARE(editor->text(), g->textMatrix(row, col));
    QCOMPARE(s->CmdQuery->isVisible(), col == 0);
    if (col == 0) {
        QCOMPARE(s->CmdQuery->geometry().right(), editor->geometry().right());
        QCOMPARE(s->CmdQuery->geometry().top(), editor->geometry().top() + Px(25));
    }
}

void TestGoodsDetail::hiddenPricesShowStars_data()
{
    QTest::addColumn<int>("canSeeCost");
    QTest::addColumn<int>("canSeeProfit");
    QTest::addColumn<QString>("cost");  // what the cost box shows of "0.12"
    QTest::addColumn<QString>("openingAmount");
    QTest::addColumn<QString>("sale");
    QTest::newRow("may see both") << -1 << -1 << "0.12" << "0.12" << "0.12";
    QTest::newRow("no cost") << 0 << -1 << "****" << "****" << "0.12";
    QTest::newRow("no sale price") << -1 << 0 << "0.12" << "0.12" << "****";
}

// A price the operator may not see shows a star for every character, as
// typed figures are masked everywhere in the program's windows.
namespace {
// A desktop style that masks typed figures with a round dot, as the
// clerks' desktops do.
class DotMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x25CF;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};
}  // namespace

// A price the operator may not see shows a star for every character,
// whatever the desktop masks typed figures with.
void TestGoodsDetail::hiddenPricesShowStars()
{
    QFETCH(int, canSeeCost);
    QFETCH(int, canSeeProfit);
    QFETCH(QString, cost);
    QFETCH(QString, openingAmount);
    QFETCH(QString, sale);
    set->app().CanSeeCost = canSeeCost;
    set->app().CanSeeProfit = canSeeProfit;
    set->app().WithPrices = 1;
    GoodsDetail d(set->app(), QStringLiteral("货品"));
    DotMaskStyle desktop;
    for (int i : {5, 11, 7})
        d.Txt[i]->setStyle(&desktop);
    d.settle(true, QString());
    for (int i : {5, 11, 7})
        d.Txt[i]->setText(QStringLiteral("0.12"));
    QCOMPARE(d.Txt[5]->displayText(), cost);
    QCOMPARE(d.Txt[11]->displayText(), openingAmount);
    QCOMPARE(d.Txt[7]->displayText(), sale);
}

VX_REGISTER_TEST(TestGoodsDetail)
#include "tst_goodsdetail.moc"
