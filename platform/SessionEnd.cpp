/*
 * Hooks the application's session-manager signals: a save-state request only sets the restart hint
 * to never, and a commit-data request sets it too, then passes the caller's callback a wrapper
 * that forwards allowsInteraction, cancel and release to the QSessionManager. Both connections are
 * direct, so the callback runs within the emission; without session management the call does
 * nothing.
 */
#include "platform/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>

#ifndef QT_NO_SESSIONMANAGER

namespace {

class QtSessionEndRequest final : public SessionEndRequest
{
public:
    explicit QtSessionEndRequest(QSessionManager &manager)
        : m_manager(manager)
    {}
    bool allowsInteraction() override { return m_manager.allowsInteraction(); }
    void cancel() override { m_manager.cancel(); }
    void release() override { m_manager.release(); }

private:
    // Held by reference: the wrapper lives only for one commitDataRequest call.
    QSessionManager &m_manager;
};

void NeverRestart(QSessionManager &manager)
{
    manager.setRestartHint(QSessionManager::RestartNever);
}

} // namespace

void SessionEnd::TakePartInSessionEnd(QObject *context, std::function<void(SessionEndRequest &)> commitData)
{
    auto *application = qGuiApp;
    QObject::connect(application, &QGuiApplication::saveStateRequest, context, &NeverRestart, Qt::DirectConnection);
    QObject::connect(
        application, &QGuiApplication::commitDataRequest, context,
        [commitData = std::move(commitData)](QSessionManager &manager) {
            NeverRestart(manager);
            QtSessionEndRequest request(manager);
            commitData(request);
        },
        Qt::DirectConnection);
}

#else

void SessionEnd::TakePartInSessionEnd(QObject *, std::function<void(SessionEndRequest &)>) {}

#endif
