#include "AccountsSupport.h"

#include "accounts/LedgerForm.h"
#include "accounts/Register.h"
#include "core/App.h"
#include "core/WindowRegistry.h"
#include "platform/Grid.h"
#include "support/ColumnHeadings.h"
#include "support/Fixture.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

// What the clerk sees of the ledger windows: readable columns, and a unit
// box that takes a typed code without adding it to the list of units.
class TestLedgerColumns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsShowTheirHeadings_data();
    void columnsShowTheirHeadings();
    void unitBoxKeepsTypedTextOutOfTheList();
    void typedStartOfACodeNamesNoUnit();
};

namespace {

const QDate Day(2026, 3, 5);

struct Books {
    FreshAccountSet set;
    Books()
    {
        set.loginAs(QStringLiteral("001"));
        AddAccountUnits(set.db());
        PostStockDocument(set.app(), QStringLiteral("RK1"), Day, QStringLiteral("S1"), 30);
        AddVoucher(set.app(), DocKind::Payment, QStringLiteral("FK1"), Day, QStringLiteral("S1"), 20);
        AddVoucher(set.app(), DocKind::AddedReceivable, QStringLiteral("YS1"), Day, QStringLiteral("C1"), 12);
        RegisterAccountWindows(set.app().Windows);
    }
    ~Books()
    {
        for (const OpenedWindowRef& w : set.app().Windows.opened)
            delete w.get();
    }
    App& app() { return set.app(); }
};

// The payables ledger, shown and active.
std::unique_ptr<KuanHz> openPayables(Books& b)
{
    auto w = std::make_unique<KuanHz>(b.app(), 10, QStringLiteral("应付货款总账"));
    w->resize(1000, 500);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get(), TestWaitMs()))
        return nullptr;
    return w;
}

}  // namespace

// Both ledgers of both sides, as opened and after a run: the grab of the
// window shows every column at least as wide as its heading.
void TestLedgerColumns::columnsShowTheirHeadings_data()
{
    QTest::addColumn<QString>("item");
    for (int lb : {10, -10}) {
        QTest::newRow(qPrintable(GeneralLedgerItem(lb))) << GeneralLedgerItem(lb);
        QTest::newRow(qPrintable(DetailLedgerItem(lb))) << DetailLedgerItem(lb);
    }
}

void TestLedgerColumns::columnsShowTheirHeadings()
{
    QFETCH(QString, item);
    Books b;
    QVERIFY(OpenWindow(b.app(), item));
    auto* w = qobject_cast<LedgerForm*>(OpenedWindow(b.app(), item));
    QVERIFY(w);
    QVERIFY(!GrabWindow(w, item + QStringLiteral("-opened")).isNull());
    QCOMPARE(CutHeadings(w->GD), QStringList());
    w->DTP0->setDate(Day.addDays(-1));
    w->DTP1->setDate(Day.addDays(5));
    w->Cmd->click();
    QVERIFY(w->GD->rows() > 2);
    const QImage grab = GrabWindow(w, item + QStringLiteral("-run"));
    QCOMPARE(grab.size() / grab.devicePixelRatio(), w->size());
    QCOMPARE(CutHeadings(w->GD), QStringList());
}

void TestLedgerColumns::unitBoxKeepsTypedTextOutOfTheList()
{
    Books b;
    const std::unique_ptr<KuanHz> payables = openPayables(b);
    QVERIFY(payables);
    KuanHz& w = *payables;
    const int units = w.Cmb->count();
    w.Cmb->setFocus();
    w.Cmb->clearEditText();
    QTest::keyClicks(w.Cmb, QStringLiteral("S*"));
    QTest::keyClick(w.Cmb, Qt::Key_Return);
    QCOMPARE(w.Cmb->count(), units);
    QCOMPARE(w.Cmb->currentText(), QStringLiteral("S*"));
}

// The unit box takes the keys as typed and completes nothing: the start of a
// unit's code names no unit, so the run leaves the ledger as it is, and the
// box still reads what was typed.
void TestLedgerColumns::typedStartOfACodeNamesNoUnit()
{
    Books b;
    const std::unique_ptr<KuanHz> payables = openPayables(b);
    QVERIFY(payables);
    KuanHz& w = *payables;
    const int rows = w.GD->rows();
    QVERIFY(rows > 3);
    w.Cmb->setFocus();
    w.Cmb->clearEditText();
    QTest::keyClicks(w.Cmb, QStringLiteral("S"));
    QCOMPARE(w.Cmb->currentText(), QStringLiteral("S"));
    QTest::mouseClick(w.Cmd, Qt::LeftButton);
    QCOMPARE(w.Cmb->currentText(), QStringLiteral("S"));
    QCOMPARE(w.Txt->text(), QStringLiteral("S"));
    QCOMPARE(w.GD->rows(), rows);
}

VX_REGISTER_TEST(TestLedgerColumns)
#include "tst_ledgercolumns.moc"
