#pragma once
// Goods categories (TA3). A changed category code is carried into the goods
// (TA4.F3) in the same transaction as the category's own row. Several
// workstations share the file: an edit or delete given the category its
// window loaded is refused when the stored category is no longer that one.

#include "basicdata/Units.h"

#include <QString>
#include <optional>

class Database;

struct CategoryRecord {
    QString code;  // F1, at most 25 characters
    QString name;  // F2
};

// Cleans code and name as the save writes them, checks and stores the category.
// Editing, `loaded` is the category as the window listed it: the save is
// refused (Changed) when no stored category is that one any more.
// Throws DbError; then nothing was written.
RecordSaveResult SaveCategory(Database& db, CategoryRecord& record, bool adding, const QString& listedCode,
                              const QString& codeBeforeEdit, const std::optional<CategoryRecord>& loaded = {});

// True when a goods record belongs to the category.
bool CategoryCodeInUse(const Database& db, const QString& code);
// True when TA3 holds another category.
bool OtherCategoryExists(const Database& db, const QString& code);
// Deletes the category; false, deleting nothing, when `loaded` is given and the
// stored category is no longer it.
bool DeleteCategory(Database& db, const QString& code, const CategoryRecord* loaded = nullptr);
