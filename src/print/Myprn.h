#pragma once
// The print window: the preview of one print run through its layout
// template, with page navigation, printing of all pages, the current page or
// a range, and export of the page shown to a picture file. The work is done
// by PrintEngine; this window reads its menus and shows the pages.

#include "print/PrintEngine.h"
#include "widgets/FormDialog.h"

#include <functional>

struct App;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QFrame;
class QScrollArea;
class QStatusBar;
class QTimer;
class Grid;

class Myprn : public FormDialog {
    Q_OBJECT
public:
    explicit Myprn(App& app, QWidget* parent = nullptr);
    ~Myprn() override;

    PrintEngine& engine() { return m_engine; }
    App& app() { return m_app; }

    // The layout designer, when the program has one, attaches itself to
    // every print window of the top administrator through this hook.
    using DesignerHook = std::function<void(Myprn&)>;
    static void InstallDesigner(DesignerHook hook);

    // ---- what a designer uses
    // The strip for the designer's tools, over the page's desk at its left
    // edge (empty and hidden otherwise); its buttons stand in one column
    // ToolStripTwips wide.
    QWidget* toolArea() const { return PTool; }
    static constexpr int ToolStripTwips = 320;
    // The page picture, which takes the designer's mouse and keys.
    QLabel* picture() const { return Pic; }
    // Draws over the page picture after every drawing (the selection).
    std::function<void(QImage&)> decoratePage;
    // Run before printing: the selection is forgotten and edit mode left.
    std::function<void()> leaveEditing;
    // Run before saving: the selection is forgotten.
    std::function<void()> forgetSelection;
    // Layout coordinates of a point of the page picture, and back.
    QPointF toLayout(const QPointF& pixel) const;
    QPointF toPixel(const QPointF& layoutPoint) const;
    // Marks the layout as changed (offers saving) and redraws the page.
    void layoutChanged();
    // Lays the pages out again from page 1 (after a change of paper or records layout).
    void relayout();

    // Draws the current page again from its first record (after a page step or a layout change).
    void ReDrawPic();
    // Part of the window's public interface that nothing calls: answers
    // false whatever it is given and changes nothing.
    bool InRedShp(double, double, double, double) const { return false; }
    // The page shown, as drawn.
    const QImage& pageImage() const { return m_pageImage; }
    // Prints pages first..last (0, 0 all pages).
    void PrintPages(int first, int last);
    // Saves the changed layout after asking; true when it was written.
    bool SaveLayout();

    // Preview resolution in dots per inch; a paper too large for a picture
    // at it is shown at a lower one (BlankPagePicture).
    static constexpr int PreviewDpi = 96;

protected:
    void showEvent(QShowEvent* e) override;
    // The print window covers the main window: resizing it by hand snaps back.
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing asks to save a changed layout first; Cancel keeps the window open.
    void done(int r) override;

private:
    void firstLayout();
    void layoutPages();
    void goHome();
    void goUp();
    void goDown();
    void goEnd();
    void choosePageRange();
    void exportPicture();
    void exportRows();
    void autoPrint();
    void showHelp();
    void setNavigation();
    // Places the page in the window: centred where the window has room to
    // spare, its scroll bars along the page's right and lower edges.
    void placePage();
    void placeToolStrip();
    // Each status panel takes a third of the status bar's width.
    void placePanels();
    // The page's scroll bars are 5 mm thick.
    static int ScrollBarPixels();
    // Puts the window over the main window, when there is one.
    void coverMainWindow();
    // Pixels per millimetre of the page picture shown.
    double pictureDotsPerMm() const;

    App& m_app;
    PrintEngine m_engine;
    bool m_firstActivation = true;
    bool m_faultShown = false;
    bool m_saveFailed = false;  // the last save was confirmed but could not write the file
    QImage m_pageImage;

    QMenuBar* menuBar;
    QAction* Menu_print;
    QMenu* Menu_Select;
    QAction* Menu_SelectPrint0;
    QAction* Menu_SelectPrint1;
    QAction* Menu_SelectPrint2;
    QMenu* Menu_Output;
    QAction* Menu_ToExcel;
    QAction* Menu_ToJPG;
    QMenu* menu_Set;
    QAction* Menu_SaveSet;
    QAction* Menu_Home;
    QAction* Menu_UP;
    QAction* Menu_Down;
    QAction* Menu_End;
    QAction* Menu_help;
    QAction* Menu_Rtn;
    QWidget* PTool;
    QWidget* Desk;  // the area around the page
    QScrollArea* Scroll;
    QLabel* Pic;
    QLabel* LabConnecting;
    QFrame* FrmGai;  // borderless cover over the window until page 1 is shown
    QStatusBar* StBar;
    QLabel* Panel1;
    QLabel* Panel2;
    QLabel* Panel3;
    QTimer* TimerAutoPrint;
    Grid* GdTmp;  // export buffer, never shown
};
