#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

// A modal dialog runs a loop of its own: a test reaches it only from a timer
// that fires inside that loop. Every test that drives a real modal dialog or
// box goes through these.

/// Runs `act` on the next modal widget once it is open; `act` must close it.
/// Fails the test when none opens within `timeoutMs` while the test still runs;
/// a watch left over from a test that has ended stops without acting.
void WhenModal(const std::function<void(QWidget *)> &act, int timeoutMs = 10000);

/// As WhenModal(), for a modal widget of class `Dialog`: any other one fails
/// the test and is closed.
template <typename Dialog>
void WhenModal(const std::function<void(Dialog *)> &act, int timeoutMs = 10000)
{
    WhenModal(
        [act](QWidget *modal) {
            if (auto *dialog = qobject_cast<Dialog *>(modal)) {
                act(dialog);
                return;
            }
            const QByteArray seen = QByteArray("a modal ") + modal->metaObject()->className() + " opened, not a "
                + Dialog::staticMetaObject.className();
            QTest::qFail(seen.constData(), __FILE__, __LINE__);
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            else
                modal->close();
        },
        timeoutMs);
}

/// Answers a message box as a user does: "Esc" presses Escape, "close" uses
/// the close box, anything else clicks the button whose text starts with it.
void AnswerBox(QMessageBox *box, const QString &how);

/// Closes the next modal dialog as Cancel does, noting its class name in `*seen`.
void RejectNextModal(QString *seen = nullptr);

/// exec()'s result when the steps left the dialog open and the test ended it.
constexpr int kLeftOpen = 99;

/// Runs the modal loop of `dialog`; inside it does `steps`, then ends it with
/// kLeftOpen if the dialog is still open (a failed check must not leave the
/// loop running). Returns exec()'s result.
int ExecWhile(QDialog &dialog, const std::function<void()> &steps);
