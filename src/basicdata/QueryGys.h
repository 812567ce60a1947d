#pragma once
// The business-unit picker (QueryGys): lists the units of one kind, narrows
// them by a fuzzy search over six fields, adds a unit on the spot, and hands
// the choice back as code + "." + name ("" = none, "." = the empty row of an
// empty list, which names no unit either).
//
//   const QString picked = PickUnit(app, this, code(UnitKind::Supplier), "供应商档案", false);
//   if (UnitChosen(picked)) box->setText(picked);

#include "basicdata/UnitPicker.h"
#include "widgets/FormDialog.h"

#include <QVector>

class Grid;
class QLabel;
class QLineEdit;
class QPushButton;
struct App;

class QueryGys : public FormDialog {
    Q_OBJECT
public:
    explicit QueryGys(App& app, QWidget* parent = nullptr);

    QObject* LoaderForm = nullptr;  // the caller; not used by the picker
    int pubLB = 0;                  // unit kind, or PickSuppliersAndDepartments / PickCustomersAndDepartments
    int NoSCSF = 0;                 // 1 = never add the dual-role units of other kinds
    QString Picked;                 // the answer: code + "." + name, "" = none

    void FillUnitPickerList();
    void Cmd_Click(int index);
    void GD_RowColChange();
    void choose();

    QVector<QLabel*> Lab;
    QVector<QLineEdit*> Txt;
    QPushButton* Cmd0;
    QPushButton* Cmd1;
    QPushButton* Cmd2;
    Grid* GD;
    QPushButton* CmdOK;
    QLabel* LabStu;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void SetUnitPickerHeader();
    void ShowUnitPickerStatus();
    void QuickAddUnit();
    UnitPickerBoxes boxes() const;

    // The design places (twips) the choose button and the columns reckon with.
    static constexpr int FrameWidth = 8145;
    static constexpr int FrameHeight = 5520;
    static constexpr int GridLeft = 120;
    static constexpr int GridTop = 1665;
    static constexpr int GridWidth = 7905;
    static constexpr int SelectButtonRaise = 35;  // twips above the current cell's top

    App& app;
    bool Activated = false;
    bool WithDualRole = false;
};

// The calling protocol in one call: the picker shown modal, its answer
// returned: code + "." + name, "" when returned or closed without a choice,
// "." when the empty row of an empty list was chosen.
QString PickUnit(App& app, QWidget* caller, int pickKind, const QString& caption, bool noDualRole);
// True when an answer of PickUnit names a unit (neither "" nor ".").
bool UnitChosen(const QString& answer);
