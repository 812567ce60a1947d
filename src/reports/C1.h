#pragma once
// Stock statistics: the goods file with stock quantity, price and amount,
// narrowed by a filter panel, with a price switch between cost and sale
// price within the operator's rights. Fresh instances serve the start-up
// stock alarms (goods below safety stock, above maximum stock).

#include "forms/ReportForm.h"
#include "reports/StockStatistics.h"

class ColumnSortMenu;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
struct App;

class C1 : public ReportForm {
    Q_OBJECT
public:
    // autoOpen 1 or 2: a window for a stock alarm, which loads with an empty grid.
    explicit C1(App& app, QWidget* parent = nullptr, int autoOpen = 0);

    const int AutoOpen;

    // The alarm lists: goods below safety stock, goods above maximum stock.
    void Menu_Bellow_Click();
    void Menu_Morethan_Click();
    // The filter panel's run.
    void Command1_Click();
    // Switches the price column: 0 cost, 1 sale price; the current filter stays.
    void Menu_Price_Click(int index);
    void Menu_print_Click();

    QComboBox* CmbLB;
    QLineEdit* Txt;
    QPushButton* CmdQuery;
    QLineEdit* TxtF2;
    QLineEdit* TxtF5;
    QComboBox* CmbSL;
    QComboBox* CmbDJ;
    QLineEdit* TxtDJ;
    QComboBox* CmbZJ;
    QLineEdit* TxtZJ;
    QLineEdit* TxtF6;
    QLabel* LabHW;
    QLineEdit* TxtHW;
    QLabel* LabGys;
    QLineEdit* TxtGys;
    QPushButton* CmdQGys;
    QPushButton* Command1;
    QAction* Menu_M;
    QAction* Menu_Price[2];
    QAction* Menu_Bellow;
    QAction* Menu_Morethan;
    QAction* Menu_TE;
    QAction* Menu_print;
    QAction* Menu_Return;

protected:
    // Fills the grid from the current filter (the panel's, or an alarm's).
    bool generate() override;
    void runClicked() override { Command1_Click(); }
    void layoutColumns() override;

private:
    // The window's layout on every resize: the frame across the top, the run
    // button and the boxes a narrow window leaves out, the grid, the columns.
    // The filter frame's rows of labels, boxes and pickers, and the third
    // row's location and supplier boxes where the settings show them.
    void buildFilterFrame();
    void layoutWindow();
    // The alarm list's columns: the bound compared with, not the other.
    void alarmColumns(int shown, int hidden);
    // A ninth of the grid's width (twips): the columns' share.
    int ninth() const;
    void fill();
    void resetGrid();
    void chooseQuantityItem(int index);
    // The price basis the ticked items choose: cost while the cost item is ticked.
    PriceBasis basis() const;

    int m_frameHeight = 1215;  // twips
    QLabel* m_specLabel = nullptr;    // "规格", left out of a narrow window
    QLabel* m_remarkLabel = nullptr;  // "备注"
    StockListFilter m_filter;
    // The prices the list reads: the ticked price item's, as the last filter
    // run or price switch chose it; an alarm list keeps the one before it.
    PriceBasis m_listBasis = PriceBasis::Cost;
    bool m_filled = false;
    ColumnSortMenu* m_sort = nullptr;
};

// Opens a new stock statistics window for a start-up stock alarm: mode 1
// lists goods below safety stock, mode 2 goods above maximum stock.
void ShowStockAlarm(App& app, int autoOpen);
