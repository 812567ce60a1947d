/*
 * Sets up the document benches and the helpers they share. RunDocumentBench builds an offscreen
 * QApplication, a book path in a temporary directory and the spec from the command line, then
 * opens the book in an App and hands both to the job. A DbError ends the bench with exit code 1;
 * otherwise the exit code comes from the paired-jobs check. TimeAudits alternates cold and warm
 * runs of the program's audit and unaudit with the least work's, and on its first run compares the
 * figures each side left, through postedFigures.
 */
#include "DocumentBench.h"

#include "core/App.h"
#include "core/Kinds.h"
#include "documents/common/StockDocService.h"
#include "platform/Database.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

int RunDocumentBench(int argc, char** argv, const char* name, int defaultLines,
                     const std::function<void(App&, const DocumentBench&)>& job)
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir dir;
    DocumentBench bench;
    bench.name = name;
    bench.book = dir.filePath(QStringLiteral("book.vxs"));
    BookSpec spec;
    spec.goods = 5000;
    spec.lines = defaultLines;
    bench.spec = BookSpecFromArguments(argc, argv, spec);
    // Set after the arguments are read, so documents always have ten lines whatever the command
    // line says.
    bench.spec.linesPerDocument = 10;
    bench.runs = RunsFromArguments(argc, argv);
    try {
        // The App lives inside the try, so it is destroyed before `dir` removes the book's
        // directory at return.
        App app;
        OpenDocumentBenchBook(app, bench.book, bench.spec);
        job(app, bench);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s: %s %s\n", name, e.what(), qPrintable(e.technical()));
        return 1;
    }
    // The result is 1 when any paired job's least work made other cells, else 0.
    return PairedExitCode();
}

void Require(const QString& refused, const char* what)
{
    if (!refused.isEmpty())
        throw DbError(-1, QStringLiteral("%1: %2").arg(QString::fromUtf8(what), refused));
}

// Path and password are read before closing, and the same file is opened again with an empty page
// cache.
void ReopenCold(Database& db)
{
    const QString path = db.path();
    const QString password = db.password();
    db.close();
    db.open(path, password);
}

double BestOf(int runs, const std::function<void()>& job)
{
    // Starts huge so the first timing always replaces it; with `runs` 0 this value is returned as
    // is.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        job();
        best = std::min(best, Seconds(t));
    }
    return best;
}

QString BenchCustomer(Database& db)
{
    // The customer with the lowest code among units of the customer kind.
    const QString customer =
        db.scalar(QStringLiteral("SELECT F1 FROM TA1 WHERE LB = ? ORDER BY F1 LIMIT 1"), {code(UnitKind::Customer)})
            .toString();
    if (!customer.isEmpty())
        return customer;
    // With no customer yet, a fixed one coded KH001 is added and used.
    db.execute(QStringLiteral("INSERT INTO TA1 (F1, F2, LB, NK) VALUES ('KH001', '客户', ?, 0)"),
               {code(UnitKind::Customer)});
    return QStringLiteral("KH001");
}

StockDoc BenchDocument(const BookSpec& spec, const QString& number, const QString& unit, const QDate& date,
                       quint32 seed, int count, bool drawQty, const std::function<bool(const StockDocLine&)>& accept)
{
    // A fixed seed draws the same document on every run.
    QRandomGenerator rng(seed);
    StockDoc doc;
    doc.head.number = number;
    doc.head.date = date;
    doc.head.unitCode = unit;
    QSet<QString> taken;
    // Each goods appears at most once, so `count` must not exceed the goods that `accept` lets
    // through.
    while (doc.lines.size() < count) {
        StockDocLine l;
        l.goods = BookGoodsCode(int(rng.bounded(spec.goods)));
        l.attr = BookAttributeValue(int(rng.bounded(spec.attributeValues)));
        // bounded(20) gives 0 to 19, so 1 to 20 pieces.
        l.qty = drawQty ? 1 + rng.bounded(20) : 1;
        // bounded(5000)/100.0 gives 0.00 to 49.99, so for example 1234 makes a price of 13.34.
        l.price = 1 + rng.bounded(5000) / 100.0;
        l.amount = l.qty * l.price;
        // A drawn line that repeats a goods or is refused is dropped, but its draws still advance
        // the generator.
        if (taken.contains(l.goods) || (accept && !accept(l)))
            continue;
        taken.insert(l.goods);
        doc.lines << l;
    }
    return doc;
}

AuditTimes& AuditTimes::operator+=(const AuditTimes& other)
{
    audit += other.audit;
    unaudit += other.unaudit;
    leastAudit += other.leastAudit;
    leastUnaudit += other.leastUnaudit;
    lines += other.lines;
    differing += other.differing;
    figures += other.figures;
    return *this;
}

void PrintBeside(const char* label, const JobTimes& job, const JobTimes& least)
{
    // Each ratio is program time over least-work time.
    std::printf("%s cold %.3f s = %.2f x least work (%.3f s), warm %.3f s = %.2f x (%.3f s)\n", label, job.cold,
                job.cold / least.cold, least.cold, job.warm, job.warm / least.warm, least.warm);
}

namespace {

// The figures an audit of `number` left: see TimeAudits.
std::vector<double> postedFigures(Database& db, const QString& number)
{
    // The document's posting key; lines of its goods at or after the key are the ones an audit
    // re-posts.
    std::vector<double> figures;
    const QString key = db.scalar(QStringLiteral("SELECT SRT FROM TB1 WHERE F1 = ?"), {number}).toString();
    // Six running columns per line in rowid order, then three stored figures per goods in code
    // order, so both audits give sequences compared position by position.
    Statement lines(db, QStringLiteral("SELECT S6, S7, S8, K6, K7, K8 FROM TB11 WHERE F1 IN (SELECT F1 FROM TB11 "
                                       "WHERE F0 = ?) AND SRT >= ? ORDER BY rowid"));
    lines.bindAll({number, key});
    while (lines.step())
        for (int c = 0; c < 6; ++c)
            figures.push_back(lines.real(c));
    Statement goods(db, QStringLiteral("SELECT F7, F8, Fje FROM TA4 WHERE F1 IN (SELECT F1 FROM TB11 WHERE F0 = ?) "
                                       "ORDER BY F1"));
    goods.bindAll({number});
    while (goods.step())
        for (int c = 0; c < 3; ++c)
            figures.push_back(goods.real(c));
    return figures;
}

}  // namespace

void PrintFiguresCheck(const AuditTimes& times)
{
    std::printf("    the least work left %d of %d figures otherwise than the audit\n", times.differing, times.figures);
}

AuditTimes TimeAudits(Database& db, const QString& number, const std::function<void()>& audit,
                      const std::function<void()>& unaudit, const std::optional<QDate>& stockDate, bool attributeOn,
                      int runs)
{
    AuditTimes times;
    QElapsedTimer t;
    // Even runs are cold, and the book is reopened before each of their four jobs; odd runs are
    // warm.
    for (int run = 0; run < 2 * runs; ++run) {
        const bool cold = run % 2 == 0;
        auto timed = [&](JobTimes& into, const std::function<void()>& job) {
            if (cold)
                ReopenCold(db);
            t.start();
            job();
            into.keep(Seconds(t), cold);
        };
        int lines = 0;
        timed(times.audit, audit);
        std::vector<double> audited;
        // The program's figures are taken before the unaudit clears the document's keys.
        if (run == 0)
            audited = postedFigures(db, number);
        // The unaudit comes before the least audit, which needs the document saved and unaudited
        // again.
        timed(times.unaudit, unaudit);
        timed(times.leastAudit, [&] {
            LeastWorkAudit(db, number, QStringLiteral("系统管理员"), stockDate, attributeOn, &lines);
        });
        if (run == 0) {
            const std::vector<double> least = postedFigures(db, number);
            times.figures = int(audited.size());
            // A difference in length counts as that many differing figures: 120 against 114 gives
            // 6.
            times.differing = int(std::max(audited.size(), least.size()) - std::min(audited.size(), least.size()));
            for (size_t i = 0; i < std::min(audited.size(), least.size()); ++i)
                // Equal to 15 significant digits, as the program stores the goods' figures.
                times.differing +=
                    std::fabs(audited[i] - least[i]) > 1e-12 * std::max(1.0, std::fabs(audited[i])) ? 1 : 0;
        }
        timed(times.leastUnaudit, [&] {
            int ignored = 0;
            LeastWorkUnaudit(db, number, attributeOn, &ignored);
        });
        // The line count of the last run's least audit.
        times.lines = lines;
    }
    return times;
}
