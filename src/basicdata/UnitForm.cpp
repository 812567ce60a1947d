/*
 * Shows and edits unit records of the kind given at construction, stored in TA1. It builds on
 * RecordForm, which supplies the list grid GD, the boxes Txt and Lab, the mode Edstu and the call
 * order of the hooks. buildUnit lays out boxes 0–8 from UnitCaptions in twips and stores the
 * captions that the other hooks read later. The dual-role box appears only when the
 * SetDualRoleUnits setting equals 1. saveRecord collects the boxes into a UnitRecord and hands it
 * to SaveUnit. ShownExtras holds the mobile, dual-role and document-folder values shown for the
 * current record, so that a save can compare against them and keep them.
 */
#include "basicdata/UnitForm.h"

#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "exchange/ImportOpeners.h"

#include "core/App.h"
#include "core/SqlText.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"
#include "widgets/DesignPlacement.h"
#include "widgets/NumberBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Caption of the dual-role label while the box is unchecked; ChkSCSF_Click switches between this
// caption and UnitCaptions::dualRoleText.
const QString DualRoleIdle = QStringLiteral("点击前面方框可进行双重身份设置");

}  // namespace

UnitForm::UnitForm(App& app, QWidget* parent, UnitKind kind) : RecordForm(app, RightBasicData, parent), FormUnitKind(code(kind)) {}

QVector<RecordForm::BoxPlace> UnitForm::SupplierPlaces()
{
    // Each entry gives a box rectangle (x, y, width, height) and a label position, in twips,
    // indexed by box number. Opening balance is 7 and mobile is 8, so the order differs from the
    // screen order.
    return {
        {{1260, 360, 2085, 330}, {270, 420}},     // code
        {{4815, 360, 4335, 330}, {3825, 420}},    // name
        {{1260, 1023, 7890, 330}, {690, 1083}},   // address
        {{1260, 1686, 4155, 330}, {690, 1746}},   // telephone
        {{7200, 1680, 1950, 330}, {6210, 1740}},  // fax
        {{1260, 2349, 1275, 330}, {480, 2415}},   // contact
        {{1260, 3015, 7845, 1635}, {690, 3015}},  // remark
        {{7200, 2355, 1950, 330}, {5940, 2415}},  // opening balance
        {{3465, 2349, 1950, 330}, {3000, 2415}},  // mobile
    };
}

void UnitForm::buildUnit(const UnitCaptions& c)
{
    Captions = c;
    const auto& at = c.places;
    // Every box is built by its number, so Txt and Lab stay indexed by number even when mobile is
    // left out.
    addLineBox(0, c.boxes[0], 49, at[0]);
    addLineBox(1, c.boxes[1], c.nameLimit, at[1]);
    addLineBox(2, c.boxes[2], c.nameLimit, at[2]);
    addLineBox(3, c.boxes[3], 49, at[3]);
    addLineBox(4, c.boxes[4], 49, at[4]);
    addLineBox(5, c.boxes[5], 49, at[5]);
    if (c.withMobile)
        addLineBox(8, c.boxes[8], 49, at[8]);
    // Box 7 gets a NumberBox that takes the line box as its argument.
    new NumberBox(addLineBox(7, c.boxes[7], 49, at[7]));
    addTextBox(6, c.boxes[6], 200, at[6]);
    // A hidden opening box is still read by saveRecord, but only a shown one is checked for a
    // number.
    if (!c.openingShown) {
        Txt[7]->hide();
        Lab[7]->hide();
    }
    if (c.withDualRole) {
        ChkSCSF = new QCheckBox(Frm);
        ChkSCSF->setObjectName(QStringLiteral("ChkSCSF"));
        PlaceTwips(ChkSCSF, c.dualRoleBox.x(), c.dualRoleBox.y(), c.dualRoleBox.width(), c.dualRoleBox.height());
        LabSCSF = new QLabel(DualRoleIdle, Frm);
        LabSCSF->setObjectName(QStringLiteral("LabSCSF"));
        LabSCSF->setEnabled(false);
        // The label shows its whole caption, either of the two, and is never
        // smaller than designed.
        PlaceLabelTwips(LabSCSF, c.dualRoleLabel.x(), c.dualRoleLabel.y(), c.dualRoleLabel.width(),
                        c.dualRoleLabel.height());
        ChkSCSF->hide();
        LabSCSF->hide();
        ChkSCSF->installEventFilter(this);
        connect(ChkSCSF, &QCheckBox::toggled, this, &UnitForm::ChkSCSF_Click);
        // The setting is read once, when the form is built; a later change to it is not seen by
        // this form.
        DualRoleEnabled = SettingValue(app.CurrentDatabase, SetDualRoleUnits) == 1;
    }
    if (c.withImport) {
        addImportButton([this] { return A12Excel(app, UnitKind(FormUnitKind), this); });
    }
}

RecordForm::Shape UnitForm::unitShape(const QString& objectName, const QString& caption, const QString& listTab,
                                      const QString& detailTab, const QString& keepOneText) const
{
    Shape s;
    s.objectName = objectName;
    s.caption = caption;
    s.listTab = listTab;
    s.detailTab = detailTab;
    s.headers = Captions.headers;
    s.hiddenLastColumn = true;
    s.listBoxes = 8;
    s.colourTable = QStringLiteral("TA1");
    s.queryHead = QStringLiteral("Select TA1.* from TA1 ");
    for (int i = 0; i < 7; ++i)
        s.queryFields.push_back({Captions.headers[i], QStringLiteral("TA1.F%1").arg(i + 1), QueryFieldType::Text});
    s.queryDefaultField = 1;
    if (Captions.withMobile)
        s.enterOrder = {1, 2, 3, 4, 5, 8, 0, 6, 7};  // 0-1-2-3-4-5-8-7-6-0
    else
        s.enterOrder = {1, 2, 3, 4, 5, 6, 0};
    s.editableTo = Captions.withMobile ? 8 : 7;
    s.keepOneText = keepOneText;
    s.designSize = QSize(9600, 5700);
    return s;
}

void UnitForm::readList(const QString& statement, RecordList& list)
{
    const QString sql = UnitListStatement(statement, FormUnitKind);
    // The two calls differ only in their column arguments: 8 with -1 when the opening is listed as
    // stored, and 7 with 7 otherwise.
    if (Captions.openingAsStored)
        ListRecords(app.CurrentDatabase, sql, 8, -1, {}, list);
    else
        ListRecords(app.CurrentDatabase, sql, 7, 7, {}, list);
}

RecordSaveResult UnitForm::saveRecord()
{
    UnitRecord r;
    r.code = boxText(0);
    r.name = boxText(1);
    r.address = boxText(2);
    r.phone = boxText(3);
    r.fax = boxText(4);
    r.contact = boxText(5);
    r.remark = boxText(6);
    r.opening = boxText(7);
    // An opening balance that is no number is refused, never stored as 0.
    if (Captions.openingShown && !TypedNumber(r.opening)) {
        MsgBox(Lab[7]->text() + QStringLiteral("：") + NotANumberText(r.opening), MB::OKOnly | MB::Exclamation, QStringLiteral("提示"));
        Txt[7]->setFocus();
        return {RecordSaveStatus::Told, {}};
    }
    // Mobile and dual role stay unset unless their boxes are in use, so the save can leave those
    // stored values alone.
    if (Captions.withMobile)
        r.mobile = boxText(8);
    if (ChkSCSF && DualRoleEnabled)
        r.dualRole = ChkSCSF->isChecked();
    UnitSaveRequest q;
    q.kind = FormUnitKind;
    q.adding = Edstu == 1;
    q.listedCode = GD->textMatrix(CurrentRow, 0);
    q.codeBeforeEdit = CodeBeforeEdit;
    // The balance is rechained only when the typed opening differs from the value read when the
    // edit began.
    q.rechainBalance = Captions.rechainsBalance && BoxValue(r.opening) != OpeningBeforeEdit;
    if (Edstu == 2) {
        // Editing passes the record as it was listed and shown, with the shown mobile and dual
        // role, for comparison on save.
        q.loaded = loadedUnit();
        if (r.mobile)
            q.loaded->mobile = ShownExtras.mobile;
        if (r.dualRole)
            q.loaded->dualRole = ShownExtras.dualRole;
    }
    completeSave(r, q);
    const RecordSaveResult result = SaveUnit(app.CurrentDatabase, r, q);
    // ShownExtras follows only a successful save; an unset field keeps its earlier value.
    if (result.status == RecordSaveStatus::Saved) {
        ShownExtras.mobile = r.mobile.value_or(ShownExtras.mobile);
        ShownExtras.dualRole = r.dualRole.value_or(ShownExtras.dualRole);
        ShownExtras.docDir = r.docDir.value_or(ShownExtras.docDir);
    }
    // The boxes are rewritten with whatever completeSave and SaveUnit left in the record, whatever
    // the save's result.
    const QString* cleaned[7] = {&r.code, &r.name, &r.address, &r.phone, &r.fax, &r.contact, &r.remark};
    for (int i = 0; i < 7; ++i)
        setBoxText(i, *cleaned[i]);
    if (r.mobile)
        setBoxText(8, *r.mobile);
    return result;
}

bool UnitForm::codeInUse(const QString& code)
{
    return UnitCodeInUse(app.CurrentDatabase, code);
}

bool UnitForm::otherRecordExists(const QString& code)
{
    return OtherUnitExists(app.CurrentDatabase, code);
}

bool UnitForm::deleteRecord(const QString& code)
{
    LoadedUnit listed;
    // Only the listed row is passed; when DeleteUnit refuses, the form shows its message about a
    // record changed elsewhere.
    listed.listed = loadedUnit().listed;
    if (DeleteUnit(app.CurrentDatabase, code, FormUnitKind, &listed))
        return true;
    RefuseChangedElsewhereDelete();
    return false;
}

LoadedUnit UnitForm::loadedUnit() const
{
    LoadedUnit l;
    // Eight columns from the current list row; the last of them is the list's hidden column.
    for (int c = 0; c < 8; ++c)
        l.listed << GD->textMatrix(CurrentRow, c);
    return l;
}

void UnitForm::showRecordExtras()
{
    ShownExtras = LoadUnitExtras(app.CurrentDatabase, boxText(0));
    if (Captions.withMobile)
        setBoxText(8, ShownExtras.mobile);
    if (ChkSCSF && DualRoleEnabled) {
        ChkSCSF->setChecked(ShownExtras.dualRole);
        // The box shows a set flag, and it always shows during an add or an edit; showDualRole
        // still hides it when the setting is off.
        showDualRole(ShownExtras.dualRole || Edstu != 0);
    }
}

void UnitForm::showDualRole(bool shown)
{
    if (!ChkSCSF)
        return;
    shown = shown && DualRoleEnabled;
    ChkSCSF->setVisible(shown);
    LabSCSF->setVisible(shown);
    // A positive remarkBesideDualRole gives the remark box that height while the dual-role box
    // shows, and its designed height otherwise.
    if (Captions.remarkBesideDualRole > 0)
        Txt[6]->resize(Txt[6]->width(), Px(shown ? Captions.remarkBesideDualRole : Captions.places[6].box.height()));
}

void UnitForm::ChkSCSF_Click()
{
    const bool on = ChkSCSF->isChecked();
    LabSCSF->setEnabled(on);
    LabSCSF->setText(on ? Captions.dualRoleText : DualRoleIdle);
    // The label is refitted because the two captions differ in length.
    FitLabelToCaption(LabSCSF);
}

void UnitForm::enterEditExtras()
{
    showDualRole(true);
}

void UnitForm::leaveEditExtras()
{
    // Browsing after a save or cancel, the dual-role box stays as the edit left
    // it until a record is shown again; without the setting it is hidden.
    if (!DualRoleEnabled)
        showDualRole(false);
}

void UnitForm::addExtras()
{
    OpeningBeforeEdit = 0;
    // A new record starts with the dual-role flag cleared, even while the box is hidden.
    if (ChkSCSF)
        ChkSCSF->setChecked(false);
}

void UnitForm::editExtras()
{
    // The opening is taken as it reads when the edit starts, for the rechain check in saveRecord.
    OpeningBeforeEdit = BoxValue(boxText(7));
}



bool UnitForm::eventFilter(QObject* watched, QEvent* event)
{
    // Browsing, the dual-role box shows the flag but cannot change it.
    if (watched == ChkSCSF && Edstu == 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            return true;
        // Focus that lands on the box while browsing is passed to the code box, so keys cannot
        // toggle it.
        case QEvent::FocusIn:
            Txt[0]->setFocus();
            return false;
        default:
            break;
        }
    }
    return RecordForm::eventFilter(watched, event);
}
