#include "support/ScriptedPrompter.h"

#include "platform/ApplicationTitle.h"
#include "support/UnknownRow.h"

#include <QTest>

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
    const int answer = m_answers.isEmpty() ? Prompts::IDNO : m_answers.takeFirst();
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
