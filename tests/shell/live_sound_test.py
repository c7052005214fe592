#!/usr/bin/python3
"""Plays the real show through a real sound server (scripts/sound-server.sh) and records what the server receives.

    live_sound_test.py BUILD_DIR pulseaudio|pipewire [LiveSound.test_...]

Each run starts its own server of the kind named in a private folder, records the null sinks' monitors, and finds
the music and the radio call in the recordings by correlation with the show's own files. Printed figures are in
milliseconds.
"""
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import numpy as np

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.path.join(ROOT, "build")
SERVER_KIND = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("LiveSound") else "pulseaudio"
SHOW = os.path.join(BUILD, "ignite")
SERVER = os.path.join(ROOT, "scripts", "sound-server.sh")
DISPLAY = os.path.join(ROOT, "scripts", "virtual-display.sh")
MUSIC = os.path.join(ROOT, "filez", "IGNITION_VAVAR-fine.ogg")
CALL = os.path.join(ROOT, "filez", "CQ.wav")

rate = 44100  # Hz, the music's, the call's and the sink's
call_moment = 143.0  # seconds into the music where the radio call belongs


def decode(path):
    """The file as mono float samples at the show's rate, decoded by sox."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-r", str(rate), "-c", "1", "-b", "16", "-e", "signed", "-"],
                         check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32768


def read_recording(path):
    """A raw stereo recording of the monitor as mono float samples."""
    data = np.fromfile(path, dtype="<i2")
    data = data[:len(data) // 2 * 2].reshape(-1, 2).astype(np.float64) / 32768
    return data.mean(axis=1)


def correlate(haystack, needle):
    """The cross-correlation of `needle` at every start inside `haystack` (valid positions only), by FFT."""
    size = 1 << int(np.ceil(np.log2(len(haystack) + len(needle))))
    spectrum = np.fft.rfft(haystack, size) * np.conj(np.fft.rfft(needle, size))
    return np.fft.irfft(spectrum, size)[:len(haystack) - len(needle) + 1]


def find(haystack, needle):
    """Where `needle` starts in `haystack`, and how alike they are there (1 for the same samples). Each start is
    judged by the correlation over the two windows' own loudness, so that a loud stretch of `haystack` does not win
    over the one that matches; stretches near silence are not judged."""
    scores = correlate(haystack, needle)
    energy = np.concatenate(([0.0], np.cumsum(haystack ** 2)))
    loudness = np.sqrt(np.maximum(energy[len(needle):] - energy[:-len(needle)], 0))[:len(scores)]
    likeness = np.where(loudness > 0.01 * loudness.max(), scores / (loudness * np.linalg.norm(needle) + 1e-12), 0)
    at = int(np.argmax(likeness))
    return at, likeness[at]


def music_position(recording, at, music, near, window=1.25, search=6.0):
    """The music's position (seconds) heard at recording sample `at`, from the `window` seconds of the recording
    before it, looked for within `search` seconds of `near`; and how alike the two are there."""
    piece = recording[at - int(window * rate):at]
    low = max(0, int((near - search) * rate))
    start, likeness = find(music[low:int((near + search) * rate)], piece)
    return (low + start) / rate + window, likeness


def first_sound(recording, level=1e-3):
    loud = np.nonzero(np.abs(recording) > level)[0]
    return int(loud[0]) if len(loud) else None


def last_sound(recording, level=0.02, window=0.05):
    """The end of the last `window` seconds of `recording` whose RMS passes `level`: the music, not the click of a
    stream let go of."""
    size = int(window * rate)
    power = np.convolve(recording ** 2, np.ones(size) / size, mode="valid")
    loud = np.nonzero(power > level ** 2)[0]
    return int(loud[-1]) + size if len(loud) else None


def show_process(wrapper):
    """The show's own process under the virtual display's wrapper, found among the wrapper's descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    fields = stat.read().rsplit(")", 1)[1].split()
                with open(f"/proc/{entry}/comm") as comm:
                    name = comm.read().strip()
            except OSError:
                continue
            children.setdefault(int(fields[1]), []).append((int(entry), name))
    todo = [wrapper]
    while todo:
        for pid, name in children.get(todo.pop(), []):
            if name == "ignite":
                return pid
            todo.append(pid)
    return None


class Run:
    """A sound server, its recorder and the show, each stopped at the end whatever happened."""

    def __init__(self, folder):
        self.folder = folder
        self.server_dir = os.path.join(folder, "server")
        self.address = "unix:" + os.path.join(self.server_dir, "pulse", "native")
        self.recorders = []
        self.show = None
        self.stderr_path = os.path.join(folder, "show.err")
        self.trace_path = os.path.join(folder, "startup.trace")

    def server(self, verb):
        return subprocess.run([SERVER, verb, self.server_dir, SERVER_KIND], check=True, stdout=subprocess.PIPE,
                              text=True).stdout

    def start_server(self):
        self.server("start")
        self.server_pid = int(self.server("pid"))

    def stop_server(self):
        self.server("stop")

    def kill_server(self):
        """Ends the server at once, as a crash would."""
        self.server("kill")

    def set_default(self, sink):
        subprocess.run(["pactl", "-s", self.address, "set-default-sink", sink], check=True)

    def record(self, name, sink="show"):
        """Starts recording `sink`'s monitor into `name`; returns the file's path."""
        path = os.path.join(self.folder, name)
        with open(path, "wb") as out:
            self.recorders.append(subprocess.Popen(
                ["parec", "-s", self.address, "-d", sink + ".monitor", "--latency-msec=20", "--rate", str(rate),
                 "--channels", "2", "--format", "s16le", "--raw"], stdout=out, stderr=subprocess.DEVNULL))
        return path

    def stop_recording(self):
        for recorder in self.recorders:
            recorder.terminate()
            recorder.wait()

    def first_frame(self):
        """The monotonic clock's reading at the show's first frame, from its start-up trace."""
        with open(self.trace_path) as trace:
            for line in trace:
                step, at = line.split()
                if step == "first_frame":
                    return float(at)
        return None

    def start_show(self, address):
        env = dict(os.environ)
        env.pop("ALSOFT_DRIVERS", None)
        env.pop("ALSOFT_LOGLEVEL", None)
        env["IGNITE_STARTUP_TRACE"] = self.trace_path
        env["PULSE_SERVER"] = address
        if os.path.exists("/dev/snd"):
            env["ALSOFT_DRIVERS"] = "pulse"  # the sound goes to the test's server, never to a card
        with open(self.stderr_path, "wb") as err:
            self.show = subprocess.Popen([DISPLAY, SHOW], cwd=ROOT, env=env, stdout=subprocess.DEVNULL, stderr=err)
        self.started = time.monotonic()

    def wait_until(self, seconds):
        """Sleeps until `seconds` after the show was started; false when the show ended before."""
        while time.monotonic() - self.started < seconds:
            if self.show.poll() is not None:
                return False
            time.sleep(0.05)
        return True

    def stop_show(self):
        """Asks the show to stop with TERM and waits for it; true when it stopped within 5 s."""
        pid = show_process(self.show.pid)
        if pid is not None:
            os.kill(pid, signal.SIGTERM)
        try:
            self.show.wait(timeout=5)
            return True
        except subprocess.TimeoutExpired:
            return False

    def close(self):
        if self.show is not None and self.show.poll() is None:
            self.show.kill()
            self.show.wait()
        for recorder in self.recorders:
            if recorder.poll() is None:
                recorder.terminate()
            recorder.wait()
        self.stop_server()


class LiveSound(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(SHOW):
            raise unittest.SkipTest(f"no show built at {SHOW}")
        server_tools = {"pulseaudio": ("pulseaudio",), "pipewire": ("pipewire", "pipewire-pulse", "wireplumber",
                                                                     "dbus-daemon")}[SERVER_KIND]
        for tool in server_tools + ("parec", "pactl", "sox", "xvfb-run"):
            if subprocess.run(["sh", "-c", f"command -v {tool}"], stdout=subprocess.DEVNULL).returncode != 0:
                raise unittest.SkipTest(f"{tool} is not installed (scripts/install-deps.sh installs it)")

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="ignite-live-")
        self.run_ = Run(self.folder.name)
        self.addCleanup(self.folder.cleanup)
        self.addCleanup(self.run_.close)

    def said(self):
        """The show's error stream, less the line in which the virtual display's shell reports that the show ended
        on the TERM that stopped it."""
        with open(self.run_.stderr_path, "rb") as err:
            return err.read().replace(b"Terminated\n", b"")

    def assert_call_on_its_moment(self, recording, music):
        """The radio call in `recording` starts within 40 ms of its moment in the music heard just before it."""
        call_at, call_likeness = find(recording, decode(CALL))
        heard, likeness = music_position(recording, call_at - int(0.25 * rate), music, call_moment)
        call_error = heard + 0.25 - call_moment
        print(f"radio call against the music: {call_error * 1000:+.1f} ms (+ is late); "
              f"likeness to the call {call_likeness:.2f}, to the music {likeness:.2f}")
        self.assertGreater(call_likeness, 0.3, "the radio call was not found")  # heard over the music
        self.assertGreater(likeness, 0.5, "the music before the call was not found")
        self.assertLess(abs(call_error), 0.040)

    def test_radio_call_lands_through_stalls_a_restart_and_a_new_default(self):
        """The sound path stops for half a second three times: the server once, the show itself twice (a machine
        too busy to run it), while the sink plays on and the stream runs dry. At 80 s the server is killed and
        started again 2 s later; at 118 s the default output is switched to the other sink. The sound goes on, on
        the new output (alone, where the server lets the old one be recorded apart), and the call still starts on
        its moment in the music."""
        run = self.run_
        run.start_server()
        run.record("before.raw")
        run.start_show(run.address)
        for moment, event in ((20, "stall server"), (50, "stall show"), (80, "restart"), (105, "stall show"),
                              (118, "switch")):
            self.assertTrue(run.wait_until(moment), "the show ended early")
            if event == "restart":
                run.kill_server()
                time.sleep(2)
                run.start_server()
                old_path, new_path = run.record("show.raw", "show"), run.record("other.raw", "other")
            elif event == "switch":
                run.set_default("other")
            else:
                pid = run.server_pid if event == "stall server" else show_process(run.show.pid)
                os.kill(pid, signal.SIGSTOP)
                time.sleep(0.5)
                os.kill(pid, signal.SIGCONT)
        self.assertEqual(run.show.wait(timeout=120), 0)
        run.stop_recording()

        # The recordings are compared by what they hold, not by when they began: on a busy machine a recorder
        # may start a second or more after it was asked to.
        old, new = read_recording(old_path), read_recording(new_path)
        music = decode(MUSIC)
        new_start = first_sound(new)
        self.assertIsNotNone(new_start, "nothing was heard on the new default output")
        joined, joined_likeness = music_position(new, new_start + int(1.25 * rate), music, 118, search=20)
        joined -= 1.25
        print(f"the new output first played the music at {joined:.2f} s (likeness {joined_likeness:.2f})")
        self.assertGreater(joined_likeness, 0.5, "the new output did not play the music")
        # PipeWire moves a recording of the default output's monitor to the new default's along with the streams,
        # so only PulseAudio, which leaves a recording where it is, lets the old output be heard apart.
        if SERVER_KIND == "pulseaudio":
            old_end = last_sound(old)
            self.assertIsNotNone(old_end, "the music did not come back after the restart")
            left, left_likeness = music_position(old, old_end, music, 118, search=20)
            print(f"the old output last played the music at {left:.2f} s (likeness {left_likeness:.2f})")
            self.assertGreater(left_likeness, 0.5, "the old output did not play the music after the restart")
            self.assertLess(left - joined, 1.0, "the old output went on sounding after the new one began")
            self.assertLess(joined - left, 2.0, "the sound stopped for more than 2 s at the switch")
        self.assert_call_on_its_moment(new, music)

    def test_sound_comes_back_after_the_server_restarts(self):
        """The server is killed 12 s in and started again 5 s later: the music is heard again within a second."""
        run = self.run_
        run.start_server()
        run.record("before.raw")
        run.start_show(run.address)
        self.assertTrue(run.wait_until(12), "the show ended early")
        run.kill_server()
        self.assertTrue(run.wait_until(17), "the show ended when its sound server went away")
        run.start_server()
        back = time.monotonic() - run.started
        path = run.record("after.raw")
        self.assertTrue(run.wait_until(back + 4), "the show ended after its sound server came back")
        self.assertTrue(run.stop_show(), "the show did not stop on TERM")
        print(f"{len(self.said())} bytes on the error stream")
        self.assertEqual(self.said(), b"", "the tries for a new device wrote to the error stream")

        recording = read_recording(path)
        start = first_sound(recording)
        self.assertIsNotNone(start, "nothing was heard from the new server")
        print(f"music again {start / rate * 1000:.0f} ms after the new server's recording began")
        self.assertLess(start / rate, 1.0)
        heard, likeness = music_position(recording, start + int(2.0 * rate), decode(MUSIC), back + 1,
                                         search=10)
        print(f"the music resumed near {heard:.2f} s into it, {back + 1:.2f} s after the show was started")
        self.assertGreater(likeness, 0.5, "what the new server heard is not the music")

    def test_a_server_that_starts_after_the_show_is_heard_in_step(self):
        """No server when the show starts; one starts 8 s later. The show has said once that it plays without sound
        and nothing more; the music is heard within a few seconds, at the show's own time."""
        run = self.run_
        run.start_show(run.address)
        self.assertTrue(run.wait_until(8), "the show ended early")
        run.start_server()
        path = run.record("late.raw")
        recorded_from = time.monotonic()
        self.assertTrue(run.wait_until(recorded_from - run.started + 6), "the show ended after the server came")
        self.assertTrue(run.stop_show(), "the show did not stop on TERM")
        self.assertEqual(self.said(), b"NO SOUND DEVICE: the show plays without sound\n")

        recording = read_recording(path)
        start = first_sound(recording)
        self.assertIsNotNone(start, "nothing was heard from the server that came later")
        print(f"music heard {start / rate * 1000:.0f} ms after the server started")
        self.assertLess(start / rate, 3.0)
        at = start + int(2.0 * rate)
        show_time = recorded_from + at / rate - run.first_frame()
        heard, likeness = music_position(recording, at, decode(MUSIC), show_time, search=10)
        print(f"music heard at {heard:.3f} s at {show_time:.3f} s of show time: {(heard - show_time) * 1000:+.0f} ms")
        self.assertGreater(likeness, 0.5, "what the server heard is not the music")
        # When the recorder's first sample was taken, and how long the sink holds the sound, are not known to the
        # ms (a busy machine starts a recorder late); a show placed anywhere else (the start of the music, or where
        # it stood when the show began) is seconds out.
        self.assertLess(abs(heard - show_time), 0.5)

    def test_without_a_device_the_show_plays_on_quietly(self):
        """No server and no card: the program's one line on the error stream and nothing else, and the show plays
        on."""
        run = self.run_
        run.start_show("unix:" + os.path.join(self.folder.name, "no-server"))
        self.assertTrue(run.wait_until(10), "the show ended within 10 s")
        self.assertTrue(run.stop_show(), "the show did not stop on TERM")
        self.assertEqual(self.said(), b"NO SOUND DEVICE: the show plays without sound\n")


if __name__ == "__main__":
    # A run whose tests were all skipped ends with 77, which ctest reports as skipped rather than passed.
    outcome = unittest.main(verbosity=2, exit=False).result
    if not outcome.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if outcome.skipped and outcome.testsRun <= len(outcome.skipped) else 0)
