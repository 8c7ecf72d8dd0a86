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
    if (result != Prompts::IDYES && result != Prompts::IDNO)
        QTest::qFail(UnknownRow("answer", QString::number(result)).constData(), __FILE__, __LINE__);
    m_answers.append(result);
}

int ScriptedPrompter::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    m_boxes.append({Box::Message, text, caption, flags});
    if ((flags & 0x0F) != Prompts::MB_YESNO)
        return Prompts::IDOK;
    return m_answers.isEmpty() ? Prompts::IDNO : m_answers.takeFirst();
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
