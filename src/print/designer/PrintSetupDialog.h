#pragma once
// The print set-up of a layout on this computer: printer, paper (with the
// program's custom paper forms), orientation, margins and whether the
// printer's orientation follows the layout. OK changes the layout's page
// settings; a changed printer or orientation switch is assigned in the
// print set-up for this computer.

#include "widgets/FormDialog.h"

class Database;
class PrintEngine;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QRadioButton;

class PrintSetupDialog : public FormDialog {
    Q_OBJECT
public:
    PrintSetupDialog(PrintEngine& engine, Database& db, const QString& appFolder, QWidget* parent = nullptr);

private:
    // Reads the printer, the paper, the orientation, the margins and the
    // orientation switch from the print window.
    void load();
    // Lists the chosen printer's paper forms; one of the working paper's
    // name becomes the working paper.
    void loadForms();
    void choosePrinter();
    // The paper choice: the selected entry of List1 becomes the working paper.
    void chooseForm();
    // The row of List1's selected entry, -1 when none is selected.
    int selectedForm() const;
    // The row of the first entry of the paper named `name` (letter case and all), -1 none.
    int listedForm(const QString& name) const;
    void newPaper();
    void deletePaper();
    void printerProperties();
    void confirm();

    PrintEngine& m_engine;
    Database& m_db;
    QString m_appFolder;
    QString m_openingPrinter;
    QString m_paperName;
    double m_paperW = 0, m_paperH = 0;
    // The paper width (mm) and the left margin (design units) at opening, and the margin texts shown then.
    double m_paperWidth = 0, m_left = 0;
    QString m_shownTop, m_shownLeft;
    QComboBox* CmbPrinters;
    QListWidget* List1;
    QLineEdit* Txt;
    QLineEdit* TxtW;
    QLineEdit* TxtH;
    QFrame* Frm;
    QLineEdit* TxtN;
    QLineEdit* TxtWN;
    QLineEdit* TxtHN;
    QRadioButton* Opt0;
    QRadioButton* Opt1;
    QLineEdit* TxtTop;
    QLineEdit* TxtLeft;
    QCheckBox* ChkPo0;
    QCheckBox* ChkPo1;
};
