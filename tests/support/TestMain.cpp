// main() of every test executable: runs the registered test class named by
// the first argument, or all of them. HOME and the XDG folders point into a
// temporary folder, so user settings and data folders never touch the
// developer's own; each class gets a fresh one, so that all classes in one
// process start as clean as each one run alone.
#include "support/Popups.h"
#include "support/TestRegistry.h"

#include "platform/ChineseUi.h"
#include "platform/DesignFont.h"
#include "platform/Messages.h"
#include "platform/PasswordStars.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <thread>

namespace {
struct Registered {
    std::function<QObject*()> make;
    bool listed = true;
};
std::map<QString, Registered>& registry()
{
    static std::map<QString, Registered> r;
    return r;
}
std::map<QString, std::function<int(const QStringList&)>>& childJobs()
{
    static std::map<QString, std::function<int(const QStringList&)>> jobs;
    return jobs;
}

const QString ChildJobSwitch = QStringLiteral("--child-job");

QByteArray& classDataHome()
{
    static QByteArray home = qgetenv("XDG_DATA_HOME");
    return home;
}

// Messages outside any MessageScript. A real message box in a headless test
// waits for a click that never comes, so the whole test executable hangs
// until CTest kills it; instead the message fails the running test and is
// answered as a clerk backing out would (No, Cancel or OK), so the test
// goes on to its end and its windows close.
class UnscriptedMessages : public MessageSink {
public:
    int msgBox(const QString& text, int style, const QString&) override
    {
        fail(text);
        switch (style & 7) {
        case MB::YesNo:
        case MB::YesNoCancel:
            return MB::No;
        case MB::OKCancel:
        case MB::RetryCancel:
            return MB::Cancel;
        case MB::AbortRetryIgnore:
            return MB::Abort;
        default:
            return MB::OK;
        }
    }
    InputAnswer inputBox(const QString& prompt, const QString&, const QString&) override
    {
        fail(prompt);
        return {};
    }

private:
    static void fail(const QString& text)
    {
        const QString what = QStringLiteral("message outside a MessageScript: \"%1\"").arg(text);
        if (QTest::currentTestFunction())
            QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        else
            qCritical("%s", qPrintable(what));
    }
};

// Warnings that mark a fault of the program, not of the test: QString::arg on a
// text without a place for its argument shows the clerk a wrong text. QTest puts
// its own message handler in place while it runs a class, so the class's log is
// also written to a file and read back when the class is done; each such warning
// fails the class.
const QStringList ProgramFaultWarnings{QStringLiteral("QString::arg: ")};

int programFaultWarnings(const QString& className, const QString& logPath)
{
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    int found = 0;
    // A failure's lines (its FAIL! line and the indented ones after it), repeated after the
    // class's totals: a long log shown only by its head and tail still names what failed.
    QStringList failed;
    bool inFailure = false;
    while (!log.atEnd()) {
        const QString raw = QString::fromUtf8(log.readLine());
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("FAIL!")) || line.startsWith(QLatin1String("XPASS")))
            inFailure = true;
        else if (!raw.startsWith(QLatin1Char(' ')))
            inFailure = false;
        if (inFailure)
            failed << raw.chopped(raw.endsWith(QLatin1Char('\n')) ? 1 : 0);
        for (const QString& warning : ProgramFaultWarnings)
            if (line.startsWith(QLatin1String("QWARN")) && line.contains(warning)) {
                std::printf("FAIL!  : %s warned of a fault of the program: %s\n", qPrintable(className),
                            qPrintable(line));
                ++found;
            }
    }
    if (!failed.isEmpty())
        std::printf("Failures of %s, again:\n%s\n", qPrintable(className), failed.join(QLatin1Char('\n')).toLocal8Bit().constData());
    std::fflush(stdout);
    log.close();
    log.remove();
    return found;
}

// A modal window nobody answers, in a test that has not failed, is closed
// and named after this long (a test's own answers come within moments).
constexpr int UnansweredLimitMs = 60000;

// The class running now, for the hang report.
QString& runningClass()
{
    static QString name;
    return name;
}

QElapsedTimer& sinceStart()
{
    static QElapsedTimer t;
    return t;
}

std::atomic<bool> hangReported{false};

void PrintHang(const QString& line)
{
    std::printf("HANG   : %s\n", qPrintable(line));
    std::fflush(stdout);
}

QString RunningFunction()
{
    const char* function = QTest::currentTestFunction();
    const char* tag = QTest::currentDataTag();
    return QStringLiteral("%1::%2(%3)")
        .arg(runningClass(), QString::fromLatin1(function ? function : "(between functions)"),
             QString::fromLatin1(tag ? tag : ""));
}

// A test that runs into the runner's limit tells where it stood before it is
// ended: the test function, and the windows open with the one that holds it.
void ReportHangAndAbort(int limitSeconds)
{
    hangReported = true;
    PrintHang(QStringLiteral("%1 still runs after %2 s; the limit is %3 s")
                  .arg(RunningFunction())
                  .arg(sinceStart().elapsed() / 1000)
                  .arg(limitSeconds));
    if (QWidget* popup = QApplication::activePopupWidget())
        PrintHang(QStringLiteral("open popup: %1").arg(WindowName(popup)));
    if (QWidget* modal = QApplication::activeModalWidget())
        PrintHang(QStringLiteral("active modal window: %1").arg(WindowName(modal)));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            PrintHang(QStringLiteral("open window: %1%2%3")
                          .arg(WindowName(w), w->isModal() ? QStringLiteral(", modal") : QString(),
                               w->isActiveWindow() ? QStringLiteral(", active") : QString()));
    std::abort();
}

// VX_TEST_TIMEOUT is the runner's limit in seconds (CTest's TIMEOUT); none
// when a test is run by hand.
std::optional<qint64> RunnerLimitMs()
{
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("VX_TEST_TIMEOUT", &ok);
    if (!ok || limit <= 0)
        return std::nullopt;
    return qint64(limit) * 1000;
}

// When the hang is reported: some seconds before the runner's limit.
qint64 HangReportAtMs(qint64 limitMs)
{
    return limitMs - std::clamp<qint64>(limitMs / 20, 4000, 30000);
}

// Some seconds before the runner's limit the event loop reports the hang and
// ends the process; a thread does it when the event loop no longer turns.
// Qt Test's own limit per function is put beyond it, so the report with the
// windows comes first.
void ArmHangReport()
{
    const std::optional<qint64> runnerLimit = RunnerLimitMs();
    if (!runnerLimit)
        return;
    const int limit = int(*runnerLimit / 1000);
    const qint64 limitMs = *runnerLimit;
    const qint64 reportAt = HangReportAtMs(limitMs);
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(limitMs + 60000));
    QTimer::singleShot(std::chrono::milliseconds(reportAt), Qt::PreciseTimer, qApp, [limit] { ReportHangAndAbort(limit); });
    std::thread([reportAt, limitMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds((reportAt + limitMs) / 2));
        if (hangReported) {
            std::this_thread::sleep_for(std::chrono::milliseconds((limitMs - reportAt) / 4));
        } else {
            PrintHang(QStringLiteral("%1 still runs and its event loop does not turn").arg(RunningFunction()));
        }
        std::abort();
    }).detach();
}

}  // namespace

void RunTestMethod(const QMetaObject& real, QObject* test, QMetaObject::Call call, int id, void** args)
{
    real.d.static_metacall(test, call, id, args);
    if (call != QMetaObject::InvokeMetaMethod)
        return;
    // A test function's run ends after the class's cleanup(), when it has
    // one; initTestCase() and cleanupTestCase() have none.
    const QByteArray name = real.method(real.methodOffset() + id).name();
    const char* function = QTest::currentTestFunction();
    const bool ownCase = name == "initTestCase" || name == "cleanupTestCase";
    const bool hasCleanup = real.indexOfMethod("cleanup()") >= 0;
    if (function && name == function ? (ownCase || !hasCleanup) : name == "cleanup")
        EndTestRun();
}

int TestWaitMs()
{
    // Run by hand, a test has no runner's limit: ten minutes stand for one.
    constexpr qint64 ByHandMs = 600000;
    const std::optional<qint64> limit = RunnerLimitMs();
    const qint64 left = limit ? HangReportAtMs(*limit) - sinceStart().elapsed() : ByHandMs;
    // A wait asked for right at the limit still gets a moment: the hang
    // report, not a zero wait, is what ends such a test.
    return int(std::max<qint64>(left, 1000));
}

QByteArray TestClassDataHome()
{
    return classDataHome();
}

// QSettings reads its user folder once per process, so it is told directly.
void UseFreshHome(const QString& folder)
{
    const QString config = folder + QStringLiteral("/.config");
    const QString data = folder + QStringLiteral("/.local/share");
    QDir().mkpath(config);
    QDir().mkpath(data);
    qputenv("HOME", QFile::encodeName(folder));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    classDataHome() = QFile::encodeName(data);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config);
}

void RegisterChildJob(const char* name, std::function<int(const QStringList& args)> job)
{
    childJobs()[QString::fromLatin1(name)] = std::move(job);
}

QStringList ChildJobArguments(const QString& name, const QStringList& args)
{
    return QStringList{ChildJobSwitch, name} + args;
}

void RegisterTestClass(const char* name, std::function<QObject*()> make, bool listed)
{
    registry()[QString::fromLatin1(name)] = Registered{std::move(make), listed};
}

int main(int argc, char** argv)
{
    sinceStart().start();
    // A child job keeps its parent test's folders: it may be killed, and
    // would leave its own behind.
    const bool childJob = argc >= 3 && ChildJobSwitch == QString::fromLocal8Bit(argv[1]);
    classDataHome();  // a child job's own, as its parent gave it
    std::optional<QTemporaryDir> home;
    if (!childJob) {
        home.emplace();
        UseFreshHome(home->path());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // As the programs start: Qt's dialogs read a Chinese system locale.
    UseChineseSystemLocale();
    QApplication app(argc, argv);
    KeepChineseSystemLocale();
    app.setApplicationName(QStringLiteral("Vorlixstore"));
    // The windows' face, as the programs set it: window tests measure the texts the clerk sees.
    UseDesignFont();
    UseStarPasswords();

    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == ChildJobSwitch) {
        const auto job = childJobs().find(args[2]);
        return job == childJobs().end() ? 2 : job->second(args.mid(3));
    }

    InstallMessages(std::make_unique<UnscriptedMessages>());
    ArmHangReport();
    bool limitOk = false;
    const int unanswered = qEnvironmentVariableIntValue("VX_UNANSWERED_LIMIT_MS", &limitOk);
    StartAnsweringUnattended(limitOk && unanswered > 0 ? unanswered : UnansweredLimitMs);

    QStringList wanted;
    QStringList passOn{QString::fromLocal8Bit(argv[0])};
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (passOn.size() == 1 && wanted.isEmpty() && registry().count(a))
            wanted << a;
        else
            passOn << a;
    }
    if (wanted.isEmpty())
        for (const auto& [name, entry] : registry())
            if (entry.listed)
                wanted << name;
    // A failed or timed-out test ends and is reported: Qt Test's crash
    // handler would hold the process under a debugger instead.
    if (!passOn.contains(QStringLiteral("-nocrashhandler")))
        passOn.insert(1, QStringLiteral("-nocrashhandler"));

    // The class's log goes to the console as always (unless the caller chose
    // its own outputs) and to a file read back for ProgramFaultWarnings.
    const bool ownOutputs = passOn.contains(QStringLiteral("-o"));
    int failures = 0;
    for (const QString& name : wanted) {
        // Settings a class saved (a paper form, the last operator) and its
        // user data never reach the next class.
        UseFreshHome(home->path() + QLatin1Char('/') + name);
        runningClass() = name;
        std::unique_ptr<QObject> test(registry()[name].make());
        const QString logPath = home->path() + QLatin1Char('/') + name + QStringLiteral(".log");
        QStringList args = passOn;
        args << QStringLiteral("-o") << logPath + QStringLiteral(",txt");
        if (!ownOutputs)
            args << QStringLiteral("-o") << QStringLiteral("-,txt");
        failures += QTest::qExec(test.get(), args);
        failures += programFaultWarnings(name, logPath);
        // A class that closed a main window asked the application to quit;
        // left standing, that request makes every later modal window's exec()
        // return at once. A turn of the application's own loop takes it.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    return failures == 0 ? 0 : 1;
}
