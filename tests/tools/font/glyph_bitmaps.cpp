/*
 * Turns a text file into a map of glyph bitmaps: each line starting "glyph U+" names a code, and
 * the eight lines after it, eight characters each, are its rows.
 */
#include "glyph_bitmaps.h"

#include <fstream>
#include <stdexcept>

std::map<int, GlyphBitmap> read_glyph_bitmaps(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    std::map<int, GlyphBitmap> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("glyph U+", 0) != 0) {
            continue;
        }
        // The four hexadecimal digits after the prefix, so "glyph U+0041" gives 65.
        const int code = std::stoi(line.substr(8, 4), nullptr, 16);
        GlyphBitmap rows;
        for (auto& row : rows) {
            if (!std::getline(in, row) || row.size() != 8) {
                throw std::runtime_error("short glyph in " + path);
            }
        }
        // A code that appears twice keeps the later bitmap.
        glyphs[code] = rows;
    }
    return glyphs;
}
