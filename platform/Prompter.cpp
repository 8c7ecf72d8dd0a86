#include "platform/Prompter.h"

#include <QtGlobal>

namespace Prompts {

namespace {
Prompter *gInstalled = nullptr;
}

Prompter &Prompter::current()
{
    // main() installs the message boxes before the first window; a question
    // asked with nobody to answer it is a fault, not a silent "no".
    if (!gInstalled)
        qFatal("No prompter is installed to show a message box");
    return *gInstalled;
}

void Prompter::install(Prompter *prompter)
{
    gInstalled = prompter;
}

int MessageBox(const QString &text, const QString &caption, unsigned flags)
{
    return Prompter::current().messageBox(text, caption, flags);
}

void ShowMessage(const QString &text)
{
    Prompter::current().showMessage(text);
}

void ShowException(const QString &message)
{
    QString text = message;
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    Prompter::current().showException(text);
}

} // namespace Prompts
