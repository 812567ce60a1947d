// A document type added as one row of the type table plus its policy, as a
// developer adds a kind: the main menu offers it under the name its settings
// row gives, the settings wizard gives it a name box and a switch beside the
// receipt of its flow, and its menu item opens its window.
#include "admin/SysFuncSet.h"
#include "admin/WizardSettings.h"
#include "core/DocTypes.h"
#include "core/MainMenuTree.h"
#include "core/MenuModel.h"
#include "core/Settings.h"
#include "core/SqlText.h"
#include "core/WindowRegistry.h"
#include "documents/Register.h"
#include "documents/common/StockDocForm.h"
#include "documents/supplierreturn/SupplierReturnPolicies.h"
#include "platform/SqlFunctions.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QTest>

class TestNewDocType : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void menuItemCarriesItsName();
    void wizardSwitchesItOnAndOff();
    void menuItemOpensItsWindow();

private:
    std::unique_ptr<DocTypeRegistration> m_type;
    std::unique_ptr<FreshAccountSet> m_set;
};

namespace {

constexpr DocType SampleReturn = DocType(89);

// A second return to suppliers, for samples: the purchase return's facts
// under a number, menu item and wizard entry of its own.
DocTypeInfo sampleReturnRow()
{
    DocTypeInfo t = DocTypeOf(DocType::PurchaseReturn);
    t.type = SampleReturn;
    t.menu = {"Menu_BB8", nullptr, "Menu_B", nullptr};
    t.wizard = {0, "仓库--->供货商(样品)：", "样品退货单", "YT"};
    return t;
}

StockDocPolicy sampleReturnPolicy()
{
    StockDocPolicy p = PurchaseReturnPolicy();
    p.type = SampleReturn;
    return p;
}

int settingValue(Database& db, int id)
{
    return int(LeadingNumber(SqlScalar(db, QStringLiteral("SELECT setval FROM sysinfo WHERE ID = ?"), {id})));
}

}  // namespace

void TestNewDocType::init()
{
    // The row comes first: the menu tree and the wizard are built from the table.
    m_type = std::make_unique<DocTypeRegistration>(sampleReturnRow());
    m_set = std::make_unique<FreshAccountSet>();
    BuildMainMenu(m_set->app().Menus);
    m_set->db().execute(QStringLiteral("DELETE FROM sysinfo WHERE ID IN (89, 189)"));
    m_set->db().execute(
        QStringLiteral("INSERT INTO sysinfo (ID, setval, setstr, shuoming) VALUES (89, 1, '样品退货单', 'YT')"));
}

void TestNewDocType::cleanup()
{
    m_set.reset();
    m_type.reset();
}

void TestNewDocType::menuItemCarriesItsName()
{
    App& app = m_set->app();
    QVERIFY(app.Menus.item(QStringLiteral("Menu_BB8")));
    QVERIFY(!app.Menus.isVisible(QStringLiteral("Menu_BB8")));

    LoadSettings(app);
    QVERIFY(app.Menus.isVisible(QStringLiteral("Menu_BB8")));
    QCOMPARE(app.Menus.caption(QStringLiteral("Menu_BB8")).mid(3), QStringLiteral("样品退货单"));
    QVERIFY(app.Menus.caption(QStringLiteral("Menu_BB8")).startsWith(QLatin1Char('&')));
    QCOMPARE(DocTypeMenuItem(SampleReturn), QStringLiteral("Menu_BB8"));
    // The shipped types keep their items.
    QCOMPARE(DocTypeMenuItem(DocType::PurchaseReturn), QStringLiteral("Menu_BB1"));

    m_set->db().execute(QStringLiteral("UPDATE sysinfo SET setval = 0 WHERE ID = 89"));
    LoadSettings(app);
    QVERIFY(!app.Menus.isVisible(QStringLiteral("Menu_BB8")));
}

void TestNewDocType::wizardSwitchesItOnAndOff()
{
    App& app = m_set->app();
    LoadSettings(app);
    const int slot = int(DocTypes().size()) - 1;
    QCOMPARE(WizardBaseSlot(slot), 0);

    {
        // The window: a name box, a prefix box and a switch in the purchase frame.
        SysFuncSet wizard(app);
        auto* frame = wizard.findChild<QFrame*>(QStringLiteral("FrmDan0"));
        QVERIFY(frame);
        auto* onOff = frame->findChild<QCheckBox*>(QStringLiteral("ChKDan%1").arg(slot));
        QVERIFY(onOff);
        QCOMPARE(onOff->text(), QStringLiteral("仓库--->供货商(样品)："));
        QVERIFY(onOff->isChecked());
        auto* name = frame->findChild<QLineEdit*>(QStringLiteral("TxtDan%1").arg(slot));
        QVERIFY(name);
        QCOMPARE(name->text(), QStringLiteral("样品退货单"));
        QCOMPARE(frame->findChild<QLineEdit*>(QStringLiteral("TxtH%1").arg(slot))->text(), QStringLiteral("YT"));
        onOff->setChecked(false);
        QVERIFY(!name->isEnabled());
    }

    // The model: in use with its frame's receipt, listed for an extra item, saved on and off.
    WizardSettings s = LoadWizardSettings(app);
    RebuildDocumentPage(app, s);
    QVERIFY(DocTypeInUse(s, slot));
    QVERIFY(std::any_of(s.extraItems.begin(), s.extraItems.end(), [](const ExtraItemEntry& e) { return e.id == 189; }));
    s.TxtDan[slot] = QStringLiteral("样品退回单");
    SaveWizardSettings(app, s);
    QCOMPARE(settingValue(m_set->db(), 89), 1);
    QCOMPARE(app.Menus.caption(QStringLiteral("Menu_BB8")).mid(3), QStringLiteral("样品退回单"));
    QVERIFY(app.Menus.isVisible(QStringLiteral("Menu_BB8")));

    s = LoadWizardSettings(app);
    RebuildDocumentPage(app, s);
    s.ChKDan[slot] = 0;
    s.TxtDanEnabled[slot] = false;
    SaveWizardSettings(app, s);
    QCOMPARE(settingValue(m_set->db(), 89), 0);
    QVERIFY(!app.Menus.isVisible(QStringLiteral("Menu_BB8")));
}

void TestNewDocType::menuItemOpensItsWindow()
{
    App& app = m_set->app();
    MessageScript msgs;
    LoadSettings(app);
    m_set->loginAs(QStringLiteral("001"));
    RegisterDocumentWindow(app.Windows, SampleReturn,
                           [](App& a, QWidget* parent) { return new StockDocForm(a, sampleReturnPolicy(), parent); });

    QVERIFY(OpenWindow(app, QStringLiteral("Menu_BB8")));
    auto* window = qobject_cast<StockDocForm*>(OpenedWindow(app, QStringLiteral("Menu_BB8")));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("样品退货单"));
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

VX_REGISTER_TEST(TestNewDocType)
#include "tst_newdoctype.moc"
