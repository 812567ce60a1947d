#include "documents/outbound/D1.h"

#include "core/App.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SqlText.h"
#include "documents/outbound/Assembly.h"
#include "documents/outbound/AutoOutbound.h"
#include "documents/outbound/OutboundPolicies.h"
#include "platform/Database.h"
#include "platform/Grid.h"
#include "platform/Messages.h"

#include "widgets/BusyPointer.h"
#include "widgets/DesignPlacement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

namespace {

// The assembly row under the header's first row, in twips: its top and height, the header's
// height with and without it, and the name box's width beside an extra header item.
constexpr int RowTop = 705;
constexpr int RowHeight = 330;
constexpr int OneRowHeight = 600;
constexpr int TwoRowsHeight = 1200;
constexpr int Txt9WideWidth = 4500;

StockDocPolicy windowPolicy(bool department)
{
    return department ? DepartmentIssuePolicy() : SalesDeliveryPolicy();
}

}  // namespace

D1::D1(App& app, bool F3isBm, QWidget* parent)
    : StockDocForm(app, windowPolicy(F3isBm), parent), m_app(app)
{
    setObjectName(QStringLiteral("D1"));
    buildAssemblyRow();
    m_autoCkCover = MakeAutoCkCover(clientArea());
    editStateChanged();
}

void D1::buildAssemblyRow()
{
    // The assembly row is the header's second row: the header is high enough to show
    // it when the setting keeps assemblies, else it ends after the first row.
    QWidget* header = headerFrame();
    auto label = [&](const char* text, int left, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), header);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceTwips(l, left, RowTop, width, RowHeight);
        return l;
    };
    auto box = [&](const char* name, int left, int width) {
        auto* b = new QLineEdit(header);
        b->setObjectName(QString::fromLatin1(name));
        PlaceTwips(b, left, RowTop, width, RowHeight);
        return b;
    };
    auto button = [&](const char* name, const QString& text, int left, int width) {
        auto* b = new QPushButton(text, header);
        b->setObjectName(QString::fromLatin1(name));
        PlaceTwips(b, left, RowTop, width, RowHeight);
        return b;
    };
    m_rowLabels = {label("产品编码", 60, 795), label("组装数量", 2460, 990), label("名称规格", 5580, 810)};
    m_txt7 = box("Txt7", 900, 1230);
    m_cmdZZQuery = button("CmdZZQuery", QStringLiteral("?"), 2130, 255);
    m_cmdZZQuery->setToolTip(QStringLiteral("查找货品编码资料"));
    m_txt8 = box("Txt8", 3495, 870);
    m_labDW10 = new QLabel(QStringLiteral("件"), header);
    m_labDW10->setObjectName(QStringLiteral("LabDW10"));
    PlaceTwips(m_labDW10, 4410, RowTop, 390, RowHeight);
    m_cmdRfSL = button("CmdRfSL", QStringLiteral("组装"), 4845, 690);
    m_txt9 = box("Txt9", 6435, extraItemShown() ? Txt9WideWidth : 2220);
    // The fill without the quantity question; the operator starts it with CmdRfSL,
    // so the window shows one "组装" button.
    auto* fill = button("CmdAutoZZ", QStringLiteral("组装"), 0, 690);
    fill->hide();
    m_assemblies = SettingValue(m_app.CurrentDatabase, SetPartWord) == 1;
    setHeaderHeight(m_assemblies ? TwoRowsHeight : OneRowHeight);
    // A row the header does not show takes no focus either.
    for (QWidget* w : std::initializer_list<QWidget*>{m_txt7, m_txt8, m_labDW10, m_txt9})
        w->setVisible(m_assemblies);
    for (QLabel* l : m_rowLabels)
        l->setVisible(m_assemblies);
    addHeaderControls({m_txt7, m_cmdZZQuery, m_txt8, m_cmdRfSL, m_txt9});

    const auto assemblyRow = [this] { return AssemblyRow{m_txt7, m_txt8, m_txt9, m_labDW10, &OldZZCP}; };
    connect(fill, &QPushButton::clicked, this, [this, assemblyRow] {
        const MessageScope command(this);
        if (FillAssemblyLines(m_app, policy(), assemblyRow(), lines()))
            lines().linesChanged();
    });
    connect(m_cmdRfSL, &QPushButton::clicked, this, [this, assemblyRow] {
        const MessageScope command(this);
        if (RefreshAssemblyLines(m_app, policy(), assemblyRow(), lines()))
            lines().linesChanged();
    });
    connect(m_cmdZZQuery, &QPushButton::clicked, this, [this, assemblyRow] {
        const MessageScope command(this);
        PickAssemblyProduct(m_app, assemblyRow(), this);
    });
    connect(m_txt7, &QLineEdit::editingFinished, this, [this] {
        if (Edstu != 0 && !m_txt7->text().trimmed().isEmpty())
            m_txt9->setText(GoodsName(m_app.CurrentDatabase, m_txt7->text().trimmed()));
    });
}

void D1::editStateChanged()
{
    const bool editing = Edstu != 0;
    for (QLineEdit* b : {m_txt7, m_txt8, m_txt9})
        b->setReadOnly(!editing);
    for (QPushButton* b : {m_cmdZZQuery, m_cmdRfSL})
        b->setVisible(editing && m_assemblies);
    if (Edstu == 1) {
        for (QLineEdit* b : {m_txt7, m_txt8, m_txt9})
            b->clear();
        OldZZCP.clear();
    } else if (Edstu == 2) {
        OldZZCP = m_txt7->text().trimmed();
    }
}

void D1::documentShown(const StockDoc* doc)
{
    m_labDW10->setText(QStringLiteral("件"));
    if (Edstu == 1)
        return;
    // An issue is valued at cost: its amount box totals the lines as they are shown.
    if (policy().department() && doc && !doc->lines.isEmpty())
        lines().sumTotals();
    // The assembly row shows the document's list row, as the header boxes do.
    m_txt7->setText(listCell(ListField::AssemblyProduct));
    m_txt8->setText(listCell(ListField::AssemblyQty));
    m_txt9->setText(listCell(ListField::AssemblyName));
}

std::optional<QString> D1::boxOfField(ListField field) const
{
    // The assembly row's boxes. A saved row lists the product box as it stands; the document
    // stores the product whose structure filled its lines, none when no fill took one.
    if (field == ListField::AssemblyProduct)
        return m_txt7->text();
    if (field == ListField::AssemblyQty)
        return m_txt8->text();
    if (field == ListField::AssemblyName)
        return m_txt9->text();
    return StockDocForm::boxOfField(field);
}

void D1::fillHeaderExtras(StockDocHeader& head) const
{
    head.assemblyProduct = OldZZCP;
    head.assemblyQty = AssemblyQuantity(m_txt8->text());
    head.assemblyName = m_txt9->text();
}

bool D1::AutoCk(const QString& tmpRq, const QString& tmpBm, RecordSet& tmpMx)
{
    // Only a browsing window builds one: a document being edited keeps its list row.
    if (Edstu != 0)
        return false;
    const MessageScope command(this);
    // The cover and the flag stand for the whole run, also while its steps' messages show.
    const AutoCkScope scope(m_autoCkCover, Interactive);
    // From the save's first check to the audit's end the window takes no input, as under its
    // own save and audit, also while their questions and refusals are shown; the strip before
    // them leaves it as it is.
    std::optional<BusyWindow> disabled;
    AutoCkResult result;
    try {
        // The save's questions on the date are the operator's to answer, as in the window's own save.
        AutoCkSteps steps;
        steps.confirm = [](const QString& question) {
            return MsgBox(question, MB::YesNo | MB::Question) == MB::Yes;
        };
        // A record the strip refuses is told as the strip tells it; the run goes on.
        steps.tell = [](const QString& text, const QString& title) {
            MsgBox(text, MB::OKOnly | MB::Information, title);
        };
        steps.saving = [this, &disabled] { disabled.emplace(this, BusyWindow::Pointer::AsItIs); };
        // The posting walks the goods' later lines: the hourglass shows it, as on the
        // window's own audit. The questions and messages before it keep the arrow.
        steps.audit = [this](const QString& number) {
            BusyPointer busy;
            return AuditStockDocAnswer(m_app, policy(), number);
        };
        result = ::AutoCk(m_app, policy(), caption(), tmpRq, tmpBm, tmpMx, steps);
    } catch (const DbError& e) {
        result.refusal = e.description();
    }
    // A saved document is the list's current row, audited or not, before the audit's refusal shows.
    if (!result.number.isEmpty())
        ListAddedDocument(result.number);
    if (!result.refusal.isEmpty()) {
        if (!result.notice.isEmpty())
            MsgBox(result.notice, MB::OKOnly | MB::Information, QString());
        MsgBox(result.refusal, MB::OKOnly | MB::Information, result.title);
        return false;
    }
    return true;
}
