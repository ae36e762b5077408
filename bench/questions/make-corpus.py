#!/usr/bin/env python3
"""Builds the corpus of regex-questions: the compressed documents and manual pages of this machine
(/usr/share/doc, /usr/share/man), decompressed and laid end to end in path order up to a size,
binary ones (holding NUL) left out. Every 10th document is followed by one German sentence, so
that the German patterns find something in a part of the buffers; the bytes are otherwise kept as
they are (some documents are Latin-1, as files on a disk are).
Where the machine has no such documents, it writes German-like text from the sentences instead.

    make-corpus.py OUT_FILE SIZE_MB
"""
import gzip
import os
import random
import sys

SENTENCES = [
    "Die Rechnung Nr. 4711 vom 2024-03-15 ist noch offen.",
    "Bitte begleichen Sie die Mahnung Nr 12 bis zum 2024-04-01.",
    "Unser Angebot Nr.  815 gilt für die Lieferung in die Hauptstraße 5.",
    "Die Rechnungsprüfung ergab Änderungen an der Bestellung.",
    "Die Strasse ist gesperrt; die Umleitung führt über die Bahnhofstraße.",
    "GRÖSSERE ÄNDERUNGEN AN DER RECHNUNG BITTE SCHRIFTLICH.",
    "Zur Vorabrechnung gehört keine Zahlung, nur eine Meldung.",
]


def documents():
    for top in ("/usr/share/doc", "/usr/share/man"):
        for folder, _, names in sorted(os.walk(top)):
            for name in sorted(names):
                if name.endswith(".gz"):
                    yield os.path.join(folder, name)


def main():
    out_path, size_mb = sys.argv[1], int(sys.argv[2])
    limit = size_mb * 1000 * 1000
    written = documents_used = not_utf8 = 0
    with open(out_path, "wb") as out:
        for path in documents():
            if written >= limit:
                break
            try:
                with gzip.open(path) as f:
                    data = f.read()
            except (OSError, EOFError):
                continue
            if b"\0" in data:
                continue
            data = data[: limit - written]
            try:
                data.decode("utf-8")
            except UnicodeDecodeError:
                not_utf8 += 1
            out.write(data)
            written += len(data)
            documents_used += 1
            if documents_used % 10 == 0:
                line = ("\n" + SENTENCES[(documents_used // 10) % len(SENTENCES)] + "\n").encode()
                out.write(line)
                written += len(line)
        if documents_used == 0:
            rng = random.Random(1)
            words = " ".join(SENTENCES).split()
            while written < limit:
                line = (" ".join(rng.choice(words) for _ in range(12)) + "\n").encode()
                out.write(line)
                written += len(line)
    print(f"{out_path}: {written / 1e6:.1f} MB from {documents_used} documents, {not_utf8} of them not valid UTF-8")


main()
