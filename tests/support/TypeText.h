#pragma once

#include <QString>

class QWidget;

/// Types `text` into `widget` as key presses, one character each; Japanese
/// characters arrive as the committed text of a key press, as an input method
/// delivers them.
void TypeText(QWidget *widget, const QString &text);
