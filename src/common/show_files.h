#pragma once

// The folder, under the working directory, that the show reads all of its files from. A macro, so that each
// file's path is one string made when the program is compiled: SHOW_FILE("CQ.wav") is "filez/CQ.wav".
#define SHOW_FILES_FOLDER "filez"
#define SHOW_FILE(name) SHOW_FILES_FOLDER "/" name
