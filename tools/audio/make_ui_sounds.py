#!/usr/bin/env python3
"""Synthesises the result star of content/audio/ (the other sounds come from tools/audio_synth).
Deterministic: running it again writes the same file."""
import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.8 / peak
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def tone(freq, seconds, decay, harmonics=((1, 1.0),), attack=0.002):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t * decay)
        out.append(env * sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics))
    return out


def mix(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, offset in parts:
        start = int(offset * RATE)
        for i, s in enumerate(p):
            if start + i < n:
                out[start + i] += s
    return out


def pad(samples, seconds):
    return samples + [0.0] * int(RATE * seconds)


def main(folder):
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    bell = ((1, 1.0), (2.76, 0.3), (5.4, 0.12))
    # Star: a rising sparkle of three partials.
    star = mix((tone(1047, 0.5, 9, bell), 0.0), (tone(1319, 0.5, 9, bell), 0.05), (tone(1568, 0.6, 8, bell), 0.1))
    write(folder / "star.wav", star)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "content" / "audio")
