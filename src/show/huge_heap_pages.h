#pragma once

// The show's heap: the thresholds it runs with, and the huge pages it starts itself again for.

#include <optional>
#include <string>

// Sets up the heap for the way the show uses it, before anything is loaded and before any other thread starts:
// large blocks (the pictures' decoding buffers at start-up, the renderer's vertex and scene buffers in every frame)
// come from the heap and stay with it when freed, instead of being mapped and unmapped each time, which cost fresh
// zeroed pages again and again. Every thread takes its blocks from the one heap: the C library would give a second
// thread, such as the one that decodes pictures, a heap of its own, mapped without huge pages, whose free top
// malloc_trim does not hand back. Once the show is loaded, load_show hands the heap's free memory back.
void set_up_heap();

// Loading the pictures writes a great many fresh heap pages, and on a virtual machine each 4 KB page costs the
// kernel dearly the first time it is touched. When its tunable glibc.malloc.hugetlb is 1, the C library asks the
// kernel for 2 MB pages for its heap, which transparent huge pages in madvise mode grant; on such a machine that
// more than halves the pictures step (figures: docs/performance-changes.md). Tunables are read only when a program
// starts, so the show starts itself once more with the tunable set, in the same process.

// The GLIBC_TUNABLES value to run with: `current` (null when the variable is unset) with glibc.malloc.hugetlb=1
// added, or nothing when `current` already sets glibc.malloc.hugetlb, to whatever value: that is the user's choice
// (glibc.malloc.hugetlb=0 keeps the show from restarting itself, for instance under valgrind).
std::optional<std::string> tunables_with_huge_heap_pages(const char* current);

// Replaces the running program with itself, started anew with the tunable added to GLIBC_TUNABLES; returns
// only when that is not done: the tunable is already set, the program runs with raised privileges (where the C
// library ignores the variable), or the program could not be started again, in which case the environment is left
// as it was and the show goes on with ordinary pages. Call it first thing in main, before anything is set up.
void restart_with_huge_heap_pages(char** argv);
