#pragma once
// The voucher windows: members of the record form whose records are the
// vouchers of one VoucherSide (kind, amount column, numbering, captions).
// YingLst adds payables and receivables, PayLst records payments and
// receipts. Saving and deleting go through VoucherService.
//
// What a voucher window adds to the record form: the sort menu, the entry
// helpers over the date and unit fields (date picker, unit box, unit picker)
// and the list's two hidden columns, the version a save or delete checks and
// the amount as stored, which an edit starts from. The rest are options of
// the record form: a new voucher's list row opens at once, the list comes
// back after a save or cancel, closing while editing asks before the entry is
// dropped, and the popup of the list only copies.
// Rights (word RightAccounts): add, edit and delete the side's digit; export
// the print digit.

#include "accounts/VoucherService.h"
#include "forms/RecordForm.h"

class QComboBox;
class QDateEdit;

class VoucherForm : public RecordForm {
    Q_OBJECT
    Q_PROPERTY(int LB READ lb)
public:
    int lb() const { return code(Side.kind); }

    // The sort item `index` (0 .. VoucherSortItems-1) and the unit picker, as
    // their menu item and button run them.
    void Menu_sortBy_Click(int index);
    void CmdQGys_Click();

    QDateEdit* DTP;
    QComboBox* CmbEnter2;
    QPushButton* CmdQGys;
    QLabel* Lab9;  // the posting-time line of the voucher tab
    QMenu* Menu_sort;
    QVector<QAction*> Menu_sortBy;

protected:
    // A member: the window of the voucher kind's side (VoucherSideOf names
    // the window, its caption and its tab captions).
    VoucherForm(App& app, DocKind kind, QWidget* parent);

    void readList(const QString& statement, RecordList& list) override;
    RecordSaveResult saveRecord() override;
    bool codeInUse(const QString&) override { return false; }
    bool otherRecordExists(const QString&) override { return true; }
    bool deleteRecord(const QString& number) override;
    bool prepareAdd() override;
    void showRecordExtras() override;
    void enterEditExtras() override;
    void leaveEditExtras() override;
    void addExtras() override;
    void editExtras() override;
    void cancelExtras() override;
    void tabExtras(int tab) override;
    QString deleteQuestion(const QString& number, const QString& unit) override;
    QStringList savedListRow() const override;
    QList<int> exportNumericColumns() const override { return {VoucherAmountColumn}; }
    void placeListColumns() override;
    void layoutExtras(const QRect& client) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls (VoucherFormFrame.cpp).
    void buildFields();
    void buildSortMenu();
    bool entryHelperEvent(QObject* watched, QEvent* event);
    void commitHelpers();

    VoucherSide Side;
    QString CurrentSql;  // the list statement last run, kind filter included
    QString SortOrder;
    int SortIndex = VoucherSortByDate;
    QString ProposedNumber;  // the number an add offers
    VoucherInput Entry;      // the entry last saved, and what it answered
    VoucherSaveResult Saved;
};

// "增加应付" / "增加应收": added payables (kind 100) or receivables (-100).
class YingLst : public VoucherForm {
    Q_OBJECT
public:
    YingLst(App& app, DocKind kind, QWidget* parent = nullptr) : VoucherForm(app, kind, parent) {}
};

// "付款给供应商" / "收款": payments (kind 10) or receipts (-10).
class PayLst : public VoucherForm {
    Q_OBJECT
public:
    PayLst(App& app, DocKind kind, QWidget* parent = nullptr) : VoucherForm(app, kind, parent) {}

protected:
    // Enter moves as Tab does; from the maker field, which only a click
    // reaches, Tab leads past the hidden helpers to the unit picker button.
    QList<QWidget*> enterTargets(int box) const override;
};
