#include "widgets/DesignPlacement.h"
#include "widgets/FrameKnown.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"

#include <QProcess>
#include <QTest>

namespace {

// Runs xprop with `arguments` on this run's X server, as a window manager sets
// a property: another client, its change reaching the program as an event.
void Xprop(const QStringList& arguments)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), arguments);
    QVERIFY2(xprop.waitForFinished(TestWaitMs()) && xprop.exitCode() == 0,
             qPrintable(QString::fromLocal8Bit(xprop.readAllStandardError())));
}

}  // namespace

// A window manager may set the extents of a window's frame after it framed
// it, without moving or resizing the window (on a busy machine openbox did).
// The windows that reckon with their outer size must still count that frame.
class TestLateFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void frameSetWithoutAMoveIsCounted();
};

// Without a window manager the test plays one: it says on the root window that
// frame extents are told, shows the windows unframed, then sets their extents
// (1, 1, 20, 5: left, right, top, bottom) and nothing else. With openbox the
// windows are framed for real. Either way the window keeping its outer size
// ends up at that outer size, frame included, and a step run on a known frame
// sees the frame.
void TestLateFrame::frameSetWithoutAMoveIsCounted()
{
    if (!OnXServer()) {
        RunOnXServer("TestLateFrame");
        return;
    }
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    if (!manager) {
        Xprop({QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_SUPPORTED"), QStringLiteral("32a"),
               QStringLiteral("-set"), QStringLiteral("_NET_SUPPORTED"), QStringLiteral("_NET_FRAME_EXTENTS")});
        if (QTest::currentTestFailed())
            return;
    }

    const QSize outer(300, 200);
    QWidget kept;
    kept.resize(outer);
    KeepOuterSize(&kept, outer);
    QWidget stepped;
    stepped.resize(200, 100);
    QSize seen;
    OnFrameKnown(&stepped, [&] { seen = OuterSize(&stepped) - stepped.size(); });
    kept.show();
    stepped.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kept, TestWaitMs()));
    QVERIFY(QTest::qWaitForWindowExposed(&stepped, TestWaitMs()));

    if (!manager) {
        QCOMPARE(kept.frameGeometry(), kept.geometry());
        for (QWidget* w : {&kept, &stepped})
            Xprop({QStringLiteral("-id"), QString::number(w->winId()), QStringLiteral("-f"),
                   QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("32c"), QStringLiteral("-set"),
                   QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("1, 1, 20, 5")});
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(kept.frameGeometry().size() - kept.size(), QSize(2, 25), TestWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(seen, QSize(2, 25), TestWaitMs());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(kept.frameGeometry() != kept.geometry(), TestWaitMs());
        QTRY_COMPARE_WITH_TIMEOUT(seen, stepped.frameGeometry().size() - stepped.size(), TestWaitMs());
        QVERIFY(!seen.isEmpty());
    }
    QTRY_COMPARE_WITH_TIMEOUT(kept.frameGeometry().size(), outer, TestWaitMs());
}

VX_REGISTER_TEST(TestLateFrame)
#include "tst_lateframe.moc"
