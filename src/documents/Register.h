#pragma once
// The document windows in the main menu: each type's window opens from the
// menu item of its DocTypes row, guarded by the row's rights group.

#include "core/Kinds.h"

#include <QString>
#include <functional>

struct App;
class QWidget;
class WindowRegistry;

// Registers the window of every shipped document type.
void RegisterDocumentWindows(WindowRegistry& reg);

// Registers the window of one document type under its row's menu item and
// rights group; `make` builds it (a StockDocForm with the type's policy).
// Types that share one window (the two counter-party sides of a kind) name the
// same `window`: one instance, loaded again in the chosen type when its item
// is chosen while it shows the other.
void RegisterDocumentWindow(WindowRegistry& reg, DocType type, std::function<QWidget*(App&, QWidget*)> make,
                            const QString& window = QString());
