// The Esc key in every kind of window: where a button of the window carries
// the cancel role, Esc clicks that button (and only it); where none does, Esc
// does nothing and the window stays open, wherever the focus stands. The
// close box and the window's own buttons still close it.
#include "accountsets/BackupForm.h"
#include "accountsets/YearEndForm.h"
#include "admin/SysFuncSet.h"
#include "admin/SysfunODset.h"
#include "basicdata/QueryGys.h"
#include "basicdata/RkPrice.h"
#include "core/App.h"
#include "core/MainMenuTree.h"
#include "core/Settings.h"
#include "documents/common/ShenHeBox.h"
#include "print/PrintEngine.h"
#include "print/designer/DesignerDialogs.h"
#include "print/designer/ItemListDialog.h"
#include "print/designer/LayoutEditor.h"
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
    // Windows whose cancel button Esc clicks.
    // A set this edition made: the wizard offers "退出向导" (a set another edition
    // made must be saved through the wizard first).
    QTest::newRow("settings wizard") << Maker([](Env& e) {
        e.set.db().execute(QStringLiteral("UPDATE thever SET exename = ?"), {e.set.app().AppTitle});
        return new SysFuncSet(e.set.app());
    }) << "CmdCancel";
    QTest::newRow("unit picker") << Maker([](Env& e) { return new QueryGys(e.set.app()); }) << "Cmd2";
    QTest::newRow("tip of the day") << Maker([](Env& e) { return new frmTip(e.set.app()); }) << "cmdOK";
    QTest::newRow("audit choice") << Maker([](Env&) { return new ShenHeBox; }) << "Cmd1";
    QTest::newRow("logo settings") << Maker([](Env& e) { return new LogoDialog(e.engine); }) << "Cmd1";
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
        QVERIFY(!w->isVisible());
    }
    QCOMPARE(msgs.pending(), 0);
}

VX_REGISTER_TEST(TestEscapeKey)
#include "tst_escapekey.moc"
