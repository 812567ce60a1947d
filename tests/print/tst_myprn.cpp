#include "support/print/PrintSupport.h"
#include "print/Myprn.h"
#include "print/PlistPrint.h"
#include "print/PrinterSettings.h"
#include "print/TemplateFile.h"
#include "core/Files.h"
#include "platform/UserSettings.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/StatusFrame.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QFrame>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTest>

namespace {


QAction* Act(QWidget* w, const char* name)
{
    return w->findChild<QAction*>(QString::fromLatin1(name));
}

QString Panel(QWidget* w, const char* name)
{
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}


// Resizes the window and waits until its layout has followed.
bool ResizeTo(QWidget* w, const QSize& size)
{
    w->resize(size);
    const bool followed = QTest::qWaitFor([w, size] { return w->size() == size; }, TestWaitMs());
    QApplication::processEvents();
    return followed && w->size() == size;
}

// A main window of a real size for the print window to cover.
class CoveredFrame : public StatusFrame {
public:
    QWidget* widget() override { return &main; }
    QWidget main;
};

// Answers every message with OK and notes, at the first one, whether the
// print window's page was still covered and not yet drawn.
class CoverWatch : public MessageSink {
public:
    int msgBox(const QString& text, int, const QString&) override
    {
        texts << text;
        auto* w = qobject_cast<Myprn*>(QApplication::activeModalWidget());
        if (w && texts.size() == 1) {
            auto* cover = w->findChild<QFrame*>(QStringLiteral("FrmGai"));
            covered = cover && cover->isVisible() && cover->geometry() == w->rect();
            pageDrawn = !w->picture()->pixmap().isNull();
        }
        return MB::OK;
    }
    InputAnswer inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QStringList texts;
    bool covered = false;
    bool pageDrawn = true;
};

}  // namespace

class TestMyprn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void previewPagesAndPrintsOperatorList();
    void pageRange_data();
    void pageRange();
    void directPrintPrintsAndCloses();
    void noPrinterStopsTheHandOver();
    void badSqlGivesAMessage();
    void closeQuestionAndSave_data();
    void closeQuestionAndSave();
    void exportPicture();
    void fileThatIsNoTextPrintsWithTheDefault();
    void eachMenuKeyReachesOneCommand();
    void pageStandsInTheMiddleWithItsBarsBeside_data();
    void pageStandsInTheMiddleWithItsBarsBeside();
    void redrawingKeepsTheScrollPosition();
    void statusPanelsShareTheBarInThirds_data();
    void statusPanelsShareTheBarInThirds();
    void redrawAfterPrintingOnePageShowsThatPage();
    void printerOrientationWins_data();
    void printerOrientationWins();
    void emptyTemplatePrintsAnEmptyLayout();
    void windowCoversTheMainWindow();
    void coverHidesThePageUntilItIsDrawn();
    void templatePrinterTakesThePrint_data();
    void templatePrinterTakesThePrint();
    void printerLineBeforeAnotherLayoutsIdHolds_data();
    void printerLineBeforeAnotherLayoutsIdHolds();
    void templateThatCannotBeMadeClosesTheWindow();
    void customPaperPrintsInWholeMillimetres_data();
    void customPaperPrintsInWholeMillimetres();
    void customPaperThatCannotBeAddedIsTold_data();
    void customPaperThatCannotBeAddedIsTold();
    void failureWhileDrawingKeepsWhatWasDrawn_data();
    void failureWhileDrawingKeepsWhatWasDrawn();
    void messagesBreakWithCarriageReturns_data();
    void messagesBreakWithCarriageReturns();

private:
    // Gives the layout file plst.vxp orientation `orientation` and assigns it
    // on this computer to printer 测试打印机 with the orientation switch `follow`.
    void assignLayout(int orientation, bool follow, const QByteArray& firstLine = QByteArray());
    // Gives the layout file plst.vxp the paper `paper` of width x height millimetres.
    void setPaper(const QString& paper, const QString& width, const QString& height);
    // Stages `rows` operator-like rows and opens the print window; `during` runs inside it.
    void runPrint(int rows, const std::function<void(Myprn*)>& during, int myCmd = 0,
                  const QString& sql = QStringLiteral("select F1,F2,F3 from Plist order by F0"));
    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<FakePrinters::Installation> printers;
};

void TestMyprn::init()
{
    set = std::make_unique<FreshAccountSet>();
    set->loginAs(QStringLiteral("001"));
    set->app().CompanyName = QStringLiteral("维罗仓储有限公司");
    // Printers start in their own default orientation, whatever an earlier test stored.
    DeleteSetting(QStringLiteral("Vorlixstore"), QStringLiteral("PrinterOrientation"));
    printers.reset();  // the previous test's printers go first, so they put back the real ones
    printers = std::make_unique<FakePrinters::Installation>(set->folder());
    // The list layout is the plain default template (A4 upright, ten columns), under a layout file's name.
    QVERIFY(InstallPrintFiles(set->programFolder(), {QStringLiteral("vxp.dat")}));
    QVERIFY(QFile::copy(set->programFolder() + QStringLiteral("vxp.dat"), set->programFolder() + QStringLiteral("plst.vxp")));
}

void TestMyprn::runPrint(int rows, const std::function<void(Myprn*)>& during, int myCmd, const QString& sql)
{
    PlistPrint job(set->app());
    job.Pid = QStringLiteral("操作员档案");
    job.RptFile = set->app().AppFolder + QStringLiteral("plst.vxp");
    job.setValue(QStringLiteral("Caption"), QStringLiteral("操作员档案"));
    for (int i = 1; i <= rows; ++i)
        job.addRow({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("操作员%1").arg(i),
                    QStringLiteral("备注")});
    job.PrnSQL = sql;
    job.MyCmd = myCmd;
    bool ran = false;
    if (during)
        WhenModal([&](QWidget* w) {
            auto* window = qobject_cast<Myprn*>(w);
            QVERIFY(window);
            ran = true;
            if (myCmd == 0)
                QVERIFY(WaitForPreview(window));
            during(window);
            if (window->isVisible())
                window->close();
        });
    QVERIFY(job.show(nullptr));
    if (during)
        QVERIFY(ran);
}

void TestMyprn::previewPagesAndPrintsOperatorList()
{
    // 35 rows a page in the list layout: 80 rows make three pages.
    runPrint(80, [this](Myprn* w) {
        QCOMPARE(w->engine().MainPages, 3);
        QCOMPARE(Panel(w, "Panel3"), QStringLiteral("共 3 页 第 1 页"));
        QCOMPARE(Panel(w, "Panel1"), QStringLiteral("测试打印机 ( 纵向 )"));
        QCOMPARE(Panel(w, "Panel2"), QStringLiteral("纸张：A4(210mm X 297mm)   打印方向：纵向"));
        QCOMPARE(Act(w, "Menu_print")->text(), QStringLiteral("&P.全部打印"));
        QVERIFY(!Act(w, "Menu_Home")->isEnabled());
        const QImage first = w->pageImage();
        Act(w, "Menu_End")->trigger();
        QCOMPARE(Panel(w, "Panel3"), QStringLiteral("共 3 页 第 3 页"));
        QVERIFY(!Act(w, "Menu_Down")->isEnabled());
        Act(w, "Menu_UP")->trigger();
        QCOMPARE(w->engine().CurPage, 2);
        Act(w, "Menu_Home")->trigger();
        QCOMPARE(w->pageImage(), first);  // the same page from the same rows

        Act(w, "Menu_print")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("打印完成！"));
        QCOMPARE(w->engine().CurPage, 1);
        QCOMPARE(printers->printers->jobs.size(), 1);
        QCOMPARE(PdfPageCount(printers->printers->jobs[0], set->folder()), 3);
    });
}

void TestMyprn::pageRange_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");  // "" none
    QTest::addColumn<int>("pages");        // pages printed, -1 none
    QTest::newRow("2-3") << "2-3" << "" << 2;
    QTest::newRow("words around") << "第2页到3页" << "" << 2;
    QTest::newRow("one number") << "3" << "输入格式不正确！" << -1;
    QTest::newRow("three numbers") << "1 2 3" << "输入格式不正确！" << -1;
    QTest::newRow("from 0") << "0-2" << "输入的页码范围不正确！" << -1;
    QTest::newRow("backwards") << "3-2" << "输入的页码范围不正确！" << -1;
    QTest::newRow("too large") << "1-99999999999" << "输入的页码范围不正确！" << -1;
    QTest::newRow("cancel") << "" << "" << -1;
}

void TestMyprn::pageRange()
{
    QFETCH(QString, answer);
    QFETCH(QString, message);
    QFETCH(int, pages);
    runPrint(80, [&](Myprn* w) {
        MessageScript msgs;
        msgs.expectInput(QStringLiteral("共有 3 页可打印"), answer, !answer.isEmpty());
        if (!message.isEmpty())
            msgs.expect(message);
        Act(w, "Menu_SelectPrint2")->trigger();
        QCOMPARE(msgs.pending(), 0);
        if (pages < 0) {
            QCOMPARE(printers->printers->jobs.size(), 0);
        } else {
            QCOMPARE(printers->printers->jobs.size(), 1);
            QCOMPARE(PdfPageCount(printers->printers->jobs[0], set->folder()), pages);
        }
    });
}

// Direct printing shows no page: "正在连接到打印机…" in a 10-point font over
// the cover, then it prints every page and closes.
void TestMyprn::directPrintPrintsAndCloses()
{
    bool closed = false;
    bool connectingShown = false;
    runPrint(40, [&](Myprn* w) {
        auto* connecting = w->findChild<QLabel*>(QStringLiteral("LabConnecting"));
        QVERIFY(connecting);
        QCOMPARE(connecting->text(), QStringLiteral("        正在连接到打印机…"));
        QCOMPARE(connecting->font().pointSize(), 10);
        auto* cover = w->findChild<QFrame*>(QStringLiteral("FrmGai"));
        // Watched until it closes; a busy machine only makes that later.
        for (const QDeadlineTimer until(30000); w->isVisible() && !until.hasExpired();) {
            if (connecting->isVisible() && !connectingShown) {
                connectingShown = true;
                QVERIFY(cover->isVisible());
                QVERIFY(!w->picture()->isVisible());
                // The text stands above the cover.
                const QPoint centre = connecting->mapTo(w, connecting->rect().center());
                QCOMPARE(w->childAt(centre), connecting);
            }
            QTest::qWait(5);
        }
        closed = !w->isVisible();
    }, 1);
    QVERIFY(connectingShown);
    QVERIFY(closed);
    QCOMPARE(printers->printers->jobs.size(), 1);
    QCOMPARE(PdfPageCount(printers->printers->jobs[0], set->folder()), 2);
}

void TestMyprn::noPrinterStopsTheHandOver()
{
    printers.reset();
    FakePrinters::Installation none(set->folder(), false);
    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起,这台电脑没有安装打印机"));
    PlistPrint job(set->app());
    job.addRow({QStringLiteral("x")});
    QVERIFY(!job.show(nullptr));
    QCOMPARE(msgs.count(), 1);
}

void TestMyprn::badSqlGivesAMessage()
{
    MessageScript msgs;
    msgs.expect(QStringLiteral("查询语句有误"));
    runPrint(3, [&](Myprn* w) {
        QCOMPARE(msgs.pending(), 0);
        QVERIFY(w->engine().myrs.isEmpty());
    }, 0, QStringLiteral("select F1 from NoSuchTable"));
}

void TestMyprn::closeQuestionAndSave_data()
{
    QTest::addColumn<int>("close");    // answer to "需要保存吗"
    QTest::addColumn<int>("confirm");  // answer to "真的保存当前设置吗", 0 not asked
    QTest::addColumn<bool>("unwritable");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("cancel keeps the window") << int(MB::Cancel) << 0 << false << false << false;
    QTest::newRow("no closes unsaved") << int(MB::No) << 0 << false << true << false;
    QTest::newRow("yes then OK saves and closes") << int(MB::Yes) << int(MB::OK) << false << true << true;
    QTest::newRow("yes then cancel closes unsaved") << int(MB::Yes) << int(MB::Cancel) << false << true << false;
    QTest::newRow("a save that cannot write keeps the window") << int(MB::Yes) << int(MB::OK) << true << false << false;
}

// Closing a changed layout asks whether to save; only Cancel, or a confirmed
// save that could not write the file, keeps the window open.
void TestMyprn::closeQuestionAndSave()
{
    QFETCH(int, close);
    QFETCH(int, confirm);
    QFETCH(bool, unwritable);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    const QString file = set->app().AppFolder + QStringLiteral("plst.vxp");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    runPrint(5, [&](Myprn* w) {
        MessageScript msgs;
        w->engine().PaperName = QStringLiteral("B5");
        w->engine().ReSet = true;
        w->ReDrawPic();
        QVERIFY(Act(w, "Menu_SaveSet")->isVisible());
        if (unwritable)
            w->engine().RptFile = set->folder() + QStringLiteral("no such folder/plst.vxp");
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), close);
        if (confirm != 0)
            msgs.expect(QStringLiteral("真的保存当前设置吗"), confirm);
        if (unwritable)
            msgs.expect(QStringLiteral("无法写入打印模版文件"));
        w->close();
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(!w->isVisible(), closes);
        if (!closes) {
            QVERIFY(Act(w, "Menu_SaveSet")->isVisible());
            msgs.expect(QStringLiteral("需要保存吗"), MB::No);
            w->close();
            QVERIFY(!w->isVisible());
        }
    });
    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    const QByteArray text = after.readAll();
    QCOMPARE(text.contains("PAPER=B5\r\n"), saved);
    QCOMPARE(text == before, !saved);
    QFile old(file + QStringLiteral("_OLD"));
    QCOMPARE(old.exists(), saved);
    if (saved) {
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), before);
    }
}

void TestMyprn::exportPicture()
{
    const QString target = set->folder() + QStringLiteral("page.jpg");
    runPrint(5, [&](Myprn* w) {
        MessageScript msgs;
        DialogScript dialogs;
        dialogs.saveFile(target).saveFile(target).saveFile(QString());
        Act(w, "Menu_ToJPG")->trigger();
        QImage written(target);
        QCOMPARE(written.size(), w->pageImage().size());
        QFile jpeg(target);
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        QVERIFY(jpeg.read(3) == QByteArray("\xff\xd8\xff"));
        msgs.expect(QStringLiteral("目标文件夹已经存在同名图片文件"));
        Act(w, "Menu_ToJPG")->trigger();
        Act(w, "Menu_ToJPG")->trigger();  // cancelled: nothing
        QCOMPARE(msgs.count(), 1);
        QCOMPARE(dialogs.titles.value(0), QStringLiteral("导出为图片文件"));
    });
}

// A layout file overwritten by some binary file is refused by name; the
// print goes on with the shipped default layout and the file stays as it is.
void TestMyprn::fileThatIsNoTextPrintsWithTheDefault()
{
    const QString file = set->app().AppFolder + QStringLiteral("plst.vxp");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QByteArray binary = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 24).repeated(40);
    f.write(binary);
    f.close();
    MessageScript msgs;
    msgs.expect(QLatin1Char('[') + file + QStringLiteral("]不是有效的Vorlix打印模板文件（文件不是文本）！"));
    runPrint(5, [&](Myprn* w) {
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(w->engine().RptFile, QString());
        Act(w, "Menu_print")->trigger();
    });
    QCOMPARE(msgs.count(), 1);
    QVERIFY(msgs.recorded()[0].text.contains(QStringLiteral("本次使用默认模板打印。")));
    QCOMPARE(printers->printers->jobs.size(), 1);
    const QString text = RunTool(QStringLiteral("pdftotext"), {printers->printers->jobs[0], QStringLiteral("-")});
    for (int i = 1; i <= 5; ++i)
        QVERIFY2(text.contains(QStringLiteral("操作员%1").arg(i)), qPrintable(text));
    QCOMPARE(QFileInfo(file).size(), binary.size());
}

// Alt and a letter reach one command of the menu bar; the layout's save
// command, shown while the layout is changed, shares S with the settings
// menu, and Alt+S then goes from one to the other.
void TestMyprn::eachMenuKeyReachesOneCommand()
{
    runPrint(80, [&](Myprn* w) {
        w->engine().ReSet = true;
        w->ReDrawPic();
        auto* bar = w->findChild<QMenuBar*>();
        QVERIFY(bar);
        QStringList seen;
        for (QAction* a : bar->actions()) {
            if (!a->isVisible() || a->isSeparator() || a == Act(w, "Menu_SaveSet"))
                continue;
            const QString key = QKeySequence::mnemonic(a->text()).toString();
            QVERIFY2(!key.isEmpty(), qPrintable(a->text()));
            QVERIFY2(!seen.contains(key), qPrintable(key + QStringLiteral(" twice: ") + a->text()));
            seen << key;
        }
        QVERIFY(Act(w, "Menu_SaveSet")->isVisible());
        QCOMPARE(Act(w, "Menu_SaveSet")->text(), QStringLiteral("&S.保存设置"));
        QCOMPARE(QKeySequence::mnemonic(w->findChild<QMenu*>(QStringLiteral("menu_Set"))->title()),
                 QKeySequence(Qt::ALT | Qt::Key_S));
        MessageScript msgs;
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->close();
    });
}

void TestMyprn::pageStandsInTheMiddleWithItsBarsBeside_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("across");  // the page is wider than the window
    QTest::newRow("narrow high page: bar at its right") << QSize(1300, 700) << false;
    QTest::newRow("wide low page: bar under it") << QSize(600, 1500) << true;
}

// An A4 page (794 x 1123 pixels) in a window with room to spare on one side
// stands in the middle of it, and the scroll bar it needs, 5 mm (19 pixels)
// thick, lies along the page's own edge and reaches across the whole window
// the other way.
void TestMyprn::pageStandsInTheMiddleWithItsBarsBeside()
{
    QFETCH(QSize, window);
    QFETCH(bool, across);
    runPrint(5, [&](Myprn* w) {
        QVERIFY(ResizeTo(w, window));
        auto* desk = w->findChild<QWidget*>(QStringLiteral("Desk"));
        auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("Scroll"));
        auto* pic = w->findChild<QLabel*>(QStringLiteral("Pic"));
        QVERIFY(desk && scroll && pic);
        const int fiveMm = qRound(5 * 96 / 25.4);
        const QRect page(pic->mapTo(desk, QPoint(0, 0)), pic->size());
        QScrollBar* shown = across ? scroll->horizontalScrollBar() : scroll->verticalScrollBar();
        QScrollBar* hidden = across ? scroll->verticalScrollBar() : scroll->horizontalScrollBar();
        QVERIFY(shown->isVisible());
        QVERIFY(!hidden->isVisible());
        const QRect bar(shown->mapTo(desk, QPoint(0, 0)), shown->size());
        if (across) {
            // Centred from top to bottom, the bar along the page's lower edge
            // and as wide as the window.
            QCOMPARE(page.left(), 0);
            QCOMPARE(page.top(), (desk->height() - page.height()) / 2);
            QCOMPARE(bar, QRect(0, page.bottom() + 1, desk->width(), fiveMm));
        } else {
            // Centred from left to right with its bar, the bar along the
            // page's right edge and as high as the window.
            QCOMPARE(page.top(), 0);
            QCOMPARE(page.left(), (desk->width() - page.width() - fiveMm) / 2);
            QCOMPARE(bar, QRect(page.right() + 1, 0, fiveMm, desk->height()));
        }
    });
}

// A redraw after a change, and a page step, show the page where the reader had scrolled to.
void TestMyprn::redrawingKeepsTheScrollPosition()
{
    runPrint(80, [&](Myprn* w) {
        QVERIFY(ResizeTo(w, QSize(1000, 600)));
        QScrollBar* down = w->findChild<QScrollArea*>(QStringLiteral("Scroll"))->verticalScrollBar();
        down->setValue(300);
        w->engine().ReSet = true;
        w->ReDrawPic();
        QCOMPARE(down->value(), 300);
        Act(w, "Menu_Down")->trigger();
        QCOMPARE(w->engine().CurPage, 2);
        QCOMPARE(down->value(), 300);
        MessageScript msgs;
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->close();
    });
}

void TestMyprn::statusPanelsShareTheBarInThirds_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("560") << 560;
    QTest::newRow("1000") << 1000;
    QTest::newRow("1001") << 1001;
    QTest::newRow("1002") << 1002;
}

// The printer, the paper and the page each get a third of the status bar's
// whole width, side by side from its left edge, also when a text is longer
// than its third.
void TestMyprn::statusPanelsShareTheBarInThirds()
{
    QFETCH(int, width);
    runPrint(80, [&](Myprn* w) {
        QVERIFY(ResizeTo(w, QSize(width, 500)));
        auto* bar = w->findChild<QStatusBar*>(QStringLiteral("StBar"));
        QCOMPARE(bar->geometry().left(), 0);
        QCOMPARE(bar->width(), width);
        int left = 0;
        for (const char* name : {"Panel1", "Panel2", "Panel3"}) {
            const QRect panel = w->findChild<QLabel*>(QString::fromLatin1(name))->geometry();
            QVERIFY2(panel.left() == left && std::abs(panel.width() - width / 3.0) < 1,
                     qPrintable(QStringLiteral("%1: %2 wide at %3").arg(QString::fromLatin1(name)).arg(panel.width()).arg(panel.left())));
            left = panel.right() + 1;
        }
        QCOMPARE(left, width);
        QVERIFY(!Panel(w, "Panel2").isEmpty());
    });
}

// Printing walks the rows past the last page; a redraw afterwards (a layout
// change, a new logo) shows the one page again, not an empty page 2.
void TestMyprn::redrawAfterPrintingOnePageShowsThatPage()
{
    runPrint(5, [&](Myprn* w) {
        const QImage shown = w->pageImage();
        Act(w, "Menu_print")->trigger();
        QCOMPARE(printers->printers->jobs.size(), 1);
        w->ReDrawPic();
        QCOMPARE(w->engine().CurPage, 1);
        QCOMPARE(w->pageImage(), shown);
        QCOMPARE(Panel(w, "Panel3"), QString());
        QVERIFY(!Act(w, "Menu_End")->isVisible());
    });
}

void TestMyprn::customPaperPrintsInWholeMillimetres_data()
{
    QTest::addColumn<QString>("paper");   // the template's PAPER
    QTest::addColumn<QString>("width");   // its PAPERW and PAPERH
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("formsBefore");  // the program's custom forms before the print
    QTest::addColumn<QSizeF>("printed");       // the printed page, millimetres
    QTest::addColumn<QString>("formsAfter");
    QTest::newRow("new custom form, rounded and added")
        << "Vorlo票据" << "100.4" << "150.6" << "" << QSizeF(100, 151) << "Vorlo票据|100000|151000";
    QTest::newRow("a half goes to the even millimetre")
        << "Vorlo票据" << "100.5" << "151.5" << "" << QSizeF(100, 152) << "Vorlo票据|100000|152000";
    QTest::newRow("a form of that size is used under its own name")
        << "Vorlo票据" << "80.4" << "49.6" << "Vorlo标签|80000|50000" << QSizeF(80, 50) << "Vorlo标签|80000|50000";
    QTest::newRow("any other name keeps the layout's measures")
        << "票据" << "100.4" << "150.6" << "" << QSizeF(100.4, 150.6) << "";
}

// A layout on custom paper is printed on a form of its size in whole
// millimetres: the printer's form of that size when there is one, else its
// own form, which the preview's page set-up has added to the program's
// custom forms.
void TestMyprn::customPaperPrintsInWholeMillimetres()
{
    QFETCH(QString, paper);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, formsBefore);
    QFETCH(QSizeF, printed);
    QFETCH(QString, formsAfter);
    const QString app = QStringLiteral("Vorlixstore");
    DeleteSetting(app, QStringLiteral("PaperForms"));
    const auto cleanup = qScopeGuard([&app] { DeleteSetting(app, QStringLiteral("PaperForms")); });
    if (!formsBefore.isEmpty())
        SaveSetting(app, QStringLiteral("PaperForms"), QStringLiteral("Forms"), formsBefore);
    setPaper(paper, width, height);
    QString formsInPreview;
    runPrint(3, [&](Myprn* w) {
        formsInPreview = GetSetting(app, QStringLiteral("PaperForms"), QStringLiteral("Forms"));
        Act(w, "Menu_print")->trigger();
    });
    QCOMPARE(formsInPreview, formsAfter);
    QCOMPARE(printers->printers->jobs.size(), 1);
    // pdfinfo reads the page size in points, which the PDF holds in whole
    // points: a third of a millimetre either way.
    const QString info = RunTool(QStringLiteral("pdfinfo"), {printers->printers->jobs[0]});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    QVERIFY2(m.hasMatch(), qPrintable(info));
    const double mm = 25.4 / 72;
    QVERIFY2(std::abs(m.captured(1).toDouble() * mm - printed.width()) < 0.3 &&
                 std::abs(m.captured(2).toDouble() * mm - printed.height()) < 0.3,
             qPrintable(m.captured(0)));
    QCOMPARE(GetSetting(app, QStringLiteral("PaperForms"), QStringLiteral("Forms")), formsAfter);
}

void TestMyprn::setPaper(const QString& paper, const QString& width, const QString& height)
{
    const QString file = set->app().AppFolder + QStringLiteral("plst.vxp");
    QStringList lines;
    QVERIFY(TemplateFile::ReadFile(file, lines));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1String("PAPER=")))
            line = QStringLiteral("PAPER=") + paper;
        else if (line.startsWith(QLatin1String("PAPERW=")))
            line = QStringLiteral("PAPERW=") + width;
        else if (line.startsWith(QLatin1String("PAPERH=")))
            line = QStringLiteral("PAPERH=") + height;
    }
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QStringEncoder("GB18030")(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

void TestMyprn::customPaperThatCannotBeAddedIsTold_data()
{
    QTest::addColumn<int>("myCmd");
    QTest::addColumn<int>("told");  // times the message is shown
    // The preview's page set-up puts the paper on the printer once.
    QTest::newRow("preview") << 0 << 1;
    // Printing puts it there for the page and again for the job.
    QTest::newRow("direct printing") << 1 << 2;
}

// A layout's custom paper whose form cannot be added (a custom form of that
// name and another size is there) is told when the print sets up its page:
// the preview keeps the layout's paper, a print prints nothing, and the
// custom form there stays as it was.
void TestMyprn::customPaperThatCannotBeAddedIsTold()
{
    QFETCH(int, myCmd);
    QFETCH(int, told);
    const QString app = QStringLiteral("Vorlixstore");
    const QString forms = QStringLiteral("Vorlo甲|80000|50000");
    SaveSetting(app, QStringLiteral("PaperForms"), QStringLiteral("Forms"), forms);
    const auto cleanup = qScopeGuard([&app] { DeleteSetting(app, QStringLiteral("PaperForms")); });
    setPaper(QStringLiteral("Vorlo甲"), QStringLiteral("150"), QStringLiteral("200"));
    MessageScript msgs;
    for (int i = 0; i < told; ++i)
        msgs.expect(QStringLiteral("找不到自定义纸张类型"));
    runPrint(3, [&](Myprn* w) {
        if (myCmd == 0) {
            QCOMPARE(msgs.count(), told);
            QCOMPARE(w->engine().pageWidth(), 150.0);
            QCOMPARE(w->engine().pageHeight(), 200.0);
            QCOMPARE(w->pageImage().isNull(), false);
        } else {
            QVERIFY(QTest::qWaitFor([w] { return !w->isVisible(); }, TestWaitMs()));
        }
    }, myCmd);
    QCOMPARE(msgs.count(), told);
    for (const RecordedMessage& m : msgs.recorded()) {
        QCOMPARE(m.text, QStringLiteral("找不到自定义纸张类型“Vorlo甲”！"));
        QCOMPARE(m.icon(), int(MB::Exclamation));
        QCOMPARE(m.title, QStringLiteral("操作失败"));
    }
    QCOMPARE(printers->printers->jobs.size(), 0);
    QCOMPARE(GetSetting(app, QStringLiteral("PaperForms"), QStringLiteral("Forms")), forms);
}

void TestMyprn::assignLayout(int orientation, bool follow, const QByteArray& firstLine)
{
    const QString file = set->app().AppFolder + QStringLiteral("plst.vxp");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    QVERIFY(bytes.contains("ORIENTATION=1\r\n"));
    bytes.replace("ORIENTATION=1\r\n", "ORIENTATION=" + QByteArray::number(orientation) + "\r\n");
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(firstLine + bytes);
    f.close();
    set->db().execute(QStringLiteral("insert into PrintSet (Pid,Puser,Pcomputer,Pname,Pfile,I4) values (?,?,?,?,?,?)"),
                      {QStringLiteral("操作员档案"), QStringLiteral("001"), ComputerName(), QStringLiteral("测试打印机"),
                       QStringLiteral("plst.vxp"), follow ? 1 : 0});
}

void TestMyprn::printerOrientationWins_data()
{
    QTest::addColumn<int>("layout");   // the template's ORIENTATION
    QTest::addColumn<bool>("follow");  // the printer's orientation follows the layout
    QTest::addColumn<int>("stored");   // the printer's default before, 0 never stored
    QTest::addColumn<int>("shown");    // orientation of the page shown and printed
    QTest::newRow("landscape layout, portrait printer") << 2 << false << 0 << 1;
    QTest::newRow("portrait layout, landscape printer") << 1 << false << 2 << 2;
    QTest::newRow("landscape layout turns the printer") << 2 << true << 1 << 2;
    QTest::newRow("portrait layout turns the printer back") << 1 << true << 2 << 1;
    QTest::newRow("same orientation") << 2 << false << 2 << 2;
}

// Once the layout's paper is on the printer, the printer's orientation wins:
// the page turns to it and the layout takes it. With the switch "根据版式调
// 整打印机默认方向" on, the layout's orientation first becomes the printer's
// default, so the layout keeps its own. The status bar shows the printer's
// orientation in panel 1 and the page's in panel 2; the paper gets the page
// as shown.
void TestMyprn::printerOrientationWins()
{
    QFETCH(int, layout);
    QFETCH(bool, follow);
    QFETCH(int, stored);
    QFETCH(int, shown);
    const QString printer = QStringLiteral("测试打印机");
    if (stored != 0)
        PrinterSettings::SetDefaultOrientation(printer, stored);
    assignLayout(layout, follow);
    const QString word = shown == 1 ? QStringLiteral("纵向") : QStringLiteral("横向");
    runPrint(5, [&](Myprn* w) {
        QCOMPARE(w->engine().Porientation, shown);
        QCOMPARE(w->engine().Sorientation, shown);
        const QSize page = w->pageImage().size();
        QCOMPARE(page.width() < page.height(), shown == 1);
        QCOMPARE(Panel(w, "Panel1"), printer + QStringLiteral(" ( ") + word + QStringLiteral(" )"));
        QVERIFY2(Panel(w, "Panel2").endsWith(QStringLiteral("打印方向：") + word), qPrintable(Panel(w, "Panel2")));
        Act(w, "Menu_print")->trigger();
        QCOMPARE(w->engine().Porientation, shown);
    });
    QCOMPARE(PrinterSettings::DefaultOrientation(printer), follow ? layout : stored == 0 ? 1 : stored);
    QCOMPARE(printers->printers->jobs.size(), 1);
    const QImage paper = RasterisePdfPage(printers->printers->jobs[0], 1, 20, set->folder());
    QVERIFY(!paper.isNull());
    QCOMPARE(paper.width() < paper.height(), shown == 1);
}

// An empty layout file is an empty layout: no message, the page shows
// nothing and the print is that one page, whatever the rows.
void TestMyprn::emptyTemplatePrintsAnEmptyLayout()
{
    const QString file = set->app().AppFolder + QStringLiteral("plst.vxp");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    MessageScript msgs;
    runPrint(80, [&](Myprn* w) {
        QCOMPARE(w->engine().RptFile, file);
        QCOMPARE(int(w->engine().GdM.size()), 2 + 4);  // the named values and the automatic ones
        QCOMPARE(Act(w, "Menu_print")->text(), QStringLiteral("&P.打印"));
        Act(w, "Menu_print")->trigger();
        QCOMPARE(w->windowTitle(), QStringLiteral("打印完成！"));
    });
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(printers->printers->jobs.size(), 1);
    QCOMPARE(PdfPageCount(printers->printers->jobs[0], set->folder()), 1);
}

// The print window stands over the main window; resized by hand it snaps back.
void TestMyprn::windowCoversTheMainWindow()
{
    CoveredFrame frame;
    frame.main.setGeometry(60, 50, 1100, 780);
    frame.main.show();
    set->app().MainWindow = &frame;
    const auto restore = qScopeGuard([this] { set->app().MainWindow = nullptr; });
    runPrint(5, [&](Myprn* w) {
        QCOMPARE(w->geometry(), frame.main.geometry());
        w->resize(700, 500);
        QTRY_COMPARE_WITH_TIMEOUT(w->geometry(), frame.main.geometry(), TestWaitMs());
        QCOMPARE(w->findChild<QFrame*>(QStringLiteral("FrmGai"))->isVisible(), false);
    });
}

// While the template is loaded the borderless cover lies over the whole
// window, and the page is not drawn yet; with page 1 drawn the cover goes.
void TestMyprn::coverHidesThePageUntilItIsDrawn()
{
    QVERIFY(QFile::remove(set->app().AppFolder + QStringLiteral("plst.vxp")));  // made again, with a message
    auto watch = std::make_unique<CoverWatch>();
    CoverWatch* seen = watch.get();
    std::unique_ptr<MessageSink> previous = InstallMessages(std::move(watch));
    const auto restore = qScopeGuard([&previous] { InstallMessages(std::move(previous)); });
    runPrint(5, [&](Myprn* w) {
        QCOMPARE(seen->texts.size(), 1);
        QVERIFY(seen->texts[0].contains(QStringLiteral("系统自动建立！")));
        QVERIFY(seen->covered);
        QVERIFY(!seen->pageDrawn);
        QVERIFY(!w->findChild<QFrame*>(QStringLiteral("FrmGai"))->isVisible());
        QVERIFY(!w->picture()->pixmap().isNull());
    });
}

void TestMyprn::templatePrinterTakesThePrint_data()
{
    QTest::addColumn<bool>("follow");
    QTest::addColumn<QString>("printer");  // the printer of the page set-up and the print
    QTest::newRow("switch off: the template's printer") << false << "Label Printer";
    // Turning the printer's default orientation selects the layout's printer again.
    QTest::newRow("switch on: the layout's printer") << true << "测试打印机";
}

// A template's PRINTER line picks the printer of this print; the layout's
// own printer stays the one assigned.
void TestMyprn::templatePrinterTakesThePrint()
{
    QFETCH(bool, follow);
    QFETCH(QString, printer);
    printers.reset();
    printers = std::make_unique<FakePrinters::Installation>(set->folder(), true, QStringList{QStringLiteral("Label Printer")});
    assignLayout(1, follow, "PRINTER=LABEL printer\r\n");
    runPrint(5, [&](Myprn* w) {
        QCOMPARE(w->engine().MyPrinterName, QStringLiteral("测试打印机"));
        QCOMPARE(Panel(w, "Panel1"), printer + QStringLiteral(" ( 纵向 )"));
        Act(w, "Menu_print")->trigger();
    });
    QCOMPARE(printers->printers->jobPrinters, QStringList{printer});
}

void TestMyprn::printerLineBeforeAnotherLayoutsIdHolds_data()
{
    QTest::addColumn<QByteArray>("head");  // the template's first lines; PID=客户档案 in GBK
    QTest::addColumn<QString>("printer");  // the printer of the page set-up and the print
    QTest::newRow("PRINTER before the PID line") << QByteArray("PRINTER=LABEL printer\r\nPID=\xbf\xcd\xbb\xa7\xb5\xb5\xb0\xb8\r\n")
                                                 << "Label Printer";
    QTest::newRow("PRINTER after the PID line") << QByteArray("PID=\xbf\xcd\xbb\xa7\xb5\xb5\xb0\xb8\r\nPRINTER=LABEL printer\r\n")
                                                << "测试打印机";
}

// A template made for another layout is told by the printing window's
// caption; the header lines read before its PID line hold, its PRINTER line
// too: the print goes to that printer. Nothing after the PID line is read.
void TestMyprn::printerLineBeforeAnotherLayoutsIdHolds()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, printer);
    printers.reset();
    printers = std::make_unique<FakePrinters::Installation>(set->folder(), true, QStringList{QStringLiteral("Label Printer")});
    assignLayout(1, false, head);
    MessageScript msgs;
    msgs.expect(QStringLiteral("对不起！Vorlix模版文件中的设置不是针对“操作员档案”的！\r\r请重安装软件或与Vorlix客服联系！"));
    runPrint(5, [&](Myprn* w) {
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(w->engine().MyPrinterName, QStringLiteral("测试打印机"));
        QCOMPARE(Panel(w, "Panel1"), printer + QStringLiteral(" ( 纵向 )"));
        Act(w, "Menu_print")->trigger();
    });
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.recorded()[0].text,
             QStringLiteral("对不起！Vorlix模版文件中的设置不是针对“操作员档案”的！\r\r请重安装软件或与Vorlix客服联系！"));
    QCOMPARE(printers->printers->jobPrinters, QStringList{printer});
}

// A missing template is made from the default one; when that copy fails the
// print window tells the error at the file checks' step and closes itself,
// never telling of a file made.
void TestMyprn::templateThatCannotBeMadeClosesTheWindow()
{
    const QString file = set->app().AppFolder + QStringLiteral("gone/plst.vxp");
    MessageScript msgs;
    msgs.expect(QStringLiteral("\r出错行数:101"));
    PlistPrint job(set->app());
    job.Pid = QStringLiteral("操作员档案");
    job.RptFile = file;
    job.setValue(QStringLiteral("Caption"), QStringLiteral("操作员档案"));
    job.addRow({QStringLiteral("001"), QStringLiteral("操作员1"), QStringLiteral("备注")});
    job.PrnSQL = QStringLiteral("select F1,F2,F3 from Plist order by F0");
    // The window closes by itself: show() returns with nobody closing it.
    QVERIFY(job.show(nullptr));
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 1);
    const RecordedMessage& m = msgs.recorded()[0];
    QCOMPARE(m.text, QStringLiteral("无法写入文件 ") + file +
                         QStringLiteral("：文件夹不存在。\r\r请把以上出错信息反馈给Vorlix客服以便确认出错原因!\r") + file +
                         QStringLiteral("    测试打印机\r出错行数:101"));
    QCOMPARE(m.icon(), int(MB::Information));
    QCOMPARE(printers->printers->jobs.size(), 0);
}

void TestMyprn::failureWhileDrawingKeepsWhatWasDrawn_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("drawn");     // texts of the first record, on the page
    QTest::addColumn<QStringList>("notDrawn");  // what follows the failure
    QString wide = QStringLiteral("select F1, F2");
    for (int c = 2; c < 50; ++c)
        wide += QStringLiteral(", 'x' as c%1").arg(c);
    wide += QStringLiteral(", '尾'||F1 as c50, '溢出' as c51 from Plist order by F0");
    const QStringList after{QStringLiteral("操作员2"), QStringLiteral("尾002"), QStringLiteral("页脚说明")};
    QTest::newRow("a column past 50") << wide
                                      << QStringList{QStringLiteral("001"), QStringLiteral("操作员1"),
                                                     QStringLiteral("尾001")}
                                      << after;
    QTest::newRow("an operand column the rows lack")
        << QStringLiteral("select F1, F2, 'F1&XX' as 自动连接 from Plist order by F0")
        << QStringList{QStringLiteral("001"), QStringLiteral("操作员1")} << after;
    QTest::newRow("an operand pair without &")
        << QStringLiteral("select F1, F2, 'F1' as 自动连接 from Plist order by F0")
        << QStringList{QStringLiteral("001"), QStringLiteral("操作员1")} << after;
}

// A column that cannot be drawn ends the drawing of the page where it
// happened: the first record's fields before it stay on the page, in the
// preview and on paper; no later record, and no constant, is drawn.
void TestMyprn::failureWhileDrawingKeepsWhatWasDrawn()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, drawn);
    QFETCH(QStringList, notDrawn);
    const QStringList lines{
        QStringLiteral("PID=操作员档案"), QStringLiteral("PRNSQL=") + sql, QStringLiteral("PAPER=A4"),
        QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297"), QStringLiteral("DESIGNWIDTH=210"),
        QStringLiteral("VERSION=5.0"), QStringLiteral("ITEM=@0"), QStringLiteral("LEFT=10"), QStringLiteral("RIGHT=40"),
        QStringLiteral("FONTSIZE=12"), QStringLiteral("TABTOP=60"), QStringLiteral("TABBTM=-40"),
        QStringLiteral("ROWHEIGHT=8"), QStringLiteral("RCDTOP=1"), QStringLiteral("RCDLINETOP=8"),
        QStringLiteral("RCDLINELEFT=5"), QStringLiteral("RCDLINERIGHT=205"), QStringLiteral("ITEM=@1"),
        QStringLiteral("LEFT=60"), QStringLiteral("RIGHT=110"), QStringLiteral("FONTSIZE=12"),
        QStringLiteral("ITEM=@50"), QStringLiteral("LEFT=130"), QStringLiteral("RIGHT=200"),
        QStringLiteral("FONTSIZE=12"), QStringLiteral("ITEM=页脚说明"), QStringLiteral("LEFT=20"),
        QStringLiteral("TOP=20"), QStringLiteral("RIGHT=100"), QStringLiteral("FONTSIZE=12"), QStringLiteral("ITEM=@END")};
    QFile out(set->app().AppFolder + QStringLiteral("plst.vxp"));
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QStringEncoder("GB18030")(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    out.close();
    const QString failed = QStringLiteral("打印页面无法完成");
    MessageScript msgs;
    msgs.expect(failed);
    runPrint(3, [&](Myprn* w) {
        QCOMPARE(msgs.pending(), 0);
        // Ink on the page: the first record's row holds its fields, the second row nothing.
        const QImage page = w->pageImage();
        const auto inkIn = [&](double top) {
            const QRect r = QRectF(w->toPixel({10, top}), w->toPixel({110, top + 6})).toRect();
            int n = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    n += qGray(page.pixel(x, y)) < 128;
            return n;
        };
        QVERIFY(inkIn(69) > 0);
        QCOMPARE(inkIn(77), 0);
        msgs.expect(failed);
        Act(w, "Menu_print")->trigger();
        QCOMPARE(msgs.pending(), 0);
    }, 0, sql);
    for (const RecordedMessage& m : msgs.recorded())
        QVERIFY2(m.text.startsWith(failed), qPrintable(m.text));
    QCOMPARE(printers->printers->jobs.size(), 1);
    const QString printed = PrintedText(RunTool(QStringLiteral("pdftotext"), {printers->printers->jobs[0], QStringLiteral("-")}));
    for (const QString& text : drawn)
        QVERIFY2(printed.contains(text), qPrintable(text + QStringLiteral(" missing from: ") + printed));
    for (const QString& text : notDrawn)
        QVERIFY2(!printed.contains(text), qPrintable(text + QStringLiteral(" printed: ") + printed));
}

void TestMyprn::messagesBreakWithCarriageReturns_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");  // the whole message or prompt as built
    QTest::newRow("help") << "Menu_help"
                          << QStringLiteral("本软件打印排版操作非常简单，\r\r请到Vorlix软件网站下载《打印排版教学视频》，\r\r"
                                            "有生动详细的视频讲解。\r\r下载地址：https://www.vorlix.com/video/");
    QTest::newRow("page range") << "Menu_SelectPrint2"
                                << QStringLiteral("      共有 3 页可打印，请您指定起始页码。\r\r示例：如果想打印第1页至第3页，请输入“1-3”");
    QTest::newRow("picture name taken") << "Menu_ToJPG"
                                        << QStringLiteral("目标文件夹已经存在同名图片文件！\r\r请重新设置图片文件名！");
    QTest::newRow("save the layout") << "Menu_SaveSet"
                                     << QStringLiteral("您改变了版面设置，如果您对当前预览效果满意，请点击[确定]以保存当前设置。\r\r"
                                                       "真的保存当前设置吗？");
}

// The print window's messages part their sentences with two carriage returns.
void TestMyprn::messagesBreakWithCarriageReturns()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    const QString taken = set->folder() + QStringLiteral("taken.jpg");
    QFile file(taken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    runPrint(80, [&](Myprn* w) {
        MessageScript msgs;
        DialogScript dialogs;
        if (command == QLatin1String("Menu_SelectPrint2"))
            msgs.expectInput(QString(), QString(), false);
        else
            msgs.expect(QString(), MB::Cancel);
        if (command == QLatin1String("Menu_ToJPG"))
            dialogs.saveFile(taken);
        if (command == QLatin1String("Menu_SaveSet")) {
            w->engine().ReSet = true;
            w->ReDrawPic();
        }
        Act(w, qPrintable(command))->trigger();
        QCOMPARE(msgs.count(), 1);
        QCOMPARE(msgs.last().text, text);
        if (command == QLatin1String("Menu_SaveSet")) {
            msgs.expect(QStringLiteral("需要保存吗"), MB::No);
            w->close();
        }
    });
}

VX_REGISTER_TEST(TestMyprn)
#include "tst_myprn.moc"
