/*
 * Handles the setup wizard's page navigation and keeps its check boxes, word boxes and text boxes
 * consistent with each other. CmdStep_Click checks and relabels on a forward step, then calls
 * navigate. navigate finds the visible page among FrmStep[0..4], swaps the buttons and shows the
 * neighbouring page. On the forward step from page 0, rebuildDocumentPage fills page 2 from the
 * flow modes and reads each extra item's settings row. errorStep and page are passed by reference
 * all the way down, so a DbError caught in CmdStep_Click can report how far the step got.
 */
#include "admin/SysFuncSet.h"

#include "core/App.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Messages.h"
#include "platform/SqlFunctions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace {

// Every blank, apostrophe, carriage return and line feed taken out of a word.
QString withoutBlanks(QString text)
{
    for (QChar c : {QChar(' '), QChar('\''), QChar(13), QChar(10)})
        text.remove(c);
    return text;
}

}  // namespace


// Index 0 steps forward and any other index steps back. The pressed button stays disabled while
// the step runs, and enableAgain turns it back on along both exit paths.
void SysFuncSet::CmdStep_Click(int index)
{
    QPushButton* pressed = CmdStep[index];
    // Disabling the pressed button moves the focus on (to "退出向导", say); it comes
    // back to the button, or to the one standing in its place, so the next Enter
    // steps on again.
    const bool hadFocus = focusWidget() == pressed;
    // If the step hid the pressed button, focus goes to its replacement. When forward from page 3
    // hides CmdStep[0], focus goes to CmdSave. When back to page 0 hides CmdStep[1], focus goes to
    // CmdStep[0].
    const auto enableAgain = [this, pressed, hadFocus] {
        pressed->setEnabled(true);
        if (hadFocus)
            (!pressed->isHidden() ? pressed : pressed == CmdStep[0] ? CmdSave : CmdStep[0])->setFocus();
    };
    pressed->setEnabled(false);
    int errorStep = 0;
    int page = 0;
    // Only the forward step checks the words and rebuilds captions, so that edits made to the
    // words on page 0 reach the later pages.
    if (index == 0) {
        const QString p = CmbCP->currentText();
        const QString l = CmbLj->currentText();
        // The products word and the parts word must differ. If they match, the step stops here
        // with the button enabled again and no page changed.
        if (p == l) {
            MsgBox(QStringLiteral("产成品称谓不能与材料/零件称谓相同!"));
            enableAgain();
            return;
        }
        ChK[19]->setText(p + QStringLiteral("入库时自动扣除") + p + QStringLiteral("所需要的") + l + QStringLiteral("的库存"));
        ChK[20]->setText(p + QStringLiteral("根据") + l + QStringLiteral("成本及费用率自动计算") + p + QStringLiteral("入库参考价"));
        // Mode 3 alone, or modes 1 and 2 together, call for these two boxes. For example, ChKmoshi
        // {0,1,1,0} gives true and {0,1,0,0} gives false.
        const bool assembly = ChKmoshi[3]->isChecked() || (ChKmoshi[1]->isChecked() && ChKmoshi[2]->isChecked());
        ChK[19]->setVisible(assembly);
        ChK[20]->setVisible(assembly);
        // A hidden ChK[19] is also unchecked, so it carries no checked value into the save.
        if (!assembly)
            ChK[19]->setChecked(false);
        // ChK[20] also needs the parts word switched on. Unlike ChK[19], it is only hidden here
        // and keeps its check state.
        if (!ChkHP[1]->isChecked())
            ChK[20]->hide();
    }
    try {
        navigate(index == 0 ? 1 : -1, errorStep, page);
    } catch (const DbError&) {
        MsgBox(QStringLiteral("如果您发现错误提示,请告诉我们!错误代码: %1-%2").arg(errorStep).arg(page),
               MB::OKOnly | MB::Information, QStringLiteral("错误提示"));
    }
    enableAgain();
}

// Works on the first visible step frame c. If no frame is visible, or c + direction falls outside
// 0..4, it does nothing: forward from page 4 returns before hiding anything.
void SysFuncSet::navigate(int direction, int& errorStep, int& page)
{
    int c = 0;
    while (c < 5 && FrmStep[c]->isHidden())
        ++c;
    if (c == 5 || c + direction < 0 || c + direction > 4)
        return;
    page = c;
    // errorStep is raised as each stage finishes, so the caller's message can tell the stages
    // apart.
    errorStep = 1;
    FrmStep[c]->hide();

    // The button leaving the row goes before the one taking its place shows: four buttons
    // in the row for a moment would widen the window for good.
    if (c == 3 && direction == 1) {
        // ChK[12] is decided as page 4 appears: it shows when mode 0 or mode 2 is checked.
        ChK[12]->setVisible(ChKmoshi[0]->isChecked() || ChKmoshi[2]->isChecked());
        CmdStep[0]->hide();
        CmdSave->show();
    } else {
        // Every other move hides the save button and puts the "next" button back with its usual
        // text.
        CmdSave->hide();
        CmdStep[0]->setText(QStringLiteral("下一步"));
        CmdStep[0]->show();
    }
    // The back button is hidden only on arriving at page 0.
    CmdStep[1]->setVisible(!(c == 1 && direction == -1));
    errorStep = 2;

    // Only the forward step from page 0 rebuilds page 2. The rebuild shows FrmStep[1] itself, and
    // hides it again when no frame is selected, in which case page 0 has already been restored.
    if (c == 0 && direction == 1) {
        rebuildDocumentPage(errorStep);
        if (FrmStep[1]->isHidden())
            return;
        errorStep = 12;
    }
    errorStep = 13;
    // When coming from page 0, FrmStep[1] is already shown, so this show changes nothing.
    FrmStep[c + direction]->show();
}

// Page 2 from the flow modes. `errorStep` tells how far it got: an error (reading the
// extra items' rows) shows it, and leaves what the steps before did.
void SysFuncSet::rebuildDocumentPage(int& errorStep)
{
    // Reset first: all document frames are hidden, and non-return name boxes are disabled. Return
    // types' boxes keep their enabled state. Every star is cleared.
    for (QFrame* frame : FrmDan)
        frame->hide();
    for (int slot = 0; slot < TxtDan.size(); ++slot) {
        if (!DocTypes()[size_t(slot)].isReturn())
            TxtDan[slot]->setEnabled(false);
        LabStar[slot]->setToolTip(QString());
        LabStar[slot]->hide();
    }
    errorStep = 3;

    LabStarSM->hide();
    LabStarLegend->hide();
    ChK[13]->hide();
    ChK[14]->hide();
    // The settings are a copy of the form. ApplyFlowModes works on that copy only, so the form's
    // ChK[13] and ChK[14] are handled separately below.
    WizardSettings s = currentSettings();
    ApplyFlowModes(app, s);
    const std::array<bool, 4> frames = FramesOfFlowModes(s.ChKmoshi);
    for (int k = 0; k < 4; ++k)
        FrmDan[k]->setVisible(frames[k]);
    for (int k = 0; k < TxtDan.size(); ++k)
        if (!DocTypes()[size_t(k)].isReturn())
            TxtDan[k]->setEnabled(s.TxtDanEnabled[k]);
    if (ChKmoshi[0]->isChecked() || ChKmoshi[1]->isChecked())
        ChK[13]->show();
    if (ChKmoshi[0]->isChecked() || ChKmoshi[2]->isChecked())
        ChK[14]->show();
    errorStep = 4;

    // The warehouse edition never offers these two options, so they are unchecked as well as
    // hidden.
    if (app.isWarehouseEdition(App::TitleWordAt::AfterFirst)) {
        ChK[13]->hide();
        ChK[14]->hide();
        ChK[13]->setChecked(false);
        ChK[14]->setChecked(false);
    }
    errorStep = 5;

    CmbDan->clear();
    CmbOD->clear();
    errorStep = 6;

    // The page is shown and painted before the rows are read, so it appears while the database
    // work runs.
    FrmStep[1]->show();
    errorStep = 7;

    QApplication::processEvents();
    // Each type's name is listed before its row is read.
    for (const ExtraItemEntry& e : ExtraItemSlots(s)) {
        CmbDan->addItem(e.name, e.id);
        // CmbOD keeps the same order as CmbDan. Its entries are "shown/hidden-caption" texts, and
        // CmbDan's item data is the row id that TxtDan_LostFocus looks up.
        CmbOD->addItem(ExtraItemRowEntry(app.CurrentDatabase, e.id));
    }
    errorStep = 10;

    if (CmbOD->count() > 0)
        CmbDan->setCurrentIndex(0);
    errorStep = 101;

    if (CmbOD->count() > 0) {
        CmbOD->setCurrentIndex(0);
        const QString first = CmbOD->itemText(0);
        // CmbSet follows the first entry: index 0 when it is shown, 1 when hidden. A type with no
        // row gives an empty entry and leaves CmbSet as it was.
        if (!first.isEmpty())
            CmbSet->setCurrentIndex(ExtraItemShown(first) ? 0 : 1);
    }
    errorStep = 11;

    // If no mode selects any frame, the wizard goes back to page 0. navigate then finds FrmStep[1]
    // hidden and returns without showing it.
    if (!std::any_of(frames.begin(), frames.end(), [](bool f) { return f; })) {
        FrmStep[0]->show();
        CmdStep[1]->hide();
        FrmStep[1]->hide();
        MsgBox(QStringLiteral("请您至少选择一个模式！"));
    }
}

// ---- Rules of the boxes ---------------------------------------------------

void SysFuncSet::ChkHP_Click(int index)
{
    // Index 0 enables the goods word list. Indexes 1 and 2 copy their state to each other. Index 1
    // also drives the word lists, ChK[23], ChK[19] and ChK[20].
    switch (index) {
    case 0:
        CmbHP->setEnabled(ChkHP[0]->isChecked());
        break;
    case 1: {
        const bool on = ChkHP[1]->isChecked();
        CmbLj->setEnabled(on);
        CmbCP->setEnabled(on);
        ChK[23]->setEnabled(on);
        // Turning the parts word off also clears ChK[23], which depends on it.
        if (!on)
            ChK[23]->setChecked(false);
        ChkHP[2]->setChecked(on);
        ChK[19]->setVisible(on);
        ChK[20]->setVisible(on);
        break;
    }
    case 2:
        ChkHP[1]->setChecked(ChkHP[2]->isChecked());
        break;
    }
}

// Rebuilds the two captions that contain the current parts and products words.
void SysFuncSet::rebuildWordCaptions()
{
    const QString p = CmbCP->currentText();
    const QString l = CmbLj->currentText();
    ChK[23]->setText(QStringLiteral("基础数据中") + l + QStringLiteral("档案和") + p + QStringLiteral("档案分别管理"));
    LabInfo[8]->setText(l + QStringLiteral("出库时可以按成品/半成品的套数自动列出所需") + l + QStringLiteral("的种类、数量"));
}

// With blankSelectsFirst, a word that is only whitespace becomes the list's first item. Otherwise
// blanks, apostrophes and line breaks are removed. For example, "a'b c" becomes "abc".
void SysFuncSet::cleanWord(QComboBox* box, bool blankSelectsFirst)
{
    const QString text = box->currentText();
    // A blank part word becomes the first word of its list; a goods word of
    // blanks only loses them like any other.
    if (blankSelectsFirst && text.trimmed().isEmpty() && box->count() > 0) {
        box->setCurrentIndex(0);
        box->setEditText(box->itemText(0));
        return;
    }
    const QString cleaned = withoutBlanks(text);
    if (cleaned != text)
        box->setEditText(cleaned);
}

void SysFuncSet::TxtDan_LostFocus(int k)
{
    // The stored name is the SqlSafe form of the text, and the box shows what will be stored.
    const QString name = SqlSafe(TxtDan[k]->text());
    if (name != TxtDan[k]->text())
        TxtDan[k]->setText(name);
    // The page-2 list is found by the type's extra item row id. It is absent (-1) when the type's
    // frame is not selected, and then the list is left alone.
    const int i = CmbDan->findData(DocTypes()[size_t(k)].extraItemSetting());
    if (i >= 0)
        CmbDan->setItemText(i, name);
}

void SysFuncSet::ChK_Click(int index)
{
    QCheckBox* b = ChK[index];
    switch (index) {
    case 4:
        // Txt[4] reads "0" whenever the box is off or the text's number is 0, so that Txt_Change
        // keeps the two in agreement.
        if (!b->isChecked() || LeadingNumber(Txt[4]->text()) == 0)
            Txt[4]->setText(QStringLiteral("0"));
        break;
    case 5: {
        // The price-related boxes and both decimals boxes are locked while prices are off. The
        // discount option ChK[25] is also cleared, as it is on loading.
        const bool pricesOff = b->isChecked();
        for (int i : {1, 2, 4, 10, 11, 12, 13, 14, 18, 20, 25})
            ChK[i]->setEnabled(!pricesOff);
        Txt[0]->setEnabled(!pricesOff);
        Txt[9]->setEnabled(!pricesOff);
        if (pricesOff)
            ChK[25]->setChecked(false);
        break;
    }
    case 8:
    case 9:
        // LoadingOptions skips the confirmation while the form is filled. If the user declines,
        // the box is unchecked again.
        if (b->isChecked() && !LoadingOptions) {
            const QString text = index == 8 ? StockEditWarning(app.GoodsTerm) : OpeningEditWarning(app.GoodsTerm);
            if (MsgBox(text, MB::OKCancel | MB::Question, QStringLiteral("警告")) != MB::OK)
                b->setChecked(false);
        }
        break;
    case 10:
    case 11:
        // These two options cannot be switched off: unchecking turns them straight back on.
        if (!b->isChecked())
            b->setChecked(true);
        break;
    case 18:
        // ChK[20] needs ChK[18], so clearing 18 clears 20 and checking 20 checks 18. This is the
        // same rule LoadWizardSettings applies.
        if (!b->isChecked())
            ChK[20]->setChecked(false);
        break;
    case 20:
        if (b->isChecked())
            ChK[18]->setChecked(true);
        break;
    default:
        break;
    }
}

void SysFuncSet::ChKDan_Click(int index)
{
    const bool on = ChKDan[index]->isChecked();
    // A type's name box and prefix box are usable only while the type is switched on.
    TxtDan[index]->setEnabled(on);
    TxtH[index]->setEnabled(on);
}

void SysFuncSet::Txt_Change(int index)
{
    if (index == 4)
        ChK[4]->setChecked(LeadingNumber(Txt[4]->text()) != 0);
}

void SysFuncSet::Txt_LostFocus(int index)
{
    // Txt[9] holds the price decimals and the other boxes hold the amount decimals. A text that is
    // not accepted falls back to the current value.
    const int current = index == 9 ? app.PriceDecimals : app.AmountDecimals;
    const QString accepted = AcceptDecimalsEntry(Txt[index]->text(), current);
    if (accepted != Txt[index]->text())
        Txt[index]->setText(accepted);
}
