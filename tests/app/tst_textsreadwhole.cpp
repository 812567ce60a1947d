// The windows' face and what a clerk reads in it: the program draws its
// windows in a 9-point Song face (12-pixel lines, 6-pixel half-width and
// 12-pixel Chinese characters), the face "宋体" and its other names stand
// for in windows and printouts alike; and at the sizes the windows open
// with, no label, text box, button, option or grid heading cuts its text.
#include "app/Wiring.h"
#include "core/App.h"
#include "core/DocTypes.h"
#include "core/MainMenuTree.h"
#include "core/MenuModel.h"
#include "core/Settings.h"
#include "core/WindowRegistry.h"
#include "platform/DesignFont.h"
#include "print/PageSurface.h"
#include "print/Primitives.h"
#include "shell/Login.h"
#include "shell/MForm.h"
#include "admin/SysFuncSet.h"
#include "app/MainWindowShown.h"
#include "app/ModelessMenuItems.h"
#include "support/Builders.h"
#include "support/ColumnHeadings.h"
#include "support/Fixture.h"
#include "support/Popups.h"
#include "support/Scripted.h"
#include "support/ShownTexts.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

// A book as a clerk keeps it: short codes, names of a few characters, units
// such as "PCS", quantities with a point.
void clerksBook(FreshAccountSet& set)
{
    App& app = set.app();
    Database& db = set.db();
    BuildMainMenu(app.Menus);
    LoadSettings(app);
    set.loginAs(QStringLiteral("001"));
    app.CanSeeCost = -1;
    app.CanSeeProfit = -1;
    for (const DocType type : {DocType::SalesDelivery, DocType::CustomerReturn})
        app.Menus.setVisible(DocTypeMenuItem(type), true);
    AddUnit(db, {QStringLiteral("501"), QStringLiteral("华东五金"), UnitKind::Supplier, 1234.5});
    AddUnit(db, {QStringLiteral("601"), QStringLiteral("华南电子"), UnitKind::Customer, 2345.6});
    AddUnit(db, {QStringLiteral("701"), QStringLiteral("总装车间"), UnitKind::Department});
    GoodsSpec goods;
    goods.code = QStringLiteral("H001");
    goods.name = QStringLiteral("六角螺栓");
    goods.unit = QStringLiteral("PCS");
    goods.cost = 12.5;
    goods.salePrice = 15;
    AddGoods(db, goods);
}

// The main window over the set; a window opened in it is settled.
struct Frame : MainWindowShown {
    using MainWindowShown::MainWindowShown;
    // The window of the menu item, opened and settled; null when none opened.
    QWidget* open(App& app, const QString& menu)
    {
        QWidget* w = openWindow(app, menu);
        if (w)
            settle();
        return w;
    }
};


void trigger(QWidget* w, const char* name)
{
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    QVERIFY2(a, name);
    a->trigger();
    settle();
}

// Texts the window's own design cannot hold: the receipt statement's kinds list is
// 2415 twips wide at 10.5 points, less than its item "采购入库单&采购退货单" (147 pixels).
const QStringList DesignedCuts{QStringLiteral("QComboBox CmbS2 \"采购入库单&采购退货单\"")};

QStringList named(const QString& window, const QStringList& cut)
{
    QStringList out;
    for (const QString& c : cut) {
        const bool designed = std::any_of(DesignedCuts.begin(), DesignedCuts.end(),
                                          [&c](const QString& d) { return c.startsWith(d); });
        if (!designed)
            out << window + QStringLiteral(": ") + c;
    }
    return out;
}

// What reads cut in `window` on each page of each of its tab strips, the
// page it opened on first; every tab is left where it opened.
QStringList cutOnEveryTab(const QString& name, QWidget* window)
{
    QStringList cut = named(name, CutTexts(window));
    for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
        if (!tabs->isVisible())
            continue;
        const int opened = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == opened || !tabs->isTabEnabled(i) || !tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            settle();
            cut << named(name + QLatin1Char('/') + tabs->tabText(i), CutTexts(window));
        }
        tabs->setCurrentIndex(opened);
        settle();
    }
    cut.removeDuplicates();
    return cut;
}

// What a row of the windows at work does to its window, collecting what reads cut.
using Step = std::function<void(FreshAccountSet&, Frame&, QStringList&)>;

}  // namespace

Q_DECLARE_METATYPE(Step)

class TestTextsReadWhole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsDrawInTheSongFace_data();
    void windowsDrawInTheSongFace();
    void printoutsDrawSongInTheSameFace();
    void everyMenuWindowReadsWhole();
    void everyMenuDialogReadsWhole();
    void windowsReadWholeAtWork_data();
    void windowsReadWholeAtWork();
};

// The program's font and every name of the Song face: 12-pixel lines and the
// design's advances ("H001" 24 pixels, a document number 72, a Chinese
// character 12).
void TestTextsReadWhole::windowsDrawInTheSongFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("the windows' own font") << QString();
    for (const QString& name : SongFaceNames())
        QTest::newRow(qPrintable(name)) << name;
}

void TestTextsReadWhole::windowsDrawInTheSongFace()
{
    QFETCH(QString, family);
    if (SongFace().isEmpty())
        QSKIP("no Song face is installed (scripts/install-deps installs fonts-arphic-uming)");
    QFont font = QApplication::font();
    if (!family.isEmpty())
        font = QFont(family, DesignFontPointSize);
    QCOMPARE(QFontInfo(font).family(), SongFace());
    const QFontMetrics m(font);
    QCOMPARE(m.height(), 12);
    QCOMPARE(m.horizontalAdvance(QStringLiteral("H001")), 24);
    QCOMPARE(m.horizontalAdvance(QStringLiteral("PD2612130001")), 72);
    QCOMPARE(m.horizontalAdvance(QStringLiteral("货品编码")), 48);
    // A window asks for its font by no name and gets the same face.
    QWidget window;
    QCOMPARE(QFontInfo(window.font()).family(), SongFace());
}

// A printout's "宋体" text is drawn in the windows' Song face, which the PDF
// names and embeds; the text reads back as printed.
void TestTextsReadWhole::printoutsDrawSongInTheSameFace()
{
    if (SongFace().isEmpty())
        QSKIP("no Song face is installed (scripts/install-deps installs fonts-arphic-uming)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("song.pdf"));
    for (const QString& name : {QStringLiteral("宋体"), QStringLiteral("SimSun")}) {
        const QString text = QStringLiteral("货品编码 H001 数量 2.5 PCS");
        {
            PdfSurface out(pdf, 150, 40, 300);
            out.setLayout(150, 40, 150, 0, 0);
            int size = 10;
            QString font = name;
            QString t = text;
            DrawBoxText(out, 5, 5, size, false, t, 0, 0, 0, font, Qt::black, 0);
            QVERIFY(out.finish());
        }
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {pdf});
        if (!fonts.waitForFinished(TestWaitMs()) || fonts.exitCode() != 0)
            QSKIP("pdffonts (poppler-utils) is not installed");
        const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
        QVERIFY2(listed.contains(QStringLiteral("UMing")), qPrintable(listed));
        QProcess read;
        read.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(read.waitForFinished(TestWaitMs()));
        QCOMPARE(QString::fromUtf8(read.readAllStandardOutput()).simplified(), text);
    }
}

// Every window of the main menu, opened at its opening size over a clerk's
// book, shows its captions, boxes, buttons, options and headings whole.
void TestTextsReadWhole::everyMenuWindowReadsWhole()
{
    FreshAccountSet set;
    clerksBook(set);
    Frame f(set);
    MessageScript msgs;
    msgs.allowAny();
    const QStringList items = ModelessMenuItems(set.app());
    QVERIFY(items.size() > 30);
    QStringList cut;
    for (const QString& item : items) {
        QWidget* w = f.open(set.app(), item);
        if (!w)
            continue;
        cut << cutOnEveryTab(item + QLatin1Char(' ') + w->windowTitle(), w);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            sub->close();
        settle();
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Every window the main menu opens as a dialog (the system menu's operators,
// personal settings, refresh, year end and account-set windows, backup,
// restore, the tip and the about windows), at its opening size, reads whole
// too. The settings wizard is walked page by page below.
void TestTextsReadWhole::everyMenuDialogReadsWhole()
{
    FreshAccountSet set;
    clerksBook(set);
    Frame f(set);
    MessageScript msgs;
    msgs.allowAny();
    DialogScript files;
    const QStringList items = MenuItemsOpening(set.app(), WindowMode::Modal)
                              + QStringList{QStringLiteral("Menu_zbbf"), QStringLiteral("Menu_zbhf"),
                                            QStringLiteral("Menu_frmtip"), QStringLiteral("ab"), QStringLiteral("AboutUS")};
    QStringList cut;
    QStringList opened;
    for (const QString& item : items) {
        bool shown = false;
        QPointer<QTimer> watch = WhenBlocking([] { return QApplication::activeModalWidget(); },
                                              [&](QWidget* d) {
                                                  shown = true;
                                                  settle();
                                                  cut << cutOnEveryTab(item + QLatin1Char(' ') + d->windowTitle(), d);
                                                  CloseOpenWindow(d);
                                              });
        OpenWindow(set.app(), item);
        settle();
        delete watch;
        if (shown)
            opened << item;
    }
    QVERIFY2(opened.size() == items.size(), qPrintable(opened.join(QLatin1Char(' '))));
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

// Windows at work: a document being entered (its strip showing the goods
// code and a quantity with its unit), the query dialog, the login, every
// page of the settings wizard.
void TestTextsReadWhole::windowsReadWholeAtWork_data()
{
    QTest::addColumn<Step>("step");
    // A new document of the type with a line of H001: 2.5 PCS, then 498 PCS.
    const auto entering = [](DocType type) -> Step {
        return [type](FreshAccountSet& set, Frame& f, QStringList& cut) {
            QWidget* w = f.open(set.app(), DocTypeMenuItem(type));
            QVERIFY(w);
            trigger(w, "Menu_Add");
            if (auto* unit = w->findChild<QComboBox*>(QStringLiteral("CmbLB")); unit && unit->count() > 0)
                unit->setCurrentIndex(0);
            for (const QString& qty : {QStringLiteral("2.5"), QStringLiteral("495.5")}) {
                auto* code = w->findChild<QLineEdit*>(QStringLiteral("TxtHPBM"));
                auto* count = w->findChild<QLineEdit*>(QStringLiteral("TxtSL"));
                QVERIFY(code && count);
                code->setText(QStringLiteral("H001"));
                count->setText(qty);
                w->findChild<QPushButton*>(QStringLiteral("CmdEnter"))->click();
                settle();
                cut << named(w->windowTitle(), CutTexts(w));
            }
            GrabWindow(w, w->objectName());
            trigger(w, "Menu_cancel");
        };
    };
    QTest::newRow("purchase receipt") << entering(DocType::PurchaseReceipt);
    QTest::newRow("purchase return") << entering(DocType::PurchaseReturn);
    QTest::newRow("sales delivery") << entering(DocType::SalesDelivery);
    QTest::newRow("customer return") << entering(DocType::CustomerReturn);
    QTest::newRow("query dialog of the goods window") << Step([](FreshAccountSet& set, Frame& f, QStringList& cut) {
        QWidget* w = f.open(set.app(), QStringLiteral("Menu_AA5"));
        QVERIFY(w);
        WhenBlocking([] { return QApplication::activeModalWidget(); },
                     [&cut](QWidget* d) {
                         settle();
                         cut << named(d->windowTitle(), CutTexts(d));
                         CloseOpenWindow(d);
                     });
        trigger(w, "Menu_query");
    });
    QTest::newRow("login") << Step([](FreshAccountSet& set, Frame&, QStringList& cut) {
        Login login(set.app());
        login.show();
        settle();
        cut << named(login.windowTitle(), CutTexts(&login));
    });
    // Every page of the settings wizard: the warehouse edition with its one
    // flow, the sales edition with all four (page 2 then shows all eight names).
    const auto wizard = [](const QString& title, bool allFlows) -> Step {
        return [title, allFlows](FreshAccountSet& set, Frame&, QStringList& cut) {
            if (!title.isEmpty())
                set.app().AppTitle = title;
            SysFuncSet wizard(set.app());
            if (allFlows)
                for (int k = 0; k < 4; ++k)
                    wizard.findChild<QCheckBox*>(QStringLiteral("ChKmoshi%1").arg(k))->setChecked(true);
            wizard.show();
            settle();
            for (int page = 1; page <= 5; ++page) {
                cut << named(wizard.windowTitle() + QString::number(page), CutTexts(&wizard));
                GrabWindow(&wizard, QStringLiteral("wizard%1%2").arg(allFlows ? "all" : "").arg(page));
                if (page < 5) {
                    wizard.findChild<QPushButton*>(QStringLiteral("CmdStep0"))->click();
                    settle();
                }
            }
        };
    };
    QTest::newRow("settings wizard") << wizard(QString(), false);
    QTest::newRow("settings wizard, sales edition, all four flows") << wizard(QStringLiteral("Vorlix进销存管理系统"), true);
    // The statistics windows as they open in the sales edition on a screen of
    // 1280 by 800: their run buttons stand whole in their filter frames.
    QTest::newRow("statistics windows as opened") << Step([](FreshAccountSet& set, Frame& f, QStringList& cut) {
        set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
        f.frame.resize(1280, 800);
        settle();
        for (const QString& item : {QStringLiteral("menu_Edz1"), QStringLiteral("menu_Edz2"), QStringLiteral("Menu_Eml"),
                                    QStringLiteral("menu_Ecb"), QStringLiteral("Menu_BB6"), QStringLiteral("Menu_DD6")}) {
            QWidget* w = f.open(set.app(), item);
            QVERIFY2(w, qPrintable(item));
            cut << named(item + QLatin1Char(' ') + w->windowTitle(), CutTexts(w));
            GrabWindow(w->parentWidget(), item);
            w->parentWidget()->close();
            settle();
        }
    });
}

void TestTextsReadWhole::windowsReadWholeAtWork()
{
    QFETCH(Step, step);
    FreshAccountSet set;
    clerksBook(set);
    Frame f(set);
    MessageScript msgs;
    msgs.allowAny();
    QStringList cut;
    step(set, f, cut);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

VX_REGISTER_TEST(TestTextsReadWhole)
#include "tst_textsreadwhole.moc"
