#pragma once
// How the main window's MDI children behave towards dialogs and the keyboard,
// attached once by the main window for every child window:
//
// - OpenerStaysActive: after a modal dialog (audit scope, search, import,
//   a file dialog, a message box ...) closes, the child window that opened it
//   is the active child again, whatever the window manager activated
//   meanwhile. The opener is the child that holds the dialog's parent, else
//   the child that was active when the dialog appeared.
// - ChildCommandKeys: while a child window with its own command bar (a
//   QMenuBar inside the child) is active, Alt+letter runs that bar's command
//   with the letter as its accelerator ("&S.保存" -> Alt+S) before the main
//   menu sees the key, maximized or not. A letter the child's bar does not
//   use still reaches the main menu; a key the focused control claims
//   (ClaimKeysBeforeMenus) reaches the control.
// - ChildFrameFit: a child frame opens at its window's size hint (the least
//   size its layout and design give it) and widens until every grid it shows
//   holds its shown columns at their whole widths, as far as the MDI area has
//   room; when the area has too little, the frame takes the area's width (and
//   a grid whose columns are shares of its width shows them narrower).
//   After a run whose columns grew, the frame widens again in the same way,
//   unless the clerk has sized it (dragged, maximised or minimised it): the
//   clerk's size is kept. It never narrows a frame.

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QKeyEvent;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QWidget;

class OpenerStaysActive : public QObject {
    Q_OBJECT
public:
    // Watches every modal window of the application; `area` is the main
    // window's MDI area (owner: this object is a child of it).
    explicit OpenerStaysActive(QMdiArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore();
    QMdiArea* m_area;
    QHash<QObject*, QPointer<QMdiSubWindow>> m_openers;  // open modal window -> its opener
    QPointer<QMdiSubWindow> m_pending;                   // to activate again once the frame is active
};

class ChildCommandKeys : public QObject {
    Q_OBJECT
public:
    explicit ChildCommandKeys(QMdiArea* area);

    // The command of the active child's own bar that Alt+`key` runs, or
    // null; `onBar` receives the bar that holds it.
    QAction* commandFor(int key, QMenuBar** onBar = nullptr) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isAltLetter(const QKeyEvent* e) const;
    QMdiArea* m_area;
};

class ChildFrameFit : public QObject {
    Q_OBJECT
public:
    // Attached to `frame` (owner: the frame), shown in `area`.
    ChildFrameFit(QMdiSubWindow* frame, QMdiArea* area);
    // The fit of the frame that holds `window`, or null.
    static ChildFrameFit* of(QWidget* window);

    // The opening size: the window's hint within the area, widened to its columns.
    void open();
    // Widens the frame to its columns again, unless the clerk has sized it.
    void follow();
    bool sizedByClerk() const { return m_sizedByClerk; }
    // Moves the frame to `place`, as far as it stays within the area; the
    // clerk's size, if any, stays the clerk's.
    void moveTo(const QPoint& place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool columnsFit() const;
    void widenToColumns();
    int columnsOver() const;  // pixels the shown grids' columns want beyond their room
    int columnsBeyondTheirWidths() const;  // pixels their texts want beyond the widths set
    void setFrameSize(const QSize& size);
    void keepInArea();
    QMdiSubWindow* m_frame;
    QMdiArea* m_area;
    bool m_fitting = false;
    bool m_sizedByClerk = false;
};
