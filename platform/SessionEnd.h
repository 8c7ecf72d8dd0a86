#pragma once

#include <QObject>

#include <functional>

/// What the program may do when the session manager asks it to commit its
/// data before the session ends: ask the user (only once the manager allows
/// it), and cancel the end of the session.
class SessionEndRequest
{
public:
    virtual ~SessionEndRequest() = default;
    /// True when the program may ask the user now; the manager may make it
    /// wait for its turn first.
    virtual bool allowsInteraction() = 0;
    /// Asks the manager to cancel the log-out or shutdown.
    virtual void cancel() = 0;
    /// Done asking: the manager may go on with the others.
    virtual void release() = 0;
};

namespace SessionEnd {

/// Calls `commitData` on the event loop whenever the session manager (XSMP
/// on X11) asks the program to commit its data, and tells the manager never
/// to start the program again on its own: the log-on entry does that, in the
/// folder of the note.
void TakePartInSessionEnd(QObject *context, std::function<void(SessionEndRequest &)> commitData);

} // namespace SessionEnd
