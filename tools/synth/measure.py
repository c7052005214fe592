#!/usr/bin/python3
"""Listens to a rendered track through numbers: level and spectrum per section, clipping, the
sharpest sample-to-sample steps, and how the file starts and ends.

    tools/synth/measure.py FILE.ogg|FILE.wav

Decodes with ffmpeg; uses Debian's python3-numpy.
"""
import subprocess
import sys

import numpy as np

RATE = 44100
# The show's stretches, in seconds, as the music is shaped for them.
SECTIONS = [
    ("intro", 0.0, 9.4), ("build", 9.4, 20.92), ("groove1", 20.92, 57.4), ("break", 57.4, 68.5),
    ("groove2", 68.5, 100.9), ("bridge", 100.9, 110.0), ("calm", 110.0, 135.0),
    ("then-now", 135.08, 142.76), ("call", 143.0, 152.64), ("outro", 152.64, 162.0), ("fade", 162.0, 170.0), ("after", 170.0, 173.0),
]
BANDS = [("sub", 20, 60), ("bass", 60, 250), ("low-mid", 250, 1000), ("high-mid", 1000, 4000),
         ("presence", 4000, 10000), ("air", 10000, 20000)]


def decode(path):
    raw = subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", path, "-f", "f32le",
                          "-ar", str(RATE), "-"], check=True, capture_output=True).stdout
    channels = 2 if path.endswith(".ogg") else 1
    return np.frombuffer(raw, dtype=np.float32).reshape(-1, channels)


def db(value):
    return 20 * np.log10(max(value, 1e-12))


def band_levels(mono):
    spectrum = np.abs(np.fft.rfft(mono * np.hanning(len(mono)))) ** 2
    freqs = np.fft.rfftfreq(len(mono), 1 / RATE)
    total = spectrum.sum() + 1e-30
    return [10 * np.log10(spectrum[(freqs >= lo) & (freqs < hi)].sum() / total + 1e-12) for _, lo, hi in BANDS]


def main():
    audio = decode(sys.argv[1])
    mono = audio.mean(axis=1)
    print(f"length {len(audio) / RATE:.3f} s, channels {audio.shape[1]}")
    print(f"sample peak {db(np.abs(audio).max()):.2f} dBFS, samples at full scale: {(np.abs(audio) >= 0.999).sum()}")
    print(f"first 20 ms RMS {db(np.sqrt(np.mean(mono[:882] ** 2))):.1f} dBFS")
    loud = np.nonzero(np.abs(mono) > 10 ** (-60 / 20))[0]
    print(f"last sample above -60 dBFS at {loud[-1] / RATE:.2f} s" if len(loud) else "silent")

    if audio.shape[1] == 2:
        print("\nsection      RMS dBFS   " + " ".join(f"{name:>9}" for name, _, _ in BANDS) + "   (band share, dB)")
        for name, start, end in SECTIONS:
            part = mono[int(start * RATE):int(end * RATE)]
            if len(part) < RATE // 10:
                continue
            rms = db(np.sqrt(np.mean(part ** 2)))
            shares = band_levels(part) if rms > -90 else [float("nan")] * len(BANDS)
            print(f"{name:<10} {rms:9.1f}   " + " ".join(f"{s:9.1f}" for s in shares))

    # Clicks: the largest steps between neighbouring samples, against the level around them.
    step = np.abs(np.diff(mono))
    worst = np.argsort(step)[-5:][::-1]
    print("\nlargest sample-to-sample steps:")
    for i in worst:
        around = mono[max(0, i - 441):i + 441]
        print(f"  {i / RATE:9.4f} s  step {step[i]:.4f}  local RMS {np.sqrt(np.mean(around ** 2)):.4f}")


if __name__ == "__main__":
    main()
