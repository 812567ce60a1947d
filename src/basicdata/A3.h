#pragma once
// Goods categories (A3), table TA3: code and name only. No previous/next,
// no print, no column widening; a saved category moves to the end of the list.

#include "forms/RecordForm.h"

struct CategoryRecord;

class A3 : public RecordForm {
    Q_OBJECT
public:
    explicit A3(App& app, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void readList(const QString& statement, RecordList& list) override;
    RecordSaveResult saveRecord() override;
    bool codeInUse(const QString& code) override;
    bool otherRecordExists(const QString& code) override;
    bool deleteRecord(const QString& code) override;

private:
    // The current list row's category, as the window loaded it.
    CategoryRecord listedCategory() const;

    bool Placed = false;
};
