#include "support/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

void WhenModalDialogOpens(const std::function<void(QDialog *)> &action, int timeoutMs)
{
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action, timeoutMs] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        } else if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

void RejectNextModalDialog(QString *seen)
{
    WhenModalDialogOpens([seen](QDialog *dialog) {
        if (seen)
            *seen = QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
}
