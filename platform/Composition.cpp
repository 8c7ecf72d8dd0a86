#include "platform/Composition.h"

#include "platform/MemoEdit.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QWidget>

namespace {

/// Holds back what an input method sends to a widget while it lives.
class InputMethodEventsHeldBack final : public QObject
{
public:
    explicit InputMethodEventsHeldBack(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    ~InputMethodEventsHeldBack() override { m_widget->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::InputMethod; }

private:
    QWidget *m_widget;
};

} // namespace

void Composition::SettleComposition(QWidget *widget, CompositionEnd end)
{
    if (!widget)
        return;
    auto *memo = qobject_cast<MemoEdit *>(widget);
    // The input method composes for the focus object only.
    if (widget->hasFocus()) {
        QInputMethod *inputMethod = QGuiApplication::inputMethod();
        if (end == CompositionEnd::Drop) {
            InputMethodEventsHeldBack heldBack(widget);
            inputMethod->reset();
        } else {
            // With nothing shown there is nothing to commit, only a cancelled
            // composition an input method may still hold.
            if (!memo || !memo->preeditText().isEmpty())
                inputMethod->commit();
            inputMethod->reset();
        }
    }
    // Without an input method that settles it (or none at all), the memo
    // settles what it shows itself.
    if (memo && !memo->preeditText().isEmpty()) {
        QInputMethodEvent settle;
        if (end == CompositionEnd::Commit)
            settle.setCommitString(memo->preeditText());
        QCoreApplication::sendEvent(memo, &settle);
    }
}
