// Every list print of the main menu's windows hands the print window the
// named values its report names, in their order, and no others: opened from
// the menu over a book with a line of every kind, run, and printed.
#include "app/LongTextBook.h"
#include "app/MainWindowShown.h"
#include "forms/ReportForm.h"
#include "platform/Grid.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "support/print/CapturedPrint.h"
#include "support/print/PrintSupport.h"

#include <QAction>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

// Each data row names a window's menu action, the print action inside that window, the template
// that print must use and the exact names it hands over. The one test method runs every row
// against a fresh book.
class TestPrintValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listPrintsHandOverTheirValues_data();
    void listPrintsHandOverTheirValues();
};

// The addColumn calls fix the order in which each newRow below must stream its four values.
void TestPrintValues::listPrintsHandOverTheirValues_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("print");
    QTest::addColumn<QString>("templateFile");
    QTest::addColumn<QStringList>("names");
    // The shared lists are joined with QStringList operator+, which appends, so the shared names
    // always come first; ledger, for one, is RegName, Caption, FromDate, ToDate, DanWeiLeiXing,
    // DanWeiName.
    const QStringList record{"RegName", "Caption"};
    const QStringList stock{"RegName", "Caption", "SumSL", "SumJE"};
    const QStringList period{"RegName", "Caption", "FromDate", "ToDate"};
    const QStringList ledger = period + QStringList{"DanWeiLeiXing", "DanWeiName"};
    const QStringList statistics{"RegName", "Caption", "DanWeiType", "DanWeiName", "FromDate", "ToDate"};
    QTest::newRow("suppliers") << "Menu_AA0" << "Menu_print" << "pkh.vxp" << record;
    QTest::newRow("customers") << "Menu_AA1" << "Menu_print" << "pkh.vxp" << record;
    QTest::newRow("goods") << "Menu_AA5" << "Menu_print" << "php.vxp" << record;
    QTest::newRow("stock statistics") << "Menu_KC0" << "Menu_print" << "Pkclst.vxp" << stock;
    QTest::newRow("stock per attribute") << "Menu_KC1" << "Menu_print" << "Pkcmx.vxp" << stock;
    // A menu that appears in two or three rows opens the same window each time; those rows differ
    // in the print action, found by object name, and so in template and names.
    QTest::newRow("movement summary by goods")
        << "Menu_E3" << "Menu_print1" << "Pjcchz.vxp" << period + QStringList{"HPLB", "HP"};
    QTest::newRow("movement summary by category")
        << "Menu_E3" << "Menu_print2" << "Pjcclbhz.vxp"
        << period + QStringList{"HPLB",   "HP",     "SumSL6",  "SumJE6",  "SumSL9",
                                "SumJE9", "SumSL12", "SumJE12", "SumSL15", "SumJE15"};
    QTest::newRow("movement detail") << "Menu_E1" << "Menu_print" << "Pjccmx.vxp"
                                     << period + QStringList{"SumSL1", "SumJE1", "SumSL2", "SumJE2", "HPLB", "HP"};
    QTest::newRow("inbound list, detail") << "Menu_BB6" << "Menu_print1" << "plst.vxp"
                                          << statistics + QStringList{"SumSL", "SumJe"};
    QTest::newRow("inbound list, summary") << "Menu_BB6" << "Menu_print2" << "psum.vxp"
                                           << statistics + QStringList{"SumSL", "SumJe"};
    QTest::newRow("delivery reconciliation, detail")
        << "menu_Edz2" << "Menu_print1" << "pdzmx.vxp"
        << statistics + QStringList{"SumSL1", "SumSL2", "SumSL", "SumJe", "SumJeDX"};
    QTest::newRow("delivery reconciliation, summary")
        << "menu_Edz2" << "Menu_print2" << "pdzhz.vxp"
        << statistics + QStringList{"SumSL", "SumSL1", "SumSL2", "SumJe", "SumJeDX"};
    QTest::newRow("delivery reconciliation, amounts")
        << "menu_Edz2" << "Menu_print3" << "pdzjehz.vxp"
        << QStringList{"RegName", "Caption", "DanWeiType", "FromDate", "ToDate", "SumJe", "SumJeDX"};
    QTest::newRow("outbound cost, detail") << "menu_Ecb" << "Menu_print1" << "Plstcb.vxp"
                                           << statistics + QStringList{"SumSl", "SumJe"};
    QTest::newRow("outbound cost, summary") << "menu_Ecb" << "Menu_print2" << "Psumcb.vxp"
                                            << statistics + QStringList{"SumSl", "SumJe"};
    QTest::newRow("gross profit, detail") << "Menu_Eml" << "Menu_print1" << "plstml.vxp"
                                          << statistics + QStringList{"SumSl", "SumJe1", "SumJe2", "SumJe3"};
    QTest::newRow("gross profit, summary") << "Menu_Eml" << "Menu_print2" << "psumml.vxp"
                                           << statistics + QStringList{"SumSl", "SumJe1", "SumJe2", "SumJe3"};
    QTest::newRow("stocktaking statistics, detail")
        << "Menu_C3" << "Menu_print1" << "plstpd.vxp"
        << QStringList{"RegName", "Caption", "DanWeiType", "FromDate", "ToDate", "SumSL", "SumJe"};
    QTest::newRow("stocktaking statistics, summary")
        << "Menu_C3" << "Menu_print2" << "psumpd.vxp"
        << QStringList{"RegName", "Caption", "DanWeiType", "FromDate", "ToDate", "SumSL", "SumJe"};
    QTest::newRow("payables ledger") << "Menu_EE3" << "Menu_print" << "pkhzF.vxp" << ledger;
    QTest::newRow("payables detail ledger") << "Menu_EE4" << "Menu_print" << "pkmxF.vxp" << ledger;
    QTest::newRow("receivables ledger") << "Menu_EE5" << "Menu_print" << "pkhzS.vxp" << ledger;
    QTest::newRow("receivables detail ledger") << "Menu_EE6" << "Menu_print" << "pkmxS.vxp" << ledger;
}

void TestPrintValues::listPrintsHandOverTheirValues()
{
    QFETCH(QString, menu);
    QFETCH(QString, print);
    QFETCH(QString, templateFile);
    QFETCH(QStringList, names);
    // Each row builds its own account set, so nothing one row stages carries into the next.
    FreshAccountSet set;
    longTextBook(set);
    set.app().HpsxName = QStringLiteral("批号");
    // Held to the end of the method, so it outlives the print triggered below.
    FakePrinters::Installation printers(set.folder());
    // Only vxp.dat and this row's template are put in the program folder before the window opens.
    QVERIFY(InstallPrintFiles(set.programFolder(), {QStringLiteral("vxp.dat"), templateFile}));
    MainWindowShown main(set, QSize(1400, 900), QStringLiteral("001"));
    MessageScript msgs;
    msgs.allowAny();
    QWidget* w = main.openWindow(set.app(), menu);
    // A null window ends the row here, before any member of it is touched.
    QVERIFY(w);
    settle();
    // A report shows its rows once it has run.
    if (auto* report = qobject_cast<ReportForm*>(w); report && report->RunButton) {
        report->RunButton->click();
        // Polls running() until it turns false or TestWaitMs() passes, so the check below reads a
        // finished grid.
        QTRY_VERIFY_WITH_TIMEOUT(!report->running(), TestWaitMs());
        // The first cell under the fixed rows is filled only when the run gave at least one row,
        // so the print below has data to hand over.
        QVERIFY(!report->GD->textMatrix(report->GD->fixedRows(), 0).isEmpty());
    }
    // findChild searches the window's children recursively by object name, so the action may sit
    // in a menu or toolbar.
    auto* item = w->findChild<QAction*>(print);
    QVERIFY(item);
    // QAction::trigger does nothing on a disabled action, so without this check a disabled print
    // would reach the capture with nothing shown.
    QVERIFY(item->isEnabled());
    const StagedPrint p = CapturePrint(set, [&] { item->trigger(); });
    QVERIFY(p.shown);
    // QCOMPARE on two QStringLists checks both order and count, so an extra, missing or reordered
    // name fails the row.
    QCOMPARE(p.templateFile, templateFile);
    QCOMPARE(p.names, names);
}

VX_REGISTER_TEST(TestPrintValues)
#include "tst_printvalues.moc"
