#pragma once
// The filter parts of the report windows, placed on a filter frame's grid
// (or, given no grid, left for the window to place at their design
// positions): the goods box with its look-up button, the category list and
// the business unit box, and the further boxes folded away under them. Each
// part keeps its controls' documented names; a part only builds and fills
// controls, the report reads them.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Database;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Opens a picker for the box and writes the chosen code into it.
using BoxPicker = std::function<void(QLineEdit* box)>;

struct GoodsFilterPart {
    QLabel* label = nullptr;
    QLineEdit* Txt = nullptr;         // code or pattern
    QPushButton* CmdQuery = nullptr;  // "?" opens the goods picker
};
// Caption label at (row, col), the box at col + 1, the button at col + 2.
GoodsFilterPart AddGoodsFilter(QWidget* frame, QGridLayout* layout, int row, int col, const QString& caption,
                               BoxPicker pick);

struct CategoryFilterPart {
    QLabel* label = nullptr;
    QComboBox* combo = nullptr;
};
// Caption label at (row, col), the list at col + 1, named `name`; `editable` lets a code be typed.
CategoryFilterPart AddCategoryFilter(QWidget* frame, QGridLayout* layout, int row, int col, const QString& caption,
                                     const char* name, bool editable = false);
// The categories as the list offers them, "code.name" in code order;
// categories without a name are left out, or offered as "code." when
// `unnamedToo`. Throws DbError when the category table cannot be read.
QStringList CategoryFilterItems(Database& db, bool unnamedToo = false);

struct UnitFilterPart {
    QLabel* label = nullptr;
    QLineEdit* box = nullptr;
    QPushButton* pickButton = nullptr;  // only with a picker
};
// Makes `combo` an editable box of business units ("code.name" items) that
// also takes a typed code or pattern: the typed text stays in the box as
// typed and never joins the list as if it were a unit.
void TakeTypedUnit(QComboBox* combo);
// The box's tool tip shows the unit chosen, or the text Enter confirmed;
// any other key clears it.
void ShowUnitAsTip(QComboBox* combo);

// A business unit box (supplier, customer, department) named `name`, with a
// "?" button named `buttonName` when `pick` is given.
UnitFilterPart AddUnitFilter(QWidget* frame, QGridLayout* layout, int row, int col, const QString& caption,
                             const char* name, BoxPicker pick = {}, const char* buttonName = nullptr);

// A search box of a folded part: its object name, its label's object name
// and the label's caption.
struct FilterBox {
    const char* name;
    const char* labelName;
    QString caption;
};

struct FoldedFiltersPart {
    QLabel* LabDown = nullptr;   // ">>" unfolds the boxes
    QLabel* LabUP = nullptr;     // "<<" folds them again
    std::vector<QLineEdit*> boxes;  // in the order given
    std::vector<QLabel*> labels;    // the boxes' captions, in the same order

    // Whether the boxes are unfolded (whether the frame is shown or not): a
    // report reads them only then.
    bool unfolded() const;
};
// Further search boxes on `frame`, folded (hidden) at first, for the window
// to place; the ">>" and "<<" labels in small bold blue. A click on ">>"
// shows the boxes, hides ">>" and shows "<<", then tells `folded`(false);
// a click on "<<" does the opposite and tells `folded`(true). Text typed
// into a box stays while it is folded.
FoldedFiltersPart AddFoldedFilters(QWidget* frame, const std::vector<FilterBox>& boxes,
                                   std::function<void(bool folded)> folded);

// Places a control of a filter frame at its design rectangle, in twips on the
// frame. A label shows its whole caption, at its top left where it was
// designed: it is as large as the caption needs and never smaller than the
// width and height given (PlaceLabelTwips). Another control given no width
// takes its own size.
void PlaceFilterControl(QWidget* control, int left, int top, int width = 0, int height = 0);

// Tab and Shift+Tab leave the date box at once, whichever of its day, month
// and year is being edited (the arrow keys move between those).
void TabLeavesDateBox(QDateEdit* box);
