#pragma once

#include <QPlainTextEdit>

/// A multi-line text edit as the program's memos are. While it is read-only it
/// takes no text from an input method, and it tells the input method it takes
/// none, so keys reach it directly. A composition the user cancels is also
/// forgotten by the input method, so that no later commit brings it back.
class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MemoEdit(QWidget *parent = nullptr);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    /// The text being composed at the caret: shown, but not yet part of the text.
    QString preeditText() const;

protected:
    void inputMethodEvent(QInputMethodEvent *event) override;
    void changeEvent(QEvent *event) override;
};
