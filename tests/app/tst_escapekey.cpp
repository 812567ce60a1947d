// The Esc and Enter keys in every kind of window. Where a button of the
// window carries the cancel role, Esc clicks that button (and only it); where
// none does, Esc does nothing and the window stays open, wherever the focus
// stands. Where a button carries the default role, an Enter in a box clicks
// it; where none does, Enter in a box clicks nothing. A button that has the
// focus takes its own Enter. The close box and the window's own buttons still
// close the window.
#include "accountsets/BackupForm.h"
#include "accountsets/ClearingForm.h"
#include "accountsets/CompactForm.h"
#include "accountsets/RefreshForm.h"
#include "accountsets/YearEndForm.h"
#include "accountsets/ZbsetNet.h"
#include "admin/SysFunHpsx.h"
#include "admin/SysFuncSet.h"
#include "admin/SysfunODset.h"
#include "basicdata/QueryGys.h"
#include "basicdata/QueryTA1.h"
#include "basicdata/RkPrice.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "documents/common/ShenHeBox.h"
#include "forms/Query.h"
#include "print/PrintEngine.h"
#include "print/designer/DesignerDialogs.h"
#include "print/designer/ItemListDialog.h"
#include "print/designer/ItemPropertyDialog.h"
#include "print/designer/LayoutEditor.h"
#include "print/designer/PrintSetupDialog.h"
#include "reports/JxcMx.h"
#include "shell/TipOfTheDay.h"
#include "support/Fixture.h"
#include "support/Scripted.h"
#include "support/TestRegistry.h"
#include "widgets/PictureViewer.h"
#include "widgets/SaveHint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// What a window needs to be made: an account set with its settings loaded,
// a print engine holding a small layout, a picture file.
struct Env {
    FreshAccountSet set;
    PrintEngine engine;
    LayoutEditor editor{engine};
    std::unique_ptr<SysFuncSet> wizard;
    Env()
    {
        BuildMainMenu(set.app().Menus);
        LoadSettings(set.app());
        set.loginAs(QStringLiteral("001"));
        engine.ReadTemplateLines({QStringLiteral("PAPERW=210"), QStringLiteral("PAPERH=297"),
                                  QStringLiteral("DESIGNWIDTH=210"), QStringLiteral("VERSION=5.0"),
                                  QStringLiteral("ITEM=合计"), QStringLiteral("LEFT=20"), QStringLiteral("TOP=10"),
                                  QStringLiteral("RIGHT=60"), QStringLiteral("FONTSIZE=12")});
        engine.SetUpPage();
    }
    SysFuncSet& theWizard()
    {
        if (!wizard)
            wizard = std::make_unique<SysFuncSet>(set.app());
        return *wizard;
    }
    QWidget* printSetup() { return new PrintSetupDialog(engine, set.db(), set.app().AppFolder); }
    // The query dialog over one text field, in its simple mode or switched to the advanced one.
    QWidget* query(bool advanced)
    {
        auto* q = new Query(set.app());
        q->SqlHeadstr = QStringLiteral("select * from TA1");
        q->setFields({{QStringLiteral("名称"), QStringLiteral("TA1.F2"), QueryFieldType::Text}}, 0);
        if (advanced)
            q->CmdAdd->click();
        return q;
    }
    QString picture()
    {
        const QString file = set.folder() + QStringLiteral("螺丝.jpg");
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.save(file, "JPG");
        return file;
    }
};

using Maker = std::function<QWidget*(Env&)>;

}  // namespace

Q_DECLARE_METATYPE(Maker)

class TestEscapeKey : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void escDoesWhatTheCancelButtonDoes_data();
    void escDoesWhatTheCancelButtonDoes();
    void enterClicksOnlyTheDefaultButton_data();
    void enterClicksOnlyTheDefaultButton();
};

void TestEscapeKey::escDoesWhatTheCancelButtonDoes_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QString>("cancel");  // the button Esc clicks; "" = none, the window stays open
    // Windows without a cancel button.
    QTest::newRow("save hint") << Maker([](Env& e) { return new MsgBoxOK(e.set.db()); }) << QString();
    QTest::newRow("picture viewer") << Maker([](Env& e) { return new ShowPic(e.picture(), QStringLiteral("螺丝")); })
                                    << QString();
    QTest::newRow("backup window") << Maker([](Env& e) { return new sysDBbak(e.set.app()); }) << QString();
    QTest::newRow("year-end window") << Maker([](Env& e) { return new YearEnd(e.set.app()); }) << QString();
    QTest::newRow("inbound price history")
        << Maker([](Env& e) { return new RkPrice(e.set.app(), QStringLiteral("G1")); }) << QString();
    QTest::newRow("item list window") << Maker([](Env& e) {
        auto* list = new ItemListDialog(e.engine, e.editor, 2);
        list->fill();
        return list;
    }) << QString();
    QTest::newRow("extra items dialog") << Maker([](Env& e) {
        auto* dialog = new SysfunODset(e.theWizard());
        dialog->fillFromWizard();
        return dialog;
    }) << QString();
    QTest::newRow("settings wizard that must be saved") << Maker([](Env& e) {
        auto* wizard = new SysFuncSet(e.set.app());
        wizard->CmdCancel->hide();
        return wizard;
    }) << QString();
    QTest::newRow("stock movement detail, a child of the main window")
        << Maker([](Env& e) { return new JxcMx(e.set.app()); }) << QString();
    // Windows whose buttons are captioned "取 消" or the like without the
    // cancel role: Esc does nothing there either.
    QTest::newRow("compaction window") << Maker([](Env& e) { return new SysdbCompact(e.set.app()); }) << QString();
    QTest::newRow("goods attribute dialog")
        << Maker([](Env& e) { return new SysFunHpsx(e.theWizard()); }) << QString();
    QTest::newRow("print set-up") << Maker([](Env& e) { return e.printSetup(); }) << QString();
    QTest::newRow("keyword search")
        << Maker([](Env& e) { return new QueryTA1(e.set.app(), QString()); }) << QString();
    QTest::newRow("audit choice") << Maker([](Env&) { return new ShenHeBox; }) << QString();
    QTest::newRow("template choice") << Maker([](Env& e) {
        return new TemplateChoiceDialog(e.engine, e.set.db(), e.set.app().AppFolder);
    }) << QString();
    QTest::newRow("item property window") << Maker([](Env& e) {
        return new ItemPropertyDialog(e.editor, 2, -1, nullptr, QStringLiteral("新项"));
    }) << QString();
    QTest::newRow("maintenance window") << Maker([](Env& e) { return new ReJxcBox(e.set.app()); }) << QString();
    // The query dialog's cancel button "精简模式(&M)" shows in its advanced mode only.
    QTest::newRow("query dialog, simple mode") << Maker([](Env& e) { return e.query(false); }) << QString();
    // Windows whose cancel button Esc clicks.
    // A set this edition made: the wizard offers "退出向导" (a set another edition
    // made must be saved through the wizard first).
    QTest::newRow("settings wizard") << Maker([](Env& e) {
        e.set.db().execute(QStringLiteral("UPDATE thever SET exename = ?"), {e.set.app().AppTitle});
        return new SysFuncSet(e.set.app());
    }) << "CmdCancel";
    QTest::newRow("unit picker") << Maker([](Env& e) { return new QueryGys(e.set.app()); }) << "Cmd2";
    QTest::newRow("tip of the day") << Maker([](Env& e) { return new frmTip(e.set.app()); }) << "cmdOK";
    QTest::newRow("logo settings") << Maker([](Env& e) { return new LogoDialog(e.engine); }) << "Cmd1";
    QTest::newRow("barcode settings") << Maker([](Env&) { return new BarcodeDialog; }) << "Cmd1";
    QTest::newRow("network share picker") << Maker([](Env& e) { return new ZbsetNet(e.set.app()); }) << "CmdOK1";
    QTest::newRow("query dialog, advanced mode") << Maker([](Env& e) { return e.query(true); }) << "CmdYing";
}

void TestEscapeKey::escDoesWhatTheCancelButtonDoes()
{
    QFETCH(Maker, make);
    QFETCH(QString, cancel);
    Env env;
    MessageScript msgs;  // any message would fail the test
    std::unique_ptr<QWidget> w(make(env));
    QStringList clicked;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, w.get(), [&clicked, b] { clicked << b->objectName(); });
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), TestWaitMs()));
    QWidget* focus = w->focusWidget();
    QTest::keyClick(focus ? focus : w.get(), Qt::Key_Escape);
    if (w->isVisible())
        QTest::keyClick(w.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    if (cancel.isEmpty()) {
        QVERIFY(w->isVisible());
        QCOMPARE(clicked, QStringList());
    } else {
        QCOMPARE(clicked, QStringList{cancel});
        // Esc leaves the window as a click on that button leaves it: closed,
        // or (the query dialog's "精简模式(&M)") open in another mode.
        std::unique_ptr<QWidget> twin(make(env));
        twin->show();
        QVERIFY(QTest::qWaitForWindowExposed(twin.get(), TestWaitMs()));
        twin->findChild<QAbstractButton*>(cancel)->click();
        QCOMPARE(w->isVisible(), twin->isVisible());
    }
    QCOMPARE(msgs.pending(), 0);
}

void TestEscapeKey::enterClicksOnlyTheDefaultButton_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QString>("focus");    // the control the key is pressed in
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("clicked");  // the button the key clicks; "" = none, the window stays open
    const int enter = Qt::Key_Return;
    // Windows without a default button: Enter in a box clicks nothing (not
    // the first button of the window, as Qt would have it).
    QTest::newRow("print set-up, top margin") << Maker([](Env& e) { return e.printSetup(); }) << "TxtTop" << enter
                                              << QString();
    QTest::newRow("print set-up, paper list") << Maker([](Env& e) { return e.printSetup(); }) << "List1" << enter
                                              << QString();
    QTest::newRow("print set-up, keypad Enter in the left margin")
        << Maker([](Env& e) { return e.printSetup(); }) << "TxtLeft" << int(Qt::Key_Enter) << QString();
    QTest::newRow("goods attribute dialog, name") << Maker([](Env& e) { return new SysFunHpsx(e.theWizard()); })
                                                  << "Cmb" << enter << QString();
    QTest::newRow("goods attribute dialog, option")
        << Maker([](Env& e) { return new SysFunHpsx(e.theWizard()); }) << "Opt1" << enter << QString();
    QTest::newRow("keyword search") << Maker([](Env& e) { return new QueryTA1(e.set.app(), QString()); }) << "Txt"
                                    << enter << QString();
    QTest::newRow("extra items dialog") << Maker([](Env& e) {
        auto* dialog = new SysfunODset(e.theWizard());
        dialog->fillFromWizard();
        return dialog;
    }) << "ChKPD" << enter << QString();
    QTest::newRow("settings wizard") << Maker([](Env& e) { return new SysFuncSet(e.set.app()); }) << "ChKnext"
                                     << enter << QString();
    QTest::newRow("maintenance window, goods code")
        << Maker([](Env& e) { return new ReJxcBox(e.set.app()); }) << "txtVal" << enter << QString();
    QTest::newRow("template choice") << Maker([](Env& e) {
        return new TemplateChoiceDialog(e.engine, e.set.db(), e.set.app().AppFolder);
    }) << "TxtFile" << enter << QString();
    QTest::newRow("save hint") << Maker([](Env& e) { return new MsgBoxOK(e.set.db()); }) << "Check1" << enter
                               << QString();
    QTest::newRow("audit choice") << Maker([](Env&) { return new ShenHeBox; }) << "Opt0" << enter << QString();
    QTest::newRow("data clearing, check box") << Maker([](Env& e) { return new S3(e.set.app()); }) << "ChK0"
                                              << enter << QString();
    QTest::newRow("backup window, folder box") << Maker([](Env& e) { return new sysDBbak(e.set.app()); })
                                               << "TxtPath" << enter << QString();
    // Enter moves on from a box of the unit picker, as Tab does.
    QTest::newRow("unit picker") << Maker([](Env& e) { return new QueryGys(e.set.app()); }) << "Txt0" << enter
                                 << QString();
    // A button with the focus is clicked by Enter and by Space.
    QTest::newRow("print set-up, new paper button")
        << Maker([](Env& e) { return e.printSetup(); }) << "Command1" << enter << "Command1";
    QTest::newRow("print set-up, new paper button, Space")
        << Maker([](Env& e) { return e.printSetup(); }) << "Command1" << int(Qt::Key_Space) << "Command1";
    QTest::newRow("query dialog, focused advanced mode button")
        << Maker([](Env& e) { return e.query(false); }) << "CmdAdd" << enter << "CmdAdd";
    // Windows whose default button Enter clicks.
    QTest::newRow("query dialog, value") << Maker([](Env& e) { return e.query(false); }) << "Txt" << enter
                                         << "CmdQuery";
    QTest::newRow("query dialog, keypad Enter") << Maker([](Env& e) { return e.query(true); }) << "Txt"
                                                << int(Qt::Key_Enter) << "CmdQuery";
    QTest::newRow("logo settings") << Maker([](Env& e) { return new LogoDialog(e.engine); }) << "Txt0" << enter
                                   << "Cmd0";
    QTest::newRow("barcode settings") << Maker([](Env&) { return new BarcodeDialog; }) << "ChK0" << enter << "Cmd0";
    QTest::newRow("tip of the day") << Maker([](Env& e) { return new frmTip(e.set.app()); })
                                    << "chkLoadTipsAtStartup" << enter << "cmdOK";
}

void TestEscapeKey::enterClicksOnlyTheDefaultButton()
{
    QFETCH(Maker, make);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, clicked);
    Env env;
    MessageScript msgs;  // any message would fail the test
    std::unique_ptr<QWidget> w(make(env));
    QStringList clicks;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::clicked, w.get(), [&clicks, b] { clicks << b->objectName(); });
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get(), TestWaitMs()));
    auto* control = w->findChild<QWidget*>(focus);
    QVERIFY(control);
    control->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(control->hasFocus() || control->isAncestorOf(QApplication::focusWidget()),
                             TestWaitMs());
    const Qt::KeyboardModifiers modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
    if (clicked.isEmpty()) {
        QCOMPARE(clicks, QStringList());
        QVERIFY(w->isVisible());
    } else {
        QCOMPARE(clicks, QStringList{clicked});
    }
    QCOMPARE(msgs.pending(), 0);
}

VX_REGISTER_TEST(TestEscapeKey)
#include "tst_escapekey.moc"
