#pragma once
// Several Qt Test classes share one executable per test folder. Each class
// registers itself; CTest runs them one at a time as `<exe> <Class>`.
#include <QMetaObject>
#include <QObject>
#include <QStringList>
#include <functional>

// `listed` classes run when no class is named; an unlisted one only when named
// (a class kept to fail on purpose, run as a child by the test of the support).
void RegisterTestClass(const char* name, std::function<QObject*()> make, bool listed = true);

// Runs one method of a test object as Qt Test calls it; when a test function
// (and the class's cleanup()) has returned, it ends the function's run: its
// watchers go, and a modal window or popup still open is closed and named in a
// failure (EndTestRun in Popups.h).
void RunTestMethod(const QMetaObject& real, QObject* test, QMetaObject::Call call, int id, void** args);

// A test class as the runner makes it: the class itself, with its own slots,
// name and everything, except that Qt Test reaches its methods through
// RunTestMethod. So every class gets the same end of each test function
// without a line of its own.
template <class T>
class RunEnded final : public T {
public:
    const QMetaObject* metaObject() const override { return &meta(); }

private:
    static void call(QObject* test, QMetaObject::Call c, int id, void** args)
    {
        RunTestMethod(T::staticMetaObject, test, c, id, args);
    }
    static const QMetaObject& meta()
    {
        static const QMetaObject m = [] {
            QMetaObject copy = T::staticMetaObject;
            copy.d.static_metacall = &RunEnded::call;
            return copy;
        }();
        return m;
    }
};

#define VX_REGISTER_TEST(Class)                                                                            \
    static const bool vx_registered_##Class =                                                              \
        (RegisterTestClass(#Class, [] { return static_cast<QObject*>(new RunEnded<Class>); }), true);
// A class run only when named: not a test of its own (no CTest test is made for it).
#define VX_REGISTER_UNLISTED_TEST(Class)                                                                   \
    static const bool vx_registered_##Class =                                                              \
        (RegisterTestClass(#Class, [] { return static_cast<QObject*>(new RunEnded<Class>); }, false), true);

// A job the test executable runs as a child of itself, for tests that stop a
// child process at chosen moments: `<exe> --child-job <name> <args...>` runs
// the job inside the same QApplication set-up and exits with its result.
void RegisterChildJob(const char* name, std::function<int(const QStringList& args)> job);
// The arguments that make this test executable run the job `name`.
QStringList ChildJobArguments(const QString& name, const QStringList& args);

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and the user settings at a new
// empty home in `folder`; done before each test class, so settings a class
// saved never reach the next one run in the same process.
void UseFreshHome(const QString& folder);
// XDG_DATA_HOME of the running test class outside any fixture.
QByteArray TestClassDataHome();

// How long a test may still wait for a window, a condition or a child
// process: until shortly before the runner reports a hang, the whole time the
// test may still run. A slow machine then makes a test slow, never red, and a
// test that truly hangs is still named by the hang report. Ten minutes when
// the test runs by hand, without a runner's limit.
int TestWaitMs();
