#include "core/Files.h"
#include "print/Myprn.h"
#include "print/PlistPrint.h"
#include "print/PrintSetStore.h"
#include "print/PrinterSettings.h"
#include "print/designer/Register.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/PrintSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

// The receipt's first plan: half a sheet (A5 across), 10 mm left margin.
const QString Pid = QStringLiteral("采购入库一");

QLineEdit* Edit(QWidget* w, const char* name)
{
    return w->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QPushButton* Button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

// The print set-up window as the top administrator uses it on a shipped layout.
class TestPrintSetup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void marginsShowAsTheLayoutHoldsThem();
    void measuresShowTheirUnit();
    void typedMarginIsMillimetresOnThePage();
    void newPaperIsNamedAndADuplicateIsChosen();
    void newPaperOfATakenNameOrSize_data();
    void newPaperOfATakenNameOrSize();
    void arrowKeysChooseThePaper_data();
    void arrowKeysChooseThePaper();
    void layoutPaperIsThePrintersForm_data();
    void layoutPaperIsThePrintersForm();
    void deletingAPaperStartsFromTheLayoutsPaper();
    void proposedPaperNameIsNewAndTheSeconds_data();
    void proposedPaperNameIsNewAndTheSeconds();
    void newPaperFrameLiesOverTheTopLeft();
    void newPaperMeasuresAreTakenAsNumbers_data();
    void newPaperMeasuresAreTakenAsNumbers();
    void failedDeletionTellsTheErrorCode();
    void marginsShowAsTheyAre_data();
    void marginsShowAsTheyAre();
    void boxesShowTheFormAndSingleNumbers_data();
    void boxesShowTheFormAndSingleNumbers();
    void missingDesignWidthBecomes210();
    void printerPropertiesOpenThePrintersPageSetUp_data();
    void printerPropertiesOpenThePrintersPageSetUp();
    void cancelPutsTheLayoutsPrinterBack_data();
    void cancelPutsTheLayoutsPrinterBack();
    void leftMarginInUnitsOfThePaperWidth_data();
    void leftMarginInUnitsOfThePaperWidth();

private:
    void run(int rows, const std::function<void(Myprn*)>& during);
    std::unique_ptr<FreshAccountSet> set;
    std::unique_ptr<FakePrinters::Installation> printers;
};

void TestPrintSetup::initTestCase()
{
    RegisterPrintDesigner();
}

void TestPrintSetup::init()
{
    set = std::make_unique<FreshAccountSet>();
    set->loginAs(QStringLiteral("001"));
    printers.reset();
    printers = std::make_unique<FakePrinters::Installation>(set->folder());
    QVERIFY(InstallPrintFiles(set->programFolder(), {QStringLiteral("vxp.dat"), QStringLiteral("pdan1.vxp")}));
    // Every test starts without custom paper forms, whatever one before it made.
    for (const PaperForm& f : PrinterSettings::CustomForms())
        QVERIFY(PrinterSettings::DeleteCustomForm(f.name));
}

void TestPrintSetup::run(int rows, const std::function<void(Myprn*)>& during)
{
    PlistPrint job(set->app());
    job.Pid = Pid;
    job.RptFile = set->app().AppFolder + QStringLiteral("pdan1.vxp");
    job.setValue(QStringLiteral("Caption"), QStringLiteral("采购入库"));
    for (int i = 1; i <= rows; ++i)
        job.addRow({QStringLiteral("G%1").arg(i), QStringLiteral("货品%1").arg(i), QStringLiteral("规格"),
                    QStringLiteral("个"), QStringLiteral("5"), QStringLiteral("2.00"), QStringLiteral("10.00"),
                    QString(), QString::number(i), QStringLiteral("B%1").arg(i)});
    job.PrnSQL = QStringLiteral("select F1,F2,F3,F4,F5,F6,F7,F8,F9,F10 from Plist order by F0");
    QVERIFY(ShowPrintJob(job, during));
}

// Every measure box has "mm" right after it on its line.
void TestPrintSetup::measuresShowTheirUnit()
{
    run(1, [&](Myprn* w) {
        bool ran = false;
        WhenModalOver(w, [&](QWidget* box) {
            ran = true;
            Button(box, "Command1")->click();  // shows the new-paper frame
            for (const char* name : {"TxtW", "TxtH", "TxtTop", "TxtLeft", "TxtWN", "TxtHN"}) {
                QLineEdit* edit = Edit(box, name);
                const QRect at(edit->mapTo(box, QPoint(0, 0)), edit->size());
                bool unit = false;
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text() == QLatin1String("mm") && label->isVisible()) {
                        const QRect l(label->mapTo(box, QPoint(0, 0)), label->size());
                        unit = unit || (l.left() >= at.right() && l.left() - at.right() < 40 &&
                                        qAbs(l.center().y() - at.center().y()) < 6);
                    }
                QVERIFY2(unit, name);
            }
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QVERIFY(ran);
    });
}

// The set-up shows the shipped layout's margins as its template gives them;
// OK without a change leaves the layout, its pages and the print as they were.
void TestPrintSetup::marginsShowAsTheLayoutHoldsThem()
{
    MessageScript msgs;
    run(2, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        QCOMPARE(e.Porientation, 2);
        QCOMPARE(e.MainPages, 1);
        const double left = e.LeftMargin, top = e.TopMargin;
        const QImage before = w->pageImage();
        QString shownLeft, shownTop;
        WhenModalOver(w, [&](QWidget* box) {
            shownLeft = Edit(box, "TxtLeft")->text();
            shownTop = Edit(box, "TxtTop")->text();
            Button(box, "Command2")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        // 10 units shown in units of the paper's width: 10 / (148 / 210).
        QCOMPARE(shownLeft, QStringLiteral("14.18919"));
        QCOMPARE(shownTop, QString::number(-top));
        QCOMPARE(e.LeftMargin, left);
        QCOMPARE(e.TopMargin, top);
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        QCOMPARE(e.MainPages, 1);
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Panel3"))->text(), QString());
        QVERIFY(PictureMismatch(before, w->pageImage()) < 0.001);
        w->findChild<QAction*>(QStringLiteral("Menu_print"))->trigger();
    });
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(printers->printers->jobs.size(), 1);
    QCOMPARE(PdfPageCount(printers->printers->jobs[0], set->folder()), 1);
}

// A margin typed in the set-up is taken in units of the paper's width
// (PaperW / DesignWidth of them make a layout unit): the two-line document
// stays one page, its lines move right by the difference.
void TestPrintSetup::typedMarginIsMillimetresOnThePage()
{
    MessageScript msgs;
    run(2, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        const QImage before = w->pageImage();
        WhenModalOver(w, [&](QWidget* box) {
            Edit(box, "TxtLeft")->setText(QStringLiteral("28"));
            Button(box, "Command2")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        // 28 x (148 / 210) = 19.73 units, each 1 mm of the 210 mm page across.
        QCOMPARE(e.LeftMargin, -28.0 * (e.PaperW / e.DesignWidth));
        QVERIFY(w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible());
        QCOMPARE(e.MainPages, 1);
        QCOMPARE(e.CurPage, 1);
        // The page shifted 9.73 mm to the right: the first 9.73 mm of the old
        // page are blank now, and nothing was cut at the bottom.
        const QImage after = w->pageImage();
        QCOMPARE(after.size(), before.size());
        const int shift = int(std::lround((28.0 * 148 / 210 - 10) / 25.4 * Myprn::PreviewDpi));
        const QImage moved = before.copy(0, 0, before.width() - shift, before.height());
        QVERIFY(PictureMismatch(moved, after.copy(shift, 0, after.width() - shift, after.height())) < 0.01);
        w->findChild<QAction*>(QStringLiteral("Menu_print"))->trigger();
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->close();
    });
    QCOMPARE(printers->printers->jobs.size(), 1);
    const QString pdf = printers->printers->jobs[0];
    QCOMPARE(PdfPageCount(pdf, set->folder()), 1);
    const QString text = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("货品1")) && text.contains(QStringLiteral("货品2")), qPrintable(text));
    const QImage page = RasterisePdfPage(pdf, 1, 50, set->folder());
    QVERIFY(!page.isNull());
    QVERIFY(page.width() > page.height());
    // Nothing printed in the first 15 mm from the left edge.
    const int edge = int(15 / 25.4 * 50);
    int dark = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < edge; ++x)
            dark += qGray(page.pixel(x, y)) < 128;
    QCOMPARE(dark, 0);
}

// 新建纸张 proposes a name; a paper name that is taken chooses that paper.
void TestPrintSetup::layoutPaperIsThePrintersForm_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<int>("formWidth");  // the custom form's size in thousandths
    QTest::addColumn<int>("formHeight");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("other letter case and size") << "vorlo宽" << 120000 << 80000 << "Vorlo宽" << 120 << 80;
    // A layout paper in the custom forms' own spelling must be on the printer
    // first; these name the form in other letter case.
    QTest::newRow("halves to the even millimetre") << "vorlo半" << 100500 << 50500 << "Vorlo半" << 100 << 50;
    QTest::newRow("halves up to the even millimetre") << "vorlo奇" << 101500 << 60500 << "Vorlo奇" << 102 << 60;
}

// The printer's form named as the layout's paper is the paper: the window
// shows its name and whole-millimetre size, and OK gives them to the layout.
void TestPrintSetup::layoutPaperIsThePrintersForm()
{
    QFETCH(QString, paper);
    QFETCH(int, formWidth);
    QFETCH(int, formHeight);
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QVERIFY(PrinterSettings::AddCustomForm({name, formWidth, formHeight}));
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        e.PaperName = paper;
        e.PaperW = 150;
        e.PaperH = 200;
        QStringList shown;
        WhenModalOver(w, [&](QWidget* box) {
            shown << Edit(box, "Txt")->text() << Edit(box, "TxtW")->text() << Edit(box, "TxtH")->text();
            auto* list = box->findChild<QListWidget*>(QStringLiteral("List1"));
            shown << (list->currentItem() ? list->currentItem()->text().section(QStringLiteral(" -"), 0, 0) : QString());
            Button(box, "Command2")->click();
        });
        // A custom form of a fractional size is no form of the whole-millimetre
        // paper the layout now names, and its name is taken: the page set-up
        // that follows cannot put the paper on the printer.
        if (formWidth % 1000 != 0 || formHeight % 1000 != 0)
            msgs.expect(QStringLiteral("找不到自定义纸张类型“") + name + QStringLiteral("”！"));
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(shown, QStringList({name, QString::number(width), QString::number(height), name}));
        QCOMPARE(e.PaperName, name);
        QCOMPARE(e.PaperW, double(width));
        QCOMPARE(e.PaperH, double(height));
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
    QCOMPARE(msgs.pending(), 0);
    QVERIFY(PrinterSettings::DeleteCustomForm(name));
}

// A paper chosen and then deleted is no longer the working paper: the window
// starts again from the layout's paper.
void TestPrintSetup::deletingAPaperStartsFromTheLayoutsPaper()
{
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo票"), 90000, 40000}));
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        QString afterChoice, afterDeletion;
        WhenModalOver(w, [&](QWidget* box) {
            auto* list = box->findChild<QListWidget*>(QStringLiteral("List1"));
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Vorlo票 -"), Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            list->setCurrentItem(found.first());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
            afterChoice = Edit(box, "Txt")->text();
            msgs.expect(QStringLiteral("真的要在打印机["), MB::Yes);
            msgs.expect(QStringLiteral("Vorlo票 成功删除！"));
            Button(box, "Command3")->click();
            afterDeletion = Edit(box, "Txt")->text();
            Button(box, "Command2")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(afterChoice, QStringLiteral("Vorlo票"));
        // The printer has no form of the layout's paper: the boxes stay empty.
        QCOMPARE(afterDeletion, QString());
        QCOMPARE(w->engine().PaperName, QStringLiteral("A5"));
        QCOMPARE(w->engine().PaperW, 148.0);
    });
    QCOMPARE(msgs.pending(), 0);
    for (const PaperForm& f : PrinterSettings::CustomForms())
        QVERIFY(f.name != QStringLiteral("Vorlo票"));
}

void TestPrintSetup::newPaperIsNamedAndADuplicateIsChosen()
{
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo标签"), 80000, 50000}));
    MessageScript msgs;
    run(2, [&](Myprn* w) {
        QString proposed, chosenEntry, chosenName;
        WhenModalOver(w, [&](QWidget* box) {
            Button(box, "Command1")->click();
            proposed = Edit(box, "TxtN")->text();
            Edit(box, "TxtN")->setText(QStringLiteral("标签"));
            Edit(box, "TxtWN")->setText(QStringLiteral("90"));
            Edit(box, "TxtHN")->setText(QStringLiteral("40"));
            msgs.expect(QStringLiteral("系统内已经存在名称为[Vorlo标签]的纸张类型，请重新命名！"));
            Button(box, "Command5")->click();
            auto* list = box->findChild<QListWidget*>(QStringLiteral("List1"));
            chosenEntry = list->currentItem() ? list->currentItem()->text() : QString();
            chosenName = Edit(box, "Txt")->text();
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QVERIFY2(QRegularExpression(QStringLiteral("^New[0-9]{1,2}$")).match(proposed).hasMatch(), qPrintable(proposed));
        QVERIFY2(chosenEntry.startsWith(QStringLiteral("Vorlo标签 - 80 mm X 50 mm")), qPrintable(chosenEntry));
        QCOMPARE(chosenName, QStringLiteral("Vorlo标签"));
        QCOMPARE(w->engine().PaperName, QStringLiteral("A5"));
    });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(int(PrinterSettings::CustomForms().size()), 1);
}

void TestPrintSetup::newPaperOfATakenNameOrSize_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message");  // "" none
    QTest::addColumn<QString>("chosen");   // the paper chosen in the list afterwards, "" none
    QTest::addColumn<QStringList>("forms");  // the custom forms afterwards
    const QStringList listed{QStringLiteral("VorloAbc")};
    const QString sameSize = QStringLiteral("系统内已经存在高度宽度相同的纸张类型，名称为：VorloAbc");
    const QString rename = QStringLiteral("系统内已经存在名称为[VorloAbc]的纸张类型，请重新命名！");
    // A name differs from a listed one in its letter case too.
    QTest::newRow("listed size, name in other letter case") << "VorloABC" << "70" << "30" << sameSize << "VorloAbc"
                                                            << listed;
    QTest::newRow("listed size, another name") << "票据" << "70" << "30" << sameSize << "VorloAbc" << listed;
    QTest::newRow("listed size and name") << "VorloAbc" << "70" << "30" << rename << "VorloAbc" << listed;
    QTest::newRow("listed name, another size") << "VorloAbc" << "80" << "40" << rename << "VorloAbc" << listed;
    QTest::newRow("listed name without its prefix") << "Abc" << "80" << "40" << rename << "VorloAbc" << listed;
    // A name that differs from a listed one only in its letter case cannot
    // be told apart from it by a lookup by name: the form is not made.
    QTest::newRow("name in other letter case, another size")
        << "VorloABC" << "80" << "40" << QStringLiteral("找不到自定义纸张类型“VorloABC”！") << "" << listed;
    QTest::newRow("new name and size") << "票据" << "80" << "40" << QString() << "Vorlo票据"
                                       << QStringList{QStringLiteral("VorloAbc"), QStringLiteral("Vorlo票据")};
}

// A new paper whose size a listed form has already is that form, whatever its
// name; a name listed already (letter case and all) is refused.
void TestPrintSetup::newPaperOfATakenNameOrSize()
{
    QFETCH(QString, typed);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    QFETCH(QString, chosen);
    QFETCH(QStringList, forms);
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("VorloAbc"), 70000, 30000}));
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    run(1, [&](Myprn* w) {
        QString chosenEntry, shownName;
        WhenModalOver(w, [&](QWidget* box) {
            Button(box, "Command1")->click();
            Edit(box, "TxtN")->setText(typed);
            Edit(box, "TxtWN")->setText(width);
            Edit(box, "TxtHN")->setText(height);
            Button(box, "Command5")->click();
            auto* list = box->findChild<QListWidget*>(QStringLiteral("List1"));
            const QList<QListWidgetItem*> selected = list->selectedItems();
            chosenEntry = selected.isEmpty() ? QString() : selected.first()->text();
            shownName = Edit(box, "Txt")->text();
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(msgs.pending(), 0);
        QCOMPARE(msgs.count(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty() && message.startsWith(QStringLiteral("找不到"))) {
            QCOMPARE(msgs.last().icon(), int(MB::Exclamation));
            QCOMPARE(msgs.last().title, QStringLiteral("操作失败"));
        }
        if (!chosen.isEmpty())
            QVERIFY2(chosenEntry.startsWith(chosen + QStringLiteral(" - ")), qPrintable(chosenEntry));
        // No paper chosen: the printer has no form of the layout's paper (A5),
        // so the paper boxes stay empty.
        QCOMPARE(shownName, chosen);
    });
    QStringList kept;
    for (const PaperForm& f : PrinterSettings::CustomForms())
        kept << f.name;
    QCOMPARE(kept, forms);
}

void TestPrintSetup::arrowKeysChooseThePaper_data()
{
    QTest::addColumn<QString>("from");  // the paper clicked first
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::newRow("down") << "Vorlo票" << int(Qt::Key_Down) << "Vorlo签" << "70 " << 70.0 << 30.0;
    QTest::newRow("up") << "Vorlo签" << int(Qt::Key_Up) << "Vorlo票" << "90 " << 90.0 << 40.0;
    QTest::newRow("end") << "Vorlo票" << int(Qt::Key_End) << "Vorlo条" << "100 " << 100.0 << 20.0;
}

// Moving the paper list's selection by the keys runs the paper choice as a
// click does: the boxes show the paper the selection stands on, and OK gives
// it to the layout.
void TestPrintSetup::arrowKeysChooseThePaper()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, name);
    QFETCH(QString, shownWidth);
    QFETCH(double, width);
    QFETCH(double, height);
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo票"), 90000, 40000}));
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo签"), 70000, 30000}));
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo条"), 100000, 20000}));
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        QStringList shown;
        WhenModalOver(w, [&](QWidget* box) {
            auto* list = box->findChild<QListWidget*>(QStringLiteral("List1"));
            const QList<QListWidgetItem*> found = list->findItems(from + QStringLiteral(" -"), Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
            QTRY_COMPARE_WITH_TIMEOUT(Edit(box, "Txt")->text(), from, TestWaitMs());
            QTest::keyClick(list, Qt::Key(key));
            shown << Edit(box, "Txt")->text() << Edit(box, "TxtW")->text();
            Button(box, "Command2")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(shown, QStringList({name, shownWidth}));
        QCOMPARE(w->engine().PaperName, name);
        QCOMPARE(w->engine().PaperW, width);
        QCOMPARE(w->engine().PaperH, height);
        msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->reject();
    });
    QCOMPARE(msgs.pending(), 0);
}

// 新建纸张 proposes "New" and the seconds of the clock; when a paper of that
// name exists, making it is refused with the rename message and nothing is added.
void TestPrintSetup::proposedPaperNameIsNewAndTheSeconds_data()
{
    QTest::addColumn<bool>("taken");
    QTest::newRow("no papers") << false;
    QTest::newRow("a paper of the proposed name") << true;
}

void TestPrintSetup::proposedPaperNameIsNewAndTheSeconds()
{
    QFETCH(bool, taken);
    for (const PaperForm& f : PrinterSettings::CustomForms())
        QVERIFY(PrinterSettings::DeleteCustomForm(f.name));
    if (taken)
        for (int s = 0; s < 60; ++s)
            QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("VorloNew%1").arg(s), 10000 + s * 1000, 20000}));
    const int before = int(PrinterSettings::CustomForms().size());
    MessageScript msgs;
    QString proposed;
    run(2, [&](Myprn* w) {
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            Button(box, "Command1")->click();
            proposed = Edit(box, "TxtN")->text();
            Edit(box, "TxtWN")->setText(QStringLiteral("123"));
            Edit(box, "TxtHN")->setText(QStringLiteral("77"));
            if (taken)
                msgs.expect(QStringLiteral("系统内已经存在名称为[Vorlo") + proposed +
                            QStringLiteral("]的纸张类型，请重新命名！"));
            Button(box, "Command5")->click();
            // A refused name leaves the frame open for another.
            QCOMPARE(box->findChild<QWidget*>(QStringLiteral("Frm"))->isVisible(), taken);
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
    });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), taken ? 1 : 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^New[0-9]{1,2}$")).match(proposed).hasMatch(), qPrintable(proposed));
    const std::vector<PaperForm> forms = PrinterSettings::CustomForms();
    QCOMPARE(int(forms.size()), before + (taken ? 0 : 1));
    if (!taken) {
        QCOMPARE(forms.back().name, QStringLiteral("Vorlo") + proposed);
        QCOMPARE(forms.back().width, 123000);
    }
}

// The new-paper frame is shown over the window's top left (120 twips from
// the left, at the top), in front of the rows it covers, which stay where
// they are; 取 消 hides it again.
void TestPrintSetup::newPaperFrameLiesOverTheTopLeft()
{
    run(1, [&](Myprn* w) {
        bool ran = false;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            ran = true;
            auto* frm = box->findChild<QWidget*>(QStringLiteral("Frm"));
            QVERIFY(!frm->isVisible());
            QWidget* printers = box->findChild<QWidget*>(QStringLiteral("CmbPrinters"));
            const QPoint printersAt = printers->pos();
            const QPoint optAt = box->findChild<QWidget*>(QStringLiteral("Opt0"))->pos();
            const QSize size = box->size();
            Button(box, "Command1")->click();
            QVERIFY(frm->isVisible());
            QCOMPARE(frm->parentWidget(), box);
            QCOMPARE(frm->pos(), QPoint(8, 0));
            QCOMPARE(printers->pos(), printersAt);
            QCOMPARE(box->findChild<QWidget*>(QStringLiteral("Opt0"))->pos(), optAt);
            QCOMPARE(box->size(), size);
            // In front: what lies under the frame's name box is the frame's.
            QLineEdit* name = Edit(box, "TxtN");
            QWidget* top = box->childAt(name->mapTo(box, name->rect().center()));
            QCOMPARE(top, static_cast<QWidget*>(name));
            // Where the frame covers the printer list, the frame is hit.
            const QPoint overPrinters = printers->geometry().topLeft() + QPoint(2, 2);
            if (frm->geometry().contains(overPrinters)) {
                QWidget* hit = box->childAt(overPrinters);
                QVERIFY(hit == frm || frm->isAncestorOf(hit));
            }
            Button(box, "Command6")->click();
            QVERIFY(!frm->isVisible());
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QVERIFY(ran);
    });
}

void TestPrintSetup::newPaperMeasuresAreTakenAsNumbers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("shownWidth");
    QTest::addColumn<QString>("shownHeight");
    QTest::addColumn<QString>("refusal");  // "" the paper is made
    QTest::newRow("blanks and trailing zeros") << " 票 " << " 100.50 " << "50.0" << "票" << "100.5" << "50" << "";
    QTest::newRow("a number with letters after it") << "券" << "12abc" << "7mm" << "券" << "12" << "7" << "";
    QTest::newRow("1000 each") << "大" << "1000" << "1000" << "大" << "1000" << "1000" << "";
    QTest::newRow("empty name") << "" << "60" << "30" << "Vorlo" << "60" << "30" << "";
    QTest::newRow("letters for the width") << "甲" << "abc" << "50" << "甲" << "0" << "50" << "请输入宽度！";
    QTest::newRow("empty height") << "乙" << "50" << "" << "乙" << "50" << "0" << "请输入高度！";
    QTest::newRow("width over 1000") << "丙" << "1000.5" << "10" << "丙" << "1000.5" << "10" << "请输入合理的宽度！";
    QTest::newRow("height over 1000") << "丁" << "10" << "1000.5" << "丁" << "10" << "1000.5" << "请输入合理的高度！";
}

// 新建自定义纸张 replaces the name by itself without blanks and each measure
// by its numeric value as text, then checks and makes the paper from them.
void TestPrintSetup::newPaperMeasuresAreTakenAsNumbers()
{
    QFETCH(QString, name);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, shownName);
    QFETCH(QString, shownWidth);
    QFETCH(QString, shownHeight);
    QFETCH(QString, refusal);
    for (const PaperForm& f : PrinterSettings::CustomForms())
        QVERIFY(PrinterSettings::DeleteCustomForm(f.name));
    MessageScript msgs;
    QStringList shown;
    run(1, [&](Myprn* w) {
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            Button(box, "Command1")->click();
            Edit(box, "TxtN")->setText(name);
            Edit(box, "TxtWN")->setText(width);
            Edit(box, "TxtHN")->setText(height);
            if (!refusal.isEmpty())
                msgs.expect(refusal);
            Button(box, "Command5")->click();
            shown << Edit(box, "TxtN")->text() << Edit(box, "TxtWN")->text() << Edit(box, "TxtHN")->text();
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
    });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(shown, QStringList({shownName, shownWidth, shownHeight}));
    const std::vector<PaperForm> forms = PrinterSettings::CustomForms();
    if (!refusal.isEmpty()) {
        QCOMPARE(int(forms.size()), 0);
        return;
    }
    QCOMPARE(int(forms.size()), 1);
    const QString formName = shownName.startsWith(QStringLiteral("Vorlo")) ? shownName : QStringLiteral("Vorlo") + shownName;
    QCOMPARE(forms[0].name, formName);
    QCOMPARE(forms[0].width, int(std::lround(shownWidth.toDouble() * 1000)));
    QCOMPARE(forms[0].height, int(std::lround(shownHeight.toDouble() * 1000)));
}

// A paper deleted elsewhere while the window is open cannot be deleted again:
// the failure names the paper and the error code. The question before it has
// Yes and No under the program's title and no icon.
void TestPrintSetup::failedDeletionTellsTheErrorCode()
{
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo旧票"), 90000, 40000}));
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            auto* list = box->findChild<QListWidget*>(QStringLiteral("List1"));
            const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("Vorlo旧票 -"), Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            list->setCurrentItem(found.first());
            QVERIFY(PrinterSettings::DeleteCustomForm(QStringLiteral("Vorlo旧票")));
            msgs.expect(QStringLiteral("真的要在打印机[ 测试打印机上删除[Vorlo旧票]这个纸张类型吗？"), MB::Yes);
            msgs.expect(QStringLiteral("Vorlo旧票 删除失败！"));
            Button(box, "Command3")->click();
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
    });
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(msgs.count(), 2);
    const RecordedMessage& question = msgs.recorded()[0];
    QCOMPARE(question.buttons(), MB::YesNo);
    QCOMPARE(question.icon(), MB::Question);
    QCOMPARE(question.title, ProgramTitle());
    QCOMPARE(msgs.last().text, QStringLiteral("Vorlo旧票 删除失败！\r\n\r\nError code: 1902"));
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(msgs.last().title, QString());
}

void TestPrintSetup::marginsShowAsTheyAre_data()
{
    QTest::addColumn<double>("top");   // as the layout holds them: negated
    QTest::addColumn<double>("left");
    QTest::addColumn<QString>("shownTop");
    QTest::addColumn<QString>("shownLeft");
    // The left margin in units of the paper's width: its units x 210 / 148.
    QTest::newRow("thousandths") << -3.125 << -12.345 << "3.125" << "17.51655";
    QTest::newRow("whole") << -5.0 << 0.0 << "5" << "0";
    QTest::newRow("negative margins") << 2.5 << 1.0625 << "-2.5" << "-1.507601";
}

// 上边距 shows the top margin as it is, not rounded, 左边距 the left margin
// in units of the paper's width to seven digits; OK without a change keeps
// them exactly.
void TestPrintSetup::marginsShowAsTheyAre()
{
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(QString, shownTop);
    QFETCH(QString, shownLeft);
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        // The shipped layout: 210 design units across the 210 mm of A5 across.
        QCOMPARE(e.DesignWidth, 210.0);
        e.TopMargin = top;
        e.LeftMargin = left;
        QString t, l;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            t = Edit(box, "TxtTop")->text();
            l = Edit(box, "TxtLeft")->text();
            Button(box, "Command2")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(t, shownTop);
        QCOMPARE(l, shownLeft);
        QCOMPARE(e.TopMargin, top);
        QCOMPARE(e.LeftMargin, left);
    });
}

void TestPrintSetup::boxesShowTheFormAndSingleNumbers_data()
{
    QTest::addColumn<QString>("paper");  // the layout's paper
    QTest::addColumn<int>("formWidth");  // a custom form "Vorlo宽" of this size in thousandths, 0 none
    QTest::addColumn<int>("formHeight");
    QTest::addColumn<double>("paperW");
    QTest::addColumn<double>("designWidth");
    QTest::addColumn<double>("top");  // as the layout holds them: negated
    QTest::addColumn<double>("left");
    QTest::addColumn<QStringList>("shown");  // Txt, TxtW, TxtH, TxtTop, TxtLeft
    // 10 / (216 / 210) = 9.7222222...: seven digits of the single-precision number.
    QTest::newRow("a form of the paper's name, in other letter case")
        << "vorlo宽" << 216000 << 140000 << 216.0 << 210.0 << -5.0 << -10.0
        << QStringList{"Vorlo宽", "216", "140", "5", "9.722222"};
    QTest::newRow("no form of the paper's name")
        << "票据" << 0 << 0 << 216.0 << 210.0 << -5.0 << -10.0 << QStringList{"", "", "", "5", "9.722222"};
    QTest::newRow("seven digits") << "票据" << 0 << 0 << 210.0 << 210.0 << -12.3456789 << -1234.5678
                                  << QStringList{"", "", "", "12.34568", "1234.568"};
    QTest::newRow("no exponent, small") << "票据" << 0 << 0 << 210.0 << 210.0 << -0.00001 << 0.0
                                        << QStringList{"", "", "", "0.00001", "0"};
    QTest::newRow("no exponent, large") << "票据" << 0 << 0 << 210.0 << 210.0 << 0.0 << -12345678.0
                                        << QStringList{"", "", "", "0", "12345680"};
}

// The paper boxes show the working paper only when the printer has a form of
// its name; the margins show as single-precision numbers are written: seven
// significant digits, never an exponent.
void TestPrintSetup::boxesShowTheFormAndSingleNumbers()
{
    QFETCH(QString, paper);
    QFETCH(int, formWidth);
    QFETCH(int, formHeight);
    QFETCH(double, paperW);
    QFETCH(double, designWidth);
    QFETCH(double, top);
    QFETCH(double, left);
    QFETCH(QStringList, shown);
    if (formWidth > 0)
        QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo宽"), formWidth, formHeight}));
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        e.PaperName = paper;
        e.PaperW = paperW;
        e.PaperH = 140;
        e.DesignWidth = designWidth;
        e.TopMargin = top;
        e.LeftMargin = left;
        QStringList boxes;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            for (const char* name : {"Txt", "TxtW", "TxtH", "TxtTop", "TxtLeft"})
                boxes << Edit(box, name)->text();
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(boxes, shown);
        QCOMPARE(e.PaperName, paper);
        QCOMPARE(e.TopMargin, top);
        QCOMPARE(e.LeftMargin, left);
    });
    QCOMPARE(msgs.count(), 0);
}

// A layout without a design width gets 210, even when the window is
// cancelled; the left margin is shown in those units.
void TestPrintSetup::missingDesignWidthBecomes210()
{
    run(1, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        e.DesignWidth = 0;
        e.LeftMargin = -7;
        QString shownLeft;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            shownLeft = Edit(box, "TxtLeft")->text();
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(e.DesignWidth, 210.0);
        // The paper (A5) is 148 mm wide: 7 units show as 7 / (148 / 210).
        QCOMPARE(shownLeft, QStringLiteral("9.932432"));
        QCOMPARE(e.LeftMargin, -7.0);
    });
}

void TestPrintSetup::leftMarginInUnitsOfThePaperWidth_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("typed");  // "" leaves the shown text
    QTest::addColumn<double>("stored");
    QTest::newRow("upright, 5 typed") << 1 << "5" << -5.52632;
    // The paper's own width counts, not the page's across after turning it.
    QTest::newRow("across, 5 typed") << 2 << "5" << -5.52632;
    QTest::newRow("upright, left as shown") << 1 << "" << -10.0;
}

// 左边距 shows -LeftMargin / (PaperW / DesignWidth); OK stores -(the number
// typed) x (PaperW / DesignWidth). A4 with a design width of 190 and a left
// margin of -10 shows 9.047619; 5 typed stores -5.52632.
void TestPrintSetup::leftMarginInUnitsOfThePaperWidth()
{
    QFETCH(int, orientation);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        PrintEngine& e = w->engine();
        e.PaperName = QStringLiteral("A4");
        e.PaperW = 210;
        e.PaperH = 297;
        e.Porientation = orientation;
        e.DesignWidth = 190;
        e.LeftMargin = -10;
        QString shown;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            shown = Edit(box, "TxtLeft")->text();
            if (!typed.isEmpty()) {
                Edit(box, "TxtLeft")->selectAll();
                QTest::keyClicks(Edit(box, "TxtLeft"), typed);
            }
            QTest::mouseClick(Button(box, "Command2"), Qt::LeftButton);
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QCOMPARE(shown, QStringLiteral("9.047619"));
        QCOMPARE(e.PaperW, 210.0);
        QVERIFY2(std::abs(e.LeftMargin - stored) < 0.00001, qPrintable(QString::number(e.LeftMargin)));
        if (w->findChild<QAction*>(QStringLiteral("Menu_SaveSet"))->isVisible())
            msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
        w->close();
    });
}

void TestPrintSetup::printerPropertiesOpenThePrintersPageSetUp_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("paper");   // chosen in the page set-up
    QTest::addColumn<QString>("orientationBox");
    QTest::addColumn<QString>("name");    // the window's paper afterwards
    QTest::addColumn<QString>("shown");   // its paper box: the layout's paper A5 is no form of the printer
    QTest::addColumn<bool>("portrait");
    // The printer has a paper of A4's size, "Vorlo大", and none of A3's.
    QTest::newRow("a listed size, upright") << true << "A4" << "portrait" << "Vorlo大" << "Vorlo大" << true;
    QTest::newRow("a size not listed, upright") << true << "A3" << "portrait" << "A5" << "" << true;
    QTest::newRow("cancelled") << false << "A4" << "portrait" << "A5" << "" << false;
}

// 属性 opens the chosen printer's page set-up on the window's paper and
// orientation; what is chosen there comes back to the window's paper and
// orientation buttons, a cancel changes nothing.
void TestPrintSetup::printerPropertiesOpenThePrintersPageSetUp()
{
    QFETCH(bool, accept);
    QFETCH(QString, paper);
    QFETCH(QString, orientationBox);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QFETCH(bool, portrait);
    for (const PaperForm& f : PrinterSettings::CustomForms())
        QVERIFY(PrinterSettings::DeleteCustomForm(f.name));
    QVERIFY(PrinterSettings::AddCustomForm({QStringLiteral("Vorlo大"), 210000, 297000}));
    MessageScript msgs;
    run(1, [&](Myprn* w) {
        QString txt;
        bool opt0 = false, landscapeAtOpening = false;
        QPageSize sizeAtOpening;
        WhenModalOver(w, [&](QWidget* box) {
            const auto closing = qScopeGuard([box] {
                if (box->isVisible())
                    static_cast<QDialog*>(box)->reject();
            });
            QPushButton* sx = Button(box, "PrinterSX");
            QVERIFY(sx && sx->isVisible());
            QCOMPARE(sx->text(), QStringLiteral("属性"));
            WhenModalOver(box, [&](QWidget* setup) {
                const auto closing = qScopeGuard([setup] {
                if (setup->isVisible())
                    static_cast<QDialog*>(setup)->reject();
            });
                auto* dialog = qobject_cast<QPageSetupDialog*>(setup);
                QVERIFY(dialog);
                landscapeAtOpening = dialog->printer()->pageLayout().orientation() == QPageLayout::Landscape;
                sizeAtOpening = dialog->printer()->pageLayout().pageSize();
                auto* sizes = setup->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                QVERIFY(sizes);
                int at = -1;
                for (int i = 0; i < sizes->count() && at < 0; ++i)
                    if (sizes->itemText(i).startsWith(paper))
                        at = i;
                QVERIFY(at >= 0);
                sizes->setCurrentIndex(at);
                setup->findChild<QAbstractButton*>(orientationBox)->click();
                if (accept)
                    dialog->accept();
                else
                    dialog->reject();
            });
            sx->click();
            txt = Edit(box, "Txt")->text();
            opt0 = box->findChild<QAbstractButton*>(QStringLiteral("Opt0"))->isChecked();
            Button(box, "Command2")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        // The shipped layout is A5 across.
        QVERIFY(landscapeAtOpening);
        QCOMPARE(qRound(sizeAtOpening.size(QPageSize::Millimeter).width()), 148);
        QCOMPARE(txt, shown);
        QCOMPARE(opt0, portrait);
        QCOMPARE(w->engine().PaperName, name);
        QCOMPARE(w->engine().Porientation, portrait ? 1 : 2);
        if (accept) {
            if (name == QLatin1String("Vorlo大"))
                QCOMPARE(w->engine().PaperW, 210.0);
            msgs.expect(QStringLiteral("您更改了版面设置，需要保存吗？"), MB::No);
            w->reject();
        }
    });
    QCOMPARE(msgs.pending(), 0);
}

void TestPrintSetup::cancelPutsTheLayoutsPrinterBack_data()
{
    QTest::addColumn<QString>("chosen");   // the printer chosen in the set-up before Cancel
    QTest::addColumn<QString>("current");  // the printer of the print after Cancel
    QTest::addColumn<bool>("byEsc");       // Esc instead of a click on "取 消"
    QTest::newRow("another printer chosen") << "Office Printer" << "测试打印机" << false;
    QTest::newRow("nothing chosen") << QString() << "Label Printer" << false;
    // Choosing the layout's own printer again makes it current at once.
    QTest::newRow("another printer, then the layout's") << "Office Printer|测试打印机" << "测试打印机" << false;
    // "取 消" has no cancel role: Esc leaves the window open and the printer
    // chosen current; "取 消" then sets the layout's printer back.
    QTest::newRow("another printer chosen, Esc first") << "Office Printer" << "测试打印机" << true;
    QTest::newRow("nothing chosen, Esc first") << QString() << "Label Printer" << true;
}

// The template's PRINTER line picks this print's printer. Choosing another
// printer in the set-up makes it current at once; Cancel sets the layout's
// printer back as the current one, and without a choice leaves it as it was.
void TestPrintSetup::cancelPutsTheLayoutsPrinterBack()
{
    QFETCH(QString, chosen);
    QFETCH(QString, current);
    QFETCH(bool, byEsc);
    printers.reset();
    printers = std::make_unique<FakePrinters::Installation>(
        set->folder(), true, QStringList{QStringLiteral("Label Printer"), QStringLiteral("Office Printer")});
    const QString layout = set->app().AppFolder + QStringLiteral("pdan1.vxp");
    QFile file(layout);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("PRINTER=label PRINTER\r\n" + text);
    file.close();
    set->db().execute(QStringLiteral("insert into PrintSet (Pid,Puser,Pcomputer,Pname,Pfile,I4) values (?,?,?,?,?,?)"),
                      {Pid, QStringLiteral("001"), ComputerName(), QStringLiteral("测试打印机"),
                       QStringLiteral("pdan1.vxp"), 0});
    run(1, [&](Myprn* w) {
        const QString layoutPrinter = w->engine().MyPrinterName;
        QCOMPARE(layoutPrinter, QStringLiteral("测试打印机"));
        QCOMPARE(w->engine().currentPrinter(), QStringLiteral("Label Printer"));
        bool ran = false;
        WhenModalOver(w, [&](QWidget* box) {
            ran = true;
            for (const QString& name : chosen.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
                box->findChild<QComboBox*>(QStringLiteral("CmbPrinters"))->setCurrentText(name);
                QCOMPARE(w->engine().currentPrinter(), name);
            }
            if (byEsc) {
                const QString chosenPrinter = w->engine().currentPrinter();
                auto* list = box->findChild<QComboBox*>(QStringLiteral("CmbPrinters"));
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Escape);
                QVERIFY(box->isVisible());
                QCOMPARE(w->engine().currentPrinter(), chosenPrinter);
            }
            Button(box, "Command4")->click();
        });
        w->findChild<QAction*>(QStringLiteral("menu_DesignPaper"))->trigger();
        QVERIFY(ran);
        QCOMPARE(w->engine().MyPrinterName, layoutPrinter);
        QCOMPARE(w->engine().currentPrinter(), current);
    });
}

VX_REGISTER_TEST(TestPrintSetup)
#include "tst_printsetup.moc"
