#include "widgets/PictureViewer.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

// The goods picture viewer: finding the file and fitting it to the screen.
class TestPictureViewer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void picturePath_data();
    void picturePath();
    void missingFileIsReported();
    void goodsWithoutPictureShowsNothing();
    void viewerShowsPictureAndClosesOnDoubleClick_data();
    void viewerShowsPictureAndClosesOnDoubleClick();
    void lostFileIsToldAgainAtEveryClick();
    void outerSizeIsThePictures_data();
    void outerSizeIsThePictures();
};

void TestPictureViewer::layout_data()
{
    // The margins are 1000, 500 and 300 twips (66.67, 33.33 and 20 pixels):
    // the sizes are reckoned unrounded and rounded once.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("tooBig");
    const QSize wide(1920, 1080);
    QTest::newRow("small: natural size") << wide << QSize(800, 600) << QSize(800, 600) << QSize(800, 600) << false;
    // 1853.33 x 241.32
    QTest::newRow("wide and low") << wide << QSize(3840, 500) << QSize(1853, 241) << QSize(1853, 241) << false;
    // 126.67 x 1013.33
    QTest::newRow("very high") << wide << QSize(500, 4000) << QSize(127, 1013) << QSize(127, 1013) << false;
    // 4053.33 x 1013.33; the window 1886.67 x 1060
    QTest::newRow("huge, wider than the screen's proportions")
        << wide << QSize(8000, 2000) << QSize(4053, 1013) << QSize(1887, 1060) << true;
    const QSize square(800, 800);
    // 1466.67 x 733.33 (a margin of 66 pixels would give 1468 x 734); the window 766.67 x 780
    QTest::newRow("2:1 on a square screen")
        << square << QSize(4000, 2000) << QSize(1467, 733) << QSize(767, 780) << true;
    // Wider than the screen less 733.33 pixels: shrunk, 733.33 x 366.67.
    QTest::newRow("734 pixels wide on an 800-pixel screen")
        << square << QSize(734, 367) << QSize(733, 367) << QSize(733, 367) << false;
    QTest::newRow("733 pixels wide on an 800-pixel screen")
        << square << QSize(733, 367) << QSize(733, 367) << QSize(733, 367) << false;
    QTest::newRow("no picture") << wide << QSize() << QSize() << QSize() << false;
}

void TestPictureViewer::layout()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);
    QFETCH(QSize, image);
    QFETCH(QSize, window);
    QFETCH(bool, tooBig);
    const PictureLayout l = LayoutPicture(picture, screen);
    QCOMPARE(l.image, image);
    QCOMPARE(l.window, window);
    QCOMPARE(l.tooBig, tooBig);
}

void TestPictureViewer::picturePath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");  // "@" stands for the account set's folder
    QTest::newRow("marker with backslash") << "#PicPath#\\A001.jpg" << "@图片/A001.jpg";
    QTest::newRow("absolute path unchanged") << "/srv/pics/a.png" << "/srv/pics/a.png";
    QTest::newRow("no folder: no picture") << "a.png" << "";
    QTest::newRow("empty") << "" << "";
}

void TestPictureViewer::picturePath()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("A001"), QStringLiteral("螺丝")});
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9=? WHERE F1='A001'"), {stored});
    expected.replace(QLatin1Char('@'), set.app().AccountSetFolder);
    QCOMPARE(GoodsPicturePath(set.app(), QStringLiteral("A001")), expected);
}

void TestPictureViewer::missingFileIsReported()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("A001"), QStringLiteral("螺丝")});
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9='#PicPath#\\none.jpg' WHERE F1='A001'"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("找不到文件[") + set.app().AccountSetFolder + QStringLiteral("图片/none.jpg]！"));
    ShowGoodsPicture(set.app(), QStringLiteral("A001"), QStringLiteral("螺丝"));
    QCOMPARE(msgs.count(), 1);
}

void TestPictureViewer::goodsWithoutPictureShowsNothing()
{
    FreshAccountSet set;
    AddGoods(set.db(), {QStringLiteral("A001"), QStringLiteral("螺丝")});
    MessageScript msgs;
    ShowGoodsPicture(set.app(), QStringLiteral("A001"), QStringLiteral("螺丝"));
    ShowGoodsPicture(set.app(), QStringLiteral("no such goods"), QStringLiteral("?"));
    QCOMPARE(msgs.count(), 0);
}

void TestPictureViewer::viewerShowsPictureAndClosesOnDoubleClick_data()
{
    QTest::addColumn<int>("button");  // double-clicked first
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

// A double click of the left button closes the viewer; another button's leaves it open.
void TestPictureViewer::viewerShowsPictureAndClosesOnDoubleClick()
{
    QFETCH(int, button);
    FreshAccountSet set;
    QDir(set.app().AccountSetFolder).mkpath(QStringLiteral("图片"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(set.app().AccountSetFolder + QStringLiteral("图片/A001.png")));
    AddGoods(set.db(), {QStringLiteral("A001"), QStringLiteral("螺丝")});
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9='#PicPath#\\A001.png' WHERE F1='A001'"));

    bool shown = false;
    WhenModal([&shown, button](QWidget* w) {
        shown = true;
        QCOMPARE(w->windowTitle(), QStringLiteral("螺丝"));
        auto* img = w->findChild<QLabel*>(QStringLiteral("Img"));
        QCOMPARE(img->geometry(), QRect(0, 0, 40, 30));
        const auto close = qScopeGuard([w, img] {
            if (w->isVisible())
                QTest::mouseDClick(img, Qt::LeftButton);
        });
        QTest::mouseDClick(img, Qt::MouseButton(button));
        QCOMPARE(w->isVisible(), button != Qt::LeftButton);
    });
    ShowGoodsPicture(set.app(), QStringLiteral("A001"), QStringLiteral("螺丝"));
    QVERIFY(shown);
}

// A file lost after the viewer was asked for is told in an information box
// titled with the program's title; the window stays open with its caption and
// no picture. A click on the picture or the window runs the layout again, so
// the loss is told again, until the file is back: then the click shows it, and
// from there on clicks change nothing.
void TestPictureViewer::lostFileIsToldAgainAtEveryClick()
{
    FreshAccountSet set;
    const QString path = set.folder() + QStringLiteral("A001.png");
    const QString lost = QStringLiteral("文件") + path + QStringLiteral("丢失!");
    MessageScript msgs;
    msgs.expect(lost);
    ShowPic viewer(path, QStringLiteral("螺丝"));
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, lost);
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QCOMPARE(msgs.last().buttons(), int(MB::OKOnly));
    QCOMPARE(msgs.last().title, ProgramTitle());
    QCOMPARE(viewer.windowTitle(), QStringLiteral("螺丝"));
    QCOMPARE(viewer.HPMC, QStringLiteral("螺丝"));
    viewer.resize(200, 150);
    viewer.Img->resize(50, 40);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, TestWaitMs()));

    msgs.expect(lost).expect(lost);
    QTest::mouseClick(viewer.Img, Qt::LeftButton);
    QTest::mouseClick(&viewer, Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(msgs.count(), 3);
    QCOMPARE(msgs.last().icon(), int(MB::Information));
    QVERIFY(viewer.Img->pixmap().isNull());

    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(path));
    QTest::mouseClick(&viewer, Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(msgs.count(), 3);
    QCOMPARE(viewer.Img->pixmap().size(), QSize(40, 30));
    QCOMPARE(viewer.Img->geometry(), QRect(0, 0, 40, 30));
    QVERIFY(viewer.HPMC.isEmpty());

    // Laid out once, the layout does not run again: the file lost now is not told.
    QVERIFY(QFile::remove(path));
    viewer.Img->resize(10, 10);
    QTest::mouseClick(viewer.Img, Qt::LeftButton);
    QTest::mouseClick(&viewer, Qt::LeftButton, {}, QPoint(viewer.width() - 2, viewer.height() - 2));
    QCOMPARE(msgs.count(), 3);
    QCOMPARE(viewer.Img->pixmap().size(), QSize(40, 30));
    QCOMPARE(viewer.windowTitle(), QStringLiteral("螺丝"));
}

void TestPictureViewer::outerSizeIsThePictures_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<bool>("tooBig");
    QTest::newRow("fits the screen") << QSize(300, 200) << false;
    // Shrunk to the screen's height less 1000 twips, it is still wider than the screen.
    QTest::newRow("wider than the screen's proportions") << QSize(8000, 2000) << true;
}

// The window's outer size, frame and title bar included, is the picture's; a
// picture too big for the screen puts the window's outer corner at the
// screen's top-left, 500 x 300 twips (33.33 x 20 px) smaller than the screen.
// Offscreen a window has no frame; on an X server, with and without a window
// manager, the frame the window system gives it counts.
void TestPictureViewer::outerSizeIsThePictures()
{
    QFETCH(QSize, picture);
    QFETCH(bool, tooBig);
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    FreshAccountSet set;
    QDir(set.app().AccountSetFolder).mkpath(QStringLiteral("图片"));
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QVERIFY(image.save(set.app().AccountSetFolder + QStringLiteral("图片/A001.png")));
    AddGoods(set.db(), {QStringLiteral("A001"), QStringLiteral("螺丝")});
    set.db().execute(QStringLiteral("UPDATE TA4 SET F9='#PicPath#\\A001.png' WHERE F1='A001'"));

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = tooBig ? QSize(qRound(screen.width() - 500 / 15.0), screen.height() - 20) : picture;
    bool shown = false;
    WhenModal([&](QWidget* w) {
        shown = true;
        auto* img = w->findChild<QLabel*>(QStringLiteral("Img"));
        const auto close = qScopeGuard([img] { QTest::mouseDClick(img, Qt::LeftButton); });
        // A window manager on a busy machine frames the window late: the
        // waits are long, what is waited for stays the same.
        QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
        if (manager)
            QTRY_VERIFY_WITH_TIMEOUT(w->frameGeometry() != w->geometry(), TestWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(w->frameGeometry().size(), outer, TestWaitMs());
        if (tooBig)
            QCOMPARE(w->frameGeometry().topLeft(), screen.topLeft());
        QCOMPARE(img->pos(), QPoint(0, 0));
        if (tooBig)  // the picture keeps its size, cut off at the window's edges
            QVERIFY(img->width() > w->width());
    });
    ShowGoodsPicture(set.app(), QStringLiteral("A001"), QStringLiteral("螺丝"));
    QVERIFY(shown);
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("TestPictureViewer");
}

VX_REGISTER_TEST(TestPictureViewer)
#include "tst_pictureviewer.moc"
