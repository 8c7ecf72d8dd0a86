#include "support/ScriptedPrompter.h"

#include "platform/ApplicationTitle.h"
#include "support/UnknownRow.h"

#include <QTest>

ScriptedPrompter::ScriptedPrompter()
{
    Prompter::install(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    Prompter::install(nullptr);
}

void ScriptedPrompter::answer(int result)
{
    if (result != IDYES && result != IDNO)
        QTest::qFail(UnknownRow("answer", QString::number(result)).constData(), __FILE__, __LINE__);
    m_answers.append(result);
}

int ScriptedPrompter::messageBox(const QString &text, const QString &caption, unsigned flags)
{
    m_boxes.append({Box::Message, text, caption, flags});
    if ((flags & 0x0F) != MB_YESNO)
        return IDOK;
    return m_answers.isEmpty() ? IDNO : m_answers.takeFirst();
}

void ScriptedPrompter::showMessage(const QString &text)
{
    m_boxes.append({Box::Plain, text, ApplicationTitle(), 0});
}

void ScriptedPrompter::showException(const QString &text)
{
    m_boxes.append({Box::Exception, text, ApplicationTitle(), MB_ICONSTOP});
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Box &box : m_boxes)
        result.append(box.text);
    return result;
}
