#pragma once

#include <array>
#include <map>
#include <string>

// One glyph of the font's source: eight rows of eight cells, '#' for ink, top row first.
using GlyphBitmap = std::array<std::string, 8>;

// Reads assets/font/glyphs.txt into a map from character code to bitmap. Throws on a malformed file;
// the build tool is what reports those to a person, this is only the tests' view of a good file.
std::map<int, GlyphBitmap> read_glyph_bitmaps(const std::string& path);
