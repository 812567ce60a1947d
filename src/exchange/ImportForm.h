#pragma once
// The frame the three import windows share: choose a workbook or CSV file,
// list and read its sheets into the grid Gd (row 0 holds the column letters,
// data from row 1), map each target field to a column letter in CmbCol(k),
// delete unwanted rows, and start the window's own run with Menu_Run.
//
// A file that cannot be read lists no sheet; the grid keeps what it held when
// the failure came, the rows read before it included. Nothing is ever written
// by reading.

#include "widgets/FormDialog.h"

#include <QVector>
#include <functional>

class Grid;
class QAction;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
struct ImportOutcome;
struct App;

class ImportForm : public FormDialog {
    Q_OBJECT
public:
    struct Kind {
        bool txtIsText = false;        // ".txt" is read as text too (line import)
        QString textSheetItem;         // sheet-box item of a text source
        bool backupMenu = true;
        QString runCaption;            // "&S.保存" / "&S.写入单据"
        QString openTitle;
        QString filter;
        QString countPrefix;           // "共有：" / "共有 "
        QString fileLabel = QStringLiteral("Excel文件：");
        bool textProgress = false;     // reading a text source shows its progress
        bool askForMapping = false;    // after a source is chosen the hint asks for the mapping
        int gridMarginTwips = 200;     // the grid is this much narrower than the window
    };

    ImportForm(App& app, const Kind& kind, QWidget* parent);

    // Reads a source as the file button does after the dialog (for callers and tests).
    void openSource(const QString& path);
    // Reads the sheet named in TxtTAB.
    void readSheet();
    // The column of mapping row k ("" = not mapped).
    QString mappingText(int k) const;
    QStringList mappingTexts() const;
    QStringList mappingCaptions() const;
    // True while a source is loaded (the grid's first cell holds "A").
    bool loaded() const;
    // Empties every cell of Gd after a successful run.
    void clearGrid();

    QLineEdit* TxtFile;
    QPushButton* CmdOpen;
    QComboBox* TxtTAB;
    QPushButton* Cmdrst;
    QFrame* Frm;
    Grid* Gd;
    QMenuBar* Menu;
    QAction* Menu_back = nullptr;
    QAction* Menu_del;
    QAction* Menu_Run;
    QAction* Menu_help;
    QAction* Menu_R;
    QVector<QComboBox*> CmbCol;  // by mapping row
    QVector<QLabel*> Lab;        // by label index (not always the mapping row)

protected:
    // Adds mapping row k with label index `labelIndex` at grid position (row, col) of the panel.
    QComboBox* addMappingRow(int k, int labelIndex, const QString& caption, int gridRow, int gridCol);
    QGridLayout* mappingLayout() const { return m_mapping; }
    // The goods and unit windows stand at the main window's top left corner,
    // as wide as it and 500 twips lower (a fixed size without a main window).
    void coverMainWindow();
    // The decorative picture Image1 at the right end of the panel.
    void addPicture();
    // Hint and progress texts: panel 4 of the main window unless overridden.
    virtual void showHint(const QString& text);
    virtual void showProgress(const QString& text);
    // The window's own run behind Menu_Run.
    virtual void run() = 0;
    void done(int r) override;
    virtual QString closeQuestion() const;
    // The window's own status bar, which stands at its bottom (none by default).
    virtual QWidget* ownStatusBar() const { return nullptr; }
    // Shared steps of the goods and unit runs: only operator "001" may save
    // (false when refused). After the confirmation, runImport runs the import
    // under the hourglass; the outcome is shown and a success empties the
    // grid. True when the run stored its rows.
    bool topAdministratorOnly();
    bool runImport(const std::function<ImportOutcome()>& importRun);
    bool showOutcome(const ImportOutcome& out);

    App& app;

private:
    void placeControls();
    void chooseFile();
    bool isTextSource(const QString& path) const;
    void readText(const QString& path);
    void writeTextLinesReadBeforeAFailure(const QVector<QStringList>& lines);
    // A sheet's rows (its first row names the fields) into the grid, the
    // column letters into row 0 and the mapping lists.
    void writeSheetRows(const QVector<QStringList>& rows);
    void fillMappingLists();
    void showCounts();
    void deleteRow();
    void help();
    Kind m_kind;
    QVector<QLabel*> m_rowLabel;  // label beside each mapping row
    QGridLayout* m_mapping;
};
