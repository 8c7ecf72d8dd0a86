#pragma once

/// Gives Qt's own dialogs (colour and font pickers) their Japanese texts.
/// Loaded on first need, not at start-up; later calls do nothing.
void LoadQtTranslation();
