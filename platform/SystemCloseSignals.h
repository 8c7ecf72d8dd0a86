#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

/// Turns the signals by which a session, a shutdown or a terminal asks the
/// program to end (SIGTERM, SIGHUP, SIGINT) into a call on the event loop, so
/// that the program closes the way it always does. The handler only writes a
/// byte to a pipe; everything else runs on the event loop. One at a time; the
/// former handlers come back when it goes.
class SystemCloseSignals : public QObject
{
    Q_OBJECT
public:
    explicit SystemCloseSignals(std::function<void()> closeRequested, QObject *parent = nullptr);
    ~SystemCloseSignals() override;

private:
    void drain();

    std::function<void()> m_closeRequested;
    QSocketNotifier *m_notifier = nullptr;
    int m_readFd = -1;
    int m_writeFd = -1;
};
