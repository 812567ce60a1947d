#pragma once
// The automatic outbound document: from a date, a counter-party code and goods
// codes with quantities, one new outbound document of the window's type is
// built, saved and audited, as the operator would do with add, the quick-entry
// strip, save and audit.
//
// Each record goes through the strip on its own: a record the strip refuses (an
// unknown goods code, a shortage of a line it increases) is told as the strip
// tells it, and the run goes on with the next record. The save and the audit are
// two steps, as the operator's: the save (the number and the whole document) is
// one transaction, the audit another, which posts the document just saved and no
// other. A refused step before the save (no edit right, a stocktaking in
// progress, a bad date or unit, no line, a refused save) leaves the books as they
// were; a refused or failed audit leaves the saved document unaudited and the
// books as the save left them. Either comes back as the message to show.

#include "documents/common/StockDocService.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class RecordSet;
struct App;

// What the caller may put in place of the shared steps.
struct AutoCkSteps {
    // The line the quick-entry strip makes of a goods code on the document date
    // (name, unit, proposed price); nullopt for an unknown code. Default: GoodsForLine.
    std::function<std::optional<StockDocLine>(const QString& code, const QDate& date)> lineFor;
    // Posts the saved document, answering what the audit answers (refusal "" = posted).
    // Default: AuditStockDocAnswer, whose policy checks the stock of the lines on the
    // document date before anything is written. A window puts its hourglass around it.
    std::function<AuditedDoc(const QString& number)> audit;
    // The save's questions on a future date or a year far from today's; true goes on.
    // Default: no (the document is not made).
    std::function<bool(const QString& question)> confirm;
    // Tells why the strip refused a record, with the strip's title, as the strip shows it;
    // the run goes on. Default: nothing is told.
    std::function<void(const QString& text, const QString& title)> tell;
    // Called once the strip is done, as the save begins its checks (the date questions come
    // after it). Default: nothing.
    std::function<void()> saving;
};

struct AutoCkResult {
    QString number;   // the new saved document; "" when nothing was saved
    // "" when the document was saved and audited; else the message to show: why nothing was
    // saved (no number), or why the saved document stays unaudited (a number).
    QString refusal;
    // Its title: empty for a missing right, a stocktaking in progress and a stock refusal,
    // "提示" for the save's checks, as the window's own commands show them.
    QString title = QStringLiteral("提示");
    QString notice;   // a check's own message, shown before the refusal in a box of its own
};

// Builds, saves and audits one outbound document dated `tmpRq` (a date text) for the
// unit `tmpBm` ("code" or "code.name") with the records of `tmpMx` from its current
// record to its end (field 0 goods code, field 1 quantity); leaves `tmpMx` at its end.
// A record with an empty code or a zero quantity adds nothing; a code already on a
// line adds its quantity to that line (checked against the stock of the day); a
// record the strip refuses is told (steps.tell) and adds nothing. The
// number is the next one of today for the type `typeName`. Throws DbError for a
// failure before the document is saved; a failing audit comes back as its refusal.
AutoCkResult AutoCk(App& app, const StockDocPolicy& policy, const QString& typeName, const QString& tmpRq,
                    const QString& tmpBm, RecordSet& tmpMx, const AutoCkSteps& steps = {});

// The window's cover while AutoCk runs: the frame AutoCkFrm with the label LabInfo
// "请稍候……" on `clientArea`, the window's client area below its menu bar (the menus
// stay uncovered), hidden until a scope shows it.
QWidget* MakeAutoCkCover(QWidget* clientArea);

// While alive: the window's Interactive flag off and the cover shown over the whole
// client area it stands on. Its end hides the cover and turns Interactive on again,
// also when a step throws.
class AutoCkScope {
public:
    AutoCkScope(QWidget* cover, bool& interactive);
    ~AutoCkScope();
    AutoCkScope(const AutoCkScope&) = delete;
    AutoCkScope& operator=(const AutoCkScope&) = delete;

private:
    QWidget* m_cover;
    bool& m_interactive;
};
