#pragma once
// The printer settings a layout needs, over the platform's printing (CUPS
// through Qt's print support): a printer's paper forms with their sizes in
// thousandths of a millimetre, the custom forms this program makes (names
// beginning "Vorlo"), which it keeps in a list of its own for this user, a
// printer's default orientation as this program keeps it, and the paper and
// orientation a print job carries. The printing system's own defaults, which
// other programs use, are never changed: every job carries its orientation,
// so a default changed there would turn other programs' pages too.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

struct PaperForm {
    QString name;
    int width = 0;   // thousandths of a millimetre
    int height = 0;
};

namespace PrinterSettings {

// The prefix of the custom forms this program makes.
inline const QString CustomPrefix = QStringLiteral("Vorlo");

// The forms of printer `printer`: its supported page sizes, then the custom forms.
std::vector<PaperForm> Forms(const QString& printer);
// 1-based position of the first form of exactly that size, 0 none; its name into `name`.
int FindFormBySize(const std::vector<PaperForm>& forms, int width, int height, QString& name);
// A name for a new form: `base` when no form is called `base` or the custom
// prefix and `base`, else `base` with the first free counter ("New12-2").
QString FreeFormName(const std::vector<PaperForm>& forms, const QString& base);
// The custom forms kept by the program.
std::vector<PaperForm> CustomForms();
// Adds a custom form; false when one of that name exists. Names differing
// only in letter case are one name here, as the papers are looked up by name
// without regard to case.
bool AddCustomForm(const PaperForm& form);
// Deletes a custom form; false when it is not one of the program's.
bool DeleteCustomForm(const QString& name);

// The paper form a job on `printer` is printed on for a layout's paper
// `name` of w x h millimetres. A custom paper (a name with the custom prefix)
// is measured in whole millimetres and looked up by that size among the
// printer's forms, taking the name of the first form of exactly that size;
// when there is none the layout's form is added under its own name and used.
// Nothing when that add is refused (a custom form of that name and another
// size is there): the paper cannot be put on the printer. Any other paper
// goes by its name with the layout's measures as they are.
std::optional<PaperForm> JobPaper(const QString& printer, const QString& name, double widthMm, double heightMm);

// The default orientation of printer `printer` (1 portrait, 2 landscape):
// the one stored for it, else portrait, the orientation the platform's
// printers start their jobs in.
int DefaultOrientation(const QString& printer);
// Stores a printer's default orientation (1 or 2; other values are ignored).
void SetDefaultOrientation(const QString& printer, int orientation);

}  // namespace PrinterSettings
