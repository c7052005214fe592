#!/usr/bin/python3
"""Plays the real show through a real sound server (scripts/sound-server.sh) and records what the server receives.

    live_sound_test.py BUILD_DIR [LiveSound.test_...]

Each run starts its own server in a private folder, records the null sink's monitor, and finds the music and the
radio call in the recording by correlation with the show's own files. Printed figures are in milliseconds.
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
    """Where `needle` starts in `haystack`, and how alike they are there (1 for the same samples)."""
    scores = correlate(haystack, needle)
    at = int(np.argmax(scores))
    part = haystack[at:at + len(needle)]
    likeness = scores[at] / (np.linalg.norm(part) * np.linalg.norm(needle) + 1e-12)
    return at, likeness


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
        self.address = "unix:" + os.path.join(self.server_dir, "native")  # the server's, whether it runs or not
        self.recorders = []
        self.show = None
        self.stderr_path = os.path.join(folder, "show.err")
        self.trace_path = os.path.join(folder, "startup.trace")

    def start_server(self):
        out = subprocess.run([SERVER, "start", self.server_dir], check=True, stdout=subprocess.PIPE, text=True)
        self.address = out.stdout.strip().split("=", 1)[1]
        with open(os.path.join(self.server_dir, "pid")) as pid:
            self.server_pid = int(pid.read())

    def stop_server(self):
        subprocess.run([SERVER, "stop", self.server_dir], check=True)

    def record(self, name):
        """Starts recording the sink's monitor into `name`; returns the file's path."""
        path = os.path.join(self.folder, name)
        with open(path, "wb") as out:
            self.recorders.append(subprocess.Popen(
                ["parec", "-s", self.address, "-d", "show.monitor", "--rate", str(rate), "--channels", "2",
                 "--format", "s16le", "--raw"], stdout=out, stderr=subprocess.DEVNULL))
        return path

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

    def first_frame(self):
        """The monotonic clock's reading at the show's first frame, from its start-up trace."""
        with open(self.trace_path) as trace:
            for line in trace:
                step, at = line.split()
                if step == "first_frame":
                    return float(at)
        raise AssertionError("the start-up trace has no first frame")

    def said(self):
        """What the show wrote on its error stream. The shell of the virtual display's wrapper says "Terminated"
        when the show ends on TERM as it should (by the signal itself): that line is the wrapper's, not the show's."""
        with open(self.stderr_path, "rb") as err:
            lines = err.read().splitlines(keepends=True)
        return b"".join(line for line in lines if line != b"Terminated\n")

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
        for tool in ("pulseaudio", "parec", "pactl", "sox", "xvfb-run"):
            if subprocess.run(["sh", "-c", f"command -v {tool}"], stdout=subprocess.DEVNULL).returncode != 0:
                raise unittest.SkipTest(f"{tool} is not installed (scripts/install-deps.sh test installs it)")

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="ignite-live-")
        self.run_ = Run(self.folder.name)
        self.addCleanup(self.folder.cleanup)
        self.addCleanup(self.run_.close)

    def test_radio_call_lands_on_the_music_through_stalls_and_a_restart(self):
        """The sound path stops for half a second four times: twice the server, twice the show itself (a machine
        too busy to run it), while the sink plays on and the stream runs dry; and at 95 s the server is killed and
        started again a second later. The call, heard from the new server, still starts on its moment in the
        music."""
        run = self.run_
        run.start_server()
        run.record("before.raw")
        run.start_show(run.address)
        for moment, stalled in ((20, "server"), (50, "show"), (80, "server"), (95, "restart"), (110, "show")):
            self.assertTrue(run.wait_until(moment), "the show ended early")
            if stalled == "restart":
                os.kill(run.server_pid, signal.SIGKILL)
                time.sleep(1.0)
                run.start_server()
                path = run.record("after.raw")
                continue
            pid = run.server_pid if stalled == "server" else show_process(run.show.pid)
            os.kill(pid, signal.SIGSTOP)
            time.sleep(0.5)
            os.kill(pid, signal.SIGCONT)
        self.show_status = run.show.wait(timeout=120)
        run.recorders[-1].terminate()
        run.recorders[-1].wait()

        recording = read_recording(path)
        music = decode(MUSIC)
        call_at, call_likeness = find(recording, decode(CALL))
        heard, likeness = music_position(recording, call_at - int(0.25 * rate), music, call_moment)
        heard += 0.25
        call_error = heard - call_moment
        print(f"radio call against the music: {call_error * 1000:+.1f} ms (+ is late); "
              f"likeness to the call {call_likeness:.2f}, to the music {likeness:.2f}")
        self.assertEqual(self.show_status, 0)
        self.assertGreater(likeness, 0.5, "the music before the call was not found")
        self.assertLess(abs(call_error), 0.040)

    def test_sound_comes_back_after_the_server_restarts(self):
        """The server is killed 12 s in and started again 5 s later: the music is heard again within a second."""
        run = self.run_
        run.start_server()
        run.record("before.raw")
        run.start_show(run.address)
        self.assertTrue(run.wait_until(12), "the show ended early")
        os.kill(run.server_pid, signal.SIGKILL)
        self.assertTrue(run.wait_until(17), "the show ended when its sound server went away")
        run.start_server()
        back = time.monotonic() - run.started
        path = run.record("after.raw")
        self.assertTrue(run.wait_until(back + 4), "the show ended after its sound server came back")
        self.assertTrue(run.stop_show(), "the show did not stop on TERM")
        said = run.said()
        print(f"{len(said)} bytes on the error stream")
        self.assertEqual(said.decode(errors="replace"), "", "the tries for a new device wrote to the error stream")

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
        self.assertEqual(run.said().decode(errors="replace"), "NO SOUND DEVICE: the show plays without sound\n")

        recording = read_recording(path)
        start = first_sound(recording)
        self.assertIsNotNone(start, "nothing was heard from the server that came later")
        print(f"music heard {start / rate * 1000:.0f} ms after the server's recording began")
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
        """No server and no card: the program's one line on the error stream and no other, and the show plays on."""
        run = self.run_
        run.start_show("unix:" + os.path.join(self.folder.name, "no-server"))
        self.assertTrue(run.wait_until(10), "the show ended within 10 s")
        self.assertTrue(run.stop_show(), "the show did not stop on TERM")
        said = run.said()
        print(f"{len(said)} bytes on the error stream in 10 s")
        self.assertEqual(said.decode(errors="replace"), "NO SOUND DEVICE: the show plays without sound\n",
                         "the error stream holds more than the program's own line")


if __name__ == "__main__":
    # A run whose tests were all skipped ends with 77, which ctest reports as skipped rather than passed.
    outcome = unittest.main(verbosity=2, exit=False).result
    if not outcome.wasSuccessful():
        sys.exit(1)
    sys.exit(77 if outcome.skipped and outcome.testsRun <= len(outcome.skipped) else 0)
