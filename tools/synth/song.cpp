#include "song.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects.h"

namespace synth {

namespace {

constexpr int block_frames = 256;  // frames between channel-ramp updates and effect runs

class EventWriter {
public:
    EventWriter(const Score& score, Sequence& sequence) : score_(score), sequence_(sequence) {}

    // One cell at `frame` on `channel`; `held` is the id of the channel's sounding note, 0 for none.
    void cell(const Cell& cell, std::int64_t frame, int channel, int& held) {
        if (cell.kind == Cell::Kind::off && held != 0) {
            off(frame, channel, held);
            held = 0;
        } else if (cell.kind == Cell::Kind::notes) {
            held = on(cell, frame, channel);
        }
    }

    int on(const Cell& cell, std::int64_t frame, int channel) {
        const int id = ++last_id_;
        for (int n = 0; n < cell.count; ++n) {
            NoteEvent event;
            event.frame           = frame;
            event.kind            = NoteEvent::Kind::on;
            event.channel         = channel;
            event.id              = id;
            event.start.note      = cell.notes[static_cast<std::size_t>(n)];
            event.start.velocity  = cell.velocity;
            event.start.arp       = cell.arp;
            event.start.arp_steps = cell.arp_steps;
            event.start.seed      = score_.song.seed * 2654435761u + static_cast<std::uint32_t>(id) * 40503u +
                               static_cast<std::uint32_t>(n);
            sequence_.events.push_back(event);
        }
        return id;
    }

    void off(std::int64_t frame, int channel, int id) {
        NoteEvent event;
        event.frame   = frame;
        event.kind    = NoteEvent::Kind::off;
        event.channel = channel;
        event.id      = id;
        sequence_.events.push_back(event);
    }

private:
    const Score& score_;
    Sequence& sequence_;
    int last_id_ = 0;
};

void sequence_section(const Score& score, const Section& section, EventWriter& writer, Sequence& sequence) {
    const double row_seconds = (section.to - section.from) / (section.bars * rows_per_bar);
    const auto row_frame     = [&](int row) { return seconds_to_frame(section.from + row * row_seconds); };
    const int total_rows     = section.bars * rows_per_bar;

    for (const Track& track : section.tracks) {
        int held = 0;
        int row  = 0;
        for (std::size_t k = 0; row < total_rows; ++k) {
            const int index = track.patterns[k % track.patterns.size()];
            if (index < 0) {
                row += rows_per_bar;
                continue;
            }
            for (const Cell& cell : score.patterns[static_cast<std::size_t>(index)].rows) {
                if (row == total_rows) {
                    break;
                }
                writer.cell(cell, row_frame(row), track.instrument, held);
                ++row;
            }
        }
        if (held != 0) {
            writer.off(row_frame(total_rows), track.instrument, held);
        }
    }
    const auto add_ramps = [&](const std::vector<Ramp>& ramps, bool sweep) {
        for (const Ramp& ramp : ramps) {
            sequence.ramps.push_back({ramp.instrument, sweep, seconds_to_frame(section.from),
                                      seconds_to_frame(section.to), ramp.from, ramp.to});
        }
    };
    add_ramps(section.levels, false);
    add_ramps(section.sweeps, true);
}

// Sets each channel's level and filter offset for the frame: ramps where a section gives them,
// otherwise full level and no offset.
void update_channels(const Sequence& sequence, std::int64_t frame, std::vector<ChannelControl>& channels) {
    for (ChannelControl& channel : channels) {
        channel = ChannelControl{};
    }
    for (const ChannelRamp& ramp : sequence.ramps) {
        if (frame < ramp.from || frame >= ramp.to) {
            continue;
        }
        const float where       = static_cast<float>(frame - ramp.from) / static_cast<float>(ramp.to - ramp.from);
        const float value       = ramp.start_value + (ramp.end_value - ramp.start_value) * where;
        ChannelControl& channel = channels[static_cast<std::size_t>(ramp.channel)];
        if (ramp.sweep) {
            channel.cutoff_octaves = value;
        } else {
            channel.gain = db_to_gain(value);
        }
    }
}

}  // namespace

Sequence sequence_score(const Score& score) {
    Sequence sequence;
    EventWriter writer(score, sequence);
    for (const Section& section : score.sections) {
        sequence_section(score, section, writer, sequence);
    }
    for (const Hit& hit : score.hits) {
        const std::int64_t frame = seconds_to_frame(hit.time);
        const int id             = writer.on(hit.cell, frame, hit.instrument);
        writer.off(frame + seconds_to_frame(hit.hold), hit.instrument, id);
    }
    std::stable_sort(sequence.events.begin(), sequence.events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.kind < b.kind;
    });
    return sequence;
}

std::string render_song(const Score& score, Stereo& out) {
    const Sequence sequence  = sequence_score(score);
    const std::int64_t total = seconds_to_frame(score.song.length);
    out.left.assign(static_cast<std::size_t>(total), 0.0f);
    out.right.assign(static_cast<std::size_t>(total), 0.0f);

    std::vector<ChannelControl> channels(score.instruments.size());
    std::array<Voice, voice_pool_size> voices;
    std::array<int, voice_pool_size> voice_ids{};
    std::array<float, block_frames> delay_send{}, reverb_send{};
    Echo echo;
    Reverb reverb;
    echo.set(score.song.delay_seconds, score.song.delay_feedback);
    reverb.set(score.song.reverb_size, score.song.reverb_damping);

    std::size_t next_event = 0;
    for (std::int64_t block = 0; block < total; block += block_frames) {
        const int block_length = static_cast<int>(std::min<std::int64_t>(block_frames, total - block));
        float* left            = out.left.data() + block;
        float* right           = out.right.data() + block;
        delay_send.fill(0.0f);
        reverb_send.fill(0.0f);
        update_channels(sequence, block, channels);

        int done = 0;
        while (done < block_length) {
            const std::int64_t now = block + done;
            for (; next_event < sequence.events.size() && sequence.events[next_event].frame <= now; ++next_event) {
                const NoteEvent& event = sequence.events[next_event];
                for (std::size_t v = 0; v < voices.size(); ++v) {
                    // A new note on a channel ends that channel's earlier note; an off ends only its own.
                    const bool earlier_note = event.kind == NoteEvent::Kind::on && voice_ids[v] != event.id;
                    const bool own_note     = event.kind == NoteEvent::Kind::off && voice_ids[v] == event.id;
                    if (voices[v].active() && voices[v].channel() == event.channel && (earlier_note || own_note)) {
                        voices[v].release();
                    }
                }
                if (event.kind == NoteEvent::Kind::on) {
                    std::size_t v = 0;
                    while (v < voices.size() && voices[v].active()) {
                        ++v;
                    }
                    if (v == voices.size()) {
                        return "all " + std::to_string(voice_pool_size) + " voices are busy at " +
                               std::to_string(static_cast<double>(event.frame) / sample_rate) + " s";
                    }
                    voices[v].set(score.instruments[static_cast<std::size_t>(event.channel)]);
                    voices[v].start(event.start, channels[static_cast<std::size_t>(event.channel)], event.channel);
                    voice_ids[v] = event.id;
                }
            }
            std::int64_t until = block + block_length;
            if (next_event < sequence.events.size()) {
                until = std::min(until, sequence.events[next_event].frame);
            }
            const int span = static_cast<int>(until - now);
            const Buses buses{left + done, right + done, delay_send.data() + done, reverb_send.data() + done};
            for (Voice& voice : voices) {
                if (voice.active()) {
                    voice.render(buses, span);
                }
            }
            done += span;
        }
        echo.process(delay_send.data(), left, right, block_length);
        reverb.process(reverb_send.data(), left, right, block_length);
    }
    return {};
}

}  // namespace synth
