#include "widgets/TypedList.h"

#include <QComboBox>

void MakeTypedList(QComboBox* combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
}
