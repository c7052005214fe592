#pragma once

// Reading and writing the two sound files: Ogg Vorbis for the music, 16-bit PCM WAV for the radio call.
// Every reader returns an error text instead of throwing; an empty text means success.

#include <cstdint>
#include <string>
#include <vector>

#include "song.h"

namespace synth {

// Encodes at a Vorbis quality (0 to 1) into a byte string. The stream's serial number is fixed and the
// comments name the tool, so the same audio gives the same bytes on every run.
std::string encode_vorbis(const Stereo& audio, float quality, const std::vector<std::string>& comments);

// Decodes an Ogg Vorbis file; mono files fill both channels.
std::string decode_vorbis(const std::string& path, Stereo& audio, int& rate);

// Mono 16-bit PCM WAV, rounded and clipped to the 16-bit range.
std::string encode_wav(const std::vector<float>& samples, int rate);

// Reads a 16-bit PCM WAV (mono, or stereo mixed down to mono) into samples of -1 to 1.
std::string decode_wav(const std::string& bytes, std::vector<float>& samples, int& rate);

std::string read_file(const std::string& path, std::string& bytes);
std::string write_file(const std::string& path, const std::string& bytes);

}  // namespace synth
