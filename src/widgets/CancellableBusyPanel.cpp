/*
 * Turns a caption button and a separate cancel button, both on the window, into a busy panel.
 * start places and shows them and clears any earlier cancel. poll hands the job a callback that
 * updates the caption, runs events for up to 50 ms and reports whether Cancel was clicked. finish
 * hides both.
 */
#include "widgets/CancellableBusyPanel.h"

#include "widgets/BackColour.h"
#include "widgets/DesignPlacement.h"

#include <QCoreApplication>
#include <QPointer>

CancellableBusyPanel::CancellableBusyPanel(QWidget* window) : QPushButton(window)
{
    setObjectName(QStringLiteral("cancelfrm"));
    // A caption only: it takes neither the focus nor a command.
    setFocusPolicy(Qt::NoFocus);
    resize(Px(WidthTwips), Px(HeightTwips));
    // The cancel button is a child of the window, not the panel, so it is placed in window
    // coordinates and is not clipped by the panel.
    CmdCancel = new QPushButton(QStringLiteral("取消操作"), window);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    SetBackColour(CmdCancel, QColor(192, 255, 192));
    CmdCancel->resize(Px(CancelWidthTwips), Px(CancelHeightTwips));
    connect(CmdCancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        finish();
    });
    hide();
    CmdCancel->hide();
}

void CancellableBusyPanel::start(const QString& text, const QRect& area)
{
    m_cancelled = false;
    setText(text);
    // With an area of (0, 0, 600, 400) and a 300-pixel panel, the panel's top-left corner lands at
    // (150, 200).
    move(area.left() + (area.width() - width()) / 2, area.top() + area.height() / 2);
    CmdCancel->move(area.left() + (area.width() - CmdCancel->width()) / 2, y() + height() * 2 / 3);
    raise();
    show();
    CmdCancel->raise();
    CmdCancel->show();
    // A run that does not yield still shows the panel while it works.
    repaint();
    CmdCancel->repaint();
}

void CancellableBusyPanel::finish()
{
    hide();
    CmdCancel->hide();
}

CancellableBusyPanel::Poll CancellableBusyPanel::poll()
{
    // Guarded, so a callback kept after the panel is deleted answers false instead of touching it.
    QPointer<CancellableBusyPanel> self(this);
    return [self](const QString& text) {
        if (!self)
            return false;
        if (!text.isNull())
            self->setText(text);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // Checked again because the events just processed may have deleted the panel.
        return self && !self->m_cancelled;
    };
}
