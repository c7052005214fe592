#pragma once

#include <SFML/System/Err.hpp>
#include <streambuf>

// Keeps SFML's messages off the error stream while it lives, for calls whose messages are of no use to a viewer:
// the program says what went wrong in its own words, or makes up for it.
class SfmlMessagesHeld {
public:
    SfmlMessagesHeld() : said_(sf::err().rdbuf(nullptr)) {}
    ~SfmlMessagesHeld() { sf::err().rdbuf(said_); }
    SfmlMessagesHeld(const SfmlMessagesHeld&)            = delete;
    SfmlMessagesHeld& operator=(const SfmlMessagesHeld&) = delete;

private:
    std::streambuf* said_;
};
