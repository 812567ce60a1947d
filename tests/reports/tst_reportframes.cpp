#include "ReportBooks.h"
#include "core/App.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "reports/C11.h"
#include "reports/JxcHZ.h"
#include "reports/JxcMx.h"
#include "support/Fixture.h"
#include "support/MdiFrame.h"
#include "support/TestRegistry.h"
#include "widgets/DesignPlacement.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

// The filter frames of the stock reports: every control at its design place
// in twips, the frame and the grid following the window's outer size.
class TestReportFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsStandAtTheirDesignPlaces_data();
    void controlsStandAtTheirDesignPlaces();
    void frameAndGridFollowTheOuterSize_data();
    void frameAndGridFollowTheOuterSize();
    void detailRunButtonFollowsTheOrderBox_data();
    void detailRunButtonFollowsTheOrderBox();
    void attributeStockColumnsShareTheWidth();
};

using FrameMaker = std::function<ReportForm*(App&)>;
Q_DECLARE_METATYPE(FrameMaker)

namespace {

FrameMaker summary()
{
    return [](App& a) -> ReportForm* { return new JxcHZ(a); };
}

FrameMaker detail()
{
    return [](App& a) -> ReportForm* { return new JxcMx(a); };
}

FrameMaker attributeStock()
{
    return [](App& a) -> ReportForm* { return new C11(a); };
}

// Sets the extra header item captions of the four main document types
// (empty: the type has none).
void extraItemCaptions(Database& db, const QStringList& captions)
{
    for (int i = 0; i < 4; ++i) {
        const int type = 81 + 2 * i;
        db.execute(QStringLiteral("DELETE FROM sysinfo WHERE ID IN (?, ?)"), {type, type + 100});
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, 1, '单据')"), {type});
        db.execute(QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr) VALUES (?, ?, ?)"),
                   {type + 100, captions[i].isEmpty() ? 0 : 1, captions[i]});
    }
}

}  // namespace

void TestReportFrames::controlsStandAtTheirDesignPlaces_data()
{
    QTest::addColumn<FrameMaker>("make");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");  // an empty size: the control sizes itself, its corner is placed
    QTest::newRow("summary from date") << summary() << "DTP0" << QRect(1560, 158, 1935, 375);
    QTest::newRow("summary to date") << summary() << "DTP1" << QRect(4560, 158, 1935, 375);
    QTest::newRow("summary from label") << summary() << "Labe0" << QRect(120, 240, 0, 0);
    QTest::newRow("summary to label") << summary() << "Labe1" << QRect(4020, 240, 0, 0);
    QTest::newRow("summary moved only") << summary() << "ChkQuery" << QRect(6600, 195, 2895, 300);
    QTest::newRow("summary category label") << summary() << "Labe2" << QRect(330, 720, 0, 0);
    QTest::newRow("summary category") << summary() << "Comb" << QRect(1560, 660, 1935, 330);
    QTest::newRow("summary code label") << summary() << "Labe3" << QRect(3600, 720, 0, 0);
    QTest::newRow("summary code") << summary() << "Txt" << QRect(4560, 638, 1935, 375);
    QTest::newRow("summary picker") << summary() << "CmdQuery" << QRect(6215, 670, 255, 320);
    QTest::newRow("summary quantities") << summary() << "ChK" << QRect(6600, 675, 1455, 300);
    QTest::newRow("summary run") << summary() << "Cmd" << QRect(9600, 405, 1335, 375);
    QTest::newRow("detail from date") << detail() << "DTP0" << QRect(1560, 158, 1935, 375);
    QTest::newRow("detail category") << detail() << "Comb" << QRect(1560, 660, 1935, 330);
    QTest::newRow("detail code") << detail() << "Txt" << QRect(4560, 638, 1935, 375);
    QTest::newRow("detail picker") << detail() << "CmdQuery" << QRect(6215, 670, 255, 320);
}

void TestReportFrames::controlsStandAtTheirDesignPlaces()
{
    QFETCH(FrameMaker, make);
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    FreshAccountSet set;
    MayBook(set);
    QMdiArea area;
    ReportForm* w = make(set.app());
    ShowInMdiFrame(area, w, {1000, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    auto* c = w->Frm->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY(c);
    QVERIFY(c->isVisible());
    if (twips.size().isEmpty())
        QCOMPARE(c->pos(), TwipsRect(twips.x(), twips.y(), 0, 0).topLeft());
    else
        QCOMPARE(c->geometry(), TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

void TestReportFrames::frameAndGridFollowTheOuterSize_data()
{
    QTest::addColumn<FrameMaker>("make");
    QTest::addColumn<int>("less");       // twips the frame and the grid are narrower than the window
    QTest::addColumn<int>("freeBelow");  // twips the grid leaves of the outer height
    QTest::newRow("summary") << summary() << 100 << 500;
    QTest::newRow("detail") << detail() << 100 << 500;
    QTest::newRow("stock by attribute") << attributeStock() << 0 << 700;
}

// The frame is 1215 twips high at the top; the grid stands under it, both as
// wide as the window less the margin (at most the room the window has), the
// grid as high as the outer height less the frame and the free strip.
void TestReportFrames::frameAndGridFollowTheOuterSize()
{
    QFETCH(FrameMaker, make);
    QFETCH(int, less);
    QFETCH(int, freeBelow);
    FreshAccountSet set;
    MayBook(set);
    QMdiArea area;
    ReportForm* w = make(set.app());
    QMdiSubWindow* frame = ShowInMdiFrame(area, w, {1000, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    for (const QSize outer : {QSize(1000, 640), QSize(1260, 720)}) {
        frame->resize(outer);
        const int W = Twips(outer.width());
        const int H = Twips(outer.height());
        QWidget* client = w->Frm->parentWidget();
        const int width = std::min(Px(W - less), client->width());
        QTRY_COMPARE_WITH_TIMEOUT(w->Frm->geometry(), QRect(0, 0, width, Px(1215)), TestWaitMs());
        const int height = std::min(Px(H - 1215 - freeBelow), client->height() - Px(1215));
        QTRY_COMPARE_WITH_TIMEOUT(w->GD->geometry(), QRect(0, Px(1215), width, height), TestWaitMs());
    }
    // A picture of the window for a person to look at: VX_SCREENSHOTS=<folder>.
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        frame->grab().save(dir + QStringLiteral("/%1.png").arg(w->objectName()));
}

void TestReportFrames::detailRunButtonFollowsTheOrderBox_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("box");
    QTest::newRow("one caption") << QStringList{"合同号", "", "合同号", ""} << true;
    QTest::newRow("two captions") << QStringList{"合同号", "", "订单", ""} << false;
}

// The detail report's order-number box: shown, the box stands 100 twips right
// of its label and the run button 100 twips right of the box, the places of
// the row reckoned in twips from the label's edge and each converted once
// (the two gaps of 100 twips are 13 pixels together, not 7 and 7); hidden,
// the check box takes the label's place and the run button the check box's,
// on the code box's line.
void TestReportFrames::detailRunButtonFollowsTheOrderBox()
{
    QFETCH(QStringList, captions);
    QFETCH(bool, box);
    FreshAccountSet set;
    MayBook(set);
    extraItemCaptions(set.db(), captions);
    QMdiArea area;
    auto* w = new JxcMx(set.app());
    ShowInMdiFrame(area, w, {1000, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    QCOMPARE(w->TxtOD->isVisible(), box);
    if (box) {
        QCOMPARE(w->LabOD->pos(), TwipsRect(6600, 240, 0, 0).topLeft());
        const int labelEnd = 6600 + Twips(w->LabOD->width());
        QCOMPARE(w->TxtOD->geometry(), QRect(Px(labelEnd + 100), Px(158), Px(1215), Px(375)));
        QCOMPARE(w->Cmd->geometry(), QRect(Px(labelEnd + 100 + 1215 + 100), Px(405), Px(1335), Px(375)));
        QCOMPARE(w->ChK->geometry(), TwipsRect(6600, 675, 1455, 300));
    } else {
        QCOMPARE(w->ChK->geometry(), TwipsRect(6600, 240, 1455, 300));
        QCOMPARE(w->Cmd->geometry(), TwipsRect(6600, 638, 1335, 375));
    }
    if (const QString dir = qEnvironmentVariable("VX_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(dir + QStringLiteral("/JxcMx-%1.png").arg(box ? QStringLiteral("box") : QStringLiteral("nobox")));
}

// Each of the nine columns of the stock by attribute value is the window's
// outer width / 9 less 30 twips, set again at every resize.
void TestReportFrames::attributeStockColumnsShareTheWidth()
{
    FreshAccountSet set;
    set.app().HpsxName = QStringLiteral("批号");
    MayBook(set);
    QMdiArea area;
    auto* w = new C11(set.app());
    QMdiSubWindow* frame = ShowInMdiFrame(area, w, {1260, 640});
    QVERIFY(QTest::qWaitForWindowExposed(w, TestWaitMs()));
    for (const int outer : {1260, 1000, 1400}) {
        frame->resize(outer, 640);
        const int column = Px(qRound(Twips(outer) / 9.0 - 30));
        for (int c = 0; c < 9; ++c)
            QTRY_COMPARE_WITH_TIMEOUT(w->GD->columnWidth(c), column, TestWaitMs());
    }
    // A new list keeps the widths.
    w->Command1->click();
    QCOMPARE(w->GD->columnWidth(4), Px(qRound(Twips(1400) / 9.0 - 30)));
}

VX_REGISTER_TEST(TestReportFrames)
#include "tst_reportframes.moc"
