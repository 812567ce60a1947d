#include "widgets/TypedList.h"

#include <QComboBox>

void MakeTypedList(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Made with the line edit by setEditable(); without it the box completes nothing and
    // finds an item only by its whole text, case and all.
    combo->setCompleter(nullptr);
}
