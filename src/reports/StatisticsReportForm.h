#pragma once
// The statistics window family: lines of the audited documents of a period,
// narrowed by document type, unit, category, goods and the documents' extra
// header item, with a totals row, sort, row colours, copy, export and prints.
// A member is the base with its row of the members' table
// (StatisticsMembers.h); the list, its cells and the prints are the services
// of DocStatistics.h.

#include "forms/ReportFilters.h"
#include "forms/ReportForm.h"
#include "reports/DocStatistics.h"
#include "reports/StatisticsModes.h"

#include <QStringList>

struct StatPrintItem;
#include <vector>

class ColumnSortMenu;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class StatisticsReportForm : public ReportForm {
    Q_OBJECT
public:
    // The mode, "B2", "B4", "D2" or "D4" (setMode).
    QString whoami;

    QComboBox* CmbS2;
    QComboBox* CmbF3;
    QPushButton* CmdQGys;  // the unit picker, when the set offers it
    QComboBox* CmbLB;
    QLineEdit* Txt;
    QLabel* LabOD;
    QLineEdit* TxtOD;
    QLabel* LabDown = nullptr;
    QLabel* LabUP = nullptr;
    QLineEdit *TxtF2 = nullptr, *TxtF5 = nullptr, *TxtF4 = nullptr, *TxtF0 = nullptr, *TxtF10 = nullptr,
              *TxtF9 = nullptr;
    QLabel* LabSX = nullptr;
    QLineEdit* TxtSX = nullptr;
    QAction* Menu_TE;
    QAction* Menu_Return;
    QMenu* Menu_print;

    // Applies the mode: word, kind, caption, the type and unit lists and the
    // print menu; then builds the list. The menu calls it again when another
    // of the window's items is chosen while it is open.
    void setMode(const QString& mode);

    // The four steps of every member.
    void SetupStatsGrid();
    bool BuildStatsList();
    void ShowStatsStatus();
    void FillCategoryCombo();

    // The print of the grid as it stands (also for tests: what would be staged).
    PrintJob printJob(StatPrintKind kind) const;
    // The print of a menu item, after its guards in its order.
    void print(const StatPrintItem& item);

    QString StatWord;
    DocKind StatKind = DocKind::Inbound;
    // Whether the list built last shows its prices and amounts.
    bool ShowPrices = true;

protected:
    StatisticsReportForm(App& app, StatMember member, QWidget* parent);

    bool generate() override;
    void setupGrid() override { SetupStatsGrid(); }
    void layoutColumns() override;
    int frameContentsRight() const override;

    // The list of document types: CmbS2, or the member's own.
    QComboBox* m_types;
    const StatMemberRow& m_row;
    int m_frameHeight;  // twips

private:
    // The window's layout on every resize: the frame across the top, the
    // grid below it, the columns, and where the member's layout moves it,
    // the run button and the attribute box.
    void layoutWindow();
    // The filter frame's labels, boxes, picker buttons and run button at the
    // member's design places, and the keyboard's walk through them.
    void buildFilterFrame(const QFont& face);
    // The extra item's box right of its label, the run button under both.
    void placeExtraItemBox();
    // Where the window's layout puts the run button's left edge (twips in
    // the frame), or -1 where it leaves the button where it stands.
    int runButtonLayoutLeft() const;
    // The extended rows folded (the frame's own height) or unfolded.
    void fold(bool folded);
    void chooseType();
    void fillUnitList(int unitKind);
    void pickUnit();
    const StatTypeItem* chosenItem() const;
    StatViewer viewer() const;
    bool amountsHidden() const;
    // The first `rows` rows of a run's cells into the grid, with their stored colours.
    void showRows(StatGrid& grid, int rows);

    std::vector<StatTypeItem> m_items;
    StatTypeItem m_built;  // the type item of the list built last
    bool m_hasBuilt = false;
    ColumnSortMenu* m_sort = nullptr;
    FoldedFiltersPart m_folded;  // the further boxes, when the member has them
    QStringList m_totals;  // the totals row of the last run
};

// Inbound and outbound document lists.
class Lst : public StatisticsReportForm {
    Q_OBJECT
public:
    explicit Lst(App& app, QWidget* parent = nullptr, const QString& mode = QStringLiteral("B2"));
};

// Reconciliation statements of goods received or shipped.
class DZLst : public StatisticsReportForm {
    Q_OBJECT
public:
    explicit DZLst(App& app, QWidget* parent = nullptr, const QString& mode = QStringLiteral("B2"));
};

// Outbound cost statistics.
class CBLst : public StatisticsReportForm {
    Q_OBJECT
public:
    explicit CBLst(App& app, QWidget* parent = nullptr);
};

// Sales gross-profit statistics: its own type list CmbDan.
class MLLst : public StatisticsReportForm {
    Q_OBJECT
public:
    explicit MLLst(App& app, QWidget* parent = nullptr);
    QComboBox* CmbDan;
};

// Stocktaking statistics.
class C3 : public StatisticsReportForm {
    Q_OBJECT
public:
    explicit C3(App& app, QWidget* parent = nullptr);
};
