/*
 * Lists, for each of the ten models under filez/, the set of "kind/picture" names that its faces
 * should use and no others.
 */
#include "show_objects.h"

// The names are the models' file base names, and the tests look them up by name, so each one must
// match a file exactly.
const ShowObject show_objects[10] = {
    {"multi", {"singlesided/0", "line/0", "bob/0", "singlebob/0"}},
    {"dancing_tree", {"line/0", "bob/0", "singlebob/0"}},
    {"cowX", {"singlesided/0", "bob/0", "bob/1"}},
    {"glenz", {"doublesided/0"}},
    {"multiglenz", {"doublesided/0"}},
    {"demo_commodore", {"singlesided/0", "bob/0", "bob/4"}},
    {"amigas", {"singlesided/0", "bob/2", "bob/6"}},
    {"atari_ok", {"singlesided/0", "line/0", "bob/5"}},
    {"gizmo", {"doublesided/0", "singlesided/0", "line/0", "bob/0"}},
    {"end_object3", {"singlesided/0", "bob/3", "singlebob/0"}},
};
