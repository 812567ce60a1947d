/*
 * Gives the program one replaceable set of file, folder and colour dialogs, with the Qt versions
 * in place until InstallDialogs puts another sink in. Every call goes through Dialogs(), which
 * hands out whichever sink is installed at that moment. The Qt file dialogs turn the
 * "description|patterns" filter into Qt name filters and preselect the initial folder and file
 * name before running modally over the active window. Each method returns "" or std::nullopt when
 * the user cancels, so callers test for emptiness rather than a separate accepted flag.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

namespace {

std::unique_ptr<DialogSink>& installed()
{
    // Built on the first call, so Dialogs() works without any setup and an installed sink replaces
    // this default.
    static std::unique_ptr<DialogSink> sink = std::make_unique<QtDialogs>();
    return sink;
}

// Qt's entries for "description|patterns" pairs: "description (patterns)",
// whose appended part the dialog hides, so the description shows as written.
QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Pairs are read two at a time; a trailing description without patterns makes no entry, e.g.
    // "A|*.a|B" gives one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");  // every file, with or without an extension
        }
        // For "All (*.*)|*.*" this makes "All (*.*) (*)"; HideNameFilterDetails hides the appended
        // " (*)", so the list shows "All (*.*)".
        entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return entries;
}

// The dialog Qt draws itself, so that the type list and the name box read
// exactly as given whatever the desktop's own file dialog would show.
QStringList prepareFileDialog(QFileDialog& dialog, const QString& initial, const QString& filter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList entries = nameFilters(filter);
    dialog.setNameFilters(entries);
    if (!initial.isEmpty()) {
        const QFileInfo info(initial);
        // A trailing '/' counts as a folder even when it does not exist yet, since
        // QFileInfo::isDir is false for a missing path.
        if (info.isDir() || initial.endsWith(QLatin1Char('/'))) {
            dialog.setDirectory(initial);
        } else {
            // The file part, a pattern such as "*.vxs" included, goes into the name box as the
            // first text.
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    // Returned so that saveFile picks the filter by index from exactly the strings the dialog
    // holds.
    return entries;
}

}  // namespace

DialogSink& Dialogs()
{
    return *installed();
}

std::unique_ptr<DialogSink> InstallDialogs(std::unique_ptr<DialogSink> sink)
{
    // The previous sink goes back to the caller, which can reinstall it later to restore the
    // earlier dialogs.
    std::swap(installed(), sink);
    return sink;
}

QString QtDialogs::openFile(const QString& title, const QString& initial, const QString& filter)
{
    QFileDialog dialog(QApplication::activeWindow(), title);
    prepareFileDialog(dialog, initial, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) yields an empty string if the list is somehow empty.
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::saveFile(const QString& title, const QString& proposed, const QString& filter,
                           const SaveFileChoice& choice)
{
    QFileDialog dialog(QApplication::activeWindow(), title);
    const QStringList entries = prepareFileDialog(dialog, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.askBeforeReplacing);
    // Index 0 is what the dialog selects anyway; an index out of range keeps that first entry.
    if (choice.filterIndex > 0 && choice.filterIndex < entries.size())
        dialog.selectNameFilter(entries[choice.filterIndex]);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::pickFolder(QWidget* owner, const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(owner ? owner : QApplication::activeWindow(), title, folder);
}

std::optional<QColor> QtDialogs::pickColour(const QColor& initial)
{
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow());
    // QColorDialog::getColor answers an invalid colour on cancel, which becomes nullopt here.
    if (!c.isValid())
        return std::nullopt;
    return c;
}
