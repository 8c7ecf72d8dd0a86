#pragma once

#include "platform/NoteriaError.h"
#include "platform/Prompter.h"

#include <exception>
#include <utility>

namespace Guard {

/// Runs one event handler. Whatever it throws ends that handler only: the
/// message goes to the standard exception report and the program goes on.
/// Nothing ever throws into Qt's event loop.
template <typename Handler>
void Guarded(Handler &&handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const NoteriaError &error) {
        Prompts::ShowException(error.message());
    } catch (const std::exception &error) {
        Prompts::ShowException(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace Guard
