#include "support/MdiFrame.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

QMdiSubWindow* ShowInMdiFrame(QMdiArea& area, QWidget* window, QSize outer)
{
    // The area is made at least 2000 by 1200 so it does not limit the frame's requested size.
    area.resize(outer.expandedTo({2000, 1200}));
    area.show();
    QMdiSubWindow* frame = area.addSubWindow(window);
    frame->show();
    frame->resize(outer);
    QCoreApplication::processEvents();
    return frame;
}
