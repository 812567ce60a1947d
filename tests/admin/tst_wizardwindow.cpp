/*
 * Qt Test suite for the SysFuncSet settings wizard and the functions it loads and checks with:
 * LoadWizardSettings, ApplyChoices and AcceptDecimalsEntry. Each test builds a LoadedAccountSet
 * and may change its sysinfo or thever rows or App fields before the wizard is built. It then
 * drives the window through child widgets found by object name, stepping pages with 下一步 and
 * reading the current page from the one FrmStep frame not hidden. Expected message boxes are
 * scripted with MessageScript and modal dialogs are driven by WhenModal handlers, both set up
 * before the click that raises them, since the dialog blocks until its handler ends it. The
 * helpers in the anonymous namespace type text key by key, send focus-out events and watch resizes
 * and shows with event filters, and layout checks measure in twips converted to pixels by Px.
 */
#include "AdminFixture.h"
#include "admin/SysFuncSet.h"
#include "admin/WizardSettings.h"
#include "core/MainMenuTree.h"
#include "core/MenuModel.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "support/DrawnColour.h"
#include "support/Keyboard.h"
#include "support/Scripted.h"
#include "support/ShownTexts.h"
#include "support/TestRegistry.h"
#include "support/XServer.h"
#include "widgets/DesignPlacement.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScopeGuard>
#include <QSet>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTest>

// QtTest runs these private slots in the order declared here, so linksTakeTheKeyboard runs first
// although it is defined near the end; each slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name.
class WizardWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linksTakeTheKeyboard();
    void load_data();
    void load();
    void warehouseModeListsItsTypes();
    void warehouseEditionLeavesItsModeClickable();
    void editionFromTheTitlesSecondCharacterOn_data();
    void editionFromTheTitlesSecondCharacterOn();
    void fullEditionFramesFollowTheModes_data();
    void fullEditionFramesFollowTheModes();
    void noModeChosenStaysOnPageOne();
    void unreadableExtraItemsNameTheirStep();
    void equalWordsBlockNext();
    void pagesStepForwardAndBack();
    void buttonsStandStillFromPageToPage();
    void windowNeverWidensFromPageToPage();
    void opensAtItsOuterSizeWithEveryPageWhole();
    void nameBoxesShowFiveCharacters_data();
    void nameBoxesShowFiveCharacters();
    void decimalsEntry_data();
    void decimalsEntry();
    void decimalsBoxFallsBackToTheValueInForce();
    void clickedDecimalsBoxSelectsItsNumber_data();
    void clickedDecimalsBoxSelectsItsNumber();
    void confirmations_data();
    void confirmations();
    void quantitiesOnlyDisablesThePriceOptions();
    void referencePriceInterlock();
    void decimalBoxesStayTicked();
    void returnSwitchEnablesItsBoxes();
    void factorBoxFollowsItsText();
    void prefixIsTypedInUpperCase();
    void renamedTypeCarriesIntoTheItemList();
    void goodsWordsAreCleanedWhenLeft_data();
    void goodsWordsAreCleanedWhenLeft();
    void extraItemsDialogWritesBack();
    void extraItemsDialogShrinksToItsRows_data();
    void extraItemsDialogShrinksToItsRows();
    void goodsAttributeDialog_data();
    void goodsAttributeDialog();
    void typedAttributeStaysOutOfTheList_data();
    void typedAttributeStaysOutOfTheList();
    void typedWordsStayOutOfTheLists_data();
    void typedWordsStayOutOfTheLists();
    void cancelWritesOnlyRow1000();
    void saveShowsTheSeparatorsOfItsTypes();
    void captionsBeginWithABlank();
    void flowCaptionsEndWithTheirMode();
    void cancelHiddenUntilTheTitleIsRecorded();
    void enterClicksOnlyAFocusedButton_data();
    void enterClicksOnlyAFocusedButton();
    void enterInTheWizardsDialogs_data();
    void enterInTheWizardsDialogs();
};

namespace {

// Finds a check box by the object name "ChK" followed by the number, so chk(w, 13) looks up
// "ChK13"; the mode boxes "ChKmoshi" and the type boxes "ChKDan" are looked up by their full names
// elsewhere.
QCheckBox* chk(QWidget* w, int i)
{
    return child<QCheckBox>(w, QStringLiteral("ChK%1").arg(i));
}

// Clicks 下一步 through QAbstractButton::click, which emits clicked before it returns, so the page
// switch has happened when next() returns and the wizard need not be shown.
void next(QWidget* w)
{
    child<QPushButton>(w, QStringLiteral("CmdStep0"))->click();
}

// Clicks one of the wizard's links as it shows on the screen.
void clickLink(QWidget* wizard, const QString& name)
{
    // The click is delivered as a mouse press on the label where it stands, so the wizard is shown
    // and exposed first; a wizard already visible is clicked as it is. A failed wait returns from
    // this helper only, and the calling test goes on with the failure recorded.
    if (!wizard->isVisible()) {
        wizard->show();
        QVERIFY(QTest::qWaitForWindowExposed(wizard, TestWaitMs()));
    }
    QTest::mouseClick(child<QLabel>(wizard, name), Qt::LeftButton);
}

// The page is the first of FrmStep0 to FrmStep4 that is not hidden; isHidden rather than isVisible
// lets this work on a wizard that was never shown. With every frame hidden the result is -1.
int currentPage(QWidget* w)
{
    for (int i = 0; i < 5; ++i)
        if (!child<QFrame>(w, QStringLiteral("FrmStep%1").arg(i))->isHidden())
            return i;
    return -1;
}

// Text typed key by key into `w`, Chinese characters included.
void typeText(QWidget* w, const QString& text)
{
    // Each QChar goes out as a key press and release with Key_unknown and the character as its
    // text, so characters that no key code names still reach the box as typed input; one event is
    // sent per UTF-16 unit.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

void leaveFocus(QWidget* box)
{
    // The FocusOut is sent straight to the box with the default Qt::OtherFocusReason, so its leave
    // handling runs without another widget taking the focus and without the window being shown.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(box, &out);
}

// Every size a window is given while it is watched.
class SizesTaken : public QObject {
public:
    // Parented to the window it watches, so it is deleted with it; only resizes after construction
    // are recorded, which is why the tests build it once the size has settled.
    explicit SizesTaken(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    QList<QSize> sizes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every resize is appended, repeats included; the base filter returns false, so the event
        // still reaches the window.
        if (event->type() == QEvent::Resize)
            sizes << static_cast<QResizeEvent*>(event)->size();
        return QObject::eventFilter(watched, event);
    }
};

// Whether either of two widgets was shown while the other was still shown.
class ShownTogether : public QObject {
public:
    // Parented to the first widget and filtering both; seen starts false and, once set, is never
    // cleared, so it tells whether the overlap happened at any time while it was alive.
    ShownTogether(QWidget* a, QWidget* b) : QObject(a), m_a(a), m_b(b)
    {
        a->installEventFilter(this);
        b->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On a Show of either widget the other is tested with isHidden, which follows explicit
        // hide() and show() calls, so a button that is not hidden counts as shown even while its
        // window is off screen.
        if (event->type() == QEvent::Show && !(watched == m_a ? m_b : m_a)->isHidden())
            seen = true;
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_a;
    QWidget* m_b;
};

}  // namespace

void WizardWindowTest::load_data()
{
    QTest::addColumn<QString>("sql");       // run before the load
    QTest::addColumn<QString>("globals");   // App fields set before the load
    QTest::addColumn<QString>("expected");  // "name=value" checks on the loaded model

    // CmbDay is expected one below the stored start day: day 28 gives 27.
    QTest::newRow("month end") << "" << "ReportStartDay=28" << "CmbDay=27";
    // Day 0 has no place in the list, so nothing is chosen and CmbDay is -1.
    QTest::newRow("day outside the list") << "" << "ReportStartDay=0" << "CmbDay=-1";
    // Row 7716 is deleted first so the insert succeeds whether or not the set already holds it;
    // setval 2 comes back as CmbDanPrint 2.
    QTest::newRow("print after audit") << "DELETE FROM sysinfo WHERE ID=7716; INSERT INTO sysinfo (ID, setval) VALUES (7716, 2)"
                                       << "" << "CmbDanPrint=2";
    // A setval of 3, outside the rules the list knows, loads as rule 0.
    QTest::newRow("unknown print rule") << "UPDATE sysinfo SET setval=3 WHERE ID=7716" << "" << "CmbDanPrint=0";
    // With row 91 switched off its stored word 物资 is ignored and the goods word shows 货品.
    QTest::newRow("goods word switched off") << "UPDATE sysinfo SET setval=0, setstr='物资' WHERE ID=91" << ""
                                             << "ChkHP0=0;CmbHP=货品";
    // Switching row 92 on ticks both ChkHP1 and ChkHP2 and takes its stored word as the part word.
    QTest::newRow("parts word on") << "UPDATE sysinfo SET setval=1, setstr='配件' WHERE ID=92" << ""
                                   << "ChkHP1=1;ChkHP2=1;CmbLj=配件";
    // The stored attribute loses its outer blanks, and the row's presence ticks ChK22 although its
    // setval is 0.
    QTest::newRow("extra goods attribute") << "INSERT INTO sysinfo (ID, setval, setstr) VALUES (7714, 0, ' 产地 ')" << ""
                                           << "CmbSX=产地;ChK22=1";
    // Row 2171 is on with an empty word and the global AutoDeductParts is 1; ChK19 must load
    // ticked.
    QTest::newRow("auto deduct from the global") << "UPDATE sysinfo SET setval=1, setstr='' WHERE ID=2171"
                                                 << "AutoDeductParts=1" << "ChK19=1";
    // Row 3196 on together with WithPrices 0 must tick ChK5 and leave ChK25 clear.
    QTest::newRow("quantities only clears discount") << "UPDATE sysinfo SET setval=1 WHERE ID=3196" << "WithPrices=0"
                                                     << "ChK5=1;ChK25=0";
    // No SQL here: only the App fields change, InboundRefPrice to 0 and CostPlusFeePrice to 1, and
    // both ChK18 and ChK20 must load ticked.
    QTest::newRow("cost plus fee brings reference price") << "" << "InboundRefPrice=0;CostPlusFeePrice=1"
                                                          << "ChK18=1;ChK20=1";
    // A NULL name and prefix on row 84 load as 未定义单据 and TH in slot 3.
    QTest::newRow("null type name") << "UPDATE sysinfo SET setstr=NULL, shuoming=NULL WHERE ID=84" << ""
                                    << "TxtDan3=未定义单据;TxtH3=TH";
    // Row 82 switched off still leaves type 1 ticked and its name box enabled.
    QTest::newRow("return switched off still offered") << "UPDATE sysinfo SET setval=0 WHERE ID=82" << ""
                                                       << "ChKDan1=1;TxtDanEnabled1=1";
    // With rows 81 to 88 gone, each slot falls back to a name and prefix of its own: slot 0 reads
    // 采购入库单 and prefix 6 reads CK.
    QTest::newRow("no type rows") << "DELETE FROM sysinfo WHERE ID>80 AND ID<89" << ""
                                  << "TxtDan0=采购入库单;TxtH6=CK;TxtDanEnabled7=1";
    // The default set runs the warehouse edition, so the stored 1010 is overridden and only mode 1
    // is ticked.
    QTest::newRow("warehouse edition ignores row 80") << "UPDATE sysinfo SET setval=1010 WHERE ID=80" << ""
                                                      << "ChKmoshi0=0;ChKmoshi1=1;ChKmoshi2=0;ChKmoshi3=0";
    // Emptying thever, or recording a title in it, decides cancelHidden, the one field checked
    // outside ApplyChoices.
    QTest::newRow("empty thever hides cancel") << "DELETE FROM thever" << "" << "cancelHidden=1";
    QTest::newRow("recorded title shows cancel") << "UPDATE thever SET exename='Vorlix仓库管理系统'" << ""
                                                 << "cancelHidden=0";
}

// Loads the settings from a set changed by one data row, checks each expected name=value against
// them, then builds the window and checks that it shows the same key fields without raising a
// message.
void WizardWindowTest::load()
{
    QFETCH(QString, sql);
    QFETCH(QString, globals);
    QFETCH(QString, expected);
    LoadedAccountSet set;
    // The SQL runs before the App fields are set and before either load, so both the direct load
    // and the window read the changed rows.
    if (!sql.isEmpty())
        set.db().executeScript(sql);
    App& a = set.app();
    // Each globals pair is "name=value"; toInt turns a value it cannot read into 0.
    for (const QString& g : globals.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = g.section(QLatin1Char('='), 0, 0);
        const int v = g.section(QLatin1Char('='), 1).toInt();
        // Only the first four names are tested for; any other name, CostPlusFeePrice included,
        // falls through to CostPlusFeePrice.
        int* field = name == QLatin1String("ReportStartDay") ? &a.ReportStartDay
            : name == QLatin1String("AutoDeductParts")       ? &a.AutoDeductParts
            : name == QLatin1String("WithPrices")            ? &a.WithPrices
            : name == QLatin1String("InboundRefPrice")       ? &a.InboundRefPrice
                                                             : &a.CostPlusFeePrice;
        *field = v;
    }
    // Loaded once; each check below works on a copy, so one check cannot affect the next.
    const WizardSettings s = LoadWizardSettings(a);

    // Compare through the same names the choices use.
    for (const QString& check : expected.split(QLatin1Char(';'))) {
        // Each check is split at its first '=': "CmbLj=配件" gives the name CmbLj and the value 配件,
        // and section(…, 1) keeps any later '=' in the value.
        const QString name = check.section(QLatin1Char('='), 0, 0);
        const QString value = check.section(QLatin1Char('='), 1);
        // cancelHidden is not compared through ApplyChoices; its value counts as true only when it
        // is exactly "1".
        if (name == QLatin1String("cancelHidden")) {
            QCOMPARE(s.cancelHidden, value == QLatin1String("1"));
            continue;
        }
        // ApplyChoices writes the check's value into a copy; when the loaded settings already held
        // it, none of the compared fields changes. With CmbDay 27 loaded, "CmbDay=27" leaves the
        // copy equal and passes, while "CmbDay=26" would change it and fail with the check as its
        // message.
        WizardSettings probe = s;
        ApplyChoices(probe, check);
        QVERIFY2(probe.CmbDay == s.CmbDay && probe.CmbDanPrint == s.CmbDanPrint && probe.CmbHP == s.CmbHP
                     && probe.CmbLj == s.CmbLj && probe.CmbSX == s.CmbSX && probe.ChK == s.ChK
                     && probe.ChkHP == s.ChkHP && probe.ChKmoshi == s.ChKmoshi && probe.TxtDan == s.TxtDan
                     && probe.TxtH == s.TxtH && probe.TxtDanEnabled == s.TxtDanEnabled && probe.ChKDan == s.ChKDan,
                 qPrintable(check));
    }

    // The window shows the same state.
    MessageScript msgs;
    // The script is in place before the window is built, so any message box raised while the
    // wizard loads is counted, and the count must end at zero.
    SysFuncSet wizard(a);
    // The window reads the same App and rows on its own; the check boxes, type names, day, goods
    // word and cancelHidden are compared with the direct load.
    const WizardSettings shown = wizard.currentSettings();
    QVERIFY(shown.ChK == s.ChK);
    QVERIFY(shown.TxtDan == s.TxtDan);
    QCOMPARE(shown.CmbDay, s.CmbDay);
    QCOMPARE(shown.CmbHP, s.CmbHP);
    QCOMPARE(shown.cancelHidden, s.cancelHidden);
    QCOMPARE(msgs.count(), 0);
}

// The default set runs the warehouse edition, whose one flow leaves page 2 with four document
// types and frames 0 and 2, and the last page without ChK12, ChK19 and ChK20.
void WizardWindowTest::warehouseModeListsItsTypes()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    next(&wizard);
    QCOMPARE(currentPage(&wizard), 1);
    auto* dan = child<QComboBox>(&wizard, QStringLiteral("CmbDan"));
    // The types come in this order with these IDs as item data; the third is named 部门领用单.
    QCOMPARE(dan->count(), 4);
    const int ids[] = {181, 182, 185, 186};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(dan->itemData(i).toInt(), ids[i]);
    QCOMPARE(dan->itemText(2), QStringLiteral("部门领用单"));
    // The first entry of the extra items list starts as 隐藏-订单号, hidden with its caption.
    QCOMPARE(wizard.extraItemEntry(0), QStringLiteral("隐藏-订单号"));
    QVERIFY(!child<QFrame>(&wizard, QStringLiteral("FrmDan0"))->isHidden());
    QVERIFY(child<QFrame>(&wizard, QStringLiteral("FrmDan1"))->isHidden());
    QVERIFY(!child<QFrame>(&wizard, QStringLiteral("FrmDan2"))->isHidden());
    QVERIFY(child<QFrame>(&wizard, QStringLiteral("FrmDan3"))->isHidden());
    // ChK13 and ChK14 are both hidden and cleared on entering page 2, not merely hidden.
    QVERIFY(chk(&wizard, 13)->isHidden() && !chk(&wizard, 13)->isChecked());
    QVERIFY(chk(&wizard, 14)->isHidden() && !chk(&wizard, 14)->isChecked());
    QVERIFY(!child<QLineEdit>(&wizard, QStringLiteral("TxtDan2"))->isEnabled());
    // Three more steps reach the last page.
    next(&wizard);
    next(&wizard);
    next(&wizard);
    QCOMPARE(currentPage(&wizard), 4);
    QVERIFY(chk(&wizard, 12)->isHidden());
    QVERIFY(chk(&wizard, 19)->isHidden() && !chk(&wizard, 19)->isChecked());
    QVERIFY(chk(&wizard, 20)->isHidden());
    // On the last page 保存设置 shows and 下一步 is gone.
    QVERIFY(!child<QPushButton>(&wizard, QStringLiteral("CmdSave"))->isHidden());
    QVERIFY(child<QPushButton>(&wizard, QStringLiteral("CmdStep0"))->isHidden());
}

// The warehouse edition offers one flow: its box is ticked and may be
// clicked, the other three are clear and out of reach.
void WizardWindowTest::warehouseEditionLeavesItsModeClickable()
{
    LoadedAccountSet set;
    // In the sales edition 1010 would tick modes 0 and 2; here it is ignored.
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 1010 WHERE ID = 80"));
    SysFuncSet wizard(set.app());
    for (int k = 0; k < 4; ++k) {
        auto* mode = child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k));
        // Ticked and enabled both hold for mode 1 alone.
        QCOMPARE(mode->isChecked(), k == 1);
        QCOMPARE(mode->isEnabled(), k == 1);
    }
}

void WizardWindowTest::editionFromTheTitlesSecondCharacterOn_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("warehouse");
    // The warehouse word must stand at index 1 or later; at index 0 alone it does not count.
    QTest::newRow("warehouse title") << "Vorlix仓库管理系统" << true;
    QTest::newRow("sales title") << "Vorlix进销存管理系统" << false;
    QTest::newRow("word at the start") << "仓库管理" << false;
    // Found again at index 4, so this title gives the warehouse edition.
    QTest::newRow("word at the start and again further on") << "仓库管理仓库" << true;
    QTest::newRow("word at the second character") << "V仓库" << true;
}

// The wizard is in the warehouse edition when "仓库" stands in the title at its second
// character or later: its load offers only that edition's flow, leaving page 1 hides and
// clears the two options of page 2, and the save writes that edition's flow word.
void WizardWindowTest::editionFromTheTitlesSecondCharacterOn()
{
    QFETCH(QString, title);
    QFETCH(bool, warehouse);
    LoadedAccountSet set;
    // The title is set before the window is built, since the load decides the edition from it.
    set.app().AppTitle = title;
    // The stored flow word 1010 is what the sales edition shows: each digit ticks one ChKmoshi
    // box, ChKmoshi0 first, so modes 0 and 2 are ticked.
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval = 1010 WHERE ID = 80"));
    SysFuncSet wizard(set.app());
    for (int k = 0; k < 4; ++k) {
        auto* mode = child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k));
        QCOMPARE(mode->isChecked(), warehouse ? k == 1 : k == 0 || k == 2);
        QCOMPARE(mode->isEnabled(), !warehouse || k == 1);
    }
    // Ticked on page 1 so that stepping to page 2 can be seen to hide and clear them in the
    // warehouse edition and leave them ticked otherwise.
    chk(&wizard, 13)->setChecked(true);
    chk(&wizard, 14)->setChecked(true);
    next(&wizard);
    QCOMPARE(currentPage(&wizard), 1);
    for (int i : {13, 14}) {
        QCOMPARE(chk(&wizard, i)->isHidden(), warehouse);
        QCOMPARE(chk(&wizard, i)->isChecked(), !warehouse);
    }
    next(&wizard);
    next(&wizard);
    next(&wizard);
    QCOMPARE(currentPage(&wizard), 4);
    // Only the save message is scripted; a pending count of 0 proves it was shown.
    MessageScript msgs;
    msgs.expect(QStringLiteral("您的设置已生效！"));
    child<QPushButton>(&wizard, QStringLiteral("CmdSave"))->click();
    QCOMPARE(msgs.pending(), 0);
    // The sales edition writes 1010 back unchanged, the warehouse edition 100, which is its one
    // flow 0100 read as a number.
    QCOMPARE(SqlScalar(set.db(), QStringLiteral("SELECT setval FROM sysinfo WHERE ID = 80")).toInt(),
             warehouse ? 100 : 1010);
}

void WizardWindowTest::fullEditionFramesFollowTheModes_data()
{
    QTest::addColumn<QString>("modes");
    QTest::addColumn<QString>("frames");
    QTest::addColumn<bool>("assembly");
    // Each string has one character per flow or frame, index 0 first: trade, flow 0, shows frames
    // 0 and 3; flows 1 and 2 together show all four; flow 3 alone shows frames 1 and 2.
    QTest::newRow("trade") << "1000" << "1001" << false;
    QTest::newRow("purchase and production sales") << "0110" << "1111" << true;
    QTest::newRow("internal only") << "0001" << "0110" << true;
}

void WizardWindowTest::fullEditionFramesFollowTheModes()
{
    QFETCH(QString, modes);
    QFETCH(QString, frames);
    QFETCH(bool, assembly);
    LoadedAccountSet set;
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval=1, setstr='零件' WHERE ID=92"));
    SysFuncSet wizard(set.app());
    // Modes are set after the load and before the first step, so page 2 is built from these ticks.
    for (int k = 0; k < 4; ++k)
        child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->setChecked(modes[k] == QLatin1Char('1'));
    next(&wizard);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(!child<QFrame>(&wizard, QStringLiteral("FrmDan%1").arg(k))->isHidden(), frames[k] == QLatin1Char('1'));
    // ChK19 and ChK20 are hidden for trade alone and shown in the other two rows.
    QCOMPARE(!chk(&wizard, 19)->isHidden(), assembly);
    QCOMPARE(!chk(&wizard, 20)->isHidden(), assembly);
}

void WizardWindowTest::noModeChosenStaysOnPageOne()
{
    LoadedAccountSet set;
    // The sales edition lets every mode be cleared; the warehouse edition keeps its one mode out
    // of reach.
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    SysFuncSet wizard(set.app());
    for (int k = 0; k < 4; ++k)
        child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->setChecked(false);
    MessageScript msgs;
    // Expected before the click; the count of 1 shows the refusal was told exactly once.
    msgs.expect(QStringLiteral("请您至少选择一个模式！"));
    next(&wizard);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(currentPage(&wizard), 0);
    // Still on page 1, so the back button CmdStep1 stays hidden and 下一步 stays usable.
    QVERIFY(child<QPushButton>(&wizard, QStringLiteral("CmdStep1"))->isHidden());
    QVERIFY(child<QPushButton>(&wizard, QStringLiteral("CmdStep0"))->isEnabled());
}

// The extra items' rows are read once page 2 shows: an error there names step 7 of
// page 1, and page 2 stays as far as it was built, the type whose row could not be
// read listed without its entry.
void WizardWindowTest::unreadableExtraItemsNameTheirStep()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // The table is renamed after the wizard is built, so page 1 loaded normally and only the reads
    // that page 2 makes fail.
    set.db().execute(QStringLiteral("ALTER TABLE sysinfo RENAME TO sysinfo_away"));
    MessageScript msgs;
    // The error code 7-0 is what names step 7 of page 1.
    msgs.expect(QStringLiteral("如果您发现错误提示,请告诉我们!错误代码: 7-0"));
    next(&wizard);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().title, QStringLiteral("错误提示"));
    QCOMPARE(msgs.last().icon(), MB::Information);
    QCOMPARE(currentPage(&wizard), 1);
    auto* dan = child<QComboBox>(&wizard, QStringLiteral("CmbDan"));
    // Only the first type, 181, made it into the list before the failed read, and the extra items
    // list stays empty.
    QCOMPARE(dan->count(), 1);
    QCOMPARE(dan->itemData(0).toInt(), 181);
    QCOMPARE(child<QComboBox>(&wizard, QStringLiteral("CmbOD"))->count(), 0);
    // Name box 4 enabled and box 2 disabled, as after a good load, and 下一步 still works.
    QVERIFY(child<QLineEdit>(&wizard, QStringLiteral("TxtDan4"))->isEnabled());
    QVERIFY(!child<QLineEdit>(&wizard, QStringLiteral("TxtDan2"))->isEnabled());
    QVERIFY(child<QPushButton>(&wizard, QStringLiteral("CmdStep0"))->isEnabled());
}

void WizardWindowTest::equalWordsBlockNext()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // The product word is set to 零件, the part word the set starts with, so the two words match.
    child<QComboBox>(&wizard, QStringLiteral("CmbCP"))->setEditText(QStringLiteral("零件"));
    MessageScript msgs;
    msgs.expect(QStringLiteral("产成品称谓不能与材料/零件称谓相同!"));
    // Refused on page 1 with one message.
    next(&wizard);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(currentPage(&wizard), 0);
}

// Every page stands in the same place and the window keeps its size, so
// "下一步" does not move from page to page and "保存设置" takes its very place
// on the last page; going back brings "下一步" back there.
void WizardWindowTest::buttonsStandStillFromPageToPage()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    wizard.show();
    // Shown and active, so geometries come from a laid-out window.
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    auto* nextButton = child<QPushButton>(&wizard, QStringLiteral("CmdStep0"));
    auto* save = child<QPushButton>(&wizard, QStringLiteral("CmdSave"));
    // The place of 下一步 on page 1, the window size and the page corner are what every later page is
    // held to.
    const QRect place = nextButton->geometry();
    const QSize size = wizard.size();
    const QPoint pageCorner = child<QFrame>(&wizard, QStringLiteral("FrmStep0"))->pos();
    for (int page = 1; page < 5; ++page) {
        // A real click on 下一步 each time; after the fourth the last page shows 保存设置 instead.
        QTest::mouseClick(nextButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(&wizard), page, TestWaitMs());
        // Pending layout runs before positions are read.
        QCoreApplication::processEvents();
        QCOMPARE(child<QFrame>(&wizard, QStringLiteral("FrmStep%1").arg(page))->pos(), pageCorner);
        QCOMPARE(wizard.size(), size);
        // On pages 2 to 4 the forward button is 下一步, on the last one 保存设置; its top-left must equal
        // 下一步's first place.
        QPushButton* forward = page < 4 ? nextButton : save;
        QVERIFY(!forward->isHidden());
        QCOMPARE(forward->geometry().topLeft(), place.topLeft());
    }
    QVERIFY(nextButton->isHidden());
    // One step back from the last page must bring 下一步 back to its whole first geometry, width and
    // height included.
    QTest::mouseClick(child<QPushButton>(&wizard, QStringLiteral("CmdStep1")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(currentPage(&wizard), 3, TestWaitMs());
    QCoreApplication::processEvents();
    QVERIFY(save->isHidden());
    QCOMPARE(nextButton->geometry(), place);
    QCOMPARE(wizard.size(), size);
}

// The window keeps its size on every step: on page 5 "下一步" leaves the button row before
// "保存设置" shows in its place, and going back "保存设置" leaves before "下一步" comes
// back, so the row never holds four buttons, not even for a moment; and with no flow mode
// ticked page 1 shows again where page 2 stood, in the one place the pages share.
void WizardWindowTest::windowNeverWidensFromPageToPage()
{
    LoadedAccountSet set;
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    SysFuncSet wizard(set.app());
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    // Px turns twips into pixels at 15 twips a pixel, so the outer size is 496 by 377 pixels; the
    // wait covers a window manager adding its frame late.
    QTRY_COMPARE_WITH_TIMEOUT(wizard.frameGeometry().size(), QSize(Px(7440), Px(5655)), TestWaitMs());
    const QSize size = wizard.size();
    // Built only now, after the size has settled, so the resizes of the first show are not
    // recorded.
    auto* taken = new SizesTaken(&wizard);
    auto* save = child<QPushButton>(&wizard, QStringLiteral("CmdSave"));
    auto* nextButton = child<QPushButton>(&wizard, QStringLiteral("CmdStep0"));
    auto* back = child<QPushButton>(&wizard, QStringLiteral("CmdStep1"));
    // Watches the save and next buttons for the whole walk, forward and back.
    auto* together = new ShownTogether(save, nextButton);
    const auto settled = [] {
        // Posted layout requests are flushed before other events, so any resize they cause lands
        // in SizesTaken before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    // A real click, a wait for the page, then the layout flush.
    const auto step = [&](QPushButton* button, int page) {
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(&wizard), page, TestWaitMs());
        settled();
    };
    for (int page = 1; page < 5; ++page)
        step(nextButton, page);
    QVERIFY(!save->isHidden() && nextButton->isHidden());
    QVERIFY(!together->seen);
    QCOMPARE(wizard.size(), size);
    // Back from the last page 保存设置 hides and 下一步 returns, still with no moment where both showed.
    step(back, 3);
    QVERIFY(save->isHidden() && !nextButton->isHidden());
    QVERIFY(!together->seen);
    QCOMPARE(wizard.size(), size);
    step(back, 2);
    step(back, 1);
    step(back, 0);
    // With every flow cleared on page 1 the click is refused, page 1 is shown again, and the size
    // must not move.
    for (int k = 0; k < 4; ++k)
        child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->setChecked(false);
    MessageScript msgs;
    msgs.expect(QStringLiteral("请您至少选择一个模式！"));
    QTest::mouseClick(nextButton, Qt::LeftButton);
    QCOMPARE(msgs.count(), 1);
    settled();
    QCOMPARE(currentPage(&wizard), 0);
    QCOMPARE(wizard.size(), size);
    QCOMPARE(wizard.frameGeometry().size(), QSize(Px(7440), Px(5655)));
    // Every size recorded since the walk began must equal the first; an empty list also passes.
    for (const QSize& s : std::as_const(taken->sizes))
        QCOMPARE(s, size);
}

// The wizard's outer size, frame and title bar included, is 7440 x 5655
// twips from its first show, with the program's 9-point Song face; every
// page, the tallest included (all four flows, so all document frames),
// stands whole inside it above the buttons, each control at least as high
// as it asks.
void WizardWindowTest::opensAtItsOuterSizeWithEveryPageWhole()
{
    // WindowManagerAsked gives null when no window manager is used; a failure while asking ends
    // the test before anything is built.
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    // The application font is restored by the scope guard on every return, a failed QVERIFY
    // included, so later tests keep their font.
    const QFont before = QApplication::font();
    const auto restore = qScopeGuard([before] { QApplication::setFont(before); });
    const QString song = QStringLiteral("AR PL UMing CN");
    // Where this font is missing the default font is kept and the sizes are checked all the same.
    if (QFontDatabase::hasFamily(song))
        QApplication::setFont(QFont(song, 9));
    LoadedAccountSet set;
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    SysFuncSet wizard(set.app());
    // All four flows ticked, so page 2 shows all its frames and is the tallest page.
    for (int k = 0; k < 4; ++k)
        child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->setChecked(true);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard, TestWaitMs()));
    // With a window manager the frame differs from the client geometry only once the decorations
    // arrive; waiting for that keeps the outer size check from reading the bare window.
    if (manager)
        QTRY_VERIFY_WITH_TIMEOUT(wizard.frameGeometry() != wizard.geometry(), TestWaitMs());
    const QSize outer(Px(7440), Px(5655));
    QTRY_COMPARE_WITH_TIMEOUT(wizard.frameGeometry().size(), outer, TestWaitMs());
    // Read once on page 1; the buttons do not move between pages, so every page is held to the
    // same line.
    const int buttonsTop = child<QPushButton>(&wizard, QStringLiteral("CmdStep0"))->y();
    for (int page = 0; page < 5; ++page) {
        if (page > 0)
            next(&wizard);
        QTRY_COMPARE_WITH_TIMEOUT(currentPage(&wizard), page, TestWaitMs());
        QCoreApplication::processEvents();
        const auto* frame = child<QFrame>(&wizard, QStringLiteral("FrmStep%1").arg(page));
        // A page's bottom must stand above the buttons: a bottom at buttonsTop or below fails with
        // the page numbered from 1.
        QVERIFY2(frame->geometry().bottom() < buttonsTop, qPrintable(QStringLiteral("page %1").arg(page + 1)));
        for (const QWidget* w : frame->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(&wizard) || w->parentWidget() == nullptr || w->y() < 0)
                continue;  // the box kept above its page on purpose
            // The message gives the page from 1, the widget, its height and the height it asks,
            // and the heights of the page and window, so a failure shows which box was squeezed.
            const QString where = QStringLiteral("page %1 %2 %3 high for %4; page %5 of %6 wants %7")
                                      .arg(page + 1).arg(w->objectName()).arg(w->height())
                                      .arg(w->minimumSizeHint().height()).arg(frame->height()).arg(wizard.height())
                                      .arg(frame->minimumSizeHint().height());
            // Each visible child must fit inside its own parent, not only inside the page.
            QVERIFY2(w->parentWidget()->rect().contains(w->geometry()), qPrintable(where));
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), qPrintable(where));
        }
    }
    QCOMPARE(wizard.frameGeometry().size(), outer);
    // Off an X server, and with nothing failed so far, the same class is run again through
    // RunOnXServer.
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("WizardWindowTest");
}

void WizardWindowTest::nameBoxesShowFiveCharacters_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("modes");  // the flows ticked, ChKmoshi(0) first
    QTest::newRow("warehouse edition") << "Vorlix仓库管理系统" << "0100";
    // m runs from 1 to 15 and bit k of m ticks flow k, so the rows cover every non-empty set of
    // flows: m = 5 sets bits 0 and 2 and gives "1010". The empty set is left out since page 1
    // refuses it.
    for (int m = 1; m < 16; ++m) {
        QString modes;
        for (int k = 0; k < 4; ++k)
            modes += (m & (1 << k)) ? QLatin1Char('1') : QLatin1Char('0');
        // The row name carries the flow string, so a failure names its set.
        QTest::newRow(qPrintable(QStringLiteral("sales edition, flows ") + modes)) << "Vorlix进销存管理系统" << modes;
    }
}

// Page 2 at the wizard's size shows every name box it offers with a name of
// five characters whole, whichever flows its frames show, and every other
// text of the page whole too.
void WizardWindowTest::nameBoxesShowFiveCharacters()
{
    QFETCH(QString, title);
    QFETCH(QString, modes);
    LoadedAccountSet set;
    set.app().AppTitle = title;
    SysFuncSet wizard(set.app());
    for (int k = 0; k < 4; ++k)
        child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->setChecked(modes[k] == QLatin1Char('1'));
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard, TestWaitMs()));
    next(&wizard);
    QTRY_COMPARE_WITH_TIMEOUT(currentPage(&wizard), 1, TestWaitMs());
    int shown = 0;
    // All eight name boxes are tried; only those visible in the wizard count and get a
    // five-character name.
    for (int slot = 0; slot < 8; ++slot) {
        auto* name = child<QLineEdit>(&wizard, QStringLiteral("TxtDan%1").arg(slot));
        if (!name->isVisibleTo(&wizard))
            continue;
        ++shown;
        name->setText(QStringLiteral("销售发货单"));
        // The cursor is put at the end, so a box too narrow for the name shows its last characters
        // rather than the whole name.
        name->setCursorPosition(name->text().size());
    }
    // Each flow shows the frames of its two ends, each frame two names.
    const int ends[4][2] = {{0, 3}, {0, 2}, {1, 3}, {1, 2}};
    QSet<int> frames;
    for (int k = 0; k < 4; ++k)
        if (modes[k] == QLatin1Char('1'))
            frames << ends[k][0] << ends[k][1];
    // The set drops repeated frames, so an end shared by two flows counts once.
    QCOMPARE(shown, 2 * int(frames.size()));
    QCoreApplication::processEvents();
    // CutTexts gives one line for each text it finds cut; the lines joined make the failure
    // message.
    const QStringList cut = CutTexts(&wizard);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The outer size stays at 496 by 377 pixels after the names are filled.
    QCOMPARE(wizard.frameGeometry().size(), QSize(Px(7440), Px(5655)));
}

void WizardWindowTest::pagesStepForwardAndBack()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    auto* back = child<QPushButton>(&wizard, QStringLiteral("CmdStep1"));
    // On page 1 there is no going back.
    QVERIFY(back->isHidden());
    // Four steps reach the last page; one step back is page 4, with 下一步 back and 保存设置 hidden.
    for (int i = 0; i < 4; ++i)
        next(&wizard);
    back->click();
    QCOMPARE(currentPage(&wizard), 3);
    QVERIFY(!child<QPushButton>(&wizard, QStringLiteral("CmdStep0"))->isHidden());
    QVERIFY(child<QPushButton>(&wizard, QStringLiteral("CmdSave"))->isHidden());
    // Three more steps back reach page 1, where the back button hides again.
    for (int i = 0; i < 3; ++i)
        back->click();
    QCOMPARE(currentPage(&wizard), 0);
    QVERIFY(back->isHidden());
}

void WizardWindowTest::decimalsEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    // 3 is the fallback passed in: each refused entry returns it, and an accepted one returns its
    // number.
    QTest::newRow("above the limit") << "13" << "3";
    QTest::newRow("negative") << "-1" << "3";
    QTest::newRow("leading zero") << "02" << "3";
    QTest::newRow("leading blank") << " 2" << "3";
    QTest::newRow("decimal zero") << "2.0" << "3";
    QTest::newRow("empty") << "" << "3";
    QTest::newRow("decimal comma") << "2,5" << "3";
    // 12 is the highest number accepted; 13 is refused.
    QTest::newRow("limit") << "12" << "12";
    // A fraction is accepted and cut to its whole part, 2.5 to 2, although 2.0 and 2,5 are
    // refused.
    QTest::newRow("fraction") << "2.5" << "2";
    QTest::newRow("zero") << "0" << "0";
}

void WizardWindowTest::decimalsEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    // The fallback 3 stands for the value in force; every refused row expects it back.
    QCOMPARE(AcceptDecimalsEntry(typed, 3), result);
}

void WizardWindowTest::decimalsBoxFallsBackToTheValueInForce()
{
    LoadedAccountSet set;
    // The value in force is 4; the box must fall back to it, not to the text it loaded.
    set.app().PriceDecimals = 4;
    SysFuncSet wizard(set.app());
    auto* box = child<QLineEdit>(&wizard, QStringLiteral("Txt9"));
    // 7 lies inside the accepted range and stays when the box is left.
    box->setText(QStringLiteral("7"));
    leaveFocus(box);
    QCOMPARE(box->text(), QStringLiteral("7"));
    // 15 is above 12 and is replaced with 4 when the box is left.
    box->setText(QStringLiteral("15"));
    leaveFocus(box);
    QCOMPARE(box->text(), QStringLiteral("4"));
}

void WizardWindowTest::clickedDecimalsBoxSelectsItsNumber_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("prices") << "Txt9" << "5" << "5";
    QTest::newRow("amounts") << "Txt0" << "7" << "7";
}

// A click into a decimals box selects its whole number, so what is typed
// replaces it instead of joining it.
void WizardWindowTest::clickedDecimalsBoxSelectsItsNumber()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    LoadedAccountSet set;
    // Both values in force are 2, so each box opens holding "2".
    set.app().PriceDecimals = 2;
    set.app().AmountDecimals = 2;
    SysFuncSet wizard(set.app());
    // The decimals boxes are on the last page, reached before the window shows.
    for (int i = 0; i < 4; ++i)
        next(&wizard);
    QCOMPARE(currentPage(&wizard), 4);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    auto* edit = child<QLineEdit>(&wizard, box);
    QCOMPARE(edit->text(), QStringLiteral("2"));
    // Clicked 4 pixels from the box's right edge, past the digit, where a plain click would only
    // place the cursor; the selection that follows proves the box selected its number.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), TestWaitMs());
    QTRY_COMPARE_WITH_TIMEOUT(edit->selectedText(), QStringLiteral("2"), TestWaitMs());
    QTest::keyClicks(edit, typed);
    // 5 replaces the selected 2; without the selection the text would read 25.
    QCOMPARE(edit->text(), after);
}

void WizardWindowTest::confirmations_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ticked");
    // Paragraphs are split by two carriage returns, QChar(13), not by newlines.
    const QString cr(QChar(13));
    const QString stock = QStringLiteral("直接修改库存数会造成进出存报表不准确，不推荐开放此功能。") + cr + cr
        + QStringLiteral("但如果出于确实需要，此功能也会给您带来一些方便，请慎重使用。") + cr + cr
        + QStringLiteral("此功能只允许系统管理员001在[基础数据]->[物资编码资料]中操作。") + cr + cr
        + QStringLiteral("确定开放此功能吗？");
    const QString opening
        = QStringLiteral("随意修改年初余额（年初数量、单价）可能造成进出存报表不准确，不推荐开放此功能，请慎重使用!") + cr + cr
        + QStringLiteral("此功能只允许系统管理员001在[基础数据]->[物资编码资料]中操作。") + cr + cr
        + QStringLiteral("确定开放此功能吗？");
    // Box 8 asks the stock question and box 9 the opening balance one; OK keeps the tick, Cancel
    // takes it back.
    QTest::newRow("stock, OK") << 8 << stock << int(MB::OK) << true;
    QTest::newRow("stock, cancel") << 8 << stock << int(MB::Cancel) << false;
    QTest::newRow("opening, OK") << 9 << opening << int(MB::OK) << true;
    QTest::newRow("opening, cancel") << 9 << opening << int(MB::Cancel) << false;
}

void WizardWindowTest::confirmations()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(int, answer);
    QFETCH(bool, ticked);
    LoadedAccountSet set;
    set.app().GoodsTerm = QStringLiteral("物资");
    set.app().AdminEditStock = 1;  // loaded ticked: no question while loading
    MessageScript msgs;
    SysFuncSet wizard(set.app());
    QCOMPARE(msgs.count(), 0);
    QCOMPARE(chk(&wizard, 8)->isChecked(), true);
    // Box 8 is cleared first so each row ticks a clear box, and clearing shows that only ticking
    // asks.
    chk(&wizard, 8)->setChecked(false);
    QCOMPARE(msgs.count(), 0);  // clearing asks nothing

    // The scripted answer goes to the question the tick raises.
    msgs.expect(text, answer);
    chk(&wizard, box)->setChecked(true);
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last().text, text);
    QCOMPARE(msgs.last().title, QStringLiteral("警告"));
    QCOMPARE(msgs.last().buttons(), MB::OKCancel);
    QCOMPARE(msgs.last().icon(), MB::Question);
    // The box ends ticked only after OK.
    QCOMPARE(chk(&wizard, box)->isChecked(), ticked);
}

void WizardWindowTest::quantitiesOnlyDisablesThePriceOptions()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // ChK25 is ticked first so the test can see ChK5 clear it.
    chk(&wizard, 25)->setChecked(true);
    chk(&wizard, 5)->setChecked(true);
    // The options ChK5 disables, ChK25 itself included.
    const int group[] = {1, 2, 4, 10, 11, 12, 13, 14, 18, 20, 25};
    for (int i : group)
        QVERIFY2(!chk(&wizard, i)->isEnabled(), qPrintable(QString::number(i)));
    QVERIFY(!child<QLineEdit>(&wizard, QStringLiteral("Txt0"))->isEnabled());
    QVERIFY(!child<QLineEdit>(&wizard, QStringLiteral("Txt9"))->isEnabled());
    // ChK25 loses its tick, not only its reach.
    QVERIFY(!chk(&wizard, 25)->isChecked());
    chk(&wizard, 5)->setChecked(false);
    for (int i : group)
        QVERIFY(chk(&wizard, i)->isEnabled());
    QVERIFY(!chk(&wizard, 25)->isChecked());
}

void WizardWindowTest::referencePriceInterlock()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // Ticking ChK20 ticks ChK18 with it, and clearing ChK18 clears ChK20, so 20 never stands
    // ticked without 18.
    chk(&wizard, 20)->setChecked(true);
    QVERIFY(chk(&wizard, 18)->isChecked());
    chk(&wizard, 18)->setChecked(false);
    QVERIFY(!chk(&wizard, 20)->isChecked());
}

void WizardWindowTest::decimalBoxesStayTicked()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // Clicked as a user would; both must end ticked, so a click cannot clear them.
    chk(&wizard, 10)->click();
    chk(&wizard, 11)->click();
    QVERIFY(chk(&wizard, 10)->isChecked());
    QVERIFY(chk(&wizard, 11)->isChecked());
}

void WizardWindowTest::returnSwitchEnablesItsBoxes()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    auto* name = child<QLineEdit>(&wizard, QStringLiteral("TxtDan3"));
    auto* prefix = child<QLineEdit>(&wizard, QStringLiteral("TxtH3"));
    // Clearing ChKDan3 disables the name and prefix of slot 3; ticking it enables them again.
    child<QCheckBox>(&wizard, QStringLiteral("ChKDan3"))->setChecked(false);
    QVERIFY(!name->isEnabled() && !prefix->isEnabled());
    child<QCheckBox>(&wizard, QStringLiteral("ChKDan3"))->setChecked(true);
    QVERIFY(name->isEnabled() && prefix->isEnabled());
    // The default name 次品返工单 is shown after the tick.
    QCOMPARE(name->text(), QStringLiteral("次品返工单"));
}

void WizardWindowTest::factorBoxFollowsItsText()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    auto* factor = child<QLineEdit>(&wizard, QStringLiteral("Txt4"));
    // Text in the factor box ticks ChK4 as it is set.
    factor->setText(QStringLiteral("1.5"));
    QVERIFY(chk(&wizard, 4)->isChecked());
    // Emptying the box clears ChK4 and writes 0 into it.
    factor->setText(QString());
    QVERIFY(!chk(&wizard, 4)->isChecked());
    QCOMPARE(factor->text(), QStringLiteral("0"));
}

// Each typed letter of a prefix becomes a capital as it is typed; a prefix
// stored in small letters keeps them.
void WizardWindowTest::prefixIsTypedInUpperCase()
{
    LoadedAccountSet set;
    // A prefix stored in small letters, loaded into slot 0.
    set.db().execute(QStringLiteral("UPDATE sysinfo SET shuoming = 'rk' WHERE ID = 81"));
    SysFuncSet wizard(set.app());
    auto* stored = child<QLineEdit>(&wizard, QStringLiteral("TxtH0"));
    QCOMPARE(stored->text(), QStringLiteral("rk"));
    // The cursor goes to the end without a selection, so x is appended as a capital while rk
    // stays.
    stored->end(false);
    QTest::keyClicks(stored, QStringLiteral("x"));
    QCOMPARE(stored->text(), QStringLiteral("rkX"));
    auto* prefix = child<QLineEdit>(&wizard, QStringLiteral("TxtH2"));
    // Cleared so the typed prefix stands alone.
    prefix->clear();
    QTest::keyClicks(prefix, QStringLiteral("ab"));
    QCOMPARE(prefix->text(), QStringLiteral("AB"));
    QTest::keyClicks(prefix, QStringLiteral("c"));
    QCOMPARE(prefix->text(), QStringLiteral("ABC"));
    // Typed over a selection, the capital takes its place.
    prefix->setSelection(1, 1);
    // The selection from index 1, one character long, covers the B of ABC; z replaces it as Z and
    // the cursor stands after it, at 2.
    QTest::keyClicks(prefix, QStringLiteral("z"));
    QCOMPARE(prefix->text(), QStringLiteral("AZC"));
    QCOMPARE(prefix->cursorPosition(), 2);
}

void WizardWindowTest::renamedTypeCarriesIntoTheItemList()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    next(&wizard);
    auto* name = child<QLineEdit>(&wizard, QStringLiteral("TxtDan4"));
    // The apostrophe is kept in the name and in the extra items list.
    name->setText(QStringLiteral("领料单'"));
    leaveFocus(name);
    QCOMPARE(name->text(), QStringLiteral("领料单'"));
    // Name box 4 feeds extra item 2, updated when the box is left.
    QCOMPARE(wizard.extraItemName(2), QStringLiteral("领料单'"));
}

void WizardWindowTest::goodsWordsAreCleanedWhenLeft_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    // A goods word of blanks empties; a part word of blanks takes the first word of its list, 零件.
    QTest::newRow("goods word of blanks") << "CmbHP" << "   " << "";
    // Inner blanks and the apostrophe are taken out: " 物 品'" leaves 物品.
    QTest::newRow("goods word with inner blanks") << "CmbHP" << " 物 品'" << "物品";
    QTest::newRow("part word of blanks") << "CmbLj" << "  " << "零件";
    QTest::newRow("part word with inner blanks") << "CmbLj" << "配 件" << "配件";
}

// Leaving a goods word on page 3 takes out its blanks and apostrophes; a
// blank part word becomes the first word of its list, a blank goods word empty.
void WizardWindowTest::goodsWordsAreCleanedWhenLeft()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, left);
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // Shown and active, since the test works through real clicks and the focus.
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    next(&wizard);
    next(&wizard);
    QCOMPARE(currentPage(&wizard), 2);
    // ChkHP0 and ChkHP1 are each ticked by a click 6 pixels in, on the box itself, unless already
    // ticked, so both word boxes are usable.
    for (int i : {0, 1}) {
        auto* on = child<QCheckBox>(&wizard, QStringLiteral("ChkHP%1").arg(i));
        if (!on->isChecked())
            QTest::mouseClick(on, Qt::LeftButton, {}, QPoint(6, on->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(on->isChecked(), TestWaitMs());
    }
    auto* combo = child<QComboBox>(&wizard, box);
    QVERIFY(combo->isEnabled());
    // Clicked into, then emptied with Ctrl+A and Delete, so the word is typed into an empty box.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(combo->hasFocus(), TestWaitMs());
    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    typeText(combo->lineEdit(), typed);
    QCOMPARE(combo->currentText(), typed);
    // Tab takes the focus off the box, which runs its cleaning on the way out.
    QTest::keyClick(combo, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(!combo->hasFocus(), TestWaitMs());
    QCOMPARE(combo->currentText(), left);
}

void WizardWindowTest::extraItemsDialogWritesBack()
{
    LoadedAccountSet set;
    // Row 182 on makes extra item 1 shown from the load.
    set.db().execute(QStringLiteral("UPDATE sysinfo SET setval=1 WHERE ID=182"));
    SysFuncSet wizard(set.app());
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard, TestWaitMs()));
    next(&wizard);
    QCOMPARE(wizard.extraItemEntry(1), QStringLiteral("显示-订单号"));

    bool ran = false;
    // Registered before the link is clicked: the dialog runs modally and the handler drives it
    // from inside.
    WhenModal([&](QWidget* dialog) {
        ran = true;
        // The dialog labels its types LabDan0 onward; LabDan4 is hidden since this set has four
        // types.
        QCOMPARE(dialog->objectName(), QStringLiteral("SysfunODset"));
        QCOMPARE(child<QLabel>(dialog, QStringLiteral("LabDan0"))->text(), QStringLiteral("采购入库单"));
        QVERIFY(!child<QCheckBox>(dialog, QStringLiteral("ChK0"))->isChecked());
        QVERIFY(child<QCheckBox>(dialog, QStringLiteral("ChK1"))->isChecked());
        QVERIFY(child<QLabel>(dialog, QStringLiteral("LabDan4"))->isHidden());
        // Ticked with an empty caption: the default caption goes back.
        auto* caption0 = child<QLineEdit>(dialog, QStringLiteral("TxtOD0"));
        caption0->clear();
        child<QCheckBox>(dialog, QStringLiteral("ChK0"))->setChecked(true);
        // Unticking keeps the caption; ticking again restores the entry.
        child<QCheckBox>(dialog, QStringLiteral("ChK1"))->setChecked(false);
        // Unticking writes back to the wizard at once, with the dialog still open.
        QCOMPARE(wizard.extraItemEntry(1), QStringLiteral("隐藏-订单号"));
        child<QCheckBox>(dialog, QStringLiteral("ChK1"))->setChecked(true);
        auto* caption3 = child<QLineEdit>(dialog, QStringLiteral("TxtOD3"));
        child<QCheckBox>(dialog, QStringLiteral("ChK3"))->setChecked(true);
        // Quotes and a question mark stay in the caption as typed.
        caption3->setText(QStringLiteral("领料人'？\""));
        leaveFocus(caption3);
        // The stocktaking row gets its own tick and caption.
        child<QCheckBox>(dialog, QStringLiteral("ChKPD"))->setChecked(true);
        child<QLineEdit>(dialog, QStringLiteral("TxtPD"))->setText(QStringLiteral("盘点人"));
        child<QPushButton>(dialog, QStringLiteral("CmdOK"))->click();
    });
    clickLink(&wizard, QStringLiteral("LabODset"));
    QVERIFY(ran);
    // The caption of item 0, left empty, came back as 单据说明.
    QCOMPARE(wizard.extraItemEntry(0), QStringLiteral("显示-单据说明"));
    QCOMPARE(wizard.extraItemEntry(1), QStringLiteral("显示-订单号"));
    QCOMPARE(wizard.extraItemEntry(3), QStringLiteral("显示-领料人'？\""));
    // The stocktaking caption reaches the wizard's Txt9181.
    QCOMPARE(wizard.Txt9181->text(), QStringLiteral("盘点人"));
    // Marks show beside types whose item is shown and beside the note item; type 4 has none.
    QVERIFY(!child<QLabel>(&wizard, QStringLiteral("LabStar0"))->isHidden());
    QVERIFY(!child<QLabel>(&wizard, QStringLiteral("LabStar1"))->isHidden());
    QVERIFY(child<QLabel>(&wizard, QStringLiteral("LabStar4"))->isHidden());
    QVERIFY(!child<QLabel>(&wizard, QStringLiteral("LabStarSM"))->isHidden());
    // A mark stands 180 twips left of its type's name box, on its line.
    for (int slot : {0, 1}) {
        const QRect star = child<QLabel>(&wizard, QStringLiteral("LabStar%1").arg(slot))->geometry();
        const QRect name = child<QLineEdit>(&wizard, QStringLiteral("TxtDan%1").arg(slot))->geometry();
        // 180 twips is 12 pixels at 15 twips a pixel; the centres may differ by one pixel from
        // rounding.
        QCOMPARE(star.x(), name.x() - Px(180));
        QVERIFY(qAbs(star.center().y() - name.center().y()) <= 1);
    }

    // The save writes what the dialog left.
    for (int i = 0; i < 3; ++i)
        next(&wizard);
    MessageScript msgs;
    msgs.expect(QStringLiteral("您的设置已生效！"));
    child<QPushButton>(&wizard, QStringLiteral("CmdSave"))->click();
    // Row 181 is on with the default caption, row 186 holds the quoted caption exactly, and row
    // 9181 the stocktaking caption.
    QCOMPARE(SetVal(set.db(), 181).toInt(), 1);
    QCOMPARE(SetStr(set.db(), 181).toString(), QStringLiteral("单据说明"));
    QCOMPARE(SetStr(set.db(), 186).toString(), QStringLiteral("领料人'？\""));
    QCOMPARE(SetStr(set.db(), 9181).toString(), QStringLiteral("盘点人"));
    QCOMPARE(SetStr(set.db(), 183).toString(), QStringLiteral("订单号"));  // not in use: untouched
}

void WizardWindowTest::extraItemsDialogShrinksToItsRows_data()
{
    QTest::addColumn<QString>("modes");  // the flows ticked, ChKmoshi(0) first
    QTest::addColumn<int>("types");
    QTest::addColumn<int>("lastLine");   // the line of the stocktaking row and the button
    QTest::newRow("four types") << "1000" << 4 << 2;
    QTest::newRow("six types") << "1100" << 6 << 3;
    QTest::newRow("eight types") << "1111" << 8 << 4;
}

// The lines stand 500 twips apart, each reckoned in twips from the first and
// converted once (33.33 pixels a line: line 3 at 100 pixels, not 99); the
// stocktaking row stands beside the button on the first free line, or below
// the four lines of eight types, and the dialog ends 550 twips under the
// button: its outer height, the frame the window system gives it included
// (offscreen none; on an X server with and without a window manager). A
// ticked caption box is light green, an unticked one grey, as drawn.
void WizardWindowTest::extraItemsDialogShrinksToItsRows()
{
    QFETCH(QString, modes);
    QFETCH(int, types);
    QFETCH(int, lastLine);
    // Null means no window manager; a failure while starting one returns before anything is built.
    const std::unique_ptr<QProcess> manager = WindowManagerAsked();
    if (QTest::currentTestFailed())
        return;
    LoadedAccountSet set;
    set.app().AppTitle = QStringLiteral("Vorlix进销存管理系统");
    SysFuncSet wizard(set.app());
    for (int k = 0; k < 4; ++k)
        child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->setChecked(modes[k] == QLatin1Char('1'));
    next(&wizard);
    QCOMPARE(wizard.extraItemCount(), types);
    bool ran = false;
    WhenModal([&](QWidget* dialog) {
        ran = true;
        auto* ok = child<QPushButton>(dialog, QStringLiteral("CmdOK"));
        // The guard clicks OK on every way out of the handler, a failed check included, so the
        // modal dialog ends and the test is not left waiting.
        const auto close = qScopeGuard([ok] { ok->click(); });
        // A window manager on a busy machine frames the dialog late: the
        // waits are long, what is waited for stays the same.
        QVERIFY(QTest::qWaitForWindowExposed(dialog, TestWaitMs()));
        if (manager)
            QTRY_VERIFY_WITH_TIMEOUT(dialog->frameGeometry() != dialog->geometry(), TestWaitMs());
        auto* pd = child<QLineEdit>(dialog, QStringLiteral("TxtPD"));
        const int first = child<QLineEdit>(dialog, QStringLiteral("TxtOD0"))->y();
        // Boxes before the type count are visible and the rest hidden; box i sits on line i/2.
        for (int i = 0; i < 8; ++i) {
            auto* box = child<QLineEdit>(dialog, QStringLiteral("TxtOD%1").arg(i));
            QCOMPARE(box->isVisible(), i < types);
            if (i < types)
                QCOMPARE(box->y() - first, Px(i / 2 * 500));
        }
        // The stocktaking row stands at the top of the button.
        QCOMPARE(ok->y() - first, Px(lastLine * 500));
        // The stocktaking box, its tick and its label share the button's top.
        for (const char* name : {"TxtPD", "ChKPD", "LabPD"})
            QCOMPARE(child<QWidget>(dialog, QString::fromLatin1(name))->y(), ok->y());
        // The outer height is the button's bottom plus 550 twips (36.67 pixels).
        const int outer = qRound(ok->y() + ok->height() + 550 / 15.0);
        // Waited on, as the frame may come late; offscreen the frame adds nothing.
        QTRY_COMPARE_WITH_TIMEOUT(dialog->frameGeometry().height(), outer, TestWaitMs());
        // The caption boxes' colours, ticked and not.
        auto* box0 = child<QLineEdit>(dialog, QStringLiteral("TxtOD0"));
        // Cleared, box 0 draws grey 224, 224, 224; ticked, light green 192, 255, 192.
        child<QCheckBox>(dialog, QStringLiteral("ChK0"))->setChecked(false);
        QCOMPARE(DrawnBackColour(box0), QColor(224, 224, 224));
        child<QCheckBox>(dialog, QStringLiteral("ChK0"))->setChecked(true);
        QCOMPARE(DrawnBackColour(box0), QColor(192, 255, 192));
        // The stocktaking caption is grey while its row is clear.
        QCOMPARE(DrawnBackColour(pd), QColor(224, 224, 224));
        // Ticked with an empty caption the stocktaking row names no item.
        child<QCheckBox>(dialog, QStringLiteral("ChKPD"))->setChecked(true);
        QCOMPARE(DrawnBackColour(pd), QColor(192, 255, 192));
    });
    clickLink(&wizard, QStringLiteral("LabODset"));
    QVERIFY(ran);
    // An empty stocktaking caption leaves the wizard's Txt9181 empty.
    QCOMPARE(wizard.Txt9181->text(), QString());
    if (!OnXServer() && !QTest::currentTestFailed())
        RunOnXServer("WizardWindowTest");
}

// Tab reaches the two links after the check box before them; each shows its
// focus, and Space or Enter opens its dialog as a click does.
void WizardWindowTest::linksTakeTheKeyboard()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    wizard.show();
    // Activated as well as shown, since keyboard focus needs an active window.
    wizard.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    next(&wizard);
    auto* before = child<QCheckBox>(&wizard, QStringLiteral("ChK15"));
    // Two Tab steps from ChK15 reach Label2 and then LabODset.
    QCOMPARE(TabWalk(before, 2),
             (QStringList{QStringLiteral("ChK15"), QStringLiteral("Label2"), QStringLiteral("LabODset")}));
    // Label2 is opened with Space and LabODset with Return; each tuple also carries the dialog
    // title expected.
    for (const auto& [name, key, title] :
         {std::tuple{"Label2", Qt::Key_Space, " 设置货品动态属性"}, std::tuple{"LabODset", Qt::Key_Return, " 出入库单据增设项目"}}) {
        // The wizard is active again after the dialog before.
        wizard.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
        auto* link = child<QLabel>(&wizard, QString::fromLatin1(name));
        // FocusShows checks that the link draws its focus.
        QVERIFY(FocusShows(link));
        QString opened;
        // Registered before the key, which opens the dialog modally; the handler records the title
        // and closes it.
        WhenModal([&opened](QWidget* dialog) {
            opened = dialog->windowTitle();
            dialog->close();
        });
        // Given the focus as Tab would give it, with TabFocusReason.
        link->setFocus(Qt::TabFocusReason);
        QTest::keyClick(link, key);
        QCOMPARE(opened, QString::fromUtf8(title));
    }
}

void WizardWindowTest::captionsBeginWithABlank()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // The wizard and both dialogs put a blank before the title.
    QCOMPARE(wizard.windowTitle(), QStringLiteral(" 系统设置向导"));
    next(&wizard);
    QString items, attribute;
    // Each handler is registered just before the click that opens its dialog.
    WhenModal([&](QWidget* dialog) {
        items = dialog->windowTitle();
        dialog->close();
    });
    clickLink(&wizard, QStringLiteral("LabODset"));
    WhenModal([&](QWidget* dialog) {
        attribute = dialog->windowTitle();
        dialog->close();
    });
    clickLink(&wizard, QStringLiteral("Label2"));
    QCOMPARE(items, QStringLiteral(" 出入库单据增设项目"));
    QCOMPARE(attribute, QStringLiteral(" 设置货品动态属性"));
}

// The four flows end with their mode in brackets, nothing after it.
void WizardWindowTest::flowCaptionsEndWithTheirMode()
{
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    QStringList captions;
    for (int k = 0; k < 4; ++k)
        captions << child<QCheckBox>(&wizard, QStringLiteral("ChKmoshi%1").arg(k))->text();
    // Matched exactly: two blanks before the bracketed mode and nothing after the closing bracket.
    QCOMPARE(captions, (QStringList{QStringLiteral("供货商--->仓库--->客户  （商业模式）"),
                                    QStringLiteral("供货商--->仓库--->内部部门  （采购-内部领用模式）"),
                                    QStringLiteral("内部部门--->仓库--->客户  （产成品销售模式）"),
                                    QStringLiteral("内部部门--->仓库--->内部部门  （内部物流模式）")}));
}

void WizardWindowTest::goodsAttributeDialog_data()
{
    QTest::addColumn<QString>("stored");  // the wizard's attribute name when the dialog opens
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("result");
    // Blanks alone are refused with a message, and the stored 批号 stays.
    QTest::newRow("blanks only") << "批号" << true << "   " << "请填写或在下拉框选择货品动态属性！" << "批号";
    // A quote and a question mark are accepted as typed.
    QTest::newRow("quote and question mark as typed") << "批号" << true << "it's?" << "" << "it's?";
    // Opt0 wants no attribute: the typed 颜色 is dropped and the name empties.
    QTest::newRow("none wanted") << "批号" << false << "颜色" << "" << "";
    // Without a name the list offers its names but shows none chosen.
    QTest::newRow("no attribute yet, nothing chosen") << "" << true << "" << "请填写或在下拉框选择货品动态属性！" << "";
}

void WizardWindowTest::goodsAttributeDialog()
{
    QFETCH(QString, stored);
    QFETCH(bool, named);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, result);
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // The stored name is set on the wizard before the dialog opens; the dialog reads it from
    // there.
    wizard.TxtHPSX->setText(stored);
    next(&wizard);
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    bool ran = false;
    WhenModal([&](QWidget* dialog) {
        ran = true;
        auto* list = child<QComboBox>(dialog, QStringLiteral("Cmb"));
        // The list shows the stored name as its text and offers two names, 批号 and 颜色.
        QCOMPARE(list->currentText(), stored);
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("批号"));
        QCOMPARE(list->itemText(1), QStringLiteral("颜色"));
        // Opt1 is chosen when a name is stored, Opt0 when none is.
        QCOMPARE(child<QRadioButton>(dialog, QStringLiteral("Opt1"))->isChecked(), !stored.isEmpty());
        QCOMPARE(child<QRadioButton>(dialog, QStringLiteral("Opt0"))->isChecked(), stored.isEmpty());
        child<QRadioButton>(dialog, QString::fromLatin1(named ? "Opt1" : "Opt0"))->setChecked(true);
        // An empty typed value keeps the list's own text, so the last row confirms with nothing.
        if (!typed.isEmpty())
            list->setEditText(typed);
        // Cmd0 confirms; a refused confirm leaves the dialog open and Cmd1 is clicked so the modal
        // run ends.
        child<QPushButton>(dialog, QStringLiteral("Cmd0"))->click();
        if (dialog->isVisible())
            child<QPushButton>(dialog, QStringLiteral("Cmd1"))->click();
    });
    clickLink(&wizard, QStringLiteral("Label2"));
    QVERIFY(ran);
    // Exactly one message for the refused rows, none otherwise.
    QCOMPARE(msgs.count(), message.isEmpty() ? 0 : 1);
    QCOMPARE(wizard.TxtHPSX->text(), result);
}

void WizardWindowTest::typedAttributeStaysOutOfTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("a name of its own") << "尺码";
    QTest::newRow("the start of a listed name") << "批";
}

// Enter after a typed name takes it as the box's text, exactly as typed (the start of
// "批号" is not completed to it); the list still offers its two names, and the name
// reaches the wizard.
void WizardWindowTest::typedAttributeStaysOutOfTheList()
{
    QFETCH(QString, typed);
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    next(&wizard);
    bool ran = false;
    WhenModal([&](QWidget* dialog) {
        ran = true;
        auto* list = child<QComboBox>(dialog, QStringLiteral("Cmb"));
        // Opt1 is chosen first so the list is usable.
        child<QRadioButton>(dialog, QStringLiteral("Opt1"))->setChecked(true);
        // The dialog must be active for its line edit to take the focus.
        QVERIFY(QTest::qWaitForWindowActive(dialog, TestWaitMs()));
        list->lineEdit()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), TestWaitMs());
        // Emptied before typing, so the text is only what is typed.
        list->setEditText(QString());
        typeText(list->lineEdit(), typed);
        QCOMPARE(list->currentText(), typed);
        // An editable QComboBox by default inserts its text on Return and completes typed starts
        // from its list; the count of 2 and the unchanged text show neither happened.
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentText(), typed);
        // Cmd0 confirms with the typed name.
        child<QPushButton>(dialog, QStringLiteral("Cmd0"))->click();
    });
    clickLink(&wizard, QStringLiteral("Label2"));
    QVERIFY(ran);
    QCOMPARE(wizard.TxtHPSX->text(), typed);
}

void WizardWindowTest::typedWordsStayOutOfTheLists_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("option");  // the box that offers it
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("typed");
    // listed counts the words each box offers; option ticks the box that enables it.
    QTest::newRow("goods word") << "CmbHP" << "ChkHP0" << 6 << "部组件";
    QTest::newRow("part word") << "CmbLj" << "ChkHP1" << 3 << "部组件";
    QTest::newRow("product word") << "CmbCP" << "ChkHP1" << 5 << "部组件";
    QTest::newRow("extra goods attribute") << "CmbSX" << "ChK22" << 3 << "部组件";
    // The start of a listed word stays as typed: nothing completes it to the word.
    QTest::newRow("goods word begun") << "CmbHP" << "ChkHP0" << 6 << "物";
    QTest::newRow("part word begun") << "CmbLj" << "ChkHP1" << 3 << "零";
    QTest::newRow("product word begun") << "CmbCP" << "ChkHP1" << 5 << "产";
    QTest::newRow("extra goods attribute begun") << "CmbSX" << "ChK22" << 3 << "原";
}

// The words of page 3 are typed over lists of their own: the box holds the keys as
// typed, and Enter takes the word and leaves the list as the wizard filled it.
void WizardWindowTest::typedWordsStayOutOfTheLists()
{
    QFETCH(QString, box);
    QFETCH(QString, option);
    QFETCH(int, listed);
    QFETCH(QString, typed);
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    next(&wizard);
    next(&wizard);
    QCOMPARE(currentPage(&wizard), 2);
    // Ticking the option enables the word box.
    child<QCheckBox>(&wizard, option)->setChecked(true);
    auto* list = child<QComboBox>(&wizard, box);
    QVERIFY(list->isEnabled());
    QCOMPARE(list->count(), listed);
    // Typed as the clerk types, into the box shown with the focus.
    list->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), TestWaitMs());
    list->setEditText(QString());
    typeText(list->lineEdit(), typed);
    QCOMPARE(list->currentText(), typed);
    // Return leaves both the count and the typed text as they were.
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->count(), listed);
    QCOMPARE(list->currentText(), typed);
}

// In the warehouse edition start-up hides the separators under the receipt
// and the issue; a save through the wizard shows each with its type in use
// and hides only the accounts menu.
void WizardWindowTest::saveShowsTheSeparatorsOfItsTypes()
{
    LoadedAccountSet set;
    // The default set runs the warehouse edition.
    QVERIFY(set.app().isWarehouseEdition());
    // Menus are built and settings loaded as at start-up, before the wizard opens.
    BuildMainMenu(set.app().Menus);
    LoadSettings(set.app());
    MenuModel& menus = set.app().Menus;
    // Start-up shows BB0 and DD0 and hides BB2 and DD2.
    QVERIFY(menus.isVisible(QStringLiteral("Menu_BB0")) && !menus.isVisible(QStringLiteral("Menu_BB2")));
    QVERIFY(menus.isVisible(QStringLiteral("Menu_DD0")) && !menus.isVisible(QStringLiteral("Menu_DD2")));

    SysFuncSet wizard(set.app());
    for (int i = 0; i < 4; ++i)
        next(&wizard);
    MessageScript msgs;
    msgs.expect(QStringLiteral("您的设置已生效！"));
    // The save must show its message; a pending count of 0 proves it did.
    child<QPushButton>(&wizard, QStringLiteral("CmdSave"))->click();
    QCOMPARE(msgs.pending(), 0);
    for (const char* shown : {"Menu_BB0", "Menu_BB2", "Menu_DD0", "Menu_DD2"})
        QVERIFY2(menus.isVisible(QString::fromLatin1(shown)), shown);
    // Of the menus checked, Menu_E alone is hidden by the save.
    QVERIFY(!menus.isVisible(QStringLiteral("Menu_E")));
    // BB2's caption "-" marks it as a separator.
    QCOMPARE(menus.caption(QStringLiteral("Menu_BB2")), QStringLiteral("-"));
}

void WizardWindowTest::cancelWritesOnlyRow1000()
{
    LoadedAccountSet set;
    // The title is recorded in thever, bound as a parameter, so the cancel button shows.
    set.db().execute(QStringLiteral("UPDATE thever SET exename = ?"), {set.app().AppTitle});
    // Every row before the wizard opens, for comparison after cancel.
    const auto before = SettingsSnapshot(set.db());
    SysFuncSet wizard(set.app());
    // A change that cancel must not write.
    chk(&wizard, 3)->setChecked(true);
    // Unticking ChKnext is what cancel writes, as row 1000 with setval 0.
    child<QCheckBox>(&wizard, QStringLiteral("ChKnext"))->setChecked(false);
    auto* cancel = child<QPushButton>(&wizard, QStringLiteral("CmdCancel"));
    QVERIFY(!cancel->isHidden());
    cancel->click();
    QCOMPARE(wizard.result(), int(QDialog::Rejected));
    auto after = SettingsSnapshot(set.db());
    // Row 1000 holds one entry, setval 0 with its text.
    QCOMPARE(after[1000].size(), 1);
    QCOMPARE(after[1000][0].setval.toInt(), 0);
    QCOMPARE(after[1000][0].setstr.toString(), QStringLiteral("启动时运行向导"));
    // Without row 1000 both snapshots must be equal, so nothing else was written.
    after.remove(1000);
    auto unchanged = before;
    unchanged.remove(1000);
    QVERIFY(after == unchanged);
}

void WizardWindowTest::cancelHiddenUntilTheTitleIsRecorded()
{
    LoadedAccountSet set;
    // Logged in as 001 before the wizard opens.
    set.loginAs(QStringLiteral("001"));
    {
        // The first wizard lives in this block and is gone before the second is built.
        SysFuncSet wizard(set.app());
        // No title recorded yet, so cancel is hidden.
        QVERIFY(child<QPushButton>(&wizard, QStringLiteral("CmdCancel"))->isHidden());
        for (int i = 0; i < 4; ++i)
            next(&wizard);
        MessageScript msgs;
        msgs.expect(QStringLiteral("您的设置已生效！"));
        child<QPushButton>(&wizard, QStringLiteral("CmdSave"))->click();
        // Saving accepts the dialog.
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
    }
    // The save records the edition name in thever's versn.
    QCOMPARE(SqlScalar(set.db(), QStringLiteral("SELECT versn FROM thever")), set.app().EditionName);
    SysFuncSet again(set.app());
    // With the title recorded, a new wizard shows cancel.
    QVERIFY(!child<QPushButton>(&again, QStringLiteral("CmdCancel"))->isHidden());
}

void WizardWindowTest::enterClicksOnlyAFocusedButton_data()
{
    QTest::addColumn<int>("page");          // the page stepped to with "下一步" first
    QTest::addColumn<QString>("focus");     // the control Enter is pressed in
    QTest::addColumn<QString>("typed");     // typed into it before
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("endPage");       // -1: saved and closed
    QTest::addColumn<QString>("focusAfter");
    // The wizard has no default button: Enter in a box or option clicks nothing.
    QTest::newRow("option on the first page") << 0 << "ChKmoshi1" << "" << 1 << 0 << "ChKmoshi1";
    QTest::newRow("document name") << 1 << "TxtDan0" << "进货单" << 1 << 1 << "TxtDan0";
    QTest::newRow("option on the fourth page") << 3 << "ChK0" << "" << 1 << 3 << "ChK0";
    QTest::newRow("price decimals on the last page") << 4 << "Txt9" << "3" << 1 << 4 << "Txt9";
    // A button with the focus takes its own Enter.
    QTest::newRow("focused previous") << 2 << "CmdStep1" << "" << 1 << 1 << "CmdStep1";
    // Back on page 1 the back button hides, so the focus passes to 下一步.
    QTest::newRow("focused previous, back to the first page") << 1 << "CmdStep1" << "" << 1 << 0 << "CmdStep0";
    QTest::newRow("focused next") << 0 << "CmdStep0" << "" << 1 << 1 << "CmdStep0";
    // "下一步" gives way to "保存设置" on the last page, which takes the focus and the last Enter.
    QTest::newRow("focused next to the last page, then save") << 0 << "CmdStep0" << "" << 5 << -1 << "";
    QTest::newRow("focused save") << 4 << "CmdSave" << "" << 1 << -1 << "";
}

// Enter clicks the button that has the focus, and nothing when a box or an
// option has it; it never reaches "退出向导".
void WizardWindowTest::enterClicksOnlyAFocusedButton()
{
    QFETCH(int, page);
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(int, presses);
    QFETCH(int, endPage);
    QFETCH(QString, focusAfter);
    LoadedAccountSet set;
    set.app().PriceDecimals = 2;
    // The stored price decimals before the wizard, to show the save leaves them as they were.
    const QVariant decimalsBefore = SetVal(set.db(), SetPriceDecimals);
    MessageScript msgs;
    SysFuncSet wizard(set.app());
    wizard.show();
    QVERIFY(QTest::qWaitForWindowActive(&wizard, TestWaitMs()));
    // Stepped by clicks before the focus is set.
    for (int i = 0; i < page; ++i)
        next(&wizard);
    QCOMPARE(currentPage(&wizard), page);
    auto* start = child<QWidget>(&wizard, focus);
    start->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(start->hasFocus(), TestWaitMs());
    if (!typed.isEmpty()) {
        // Rows with typed text focus a line edit; its text is selected so the typing replaces it.
        static_cast<QLineEdit*>(start)->selectAll();
        typeText(start, typed);
    }
    // A save is the only message expected.
    if (endPage < 0)
        msgs.expect(QStringLiteral("您的设置已生效！"));
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // An expected message that never showed fails here.
    QCOMPARE(msgs.pending(), 0);
    if (endPage < 0) {
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY(!wizard.isVisible());
        // The price decimals box put back its value in force when left; the save stored that.
        QCOMPARE(child<QLineEdit>(&wizard, QStringLiteral("Txt9"))->text(), QStringLiteral("2"));
        QCOMPARE(SetVal(set.db(), SetPriceDecimals), decimalsBefore);
        return;
    }
    // No message at all in rows that stay open.
    QCOMPARE(msgs.count(), 0);
    QVERIFY(wizard.isVisible());
    QCOMPARE(currentPage(&wizard), endPage);
    // The focus ends on the widget the row names.
    QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
}

void WizardWindowTest::enterInTheWizardsDialogs_data()
{
    QTest::addColumn<QString>("opener");    // the wizard's label that opens the dialog
    QTest::addColumn<QString>("confirm");   // the dialog's "确 定"
    QTest::addColumn<QString>("ticks");     // boxes ticked in the dialog first
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");   // told; the dialog stays open
    QTest::addColumn<QString>("result");    // "attribute=..", "item0=..", "stocktaking=.."
    // A typed name is taken on confirm.
    QTest::newRow("attribute typed") << "Label2" << "Cmd0" << "Opt1" << "Cmb" << "尺码" << "" << "attribute=尺码";
    // Blanks only: the confirm is refused with a message, the dialog stays, and the stored 批号
    // remains.
    QTest::newRow("attribute of blanks refused") << "Label2" << "Cmd0" << "Opt1" << "Cmb" << "  "
                                                 << "请填写或在下拉框选择货品动态属性！" << "attribute=";
    // Opt0 is ticked and also takes the Enter; the attribute empties.
    QTest::newRow("no attribute wanted") << "Label2" << "Cmd0" << "Opt0" << "Opt0" << "" << "" << "attribute=";
    // The caption typed for item 0 reaches the wizard as a shown item.
    QTest::newRow("extra item caption carried back") << "LabODset" << "CmdOK" << "ChK0" << "TxtOD0" << "合同号" << ""
                                                     << "item0=显示-合同号";
    QTest::newRow("stocktaking item") << "LabODset" << "CmdOK" << "ChKPD" << "TxtPD" << "盘点人" << ""
                                      << "stocktaking=盘点人";
}

// The goods attribute and extra items dialogs have no default button: Enter
// in a box leaves the dialog open; "确  定" / "确   定" with the focus takes
// its own Enter, after the box left has carried its text back.
void WizardWindowTest::enterInTheWizardsDialogs()
{
    QFETCH(QString, opener);
    QFETCH(QString, confirm);
    QFETCH(QString, ticks);
    QFETCH(QString, focus);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, result);
    LoadedAccountSet set;
    SysFuncSet wizard(set.app());
    // The stored attribute 批号 is what a refused confirm must leave.
    wizard.TxtHPSX->setText(QStringLiteral("批号"));
    next(&wizard);
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    bool ran = false;
    bool stayed = false;
    WhenModal([&](QWidget* dialog) {
        ran = true;
        // The dialog must be active before the focus can be set in it.
        QVERIFY(QTest::qWaitForWindowActive(dialog, TestWaitMs()));
        // QAbstractButton covers both the check boxes and the radio options named in ticks.
        child<QAbstractButton>(dialog, ticks)->setChecked(true);
        auto* box = child<QWidget>(dialog, focus);
        box->setFocus();
        // A combo box passes its focus on to its line edit, so focus anywhere inside the box is
        // accepted.
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()), TestWaitMs());
        // The text in the focused box is selected so typing replaces it.
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->lineEdit()->selectAll();
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
        if (!typed.isEmpty())
            typeText(QApplication::focusWidget(), typed);
        // Enter in the box must leave the dialog open and raise no message; a refusal comes only
        // from the confirm.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QCOMPARE(msgs.count(), 0);
        auto* ok = child<QWidget>(dialog, confirm);
        // The confirm button takes the focus, so its own Enter clicks it after the box has been
        // left.
        ok->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(ok->hasFocus(), TestWaitMs());
        QTest::keyClick(ok, Qt::Key_Return);
        // A dialog still open means the confirm was refused; it is closed so the modal run ends.
        stayed = dialog->isVisible();
        if (stayed)
            dialog->close();
    });
    clickLink(&wizard, opener);
    QVERIFY(ran);
    QCOMPARE(msgs.pending(), 0);
    QCOMPARE(stayed, !message.isEmpty());
    // The result names what to read from the wizard and the value it must hold.
    const QString what = result.section(QLatin1Char('='), 0, 0);
    const QString value = result.section(QLatin1Char('='), 1);
    if (what == QLatin1String("attribute"))
        QCOMPARE(wizard.TxtHPSX->text(), message.isEmpty() ? value : QStringLiteral("批号"));
    else if (what == QLatin1String("item0"))
        QCOMPARE(wizard.extraItemEntry(0), value);
    else
        QCOMPARE(wizard.Txt9181->text(), value);
}

// Registered under the class name, the same name that RunOnXServer is handed.
VX_REGISTER_TEST(WizardWindowTest)
#include "tst_wizardwindow.moc"
