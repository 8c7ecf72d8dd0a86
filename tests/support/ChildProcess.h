#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

#include <sys/types.h>

class QProcess;

/// How a child process ended and what it wrote to its standard output.
struct ChildOutcome
{
    bool timedOut = false; // killed by the parent after the time allowed
    bool exited = false;   // ended through exit (else by a signal)
    int exitCode = -1;
    int signal = 0; // the signal that ended it
    QByteArray reply;
};

/// main() of a test executable whose tests start fresh copies of it as child
/// processes: started with "--child" and arguments, it runs `child` with
/// those arguments and writes what that returns to its standard output;
/// otherwise it runs the tests of `Test`.
template <typename Test, typename App>
int TestMainWithChildren(int argc, char *argv[], const std::function<QByteArray(const QStringList &)> &child);

/// Runs this test executable again as a child ("--child" `arguments`) and
/// waits for it; a child still running after `timeoutMs` is killed. A fresh
/// process, not a fork: forking a process whose Qt has threads of its own
/// leaves the child waiting for threads it does not have.
ChildOutcome RunTestChild(const QStringList &arguments, int timeoutMs = 30000);

/// Starts this test executable as a child like RunTestChild, without waiting.
void StartTestChild(QProcess &process, const QStringList &arguments);
/// Waits for a child started by StartTestChild; kills it after `timeoutMs`.
ChildOutcome WaitForTestChild(QProcess &process, int timeoutMs = 30000);

/// Writes `reply` whole to standard output (a child's answer).
void WriteReply(const QByteArray &reply);

/// In a child: ends it at once with status 2 when `held` is false, saying
/// `what` on standard error, so that the parent fails on the step the child
/// could not take instead of on what came of it later.
void ExitUnless(bool held, const char *what);

/// A forked child process that runs `work` until it is killed. Only for work
/// that is plain file input and output: nothing there may wait for a thread
/// of the parent. `work` calls the given function once it is under way.
class ForkedChild
{
public:
    explicit ForkedChild(const std::function<void(const std::function<void()> &ready)> &work);
    ~ForkedChild();
    ForkedChild(const ForkedChild &) = delete;
    ForkedChild &operator=(const ForkedChild &) = delete;

    bool isRunning() const { return m_pid > 0; }
    /// Waits until the child has called `ready`; false when it never does.
    bool waitUntilReady(int timeoutMs);
    /// Stops the child where it is (SIGSTOP) and returns the files it holds
    /// open at that moment, as /proc names them.
    QStringList stopAndListOpenFiles();
    /// SIGKILL, then waits for it; returns the child's end.
    ChildOutcome kill();

private:
    pid_t m_pid = -1;
    int m_readyFd = -1;
};

#include <QTest>

template <typename Test, typename App>
int TestMainWithChildren(int argc, char *argv[], const std::function<QByteArray(const QStringList &)> &child)
{
    App application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    const QStringList arguments = App::arguments();
    if (arguments.size() > 1 && arguments[1] == QLatin1String("--child")) {
        WriteReply(child(arguments.mid(2)));
        return 0;
    }
    Test test;
    return QTest::qExec(&test, argc, argv);
}
