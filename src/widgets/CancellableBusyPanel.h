#pragma once
// The busy panel a report window shows while a run goes on: a caption panel
// (a button without an action, `cancelfrm`) with the run's progress text and,
// on its own below its middle, the button "取消操作" (`CmdCancel`). Both
// stand on the window, over the area the run fills (the report grid): the
// panel in the middle of the area's width, its top half the area's height
// down from the top of the window's client area, the button a third of the
// panel's height above the panel's bottom.
//
// The window hands poll() to the service as its progress callback; each call
// shows the text, lets the window repaint and take the button's click, and
// answers whether the job may go on. The service sees only the callback.

#include <QPushButton>
#include <functional>

class CancellableBusyPanel : public QPushButton {
    Q_OBJECT
public:
    // What a job calls between steps: shows `text` (a null text keeps the
    // caption), false once cancelled.
    using Poll = std::function<bool(const QString& text)>;

    // Panel and button on `window`, both hidden.
    explicit CancellableBusyPanel(QWidget* window);

    // Sizes in twips: the panel 4695 x 1575, the button 1095 x 375.
    static constexpr int WidthTwips = 4695, HeightTwips = 1575;
    static constexpr int CancelWidthTwips = 1095, CancelHeightTwips = 375;

    // Shows the panel with `text` over `area`: its width and height are those
    // of the area, its top-left corner the top-left of the window's client
    // area. Clears an earlier cancel.
    void start(const QString& text, const QRect& area);
    // Hides the panel and its button.
    void finish();
    // The callback for the job; valid while the panel lives.
    Poll poll();
    bool cancelled() const { return m_cancelled; }

    QPushButton* CmdCancel;

private:
    bool m_cancelled = false;
};
