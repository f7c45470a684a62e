#!/usr/bin/python3
"""Writes each sound as the differences of successive samples, for the browser build.

  delta_sounds.py OUTDIR FILE.u8...

Byte i of the output is sample i minus sample i-1 (sample -1 being 0x80, the
zero level), modulo 256. A synthesized wave changes slowly, so the differences
repeat far more than the samples and the module gzips about a sixth smaller;
FindSound adds them back up once, at the first lookup.
"""
import os
import sys


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for path in argv[2:]:
        with open(path, "rb") as f:
            samples = f.read()
        previous = 0x80
        deltas = bytearray(len(samples))
        for i, sample in enumerate(samples):
            deltas[i] = (sample - previous) & 0xFF
            previous = sample
        with open(os.path.join(out_dir, os.path.basename(path)), "wb") as f:
            f.write(deltas)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
