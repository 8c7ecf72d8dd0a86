#pragma once

#include <QIcon>
#include <QString>

/// An icon whose picture files are read only when it is first drawn or
/// measured: a glyph on a bar that is hidden at start costs nothing then, and
/// the others are decoded at their first paint, not while the window is built.
/// `disabledFile`, when given, is the picture for the disabled state;
/// otherwise the style greys the normal one.
QIcon LazyIcon(const QString &file, const QString &disabledFile = QString());
