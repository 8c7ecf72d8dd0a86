#pragma once

#include "board/MainUnit.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestFolder.h"

#include <QDateTime>

#include <memory>

/// The board window with what it runs on in one test function: a temporary
/// current folder, scripted message boxes and a clock that stands still.
/// Set up from init(), torn down from cleanup(); a show function makes the window.
struct BoardWindowFixture
{
    enum RegionalSettingsChoice { KeepRegionalSettings, JapaneseRegionalSettings };

    /// Fails the test function when the temporary folder cannot be made.
    void setUp(const QDateTime &clockStart, RegionalSettingsChoice regional = KeepRegionalSettings);
    /// Puts a window left in edit mode back to display mode, then removes
    /// everything in the reverse order of making.
    void tearDown();

    /// A companion diary program in the folder and its key naming it, so
    /// that the window shows its button.
    void installCompanion();

    /// Makes and shows the window without running the event loop, so that the
    /// real Timer1 cannot have ticked yet.
    TMainForm &show();
    /// As show(), then waits until the window is on screen.
    TMainForm &showExposed();
    /// As showExposed(), with the window activated and the focus in the memo.
    TMainForm &showFocused();
    /// As show(), then waits for the window to become the active one (keys and
    /// shortcuts need that); false when it did not.
    bool showActive();

    std::unique_ptr<TestFolder> folder;
    std::unique_ptr<ScriptedPrompter> prompter;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TMainForm> form;
};
