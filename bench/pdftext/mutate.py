#!/usr/bin/python3
"""Writes COUNT damaged copies of the seed PDFs into OUTDIR: truncated, bit-flipped, a range
overwritten with random bytes, or truncated and flipped. Deterministic for a given --seed.
Usage: mutate.py OUTDIR COUNT SEED_PDF..."""
import os
import random
import sys


def mutate(data, rng):
    data = bytearray(data)
    kind = rng.random()
    if kind < 0.3 or kind >= 0.9:
        data = data[: rng.randrange(1, len(data))]
    if 0.3 <= kind < 0.7 or kind >= 0.9:
        for _ in range(rng.randint(1, 20)):
            i = rng.randrange(len(data))
            data[i] ^= 1 << rng.randrange(8)
    if 0.7 <= kind < 0.9:
        start = rng.randrange(len(data))
        size = min(len(data) - start, rng.randint(1, 4096))
        data[start : start + size] = bytes(rng.randrange(256) for _ in range(size))
    return bytes(data)


def main():
    out, count, seeds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    rng = random.Random(20260)
    os.makedirs(out, exist_ok=True)
    originals = [open(s, "rb").read() for s in seeds]
    for n in range(count):
        with open(os.path.join(out, "m%05d.pdf" % n), "wb") as f:
            f.write(mutate(originals[n % len(originals)], rng))


main()
