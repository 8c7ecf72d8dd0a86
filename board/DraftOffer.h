#pragma once

class TMainForm;

namespace DraftOffer {

/// Shows the board window as the program starts it. A draft left for the
/// current folder by a run that could not ask (see DraftFile) is offered
/// first, before the window shows: restored into edit mode (the draft stays
/// until its text is saved or discarded), discarded, or, left unanswered,
/// kept for the next start. One that cannot be read is reported and left
/// where it is; one that could not be written is said. False when a close
/// from the system came while a box was open: the window is not shown.
bool ShowBoardWindow(TMainForm &form);

/// Qt ends the process with exit() when the display goes away under it (the
/// X server or the Wayland compositor ended with the session): the board
/// window's edited text is then kept as a draft too. Once per process.
void KeepDraftWhenTheDisplayGoes();

} // namespace DraftOffer
