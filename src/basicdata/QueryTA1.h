#pragma once
// " 查找" (QueryTA1): one keyword searched in every text column of the units
// (code, name, address, phone, fax, contact, remark). The answer is the
// caller's list head followed by the keyword condition; "查找全部" (operator
// 001) answers the head alone, "取  消" answers nothing.

#include "widgets/FormDialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
struct App;

class QueryTA1 : public FormDialog {
    Q_OBJECT
public:
    QueryTA1(App& app, const QString& head, QWidget* parent = nullptr);

    QString KeywordSqlHead;
    QLabel* Label1;
    QLineEdit* Txt;
    QPushButton* Cmd0;
    QPushButton* Cmd1;
    QPushButton* Cmd2;

    void Cmd_Click(int index);
    // The statement chosen; none after "取  消" or before a button was clicked.
    const std::optional<QString>& answer() const { return Answer; }

private:
    std::optional<QString> Answer;
};
