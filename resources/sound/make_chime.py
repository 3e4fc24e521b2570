#!/usr/bin/env python3
"""Writes chime.wav, the program's built-in sound: a short two-note bell, rising a major
third (C6 then E6), 16-bit mono PCM at 22050 Hz. Deterministic: running it again gives the
same bytes.

    python3 resources/sound/make_chime.py [output.wav]
"""
import math
import os
import struct
import sys
import wave

RATE = 22050
LENGTH = 0.45  # seconds
PEAK = 0.45  # of full scale, well below clipping

# (start in seconds, fundamental in Hz, loudness)
NOTES = [(0.0, 1046.50, 1.0), (0.11, 1318.51, 0.9)]
# A bell's partials: (ratio to the fundamental, loudness, decay time in seconds).
PARTIALS = [(1.0, 1.0, 0.16), (2.0, 0.35, 0.09), (2.76, 0.12, 0.05), (5.4, 0.04, 0.02)]
ATTACK = 0.004
FADE_OUT = 0.03


def sample(t):
    total = 0.0
    for start, freq, loud in NOTES:
        u = t - start
        if u < 0:
            continue
        attack = min(1.0, u / ATTACK)
        for ratio, amp, decay in PARTIALS:
            total += loud * amp * attack * math.exp(-u / decay) * math.sin(
                2 * math.pi * freq * ratio * u)
    return total


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "chime.wav")
    count = int(RATE * LENGTH)
    values = [sample(i / RATE) for i in range(count)]
    # The tail fades to silence so the sound ends without a click.
    fade = int(RATE * FADE_OUT)
    for i in range(fade):
        values[count - fade + i] *= 1.0 - (i + 1) / fade
    scale = PEAK / max(abs(v) for v in values)
    frames = b"".join(struct.pack("<h", round(v * scale * 32767)) for v in values)
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


if __name__ == "__main__":
    main()
