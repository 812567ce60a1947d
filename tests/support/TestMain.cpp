// main() of every test executable: runs the registered test class named by
// the first argument, or all of them. HOME and the XDG folders point into a
// temporary folder, so user settings and data folders never touch the
// developer's own; each class gets a fresh one, so that all classes in one
// process start as clean as each one run alone.
#include "support/TestRegistry.h"

#include "platform/ChineseUi.h"
#include "platform/Messages.h"
#include "platform/PasswordStars.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

namespace {
std::map<QString, std::function<QObject*()>>& registry()
{
    static std::map<QString, std::function<QObject*()>> r;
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
    while (!log.atEnd()) {
        const QString line = QString::fromUtf8(log.readLine()).trimmed();
        for (const QString& warning : ProgramFaultWarnings)
            if (line.startsWith(QLatin1String("QWARN")) && line.contains(warning)) {
                std::printf("FAIL!  : %s warned of a fault of the program: %s\n", qPrintable(className),
                            qPrintable(line));
                ++found;
            }
    }
    std::fflush(stdout);
    log.close();
    log.remove();
    return found;
}

}  // namespace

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

void RegisterTestClass(const char* name, std::function<QObject*()> make)
{
    registry()[QString::fromLatin1(name)] = std::move(make);
}

int main(int argc, char** argv)
{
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
    UseStarPasswords();

    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == ChildJobSwitch) {
        const auto job = childJobs().find(args[2]);
        return job == childJobs().end() ? 2 : job->second(args.mid(3));
    }

    InstallMessages(std::make_unique<UnscriptedMessages>());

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
        for (const auto& [name, make] : registry())
            wanted << name;

    // The class's log goes to the console as always (unless the caller chose
    // its own outputs) and to a file read back for ProgramFaultWarnings.
    const bool ownOutputs = passOn.contains(QStringLiteral("-o"));
    int failures = 0;
    for (const QString& name : wanted) {
        // Settings a class saved (a paper form, the last operator) and its
        // user data never reach the next class.
        UseFreshHome(home->path() + QLatin1Char('/') + name);
        std::unique_ptr<QObject> test(registry()[name]());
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
