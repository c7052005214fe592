#pragma once

#include <set>
#include <string>

// What each of the show's ten objects is meant to be made of: the face kinds (and bob pictures) it uses,
// named as in the material names, "kind/picture".
struct ShowObject {
    const char* name;              // file base name under filez/
    std::set<std::string> kinds;   // every "kind/picture" its faces use, and no other
};

extern const ShowObject show_objects[10];
