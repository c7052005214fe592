/*
 * Plays a parsed Score into a stereo buffer in two stages. First, sequence_score flattens sections
 * and hits into one frame-sorted list of note-on and note-off events, plus per-channel level and
 * sweep ramps; each channel is numbered by its instrument's index. Then render_song steps through
 * the song in blocks. For each block, SongPlayer sets channel controls at the block's first frame,
 * starts and releases voices as events fall due, renders active voices between events, and runs
 * echo and reverb over the block's sends. The first note that finds every voice busy stops
 * rendering with an error text.
 */
#include "song.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects.h"

namespace synth {

namespace {

// Ramps are read only at a block's first frame, so levels and sweeps move in steps of this many
// frames. The send buffers are this long, so no block may be longer.
constexpr int block_frames = 256;  // frames between channel-ramp updates and effect runs

// Appends note events to a Sequence and hands out note ids from 1 up, so that 0 can mean no note.
class EventWriter {
public:
    EventWriter(const Score& score, Sequence& sequence) : score_(score), sequence_(sequence) {}

    // One cell at `frame` on `channel`; `held` is the id of the channel's sounding note, 0 for none.
    void cell(const Cell& cell, std::int64_t frame, int channel, int& held) {
        // An off cell with nothing held writes nothing, just like an empty cell.
        if (cell.kind == Cell::Kind::off && held != 0) {
            off(frame, channel, held);
            held = 0;
        } else if (cell.kind == Cell::Kind::notes) {
            // A new note replaces the held one without an off event; SongPlayer::play releases the
            // channel's earlier note when the new one starts.
            held = on(cell, frame, channel);
        }
    }

    int on(const Cell& cell, std::int64_t frame, int channel) {
        // Each note of a chord gets its own event, but all of them share this id, so a single off
        // ends the whole chord.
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
            // Mixes the song seed, the id and the chord position in wrapping unsigned arithmetic,
            // so each note gets its own seed and the same score always yields the same seeds.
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
    // Rows divide the section evenly: 0 to 8 s over 4 bars gives 64 rows of 0.125 s each.
    const double row_seconds = (section.to - section.from) / (section.bars * rows_per_bar);
    // Each row's frame is computed from the section start rather than by adding row lengths, so no
    // error builds up across the section.
    const auto row_frame     = [&](int row) { return seconds_to_frame(section.from + row * row_seconds); };
    const int total_rows     = section.bars * rows_per_bar;

    for (const Track& track : section.tracks) {
        int held = 0;
        int row  = 0;
        // Cycles through the channel's pattern list until the section's rows are filled; the
        // parser makes sure the list is not empty.
        for (std::size_t k = 0; row < total_rows; ++k) {
            const int index = track.patterns[k % track.patterns.size()];
            if (index < 0) {
                // A rest skips one bar without touching the held note, so a note sounding before a
                // rest keeps sounding through it.
                row += rows_per_bar;
                continue;
            }
            for (const Cell& cell : score.patterns[static_cast<std::size_t>(index)].rows) {
                // A pattern that would run past the section is cut off at its end.
                if (row == total_rows) {
                    break;
                }
                writer.cell(cell, row_frame(row), track.instrument, held);
                ++row;
            }
        }
        if (held != 0) {
            // A note still held when the section ends is stopped at the section's end frame.
            writer.off(row_frame(total_rows), track.instrument, held);
        }
    }
    const auto add_ramps = [&](const std::vector<Ramp>& ramps, bool sweep) {
        for (const Ramp& ramp : ramps) {
            // Each ramp covers the section's frames from its start up to, but not including, its
            // end.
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
        // Resets first, so a channel outside every ramp gets full level and no offset.
        channel = ChannelControl{};
    }
    for (const ChannelRamp& ramp : sequence.ramps) {
        // Past this check, to is above from, so the division below is never by zero.
        if (frame < ramp.from || frame >= ramp.to) {
            continue;
        }
        // The ramp is linear in dB or octaves: a level ramp from -12 to 0 is at -6 dB halfway
        // through, and stops just short of its end value.
        const float where       = static_cast<float>(frame - ramp.from) / static_cast<float>(ramp.to - ramp.from);
        const float value       = ramp.start_value + (ramp.end_value - ramp.start_value) * where;
        // Later ramps for the same channel and kind overwrite earlier ones, so overlapping
        // sections resolve in list order.
        ChannelControl& channel = channels[static_cast<std::size_t>(ramp.channel)];
        if (ramp.sweep) {
            channel.cutoff_octaves = value;
        } else {
            channel.gain = db_to_gain(value);
        }
    }
}

// The song as it plays: its note events in order, the channels' controls, the voice pool and the send effects.
class SongPlayer {
public:
    // channels_ is declared after score_, so its initializer can size it from the instruments once
    // score_ is bound.
    explicit SongPlayer(const Score& score) : score_(score), sequence_(sequence_score(score)) {
        echo_.set(score.song.delay_seconds, score.song.delay_feedback);
        reverb_.set(score.song.reverb_size, score.song.reverb_damping);
    }

    // Adds `length` frames from `block` on to the song's buffers, whose frames from `block` are at `left` and
    // `right`. Returns an error text when a note finds every voice busy.
    std::string render_block(std::int64_t block, int length, float* left, float* right) {
        // The sends are cleared every block because the effects read them after the voices have
        // filled them.
        delay_send_.fill(0.0f);
        reverb_send_.fill(0.0f);
        update_channels(sequence_, block, channels_);
        // Between two events every sounding voice renders the whole span at once.
        int done = 0;
        while (done < length) {
            const std::int64_t now = block + done;
            // Plays every event due at or before this frame. After this loop the next event lies
            // after now, so span below is at least 1.
            for (; next_event_ < sequence_.events.size() && sequence_.events[next_event_].frame <= now; ++next_event_) {
                if (!play(sequence_.events[next_event_])) {
                    return "all " + std::to_string(voice_pool_size) + " voices are busy at " +
                           std::to_string(static_cast<double>(sequence_.events[next_event_].frame) / sample_rate) +
                           " s";
                }
            }
            // Renders up to the next event or the block's end, whichever comes first.
            std::int64_t until = block + length;
            if (next_event_ < sequence_.events.size()) {
                until = std::min(until, sequence_.events[next_event_].frame);
            }
            const int span = static_cast<int>(until - now);
            render_voices(Buses{left + done, right + done, delay_send_.data() + done, reverb_send_.data() + done},
                          span);
            done += span;
        }
        // The effects run once over the whole block, after every voice has written its sends.
        echo_.process(delay_send_.data(), left, right, length);
        reverb_.process(reverb_send_.data(), left, right, length);
        return {};
    }

private:
    // Ends the notes the event ends and starts the one it starts; false when no voice is free for it.
    bool play(const NoteEvent& event) {
        for (std::size_t v = 0; v < voices_.size(); ++v) {
            // A new note on a channel ends that channel's earlier note; an off ends only its own.
            const bool earlier_note = event.kind == NoteEvent::Kind::on && voice_ids_[v] != event.id;
            const bool own_note     = event.kind == NoteEvent::Kind::off && voice_ids_[v] == event.id;
            // Only voices on the event's channel are touched. A chord's notes share one id, so
            // their successive on events do not release each other.
            if (voices_[v].active() && voices_[v].channel() == event.channel && (earlier_note || own_note)) {
                voices_[v].release();
            }
        }
        if (event.kind != NoteEvent::Kind::on) {
            return true;
        }
        std::size_t v = 0;
        // The first free voice takes the note; if none is free, the note is refused and rendering
        // stops with an error.
        while (v < voices_.size() && voices_[v].active()) {
            ++v;
        }
        if (v == voices_.size()) {
            return false;
        }
        // The channel number is the instrument index, so this loads the channel's patch, and the
        // note starts with the channel's current controls.
        voices_[v].set(score_.instruments[static_cast<std::size_t>(event.channel)]);
        voices_[v].start(event.start, channels_[static_cast<std::size_t>(event.channel)], event.channel);
        voice_ids_[v] = event.id;
        return true;
    }

    void render_voices(const Buses& buses, int frames) {
        for (Voice& voice : voices_) {
            if (voice.active()) {
                voice.render(buses, frames);
            }
        }
    }

    const Score& score_;
    const Sequence sequence_;
    std::size_t next_event_               = 0;  // the first event not yet played
    std::vector<ChannelControl> channels_ = std::vector<ChannelControl>(score_.instruments.size());
    std::array<Voice, voice_pool_size> voices_;
    // Each entry is 0 until its voice is first used; ids start at 1, so no off event matches an
    // unused voice.
    std::array<int, voice_pool_size> voice_ids_{};  // the note each voice plays
    std::array<float, block_frames> delay_send_{}, reverb_send_{};
    Echo echo_;
    Reverb reverb_;
};

}  // namespace

// Sections are written before hits, and the sort afterwards puts everything in frame order.
Sequence sequence_score(const Score& score) {
    Sequence sequence;
    EventWriter writer(score, sequence);
    for (const Section& section : score.sections) {
        sequence_section(score, section, writer, sequence);
    }
    for (const Hit& hit : score.hits) {
        const std::int64_t frame = seconds_to_frame(hit.time);
        const int id             = writer.on(hit.cell, frame, hit.instrument);
        // A hit's off comes hold seconds after its on, under the same id.
        writer.off(frame + seconds_to_frame(hit.hold), hit.instrument, id);
    }
    // Ties at one frame are ordered by kind, in the enum's order. stable_sort keeps the writing
    // order among events that are still equal, so a chord's note-ons stay together.
    std::stable_sort(sequence.events.begin(), sequence.events.end(), [](const NoteEvent& a, const NoteEvent& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.kind < b.kind;
    });
    return sequence;
}

std::string render_song(const Score& score, Stereo& out) {
    // The buffers are zeroed to full length first, since rendering adds into them.
    const std::int64_t total = seconds_to_frame(score.song.length);
    out.left.assign(static_cast<std::size_t>(total), 0.0f);
    out.right.assign(static_cast<std::size_t>(total), 0.0f);
    SongPlayer player(score);
    for (std::int64_t block = 0; block < total; block += block_frames) {
        // Every block is block_frames long except possibly the last: 1000 frames give blocks of
        // 256, 256, 256 and 232.
        const int block_length = static_cast<int>(std::min<std::int64_t>(block_frames, total - block));
        std::string error = player.render_block(block, block_length, out.left.data() + block, out.right.data() + block);
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

}  // namespace synth
