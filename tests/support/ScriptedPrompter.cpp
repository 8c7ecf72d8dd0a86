#include "support/ScriptedPrompter.h"

#include "platform/ApplicationTitle.h"
#include "support/UnknownRow.h"

#include <QTest>

namespace {

/// A question the test did not expect: fails the running test function, or,
/// in a child process that runs no test, ends it so that its parent fails.
void FailUnscripted(const QString &caption, const QString &text)
{
    const QByteArray message = "unscripted question: " + caption.toUtf8() + ": " + text.toUtf8();
    if (QTest::currentTestFunction())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
    else
        qFatal("%s", message.constData());
}

} // namespace

ScriptedPrompter::ScriptedPrompter()
{
    Prompts::Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompts::Prompter::install(nullptr);
}

void ScriptedPrompter::answer(int result)
{
    if (result != Prompts::IDYES && result != Prompts::IDNO && result != Prompts::IDCANCEL)
        QTest::qFail(UnknownRow("answer", QString::number(result)).constData(), __FILE__, __LINE__);
    m_answers.append(result);
}

int ScriptedPrompter::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    m_boxes.append({Box::Message, text, caption, flags});
    if ((flags & 0x0F) != Prompts::MB_YESNO)
        return Prompts::IDOK;
    if (m_answers.isEmpty()) {
        FailUnscripted(caption, text);
        return Prompts::IDNO;
    }
    const int answer = m_answers.takeFirst();
    // Only a box that Esc leaves unanswered can be left so.
    if (answer == Prompts::IDCANCEL && !(flags & Prompts::MB_ESCAPECANCELS))
        QTest::qFail("IDCANCEL answers only a box with MB_ESCAPECANCELS", __FILE__, __LINE__);
    return answer;
}

void ScriptedPrompter::showMessage(const QString &text)
{
    m_boxes.append({Box::Plain, text, Application::ApplicationTitle(), 0});
}

void ScriptedPrompter::showException(const QString &text)
{
    m_boxes.append({Box::Exception, text, Application::ApplicationTitle(), Prompts::MB_ICONSTOP});
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes)
        result.append(box.text);
    return result;
}
