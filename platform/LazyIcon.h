#pragma once

#include <QIcon>
#include <QString>

namespace Icons {

/// An icon whose pictures are read only when it is first drawn or measured: a
/// glyph on a bar that is hidden at start costs nothing then, and the others
/// are decoded at their first paint, not while the window is built.
/// `file` is an SVG picture. Where the build has rendered it to PNG next to it
/// ("name.png" at its own size, "name@2x.png" at twice that), those are drawn
/// at those two sizes, which is much cheaper than drawing the SVG; every other
/// size is drawn from the SVG. `disabledFile`, when given, is the picture for
/// the disabled state; otherwise the style greys the normal one.
QIcon LazyIcon(const QString &file, const QString &disabledFile = QString());

} // namespace Icons
