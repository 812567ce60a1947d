/*
 * Builds the audit-scope dialog: an info label, two options (audit only the selected document, or
 * every unaudited one in the list), and confirm and cancel buttons. Confirm accepts only when
 * exactly one option is chosen and leaves the answer in Scope; cancel leaves Cancelled and
 * rejects.
 */
#include "documents/common/ShenHeBox.h"

#include "core/App.h"
#include "platform/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ShenHeBox::ShenHeBox(QWidget* parent)
    : FormDialog(parent)
{
    setWindowTitle(QStringLiteral(" 单据审核"));
    LabInfo = new QLabel(QStringLiteral("LabInfo"), this);
    LabInfo->setObjectName(QStringLiteral("LabInfo"));
    LabInfo->setWordWrap(true);
    Opt0 = new QRadioButton(QStringLiteral("只审核当前选中的单据："), this);
    Opt0->setObjectName(QStringLiteral("Opt0"));
    Opt1 = new QRadioButton(QStringLiteral("审核列表中所有未审核的单据。"), this);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    // Neither option is chosen until the caller or the operator chooses one; then
    // choosing one clears the other, and clicking the chosen one again keeps it.
    for (QRadioButton* opt : {Opt0, Opt1}) {
        // Auto-exclusivity is off so both options can start unchecked, and the two handlers below
        // keep them exclusive by hand.
        opt->setAutoExclusive(false);
        QRadioButton* other = opt == Opt0 ? Opt1 : Opt0;
        connect(opt, &QRadioButton::toggled, this, [other](bool on) { if (on) other->setChecked(false); });
        // Without auto-exclusivity, a click on the checked option unchecks it, so this handler
        // checks it again.
        connect(opt, &QRadioButton::clicked, this, [opt](bool on) { if (!on) opt->setChecked(true); });
    }

    auto* ok = new QPushButton(QStringLiteral("确认审核"), this);
    ok->setObjectName(QStringLiteral("Cmd0"));
    auto* cancel = new QPushButton(QStringLiteral("取消操作"), this);
    cancel->setObjectName(QStringLiteral("Cmd1"));
    connect(ok, &QPushButton::clicked, this, &ShenHeBox::confirm);
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Scope is set here too, so a dialog that was confirmed before answers Cancelled after a
        // cancel.
        Scope = AuditScope::Cancelled;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabInfo);
    layout->addWidget(Opt0);
    layout->addWidget(Opt1);
    layout->addLayout(buttons);
}

void ShenHeBox::confirm()
{
    // The toggled handlers never leave both checked, so equal states mean none was chosen.
    if (Opt0->isChecked() == Opt1->isChecked()) {
        MsgBox(QStringLiteral("请选择审核范围！"));
        return;
    }
    // Scope is set before accept, so the caller reads it once exec returns.
    Scope = Opt0->isChecked() ? AuditScope::Selected : AuditScope::AllUnaudited;
    accept();
}
