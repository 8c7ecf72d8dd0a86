#pragma once

#include <QString>

namespace Prompts {

/// Message-box flags the program uses.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x00,
    MB_YESNO = 0x04,
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_DEFBUTTON2 = 0x100,
    // The program's own: a Yes/No box that Esc and the close box leave with
    // IDCANCEL, for a question whose No does something.
    MB_ESCAPECANCELS = 0x10000,
};
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

/// Asks the user and tells the user things in modal boxes; tests install a
/// scripted one so that no test ever waits on a box.
class Prompter
{
public:
    virtual ~Prompter() = default;
    /// Returns IDOK, IDYES or IDNO; IDCANCEL for MB_ESCAPECANCELS left unanswered.
    virtual int messageBox(const QString &text, const QString &caption, unsigned flags) = 0;
    /// A box titled with the application title, no icon, one OK button.
    virtual void showMessage(const QString &text) = 0;
    /// The standard exception report: stop icon, application title.
    virtual void showException(const QString &text) = 0;

    /// The installed prompter: the real boxes in the program (installed by
    /// main()), a scripted one in the tests.
    static Prompter &current();
    /// Installs `prompter` (not owned); nullptr leaves none installed.
    static void install(Prompter *prompter);
};

int MessageBox(const QString &text, const QString &caption, unsigned flags);
void ShowMessage(const QString &text);
/// Reports `message` with "." appended when its last character sorts after ".".
void ShowException(const QString &message);

} // namespace Prompts
