#include "platform/Prompter.h"

#include "platform/MessageBoxPrompter.h"

namespace {
Prompter *gInstalled = nullptr;
}

Prompter &Prompter::current()
{
    static MessageBoxPrompter real;
    return gInstalled ? *gInstalled : real;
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
