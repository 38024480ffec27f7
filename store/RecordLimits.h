#pragma once

// What a template or field record may hold, for everything that checks values arriving from
// outside the program (template packages) and for the renderer that draws them.
namespace RecordLimits {

// Texts are declared this many characters wide in the database.
inline constexpr int TextWidth = 255;
// ForeColor: "#AARRGGBB" and the colour names fit with room to spare.
inline constexpr int ColorWidth = 16;

// The em sizes, in pixels of 1/96 inch, that a field is drawn with. Below 1 nothing can be
// read; far above any form's needs the font engine's fixed-point arithmetic runs out.
inline constexpr double SmallestFontSize = 1.0;
inline constexpr double LargestFontSize = 4000.0;

// Millimetres: the largest paper the template editor takes, and the farthest a field can be
// placed or stretched in the field editor (a drag off the page gives negative positions).
inline constexpr double LargestLength = 10000.0;

} // namespace RecordLimits
