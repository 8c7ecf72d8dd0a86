#pragma once

#include <QObject>
#include <QTimer>

class QFileSystemWatcher;

/// Tells when "board.txt" in the current folder may have changed: written in
/// place, replaced by a rename (as editors save), created or removed by any
/// program. A burst of changes is told once, after it has settled.
class BoardWatcher : public QObject
{
    Q_OBJECT
public:
    explicit BoardWatcher(QObject *parent = nullptr);

    /// Starts watching the file and the current folder.
    void start();

signals:
    /// `written` is true when the file itself was written, so that a
    /// look at its entry alone cannot be trusted to show the change.
    void changed(bool written);

private:
    void rewatch();

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer m_settle;
    bool m_written = false;
};
