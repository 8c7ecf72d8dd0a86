#pragma once

#include "platform/Prompter.h"

namespace Prompts {

/// The real boxes, modal over the active window.
class MessageBoxPrompter final : public Prompter
{
public:
    int messageBox(const QString &text, const QString &caption, unsigned flags) override;
    void showMessage(const QString &text) override;
    void showException(const QString &text) override;
};

} // namespace Prompts
