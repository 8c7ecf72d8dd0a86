#pragma once

#include <QString>

#include <functional>

class QDialog;

/// Acts on the next modal dialog once it is open (it runs a nested loop, so
/// the test cannot reach it otherwise): `action` gets the dialog, which it
/// must close. Gives up after `timeoutMs`.
void WhenModalDialogOpens(const std::function<void(QDialog *)> &action, int timeoutMs = 5000);

/// Closes the next modal dialog with Cancel, remembering its class name in `*seen`.
void RejectNextModalDialog(QString *seen = nullptr);
