// The objects' contact sheet: every object drawn at every pose, whole, inside its own cell and under a label;
// and one clear line when a model or the output file lets it down.
#include <gtest/gtest.h>
#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "common/sfml_compat.h"
#include "scratch_show.h"

namespace {

constexpr unsigned columns      = 4;    // poses per object
constexpr unsigned rows         = 10;   // objects
constexpr unsigned cell_width   = 480;  // pixels
constexpr unsigned cell_height  = 270;
constexpr unsigned label_band   = 30;  // pixels above each cell
constexpr unsigned sheet_width  = columns * cell_width;
constexpr unsigned sheet_height = rows * (label_band + cell_height);
constexpr int lit_level         = 150;  // sum of the three channels above which a pixel counts as drawn

ProgramResult object_sheet(const ScratchShow& show, const std::vector<std::string>& args) {
    std::vector<std::string> argv{OBJECT_SHEET_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, show.dir(), 120);
}

bool lit(const sf::Image& image, unsigned x, unsigned y) {
    const sf::Color c = pixel_at(image, x, y);
    return c.r + c.g + c.b > lit_level;
}

// Drawn pixels in a box; with `ring`, only those within `ring` pixels of the box's edge.
int lit_pixels(const sf::Image& image, unsigned x0, unsigned y0, unsigned width, unsigned height, unsigned ring = 0) {
    int count = 0;
    for (unsigned y = y0; y < y0 + height; ++y) {
        for (unsigned x = x0; x < x0 + width; ++x) {
            const bool inside = x >= x0 + ring && x < x0 + width - ring && y >= y0 + ring && y < y0 + height - ring;
            count += lit(image, x, y) && (ring == 0 || !inside);
        }
    }
    return count;
}

unsigned cell_x(unsigned column) {
    return column * cell_width;
}
unsigned cell_y(unsigned row) {
    return row * (label_band + cell_height) + label_band;
}

// Whether two cells differ in more than `enough` pixels.
bool cells_differ(const sf::Image& image, unsigned row_a, unsigned column_a, unsigned row_b, unsigned column_b,
                  int enough) {
    int differing = 0;
    for (unsigned y = 0; y < cell_height; ++y) {
        for (unsigned x = 0; x < cell_width; ++x) {
            const sf::Color a = pixel_at(image, cell_x(column_a) + x, cell_y(row_a) + y);
            const sf::Color b = pixel_at(image, cell_x(column_b) + x, cell_y(row_b) + y);
            differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60;
            if (differing > enough) {
                return true;
            }
        }
    }
    return false;
}

// One run of the tool on the repository's assets, shared by the tests that look at its sheet; it says nothing.
class ObjectSheet : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        show = new ScratchShow;
        // A named list: g++ 16 takes the temporary's release for a free of memory it does not own.
        const std::vector<std::string> args{"--out", "sheet.png"};
        result = object_sheet(*show, args);
        loaded = sheet.loadFromFile(show->dir() + "/sheet.png");
    }
    static void TearDownTestSuite() {
        delete show;
        show = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(result.exit_status, 0) << result.out << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        ASSERT_TRUE(loaded);
        ASSERT_EQ(sheet.getSize(), sf::Vector2u(sheet_width, sheet_height));
    }

    static ScratchShow* show;
    static ProgramResult result;
    static bool loaded;
    static sf::Image sheet;
};

ScratchShow* ObjectSheet::show = nullptr;
ProgramResult ObjectSheet::result;
bool ObjectSheet::loaded = false;
sf::Image ObjectSheet::sheet;

TEST_F(ObjectSheet, DrawsEveryPoseWholeInsideItsCellUnderALabel) {
    for (unsigned r = 0; r < rows; ++r) {
        for (unsigned c = 0; c < columns; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + ", column " + std::to_string(c));
            EXPECT_GT(lit_pixels(sheet, cell_x(c), cell_y(r), cell_width, cell_height), 2000);
            EXPECT_EQ(lit_pixels(sheet, cell_x(c), cell_y(r), cell_width, cell_height, 2), 0);
            EXPECT_GT(lit_pixels(sheet, cell_x(c), cell_y(r) - label_band, cell_width, label_band), 300);
        }
    }
}

// Each row shows another object and each column another pose, so no two cells are alike.
TEST_F(ObjectSheet, NoTwoCellsAreAlike) {
    for (unsigned a = 0; a < rows * columns; ++a) {
        for (unsigned b = a + 1; b < rows * columns; ++b) {
            EXPECT_TRUE(cells_differ(sheet, a / columns, a % columns, b / columns, b % columns, 1000))
                << "cells " << a << " and " << b;
        }
    }
}

struct FailureCase {
    const char* name;
    const char* asset;  // replaced in the scratch show's filez/ by `content`, or removed when that is null
    const char* content;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err_end;  // how its error stream ends
};

const FailureCase failure_cases[] = {
    {"model missing",
     "glenz.obj",
     nullptr,
     {"--out", "sheet.png"},
     1,
     "",
     "object-sheet: filez/glenz has no faces to draw\n"},
    {"model rejected by the reader",
     "end_object3.obj",
     "v 1 2\n",
     {"--out", "sheet.png"},
     1,
     "filez/end_object3.obj:1: \"v\" needs 3 numbers\n",
     "object-sheet: filez/end_object3 has no faces to draw\n"},
    {"no output named", nullptr, nullptr, {}, 2, "", "object-sheet: --out is required (see object-sheet --help)\n"},
    {"a word too many",
     nullptr,
     nullptr,
     {"--out", "sheet.png", "again"},
     2,
     "",
     "object-sheet: unexpected \"again\" (see object-sheet --help)\n"},
    {"output named twice, the last counts",
     nullptr,
     nullptr,
     {"--out", "sheet.png", "--out=nowhere/sheet.png"},
     1,
     "",
     "object-sheet: cannot write nowhere/sheet.png\n"},
    {"its version asked",
     nullptr,
     nullptr,
     {"--out", "sheet.png", "--version"},
     0,
     "object-sheet " IGNITE_VERSION "\n",
     ""},
    {"output folder missing",
     nullptr,
     nullptr,
     {"--out", "nowhere/sheet.png"},
     1,
     "",
     "object-sheet: cannot write nowhere/sheet.png\n"},
};

TEST(ObjectSheetFailure, StopsWithOneLineAndNoSheet) {
    for (const FailureCase& c : failure_cases) {
        SCOPED_TRACE(c.name);
        ScratchShow show;
        if (c.asset != nullptr) {
            c.content != nullptr ? show.write_asset(c.asset, c.content) : show.remove_asset(c.asset);
        }
        const ProgramResult result = object_sheet(show, c.args);
        EXPECT_EQ(result.exit_status, c.status);
        EXPECT_EQ(result.out, c.out);
        ASSERT_GE(result.err.size(), c.err_end.size()) << result.err;
        EXPECT_EQ(result.err.substr(result.err.size() - c.err_end.size()), c.err_end);
        EXPECT_FALSE(std::filesystem::exists(show.dir() + "/sheet.png"));
    }
}

}  // namespace
