#include "platform/MemoEdit.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextBlock>
#include <QTextLayout>

MemoEdit::MemoEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{}

QVariant MemoEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // Qt answers true for a read-only QPlainTextEdit; the input method would
    // then compose over it and commit into it.
    if (query == Qt::ImEnabled)
        return isEnabled() && !isReadOnly();
    return QPlainTextEdit::inputMethodQuery(query);
}

QString MemoEdit::preeditText() const
{
    const QTextLayout *layout = textCursor().block().layout();
    return layout ? layout->preeditAreaText() : QString();
}

void MemoEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        event->accept();
        return;
    }
    const bool wasComposing = !preeditText().isEmpty();
    QPlainTextEdit::inputMethodEvent(event);
    // Qt's IBus plug-in (Qt 6.4 and 6.8 alike) keeps the last pre-edit the
    // engine sent and commits it at the next focus change; an engine that
    // hides a cancelled pre-edit rather than emptying it would see it come
    // back. A reset makes the plug-in forget.
    if (wasComposing && event->commitString().isEmpty() && preeditText().isEmpty() && hasFocus())
        QGuiApplication::inputMethod()->reset();
}

void MemoEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ReadOnlyChange) {
        setAttribute(Qt::WA_InputMethodEnabled, !isReadOnly());
        if (isReadOnly() && !preeditText().isEmpty()) {
            QInputMethodEvent clear;
            QPlainTextEdit::inputMethodEvent(&clear);
        }
    }
    QPlainTextEdit::changeEvent(event);
}
