#pragma once
// What the rest of the program needs of the main window, so that core
// services and windows of other folders reach it without knowing its class.

#include <QFont>
#include <QPoint>
#include <QString>
#include <optional>

class QWidget;
class QMdiArea;

// Where a child window's frame stands in the MDI area: its place when not
// maximised, and whether it is maximised.
struct ChildWindowPlace {
    QPoint topLeft;
    bool maximized = false;
};

class MainFrame {
public:
    virtual ~MainFrame() = default;
    virtual QWidget* widget() = 0;
    // The MDI area child windows are added to (null before it exists).
    virtual QMdiArea* mdiArea() = 0;
    // Takes a modeless window the window registry made as a child of the MDI
    // area, shown and active (its frame closes with it); false when the frame
    // has no MDI area, so the window stands alone.
    virtual bool addChildWindow(QWidget* window)
    {
        (void)window;
        return false;
    }
    // Brings an open child window to the front, restored and active; false
    // when it is not a child of the MDI area.
    virtual bool raiseChildWindow(QWidget* window)
    {
        (void)window;
        return false;
    }
    // Where the frame of the open child window `window` stands; none when it is no child.
    virtual std::optional<ChildWindowPlace> childWindowPlace(QWidget* window)
    {
        (void)window;
        return std::nullopt;
    }
    // Puts the frame of the child window `window` at `place` (kept within the
    // area), maximised when the place is.
    virtual void placeChildWindow(QWidget* window, const ChildWindowPlace& place)
    {
        (void)window;
        (void)place;
    }
    // After a run whose grid columns grew: the child frame holding `window`
    // widens to show them, as far as the MDI area has room, unless the clerk
    // has sized it. Nothing happens to a window that is no child.
    virtual void fitChildWindow(QWidget* window) { (void)window; }
    // Makes the main window the active window with the keyboard focus, as it
    // must be once start-up's or a login's modal windows are gone: without a
    // window manager nothing else hands the focus back.
    virtual void takeKeyboard() {}
    // Status-bar panels are numbered from 1; panel 4 is the shared status line.
    virtual void setStatusText(int panel, const QString& text) = 0;
    virtual QString statusText(int panel) const = 0;
    // Font of the background window, used to measure texts for grid columns.
    virtual QFont backgroundFont() const = 0;
    // The background window under the MDI area: its big text, its labels
    // (shown or hidden together) and its picture (false when the file cannot
    // be read; the picture stays). A frame without one has no text and takes
    // every change as done.
    virtual QString backgroundBigText() const { return QString(); }
    virtual void setBackgroundBigText(const QString& text) { (void)text; }
    virtual void setBackgroundLabelsVisible(bool visible) { (void)visible; }
    virtual bool setBackgroundPicture(const QString& path)
    {
        (void)path;
        return true;
    }
};
