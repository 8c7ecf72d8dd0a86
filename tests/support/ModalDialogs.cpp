/*
 * Reaches a modal dialog from inside its own event loop by polling. WhenModal() arms a 10 ms timer
 * on qApp that hands the active modal widget to a callback, fails the test on timeout, and stops
 * quietly once a different test function or row is running. RejectNextModal() and ExecWhile()
 * build on it, and ExecWhile() arms the watch before exec() so that the callback fires inside that
 * loop.
 */
#include "support/ModalDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

/// The test function and row running now.
QByteArray RunningTest()
{
    const char *function = QTest::currentTestFunction();
    const char *row = QTest::currentDataTag();
    // A null function or tag becomes empty, so the key still compares: a watch started under
    // "f(a)" sees "f(b)" once the next row runs.
    return QByteArray(function ? function : "") + '(' + (row ? row : "") + ')';
}

} // namespace

void WhenModal(const std::function<void(QWidget *)> &act, int timeoutMs)
{
    // The timer is parented to qApp so it outlives the caller's scope. It deletes itself once it
    // acts, times out, or sees another test running.
    auto *poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    const QByteArray test = RunningTest();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, act, timeoutMs, test] {
        const bool sameTest = RunningTest() == test;
        QWidget *modal = sameTest ? QApplication::activeModalWidget() : nullptr;
        if (!modal && sameTest && clock->elapsed() <= timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (modal)
            act(modal);
        else if (sameTest)
            QTest::qFail(
                QByteArray("no modal dialog opened within " + QByteArray::number(timeoutMs) + " ms").constData(),
                __FILE__, __LINE__);
    });
    poll->start();
}

void RejectNextModal(QString *seen)
{
    WhenModal<QDialog>([seen](QDialog *dialog) {
        if (seen)
            *seen = QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
}

int ExecWhile(QDialog &dialog, const std::function<void()> &steps)
{
    const QPointer<QDialog> guarded(&dialog);
    WhenModal([guarded, steps](QWidget *modal) {
        if (modal != guarded)
            QTest::qFail("another modal widget opened before the dialog's own loop", __FILE__, __LINE__);
        steps();
        // steps() may close or destroy the dialog. The QPointer turns null on destruction, so
        // done(kLeftOpen) reaches only a live dialog that is still shown.
        if (guarded && guarded->isVisible())
            guarded->done(kLeftOpen);
    });
    return dialog.exec();
}

void AnswerBox(QMessageBox *box, const QString &how)
{
    if (how == u"Esc")
        QTest::keyClick(box, Qt::Key_Escape);
    else if (how == u"close")
        box->close();
    // The visibility check stops the loop from clicking again once Esc, close() or a first
    // matching button has closed the box.
    for (QAbstractButton *button : box->buttons()) {
        if (box->isVisible() && button->text().startsWith(how))
            button->click();
    }
}
