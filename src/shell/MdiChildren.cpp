#include "shell/MdiChildren.h"

#include "platform/Grid.h"
#include "widgets/KeysBeforeMenus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

// The child window of `area` that holds `w`, or null.
QMdiSubWindow* childHolding(const QMdiArea* area, QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == area)
            return sub;
    return nullptr;
}

}  // namespace

// ---- OpenerStaysActive ---------------------------------------------------

OpenerStaysActive::OpenerStaysActive(QMdiArea* area) : QObject(area), m_area(area)
{
    qApp->installEventFilter(this);
}

bool OpenerStaysActive::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show: {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || !w->isModal() || w == m_area->window() || m_openers.contains(w))
            break;
        QMdiSubWindow* opener = childHolding(m_area, w->parentWidget());
        if (!opener)
            opener = m_area->currentSubWindow();
        if (!opener)
            break;
        m_openers.insert(w, opener);
        connect(w, &QObject::destroyed, this, [this, w] { m_openers.remove(w); });
        break;
    }
    case QEvent::Hide: {
        const auto it = m_openers.find(watched);
        if (it == m_openers.end())
            break;
        m_pending = it.value();
        m_openers.erase(it);
        // Once the dialog is gone; and again when the frame becomes active,
        // since the window manager may activate it (and focus another child) later.
        QTimer::singleShot(0, this, &OpenerStaysActive::restore);
        break;
    }
    case QEvent::WindowActivate:
        if (watched == m_area->window() && m_pending)
            restore();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // The user chooses from here on.
        if (m_pending && !QApplication::activeModalWidget())
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->window() == m_area->window())
                m_pending.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void OpenerStaysActive::restore()
{
    if (!m_pending || QApplication::activeModalWidget())
        return;
    if (m_area->activeSubWindow() != m_pending)
        m_area->setActiveSubWindow(m_pending);
}

// ---- ChildCommandKeys ----------------------------------------------------

ChildCommandKeys::ChildCommandKeys(QMdiArea* area) : QObject(area), m_area(area)
{
    qApp->installEventFilter(this);
}

bool ChildCommandKeys::isAltLetter(const QKeyEvent* e) const
{
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::AltModifier && ((e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) ||
                                       (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9));
}

QAction* ChildCommandKeys::commandFor(int key, QMenuBar** onBar) const
{
    QMdiSubWindow* sub = m_area->activeSubWindow();
    if (!sub || !sub->widget())
        return nullptr;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    const QList<QMenuBar*> bars = sub->widget()->findChildren<QMenuBar*>();
    for (QMenuBar* bar : bars) {
        // Bars of dialogs the child holds are not its command bar.
        if (bar->window() != m_area->window() || !bar->isVisibleTo(sub))
            continue;
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator() && QKeySequence::mnemonic(a->text()) == wanted) {
                if (onBar)
                    *onBar = bar;
                return a;
            }
    }
    return nullptr;
}

bool ChildCommandKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!w || w->window() != m_area->window() || !isAltLetter(key) || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget() || ControlClaimsKey(w, *key))
        return QObject::eventFilter(watched, event);
    QMenuBar* bar = nullptr;
    QAction* command = commandFor(key->key(), &bar);
    if (!command)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // The key is the child's: no shortcut of the main menu takes it.
        event->accept();
        return true;
    }
    if (command->isEnabled()) {
        if (command->menu())
            bar->setActiveAction(command);
        else
            command->trigger();
    }
    return true;
}

// ---- ChildFrameFit ------------------------------------------------------

ChildFrameFit::ChildFrameFit(QMdiSubWindow* frame, QMdiArea* area) : QObject(frame), m_frame(frame), m_area(area)
{
    setObjectName(QStringLiteral("ChildFrameFit"));
}

ChildFrameFit* ChildFrameFit::of(QWidget* window)
{
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->findChild<ChildFrameFit*>(QStringLiteral("ChildFrameFit"), Qt::FindDirectChildrenOnly);
    return nullptr;
}

void ChildFrameFit::open()
{
    const QSize room = m_area->viewport()->size();
    setFrameSize(m_frame->sizeHint().expandedTo(m_frame->size()).boundedTo(room));
    widenToColumns();
    keepInArea();
    // From now on every size the frame takes that is not ours is the clerk's.
    m_frame->installEventFilter(this);
}

void ChildFrameFit::follow()
{
    if (m_sizedByClerk || m_frame->isMaximized() || m_frame->isMinimized())
        return;
    widenToColumns();
    keepInArea();
}

void ChildFrameFit::moveTo(const QPoint& place)
{
    // A maximised frame fills the area wherever its normal place is.
    if (m_frame->isMaximized())
        return;
    m_frame->move(place);
    keepInArea();
}

bool ChildFrameFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && !m_fitting) {
        if (event->type() == QEvent::Resize)
            m_sizedByClerk = true;
        else if (event->type() == QEvent::WindowStateChange && (m_frame->isMaximized() || m_frame->isMinimized()))
            m_sizedByClerk = true;
    }
    return QObject::eventFilter(watched, event);
}

bool ChildFrameFit::columnsFit() const
{
    for (const Grid* grid : m_frame->findChildren<Grid*>())
        if (grid->isVisible() && grid->wantedColumnsWidth() > grid->columnRoom())
            return false;
    return true;
}

int ChildFrameFit::columnsOver() const
{
    int over = 0;
    for (const Grid* grid : m_frame->findChildren<Grid*>())
        if (grid->isVisible())
            over += std::max(0, grid->wantedColumnsWidth() - grid->columnRoom());
    return over;
}

int ChildFrameFit::columnsBeyondTheirWidths() const
{
    int beyond = 0;
    for (const Grid* grid : m_frame->findChildren<Grid*>())
        if (grid->isVisible())
            beyond += grid->columnsBeyondSetWidths();
    return beyond;
}

void ChildFrameFit::widenToColumns()
{
    // A window may lay its columns out from its width (each a share of it), so
    // the width that shows them is found by trying: the least width between
    // the frame's own and the area's at which they fit. Widening never costs
    // a window room for its columns, so the search halves the span each step.
    if (columnsFit())
        return;
    int narrow = m_frame->width();
    int wide = m_area->viewport()->width();
    if (wide <= narrow)
        return;
    const int overNarrow = columnsOver();
    const int beyondNarrow = columnsBeyondTheirWidths();
    setFrameSize({wide, m_frame->height()});
    const auto search = [&](const std::function<bool()>& shows) {
        while (wide - narrow > 1) {
            const int mid = (narrow + wide) / 2;
            setFrameSize({mid, m_frame->height()});
            (shows() ? wide : narrow) = mid;
        }
        setFrameSize({wide, m_frame->height()});
    };
    if (columnsFit()) {
        search([this] { return columnsFit(); });
        return;
    }
    // Columns of their own widths show more of them in the wider window.
    if (overNarrow - columnsOver() >= (wide - narrow) / 2)
        return;
    // Columns that grow with the window never fit: their grid scrolls. Texts wider than
    // their shares still widen it, to the least width at which they want no more than
    // in the widest; where they want nothing more, the window keeps its width.
    const int beyondWide = columnsBeyondTheirWidths();
    if (beyondWide < beyondNarrow) {
        search([&] { return columnsBeyondTheirWidths() <= beyondWide; });
        return;
    }
    setFrameSize({narrow, m_frame->height()});
}

void ChildFrameFit::setFrameSize(const QSize& size)
{
    if (size == m_frame->size())
        return;
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    m_frame->resize(size);
}

void ChildFrameFit::keepInArea()
{
    const QSize room = m_area->viewport()->size();
    const QPoint at(std::clamp(m_frame->x(), 0, std::max(0, room.width() - m_frame->width())),
                    std::clamp(m_frame->y(), 0, std::max(0, room.height() - m_frame->height())));
    if (at != m_frame->pos())
        m_frame->move(at);
}
