// The editable drop-downs of the program's windows, each on its window as the
// clerk meets it: the keys typed stay in the box exactly as typed, with no
// completion from the list, and Enter goes on with that text, where the
// window takes it, or with the window's own check of it.
#include "basicdata/QueryGoods.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "app/MainWindowShown.h"
#include "support/Builders.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTest>

namespace {

// Units S1 and S10 of `kind`, categories S1 and S10, and goods whose measure
// units are S1 and S10: every list holds an item the keys "S1" begin and one
// whose code they are.
void addS1AndS10(Database& db, UnitKind kind)
{
    AddUnit(db, {QStringLiteral("S1"), QStringLiteral("单位一"), kind});
    AddUnit(db, {QStringLiteral("S10"), QStringLiteral("单位十"), kind});
    db.execute(QStringLiteral("INSERT INTO TA3 (F1, F2) VALUES ('S1', '类别一'), ('S10', '类别十')"));
    GoodsSpec one{QStringLiteral("G1"), QStringLiteral("货品一")};
    one.category = QStringLiteral("S1");
    one.unit = QStringLiteral("S1");
    AddGoods(db, one);
    GoodsSpec ten{QStringLiteral("G10"), QStringLiteral("货品十")};
    ten.category = QStringLiteral("S10");
    ten.unit = QStringLiteral("S10");
    AddGoods(db, ten);
}

}  // namespace

class TestTypedLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedKeysStayAsTyped_data();
    void typedKeysStayAsTyped();
};

void TestTypedLists::typedKeysStayAsTyped_data()
{
    QTest::addColumn<QString>("menu");     // the main-menu item of the window; "" = the goods picker
    QTest::addColumn<QString>("start");    // the command run first, "" = none
    QTest::addColumn<QString>("field");    // the field the box lies over while it is entered, "" = none
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("kind");         // of the units S1 and S10
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");     // the box's text after Enter
    QTest::addColumn<QString>("next");     // the control with the focus after Enter, "" = not moved by the window
    QTest::addColumn<QString>("taken");    // where the window takes the text: a field, "toolTip", or ""
    QTest::addColumn<QString>("message");  // the window's check of the text, "" = none

    const int supplier = int(UnitKind::Supplier), department = int(UnitKind::Department);
    struct Box {
        const char* name;
        const char* menu;
        const char* start;
        const char* field;
        const char* box;
        int kind;
        const char* next;
        const char* taken;
    };
    const Box boxes[] = {
        {"receipt unit", "Menu_BB0", "Menu_Add", "", "CmbLB", supplier, "TxtHPBM", ""},
        {"return-to-supplier unit", "Menu_BB1", "Menu_Add", "", "CmbLB", supplier, "TxtHPBM", ""},
        {"issue department", "Menu_DD0", "Menu_Add", "", "CmbLB", department, "TxtHPBM", ""},
        {"return-to-stock department", "Menu_DD1", "Menu_Add", "", "CmbLB", department, "TxtHPBM", ""},
        {"payment voucher unit", "Menu_EE0", "Menu_Add", "Txt2", "CmbEnter2", supplier, "Txt5", "Txt2"},
        {"goods category", "Menu_AA5", "Menu_Add", "", "CmbLB", supplier, "Txt4", ""},
        {"goods measure unit", "Menu_AA5", "Menu_Add", "", "CmbDW", supplier, "Txt8", ""},
        {"goods picker category", "", "", "", "CmbLB", supplier, "Txt0", ""},
        {"goods picker measure unit", "", "", "", "CmbDW", supplier, "Txt3", ""},
        {"stock statistics category", "Menu_KC0", "", "", "CmbLB", supplier, "", ""},
        {"inbound statistics unit", "Menu_BB6", "", "", "CmbF3", supplier, "CmdQuery", "toolTip"},
        {"payable detail ledger unit", "Menu_EE4", "", "", "Cmb", supplier, "", ""},
    };
    for (const Box& b : boxes)
        for (const char* typed : {"S1", "s1"})
            QTest::addRow("%s, %s", b.name, typed)
                << QString::fromLatin1(b.menu) << QString::fromLatin1(b.start) << QString::fromLatin1(b.field)
                << QString::fromLatin1(b.box) << b.kind << QString::fromLatin1(typed) << QString::fromLatin1(typed)
                << QString::fromLatin1(b.next) << QString::fromLatin1(b.taken) << QString();
    // The start of a code stays a code of its own: the voucher takes it as typed (its save
    // refuses it later), and the unit box refuses it on leaving.
    QTest::newRow("payment voucher unit, S") << "Menu_EE0" << "Menu_Add" << "Txt2" << "CmbEnter2" << supplier << "S"
                                             << "S" << "Txt5" << "Txt2" << QString();
    QTest::newRow("issue department, S") << "Menu_DD0" << "Menu_Add" << "" << "CmbLB" << department << "S" << ""
                                         << "CmbLB" << "" << "[S]不是有效的相关部门]编码！";
}

void TestTypedLists::typedKeysStayAsTyped()
{
    QFETCH(QString, menu);
    QFETCH(QString, start);
    QFETCH(QString, field);
    QFETCH(QString, box);
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    QFETCH(QString, next);
    QFETCH(QString, taken);
    QFETCH(QString, message);
    FreshAccountSet set;
    addS1AndS10(set.db(), UnitKind(kind));
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    MainWindowShown frame(set, {}, QStringLiteral("001"));
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);

    QueryGoods picker(set.app(), &frame.frame);
    QWidget* w = &picker;
    if (menu.isEmpty()) {
        picker.show();
        QVERIFY(QTest::qWaitForWindowActive(&picker, TestWaitMs()));
    } else {
        w = frame.openWindow(set.app(), menu);
        QVERIFY(w);
        settle();
    }
    const auto command = [w](const QString& name) {
        if (auto* a = w->findChild<QAction*>(name))
            a->trigger();
    };
    // However the test ends, the entry is dropped; whatever leaving the box then tells
    // is no part of it.
    const auto drop = qScopeGuard([&] {
        msgs.allowAny(MB::Yes);
        command(QStringLiteral("Menu_cancel"));
        settle();
    });
    if (!start.isEmpty()) {
        QVERIFY(w->findChild<QAction*>(start));
        command(start);
        settle();
    }
    auto* list = w->findChild<QComboBox*>(box);
    QVERIFY(list && list->isEditable());
    if (!field.isEmpty())
        w->findChild<QWidget*>(field)->setFocus(Qt::MouseFocusReason);
    else
        list->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible() && list->hasFocus(), TestWaitMs());

    // What the box showed gives way to the keys.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), typed);
    QCOMPARE(list->currentText(), typed);
    QCOMPARE(list->lineEdit()->selectedText(), QString());

    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    if (!next.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget()->objectName(), next, TestWaitMs());
    QTRY_COMPARE_WITH_TIMEOUT(msgs.count(), message.isEmpty() ? 0 : 1, TestWaitMs());
    QCOMPARE(list->currentText(), left);
    if (taken == QLatin1String("toolTip"))
        QCOMPARE(list->toolTip(), typed);
    else if (!taken.isEmpty())
        QCOMPARE(w->findChild<QLineEdit*>(taken)->text(), typed);
}

VX_REGISTER_TEST(TestTypedLists)
#include "tst_typedlists.moc"
