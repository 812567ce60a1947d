#pragma once
// File, folder and colour dialogs behind one small interface, replaced by a
// scripted stand-in in tests (tests/support) just like Messages.

#include <QColor>
#include <QString>
class QWidget;
#include <memory>
#include <optional>

// How a save dialog opens: the filter entry it shows first (0 = the first
// entry), and whether the dialog itself asks before an existing file is
// chosen (a caller that refuses existing files with its own message does not
// want that question first).
struct SaveFileChoice {
    int filterIndex = 0;
    bool askBeforeReplacing = true;
};

class DialogSink {
public:
    virtual ~DialogSink() = default;
    // "" when cancelled. filter is a list of "description|patterns" pairs,
    // "Vorlix账套文件(*.vxs)|*.vxs|所有文件(*.*)|*.*": the type list shows each
    // description as written, one entry per pair in that order, and the entry
    // lists the files its patterns (separated by ";") match; "*.*" matches
    // every file. `initial` is a folder, or a folder and a file name the name
    // box shows at first ("…/data/*.vxs", "…/新建账套.vxs").
    virtual QString openFile(const QString& title, const QString& initial, const QString& filter) = 0;
    virtual QString saveFile(const QString& title, const QString& proposed, const QString& filter,
                             const SaveFileChoice& choice = {}) = 0;
    // The folder browser, owned by `owner` (it stands over that window and
    // blocks it), opened in `folder`; "" when cancelled.
    virtual QString pickFolder(QWidget* owner, const QString& title, const QString& folder) = 0;
    virtual std::optional<QColor> pickColour(const QColor& initial) = 0;
};

DialogSink& Dialogs();
std::unique_ptr<DialogSink> InstallDialogs(std::unique_ptr<DialogSink> sink);

class QtDialogs : public DialogSink {
public:
    QString openFile(const QString& title, const QString& initial, const QString& filter) override;
    QString saveFile(const QString& title, const QString& proposed, const QString& filter,
                     const SaveFileChoice& choice = {}) override;
    QString pickFolder(QWidget* owner, const QString& title, const QString& folder) override;
    std::optional<QColor> pickColour(const QColor& initial) override;
};
