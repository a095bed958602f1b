#pragma once

#include <QPainterPath>
#include <QString>

namespace vov {

// The digits and the minus sign of the temperature on the tray icon, drawn from strokes of
// our own as a station console's display draws them: square, with rounded corners, and the
// same on every system. No font is loaded for them: the first text a Qt program draws sets
// up its fonts, which held back the icon at start-up (a quarter of the launch under Wine).
//
// The outline of `text` at `em` pixels (digits 0.72 em high, as a sans serif's), from x = 0,
// its baseline at y = 0, up towards negative y. Characters other than digits and '-' take
// no room.
QPainterPath IconDigitsPath(const QString& text, double em);

}  // namespace vov
