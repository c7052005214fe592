/*
 * Checks that the renderer warm-up schedule reaches every timed part of the show: each object
 * scene's window, both bar windows, each dial call's window, and every character size of the
 * title, beat and end-credit cues. warmed_within scans the moments for one of the given block
 * whose show time lies in a window, and sizes_warmed builds on it to gather the sizes of cues so
 * reached.
 */
#include "show/renderer_warm_up.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "effects/bar_layout.h"
#include "effects/dial_layout.h"
#include "engine3d/object_scenes.h"
#include "text/show_script.h"

namespace {

// Whether some warm-up moment of `block` falls inside `window`.
bool warmed_within(const std::vector<WarmUpMoment>& moments, Block block, const TimeWindow& window) {
    for (const WarmUpMoment& moment : moments) {
        // A moment counts only when both hold; a moment of another block inside the same window
        // does not.
        if (moment.block == block && window.contains(moment.show_time)) {
            return true;
        }
    }
    return false;
}

// The character sizes of `cues` that some warm-up moment of `block` draws a line of.
template <std::size_t N>
std::set<unsigned> sizes_warmed(const std::vector<WarmUpMoment>& moments, Block block,
                                const std::array<TextCue, N>& cues) {
    // Sets make a size used by many cues count once: for sizes 48, 48 and 96, one warmed 48 cue
    // and one warmed 96 cue suffice.
    std::set<unsigned> sizes;
    for (const TextCue& cue : cues) {
        if (warmed_within(moments, block, cue.window)) {
            sizes.insert(cue.character_size);
        }
    }
    return sizes;
}

template <std::size_t N>
std::set<unsigned> all_sizes(const std::array<TextCue, N>& cues) {
    std::set<unsigned> sizes;
    for (const TextCue& cue : cues) {
        sizes.insert(cue.character_size);
    }
    return sizes;
}

TEST(RendererWarmUp, ReachesEverySceneEveryEffectWindowAndEveryCharacterSize) {
    // Computed once and shared by every check below.
    const std::vector<WarmUpMoment> moments = warm_up_moments();
    for (const ObjectScene& scene : object_scenes) {
        EXPECT_TRUE(warmed_within(moments, Block::objects, scene.window)) << scene_model_name(scene);
    }
    EXPECT_TRUE(warmed_within(moments, Block::bars, sweep_bars_window));
    EXPECT_TRUE(warmed_within(moments, Block::bars, cross_bars_window));
    for (const DialCall& call : dial_calls) {
        EXPECT_TRUE(warmed_within(moments, Block::dial, call.window)) << "dial call of " << call.count;
    }
    EXPECT_EQ(sizes_warmed(moments, Block::words, title_and_beat_cues), all_sizes(title_and_beat_cues));
    EXPECT_EQ(sizes_warmed(moments, Block::credits, end_credit_cues), all_sizes(end_credit_cues));
}

}  // namespace
