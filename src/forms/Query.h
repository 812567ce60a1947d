#pragma once
// "查找条件" (Query): the modal dialog through which a list window filters its
// list. The caller names the searchable fields and the head of its list
// statement; the operator builds conditions, joined by "并且", "或者" or
// "排除"; the statement is the dialog's answer, which RunQuery hands back to
// the caller. "" back means: leave the list as it is. The conditions are made
// safe and enclosed in parentheses by QueryStatement (QueryConditions.h).
//
//   PubSql = RunQuery(app, this, "Select TA1.* from TA1 ", fields, 1);
//   if (!PubSql.isEmpty()) fill(PubSql);

#include "forms/QueryConditions.h"
#include "widgets/FormDialog.h"

#include <QPoint>
#include <optional>

class Grid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct App;

class Query : public FormDialog {
    Q_OBJECT
public:
    explicit Query(App& app, QWidget* parent = nullptr);

    QString SqlHeadstr;
    // The statement chosen ("" when cancelled); none while the dialog has not answered.
    const std::optional<QString>& answer() const { return Answer; }

    // Fills the hidden field grid GD and the field combo, and selects the default field.
    void setFields(const QVector<QueryField>& fields, int defaultField);
    // The collected conditions, in list order.
    const QVector<QueryCondition>& conditions() const { return Conditions; }

    Grid* GD;  // hidden: caption, column, type ("0" text, "1" number, "2" date)
    QLabel* CPT;
    QPushButton* CmdYing;
    QComboBox* CmbLG;
    QComboBox* CmbF;
    QComboBox* cmbGx;
    QLineEdit* Txt;
    QDateEdit* DTP;
    QPushButton* CmdAdd;
    QPushButton* CmdRemove;
    QPushButton* CmdQuery;
    QPushButton* CmdCancel;
    QListWidget* Lst;

    void CmbF_Click();
    void CmdAdd_Click();
    void CmdRemove_Click();
    void CmdQuery_Click();
    void CmdCancel_Click();
    void CmdYing_Click();
    bool advanced() const { return Advanced; }

protected:
    // The dialog's background and its caption row move it, at the release.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Adds the condition the controls hold; false (told) when a number field
    // is given text that is no number.
    bool AddQueryCondition();
    void Txt_Change();
    QueryField field(int row) const;
    // The window's outer height in twips, at its designed width.
    void setOuterHeight(int twips);

    App& app;
    QVector<QueryCondition> Conditions;
    std::optional<QString> Answer;
    bool Advanced = false;
    std::optional<QPoint> DragStart;  // where the pointer was pressed, on the screen
    bool DragOnCaption = false;
};

// The whole calling protocol: the dialog shown modal over `parent`, its
// answer returned ("" when it was closed without one).
QString RunQuery(App& app, QWidget* parent, const QString& head, const QVector<QueryField>& fields, int defaultField);
