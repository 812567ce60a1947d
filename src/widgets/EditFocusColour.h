#pragma once
// The entry boxes of record and document windows while a record is edited:
// on gaining the focus the box turns light cyan (red 192, green 255, blue 255)
// or the colour its window sets, and where its window asks for it the whole
// text is selected, except when the window gets the keyboard back to a box
// the clerk was typing in, where the typing goes on; on losing it the box
// takes its own colour again. While browsing, the focus is passed on to
// `browseTarget` (the window's tab strip) when one is given, so the box
// cannot be typed into.

#include <QColor>
#include <QObject>
#include <QPalette>
#include <functional>

class QWidget;

class EditFocusColour : public QObject {
    Q_OBJECT
public:
    static QColor editColour() { return QColor(192, 255, 255); }

    // Tinted: the colour, and the whole text selected however the box was
    // reached. SelectOnly: the text selected, the colour stays. TintOnly: the
    // colour alone; the caret stays where the click put it, and a box reached
    // by Tab shows the selection the platform gives it.
    enum Look { Tinted, SelectOnly, TintOnly };

    // `editing` tells whether the window is adding or editing now; the
    // behaviour is owned by `box`.
    EditFocusColour(QWidget* box, std::function<bool()> editing, QWidget* browseTarget = nullptr, Look look = Tinted);
    // The colour a Tinted box takes while focused in an edit (editColour() unless set).
    void setColour(const QColor& colour) { m_colour = colour; }
    // Where the focus goes while browsing; null: the box keeps it.
    void setBrowseTarget(QWidget* target) { m_browseTarget = target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_box;
    std::function<bool()> m_editing;
    QWidget* m_browseTarget;
    Look m_look;
    QColor m_own;  // the box's own back colour
    QColor m_colour = editColour();
    // Whether the box's text is the clerk's: typed, not set by the program since.
    bool typedIntoBox() const;

    bool m_typedSinceFocus = false;  // a key reached the box since it took the focus
    bool m_leftWithWindow = false;   // the box lost the focus with its window
};
