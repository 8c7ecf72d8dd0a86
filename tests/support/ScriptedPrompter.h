#pragma once

#include "platform/Prompter.h"

#include <QList>
#include <QString>

/// Answers message boxes from a queue and records every box it was shown.
/// Installs itself for its lifetime.
class ScriptedPrompter final : public Prompts::Prompter
{
public:
    struct Box
    {
        enum Kind { Message, Plain, Exception } kind;
        QString text;
        QString caption;
        unsigned flags;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    /// Queues the answer to the next question box (IDYES, IDNO, or IDCANCEL
    /// for a box that Esc leaves; anything else fails the test). A question
    /// with no answer queued fails the test (it is then answered IDNO).
    void answer(int result);

    int messageBox(const QString &text, const QString &caption, unsigned flags) override;
    void showMessage(const QString &text) override;
    void showException(const QString &text) override;

    const QList<Box> &boxes() const { return m_boxes; }
    /// The texts of all boxes shown, in order.
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

private:
    QList<int> m_answers;
    QList<Box> m_boxes;
};
