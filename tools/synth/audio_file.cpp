/*
 * Turns the synthesizer's audio into file bytes and back, reporting any failure as a returned
 * error text that is empty on success. Vorbis encoding drives libvorbis and libogg in one pass:
 * header pages first, then chunks of frames handed to the encoder, with each ready block analysed
 * and its packets paged onto a growing byte string, and a last flush. Vorbis decoding reads
 * through vorbisfile into a Stereo buffer. The WAV pair writes mono 16-bit little-endian PCM by
 * hand and reads it back by walking RIFF chunks, and the file helpers move whole files as byte
 * strings.
 */
#include "audio_file.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace synth {

namespace {

constexpr int ogg_serial       = 0x49474e54;  // "IGNT": fixed, so the file is the same on every run
// Also the most samples asked of the decoder per read in decode_vorbis.
constexpr int encode_chunk     = 1024;        // frames handed to the encoder at a time
// Used both ways, so full scale encodes as ±32767 and a raw -32768 decodes slightly below -1.
constexpr std::int16_t pcm_max = 32767;

// Without flush only full pages come out; flushing also forces out a partial page, so the headers
// get pages of their own and the stream's tail is not left behind.
void append_pages(ogg_stream_state& stream, std::string& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    }
}

// The three header packets, flushed out as the stream's first pages.
void write_headers(vorbis_dsp_state& dsp, vorbis_comment& comment, ogg_stream_state& stream, std::string& out) {
    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &header_comment);
    ogg_stream_packetin(&stream, &header_code);
    append_pages(stream, out, true);
}

// Hands the encoder the next chunk of the audio from frame `done`, or the end of the stream when there is none
// left. Returns the frames handed over.
std::size_t hand_over_chunk(const Stereo& audio, std::size_t done, vorbis_dsp_state& dsp) {
    // Example: 2500 frames are handed over as 1024, 1024 and 452, and the next call finds 0 and
    // ends the stream.
    const std::size_t count = std::min<std::size_t>(encode_chunk, audio.frames() - done);
    if (count == 0) {
        // This lets the encoder emit its last blocks, which the caller's following write_packets
        // call drains.
        vorbis_analysis_wrote(&dsp, 0);  // end of stream
        return 0;
    }
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
    // Channel 0 is left and 1 is right, matching the two channels the encoder was set up with.
    std::memcpy(buffer[0], audio.left.data() + done, count * sizeof(float));
    std::memcpy(buffer[1], audio.right.data() + done, count * sizeof(float));
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));
    return count;
}

// Encodes every block the encoder has ready and appends the pages that fill up.
void write_packets(vorbis_dsp_state& dsp, vorbis_block& block, ogg_stream_state& stream, std::string& out) {
    // Returns 1 while a full block is ready, so this drains everything the last hand-over made
    // available.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            append_pages(stream, out, false);
        }
    }
}

// Little-endian, as RIFF requires.
void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, static_cast<std::uint16_t>(v & 0xffff));
    put_u16(out, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t get_u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // Reads from the highest byte down, so b[at] ends up as the lowest byte.
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    }
    return v;
}
std::uint16_t get_u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

}  // namespace

std::string encode_vorbis(const Stereo& audio, float quality, const std::vector<std::string>& comments) {
    vorbis_info info;
    vorbis_info_init(&info);
    std::string out;
    // When the encoder cannot be set up, the result is an empty byte string, not an error text.
    if (vorbis_encode_init_vbr(&info, 2, sample_rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    for (const std::string& line : comments) {
        vorbis_comment_add(&comment, line.c_str());
    }
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, ogg_serial);

    write_headers(dsp, comment, stream, out);
    std::size_t done = 0;
    // Packets are written after each hand-over, including the end-of-stream one, so the final
    // blocks are encoded before the loop breaks.
    while (true) {
        const std::size_t count = hand_over_chunk(audio, done, dsp);
        done += count;
        write_packets(dsp, block, stream, out);
        if (count == 0) {
            break;
        }
    }
    append_pages(stream, out, true);

    // Cleared in the reverse order of setting up.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string decode_vorbis(const std::string& path, Stereo& audio, int& rate) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) {
        return path + ": not a readable Ogg Vorbis file";
    }
    const vorbis_info* info = ov_info(&file, -1);
    rate                    = static_cast<int>(info->rate);
    const int channels      = info->channels;
    audio.left.clear();
    audio.right.clear();
    // The total can be negative when it is unknown, so space is reserved only for a positive
    // count.
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (total > 0) {
        audio.left.reserve(static_cast<std::size_t>(total));
        audio.right.reserve(static_cast<std::size_t>(total));
    }
    std::string error;
    while (true) {
        float** pcm    = nullptr;
        int section    = 0;
        const long got = ov_read_float(&file, &pcm, encode_chunk, &section);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            error = path + ": damaged Vorbis data";
            break;
        }
        for (long i = 0; i < got; ++i) {
            audio.left.push_back(pcm[0][i]);
            // A mono file repeats channel 0 into right; channels past the second are dropped.
            audio.right.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    ov_clear(&file);
    return error;
}

std::string encode_wav(const std::vector<float>& samples, int rate) {
    // Two bytes per mono sample. The RIFF size adds 36: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header. Example: 44100 samples give 88200 data bytes and a RIFF size of 88236.
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out       = "RIFF";
    put_u32(out, 36 + data_bytes);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, 1);  // mono
    put_u32(out, static_cast<std::uint32_t>(rate));
    // Byte rate: two bytes per frame at one frame per sample.
    put_u32(out, static_cast<std::uint32_t>(rate) * 2);
    put_u16(out, 2);   // bytes per frame
    put_u16(out, 16);  // bits per sample
    out += "data";
    put_u32(out, data_bytes);
    for (float sample : samples) {
        // Clamped before rounding, so 1.5 writes 32767 and 0.5 writes round(16383.5) = 16384.
        const float scaled = std::round(std::clamp(sample, -1.0f, 1.0f) * pcm_max);
        put_u16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
    }
    return out;
}

std::string decode_wav(const std::string& bytes, std::vector<float>& samples, int& rate) {
    // Only the 12-byte RIFF header is checked; its declared size is not.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        return "not a RIFF WAVE file";
    }
    int channels = 0, bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id   = bytes.substr(at, 4);
        const std::size_t size = get_u32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Comparing against the bytes left, not body + size, keeps a huge size from wrapping
        // around.
        if (size > bytes.size() - body) {
            return "chunk \"" + id + "\" runs past the end of the file";
        }
        if (id == "fmt ") {
            // The format tag 1 means PCM; bits per sample sit at offset 14 of the chunk.
            if (size < 16 || get_u16(bytes, body) != 1) {
                return "not PCM";
            }
            channels = get_u16(bytes, body + 2);
            rate     = static_cast<int>(get_u32(bytes, body + 4));
            bits     = get_u16(bytes, body + 14);
        } else if (id == "data") {
            // Since channels starts at 0, a data chunk met before any fmt chunk is refused here.
            if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) {
                return "only 16-bit mono or stereo PCM is read";
            }
            // Whole frames only: a 10-byte stereo chunk gives 2 frames and ignores the last 2
            // bytes.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            samples.assign(frames, 0.0f);
            for (std::size_t i = 0; i < frames; ++i) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    const auto raw = static_cast<std::int16_t>(get_u16(
                        bytes, body + 2 * (i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c))));
                    sum += static_cast<float>(raw) / pcm_max;
                }
                // Stereo is averaged, so a left of 0.5 and a right of -0.5 give 0.
                samples[i] = sum / static_cast<float>(channels);
            }
            return {};
        }
        // Chunks are padded to an even length, so an odd size skips one more byte.
        at = body + size + (size & 1);
    }
    return "no data chunk";
}

std::string read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return path + ": cannot open";
    }
    std::ostringstream content;
    content << in.rdbuf();
    bytes = content.str();
    return {};
}

std::string write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The state is checked after close, so a failed open, write or final flush all give the error.
    return out ? std::string{} : path + ": cannot write";
}

}  // namespace synth
