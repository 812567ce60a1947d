/*
 * Lists a printer's paper forms from Qt's printer info, followed by the custom forms, which are
 * kept as one user setting of "name|width|height" entries joined by semicolons. Every custom-form
 * change reads the whole list with CustomForms, edits it, and writes it back through Store.
 * JobPaper ties these together: it searches Forms by size, adds a custom form when none matches,
 * then searches again. Default orientations are kept in a separate section, with one setting per
 * printer name.
 */
#include "print/PrinterSettings.h"

#include "platform/UserSettings.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <algorithm>
#include <cmath>

namespace {

const QString App = QStringLiteral("Vorlixstore");
const QString Section = QStringLiteral("PaperForms");

int Thousandths(double mm)
{
    // Rounds to the nearest thousandth, with halves going away from zero: 210.0004 mm gives 210000
    // and 0.0005 mm gives 1.
    return int(std::lround(mm * 1000));
}

}  // namespace

namespace PrinterSettings {

std::vector<PaperForm> Forms(const QString& printer)
{
    std::vector<PaperForm> out;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    for (const QPageSize& size : info.supportedPageSizes()) {
        const QSizeF mm = size.size(QPageSize::Millimeter);
        out.push_back({size.name(), Thousandths(mm.width()), Thousandths(mm.height())});
    }
    const std::vector<PaperForm> custom = CustomForms();
    // The custom forms come after the printer's own sizes, so a size search returns the printer's
    // name when both have that size.
    out.insert(out.end(), custom.begin(), custom.end());
    return out;
}

int FindFormBySize(const std::vector<PaperForm>& forms, int width, int height, QString& name)
{
    // Cleared first, so a miss leaves `name` empty. Both measures must match exactly, with no
    // tolerance.
    name.clear();
    for (size_t i = 0; i < forms.size(); ++i)
        if (forms[i].width == width && forms[i].height == height) {
            name = forms[i].name;
            return int(i) + 1;
        }
    return 0;
}

QString FreeFormName(const std::vector<PaperForm>& forms, const QString& base)
{
    const auto taken = [&](const QString& name) {
        return std::any_of(forms.begin(), forms.end(), [&](const PaperForm& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0 ||
                   f.name.compare(CustomPrefix + name, Qt::CaseInsensitive) == 0;
        });
    };
    QString name = base;
    // The counter starts at 2: if "A" is taken the result is "A-2", and if "VorloA-2" also exists
    // it is "A-3".
    for (int n = 2; taken(name); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

std::vector<PaperForm> CustomForms()
{
    std::vector<PaperForm> out;
    const QStringList entries = GetSetting(App, Section, QStringLiteral("Forms")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& e : entries) {
        const QStringList parts = e.split(QLatin1Char('|'));
        // Entries without exactly three parts are dropped, and a measure that is not a whole
        // number reads as 0.
        if (parts.size() == 3)
            out.push_back({parts[0], parts[1].toInt(), parts[2].toInt()});
    }
    return out;
}

namespace {

void Store(const std::vector<PaperForm>& forms)
{
    QStringList entries;
    for (const PaperForm& f : forms)
        entries << QStringLiteral("%1|%2|%3").arg(f.name).arg(f.width).arg(f.height);
    SaveSetting(App, Section, QStringLiteral("Forms"), entries.join(QLatin1Char(';')));
}

}  // namespace

bool AddCustomForm(const PaperForm& form)
{
    // Only the custom list is checked, so a name shared with one of the printer's own forms is
    // accepted; no prefix is added to the name here.
    std::vector<PaperForm> forms = CustomForms();
    for (const PaperForm& f : forms)
        if (f.name.compare(form.name, Qt::CaseInsensitive) == 0)
            return false;
    forms.push_back(form);
    Store(forms);
    return true;
}

bool DeleteCustomForm(const QString& name)
{
    // Both the prefix test and the name match are case-sensitive, unlike the duplicate check in
    // AddCustomForm.
    if (!name.startsWith(CustomPrefix))
        return false;
    std::vector<PaperForm> forms = CustomForms();
    const auto at = std::find_if(forms.begin(), forms.end(), [&name](const PaperForm& f) { return f.name == name; });
    if (at == forms.end())
        return false;
    forms.erase(at);
    Store(forms);
    return true;
}

std::optional<PaperForm> JobPaper(const QString& printer, const QString& name, double widthMm, double heightMm)
{
    if (!name.startsWith(CustomPrefix))
        return PaperForm{name, Thousandths(widthMm), Thousandths(heightMm)};
    // Whole millimetres, an exact half to the even neighbour.
    const int width = int(std::nearbyint(widthMm)) * 1000;
    const int height = int(std::nearbyint(heightMm)) * 1000;
    // For a 210.5 x 297.4 mm paper, the search is for 210000 x 297000, so a custom paper matches
    // only forms measured in whole millimetres.
    QString found;
    if (FindFormBySize(Forms(printer), width, height, found) > 0)
        return PaperForm{found, width, height};
    AddCustomForm({name, width, height});
    // Looked up again: a refused add leaves no form of that size.
    if (FindFormBySize(Forms(printer), width, height, found) > 0)
        return PaperForm{found, width, height};
    return std::nullopt;
}

namespace {

const QString OrientationSection = QStringLiteral("PrinterOrientation");

}  // namespace

int DefaultOrientation(const QString& printer)
{
    if (printer.isEmpty())
        return 1;
    // Only the stored text "2" gives landscape; a missing or different value gives portrait.
    return GetSetting(App, OrientationSection, printer) == QLatin1String("2") ? 2 : 1;
}

void SetDefaultOrientation(const QString& printer, int orientation)
{
    if (printer.isEmpty() || (orientation != 1 && orientation != 2))
        return;
    const QString value = QString::number(orientation);
    // Every page set-up stores it; the file is written only for a change.
    if (GetSetting(App, OrientationSection, printer) != value)
        SaveSetting(App, OrientationSection, printer, value);
}

}  // namespace PrinterSettings
