/*
 * Runs test children in two ways. One starts a fresh copy of the test executable through QProcess
 * with "--child" first. The other forks and keeps a pipe whose single byte tells the parent the
 * work is under way. Either way, how the child ended comes back as a ChildOutcome.
 */
#include "support/ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Keeps writing after partial writes and retries on EINTR; any other error, or a write of nothing,
// ends it silently with the rest unwritten.
void WriteAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

} // namespace

void WriteReply(const QByteArray &reply)
{
    // Whatever stdio still buffers goes out before the reply, which is written to the descriptor
    // directly.
    std::fflush(stdout);
    WriteAll(STDOUT_FILENO, reply);
}

void ExitUnless(bool held, const char *what)
{
    if (held)
        return;
    // _exit skips exit handlers and static destructors; the status is 2.
    std::fprintf(stderr, "child: %s\n", what);
    std::fflush(stderr);
    ::_exit(2);
}

void StartTestChild(QProcess &process, const QStringList &arguments)
{
    // What the child says for people goes to the test's own log.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // TestMainWithChildren looks for "--child" as the first argument and passes the rest on.
    process.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
}

ChildOutcome WaitForTestChild(QProcess &process, int timeoutMs)
{
    ChildOutcome outcome;
    // A child that never started also gives false here, but it is not running, so timedOut stays
    // false.
    if (!process.waitForFinished(timeoutMs)) {
        outcome.timedOut = process.state() != QProcess::NotRunning;
        process.kill();
        process.waitForFinished(5000);
    }
    outcome.reply = process.readAllStandardOutput();
    // A timed-out child counts as not exited, whatever its status after the kill.
    outcome.exited = process.exitStatus() == QProcess::NormalExit && !outcome.timedOut;
    outcome.exitCode = outcome.exited ? process.exitCode() : -1;
    // For a child that a signal ended, QProcess gives the signal as its exit code.
    outcome.signal = outcome.exited || outcome.timedOut ? 0 : process.exitCode();
    return outcome;
}

ChildOutcome RunTestChild(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    StartTestChild(process, arguments);
    return WaitForTestChild(process, timeoutMs);
}

ForkedChild::ForkedChild(const std::function<void(const std::function<void()> &)> &work)
{
    // When pipe or fork fails, m_pid and m_readyFd stay -1: isRunning and waitUntilReady give
    // false.
    int fds[2];
    if (::pipe(fds) != 0)
        return;
    m_pid = ::fork();
    if (m_pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return;
    }
    if (m_pid == 0) {
        ::close(fds[0]);
        const int readyFd = fds[1];
        try {
            // Calling ready writes one byte, which waitUntilReady reads.
            work([readyFd] { WriteAll(readyFd, QByteArray(1, 'r')); });
        } catch (...) {
            ::_exit(3);
        }
        // No exit handlers, no static destructors: they belong to the test.
        ::_exit(0);
    }
    ::close(fds[1]);
    // With its write end closed here, a child that ends without calling ready leaves end of file,
    // so the read gives 0 and false at once.
    m_readyFd = fds[0];
}

ForkedChild::~ForkedChild()
{
    if (m_pid > 0)
        kill();
    if (m_readyFd >= 0)
        ::close(m_readyFd);
}

bool ForkedChild::waitUntilReady(int timeoutMs)
{
    if (m_readyFd < 0)
        return false;
    pollfd p{m_readyFd, POLLIN, 0};
    int ready = 0;
    do {
        // After an interruption the whole timeout starts again.
        ready = ::poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    char byte = 0;
    return ready > 0 && ::read(m_readyFd, &byte, 1) == 1;
}

QStringList ForkedChild::stopAndListOpenFiles()
{
    QStringList files;
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0)
        return files;
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child as well as an ended one.
    while (::waitpid(m_pid, &status, WUNTRACED) < 0 && errno == EINTR) {
    }
    if (!WIFSTOPPED(status)) {
        m_pid = -1; // it ended on its own and has been reaped
        return files;
    }
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(m_pid));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // readlink itself: a file open but not yet named reads "<folder>/#<inode> (deleted)".
        char target[4096];
        // readlink adds no terminating null, so only the n bytes it returned are taken.
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
        if (n > 0)
            files.append(QFile::decodeName(QByteArray(target, n)));
    }
    return files;
}

ChildOutcome ForkedChild::kill()
{
    ChildOutcome outcome;
    if (m_pid <= 0)
        return outcome;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    // The child is reaped; the destructor will not kill it again.
    m_pid = -1;
    return outcome;
}
