"""Writes a WAVE file of a few megabytes (a 440 Hz tone, 44.1 kHz 16-bit
stereo) for the measuring probe: make_long_wave.py OUTPUT SECONDS."""
import math
import struct
import sys

rate, seconds = 44100, int(sys.argv[2])
period = [int(8000 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(rate)]
frames = b"".join(struct.pack("<hh", v, v) for v in period) * seconds
header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(frames), b"WAVE", b"fmt ", 16, 1, 2, rate,
                     rate * 4, 4, 16, b"data", len(frames))
with open(sys.argv[1], "wb") as out:
    out.write(header + frames)
