#include "accountsets/AccountSetList.h"
#include "support/TestPaths.h"
#include "accountsets/ZbSet.h"
#include "core/App.h"
#include "core/WindowRegistry.h"
#include "shell/AboutUS.h"
#include "shell/Register.h"
#include "shell/BGForm.h"
#include "platform/DesignFont.h"
#include "widgets/LabelButton.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class TestSmallWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aboutTitle_data();
    void aboutTitle();
    void aboutShowsEdition();
    void aboutLinkOnlyFromTheHelpMenu();
    void backgroundLayout();
    void backgroundWithEmptyTextAndNarrowWindow();
    void backgroundKeepsPictureWhenFileUnreadable();
};

void TestSmallWindows::aboutTitle_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short title unchanged") << "仓库管理系统" << "仓库管理系统";
    QTest::newRow("nine characters unchanged") << "AB仓库管理系统X" << "AB仓库管理系统X";
    QTest::newRow("loses 系统, then fits") << "Vorlix仓库系统" << "Vorlix仓库";
    QTest::newRow("12 characters") << "Vorlix仓库管理系统" << "Vorlix仓库";
    QTest::newRow("only 系统 removed") << "ABCDEFG管理系统" << "ABCDEFG管理";
}

void TestSmallWindows::aboutTitle()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QCOMPARE(AboutTitle(title), shown);
}

void TestSmallWindows::aboutShowsEdition()
{
    FreshAccountSet set;
    AboutUS about(set.app());
    QCOMPARE(about.Labver->text(), set.app().EditionName);
    QCOMPARE(about.Lab[0]->text(), AboutTitle(set.app().AppTitle));
    QCOMPARE(about.Lab[1]->text(), about.Lab[0]->text());
    QVERIFY(about.linkstr.isEmpty());
    about.show();
    about.Cmd[0]->click();  // an empty address opens nothing and the window stays
    QVERIFY(about.isVisible());
    Q_EMIT about.Labcmd[2]->clicked();
    QVERIFY(!about.isVisible());
    QVERIFY(AboutMailLink(QStringLiteral("T"), QStringLiteral("E")).startsWith(QStringLiteral("mailto:?subject=")));
    // The program's name and version, and no made-up telephone, mail or web address.
    QCOMPARE(about.LB[0]->text(), QStringLiteral("程序：Vorlixstore"));
    QCOMPARE(about.LB[1]->text(), QStringLiteral("版本：") + ProgramVersion());
    QVERIFY(!ProgramVersion().isEmpty());
    for (QLabel* line : about.LB)
        QVERIFY2(!line->text().contains(QStringLiteral("example")) && !line->text().contains(QStringLiteral("000")),
                 qPrintable(line->text()));
    QVERIFY(AboutMailLink(QStringLiteral("T"), QStringLiteral("E")).contains(QStringLiteral("?subject=关于T VerE&body=")));
}

// The help menu hands the about window the product's address; the
// account-set manager's picture opens it without one.
void TestSmallWindows::aboutLinkOnlyFromTheHelpMenu()
{
    FreshAccountSet set;
    RegisterShellWindows(set.app().Windows);
    QString link = QStringLiteral("not shown");
    const auto readLink = [&link](QWidget* w) {
        auto* about = qobject_cast<AboutUS*>(w);
        QVERIFY(about);
        link = about->linkstr;
        about->Cmd[2]->click();
    };

    WhenModal(readLink);
    QVERIFY(OpenWindow(set.app(), QStringLiteral("ab")));
    QVERIFY(link.startsWith(QStringLiteral("http")));

    AccountSetList list;
    list.add(QStringLiteral("测试账套"), set.app().CurrentSetPath);
    ZbSet manager(set.app(), list);
    manager.show();
    link = QStringLiteral("not shown");
    WhenModal(readLink);
    QTest::mouseDClick(manager.Image1, Qt::LeftButton);
    QVERIFY(link.isEmpty());
}

void TestSmallWindows::backgroundLayout()
{
    BGForm bg;
    bg.resize(900, 600);
    bg.SetBigText(QStringLiteral("某某贸易有限公司"));
    bg.SetLabelsVisible(true);
    bg.Form_Resize();
    QLabel* shadow = bg.LabBig[0];
    QLabel* front = bg.LabBig[1];
    QCOMPARE(front->text(), shadow->text());
    // The small label in bold 12-point Song, light blue; both big labels in
    // bold 42-point Kai, the shadow grey and the text in front blue.
    QVERIFY(SongFaceNames().contains(bg.Lab->font().family()));
    QCOMPARE(bg.Lab->font().pointSize(), 12);
    QVERIFY(bg.Lab->font().bold());
    QCOMPARE(bg.Lab->palette().color(QPalette::WindowText), QColor(192, 192, 255));
    for (QLabel* big : bg.LabBig) {
        QCOMPARE(big->font().families().value(0), QStringLiteral("楷体_GB2312"));
        QCOMPARE(big->font().pointSize(), 42);
        QVERIFY(big->font().bold());
    }
    QCOMPARE(shadow->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QCOMPARE(front->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Centred horizontally, at a third of the height; the front text 50 twips
    // left of and 30 twips above its shadow.
    QVERIFY(qAbs(shadow->x() + shadow->width() / 2 - 450) <= 1);
    QVERIFY(qAbs(shadow->y() - (600 - shadow->height()) / 3) <= 1);
    QCOMPARE(bg.Lab->x(), 900 - bg.Lab->width() - 53);
    QCOMPARE(bg.Img->geometry(), QRect(0, 0, 900, 600 - 60));
    // The front text's place is reckoned in twips from the shadow's and
    // converted once, whichever way the centring halves: an odd pixel to
    // spare puts the shadow at a half pixel (7.5 twips).
    for (int width : {900, 901}) {
        bg.resize(width, 600);
        bg.Form_Resize();
        const double left = (width - shadow->width()) * 15 / 2.0;
        const double top = (600 - shadow->height()) * 15 / 3.0;
        QCOMPARE(shadow->pos(), QPoint(qRound(left / 15), qRound(top / 15)));
        QCOMPARE(front->pos(), QPoint(qRound((left - 50) / 15), qRound((top - 30) / 15)));
    }

    bg.show();
    bg.resize(1200, 600);
    QVERIFY(qAbs(shadow->x() + shadow->width() / 2 - 600) <= 1);
}

void TestSmallWindows::backgroundWithEmptyTextAndNarrowWindow()
{
    BGForm bg;
    bg.resize(20, 100);
    bg.SetBigText(QString());
    bg.Form_Resize();
    QVERIFY(bg.Lab->x() < 0);
    QLabel* shadow = bg.LabBig[0];
    QVERIFY(qAbs(shadow->x() + shadow->width() / 2 - 10) <= 1);
    QCOMPARE(bg.LabBig[1]->pos(), shadow->pos() - QPoint(3, 2));
    // Both big labels shrink to nothing.
    QCOMPARE(shadow->size(), QSize(0, 0));
    QCOMPARE(bg.LabBig[1]->size(), QSize(0, 0));
}

void TestSmallWindows::backgroundKeepsPictureWhenFileUnreadable()
{
    BGForm bg;
    QVERIFY(bg.LoadPicture(QStringLiteral(VX_SOURCE_DIR "/data/syspic.dat")));
    const qint64 key = bg.Img->pixmap().cacheKey();
    QVERIFY(!bg.LoadPicture(QStringLiteral(VX_SOURCE_DIR "/data/Learn.dat")));
    QVERIFY(!bg.LoadPicture(QStringLiteral("/no/such/picture.jpg")));
    QCOMPARE(bg.Img->pixmap().cacheKey(), key);
}

VX_REGISTER_TEST(TestSmallWindows)
#include "tst_smallwindows.moc"
