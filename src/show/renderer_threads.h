#pragma once

#include <optional>
#include <string>

// Mesa's software renderer (llvmpipe) splits each frame's pixels among as many raster threads as the machine has
// cores, and the frame ends when the last of them is done. On a machine of two cores the show's own thread and
// anything else running there take a core from one of the two now and then, and the whole frame waits for it,
// which alone made frames of the tree scene run late. With twice as many threads as cores, the threads that keep
// their core take over the work of one that lost it. The pixels do not depend on the number (figures:
// docs/performance-changes.md).

// The LP_NUM_THREADS value to ask for on a machine of `cores` cores (0 when unknown), or nothing when `current`
// (null when unset) is already set, to whatever value: that is the user's choice.
std::optional<std::string> renderer_threads_for(const char* current, unsigned cores);

// Sets LP_NUM_THREADS as renderer_threads_for says. Call it before anything of SFML is made: the renderer reads it
// once, when the first drawing context is created. Renderers other than llvmpipe do not read it.
void ask_for_renderer_threads();
