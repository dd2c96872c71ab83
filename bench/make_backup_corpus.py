#!/usr/bin/env python3
"""Makes the folder that the backup benchmark packs: an installation's worth
of files (about 3,000 files, some 320 MB) of mixed compressibility: help
pages and settings as text, program files, pictures and archives that do not
compress, and database exports that compress very well. The same bytes every
time; the folder appears only once complete, so an existing one is reused.

  make_backup_corpus.py FOLDER
"""
import math
import os
import pathlib
import random
import shutil
import sys

FILES = 3000
SMALLEST, LARGEST = 512, 768 * 1024
POOL = 8 << 20


def text_pool(rng):
    syllables = ["ka", "ro", "vel", "ní", "st", "př", "ed", "ov", "án", "í", "mo", "tr", "za", "ln", "ček", "by"]
    words = ["".join(rng.choices(syllables, k=rng.randint(1, 4))) for _ in range(3000)]
    tags = ["<p>", "</p>\r\n", "<li>", "</li>\r\n", "<b>", "</b>", "=", ";", "\r\n"]
    text = " ".join(rng.choices(words + tags, weights=[10] * len(words) + [60] * len(tags), k=POOL // 6))
    return text.encode()[:POOL]


def program_pool(rng):
    # Short byte runs that recur with a skewed frequency, as machine code and
    # its tables do, with addresses that do not.
    snippets = [bytes(rng.choices(range(256), weights=[40] * 16 + [1] * 240, k=rng.randint(2, 8)))
                for _ in range(4096)]
    weights = [1 / (rank + 1) for rank in range(len(snippets))]
    parts = []
    for piece in rng.choices(snippets, weights=weights, k=POOL // 5):
        parts.append(piece)
        if rng.random() < 0.15:
            parts.append(rng.randbytes(4))
    return b"".join(parts)[:POOL]


def records_pool(rng):
    lines = []
    size = 0
    while size < POOL:
        line = (f"{rng.randint(1, 99999):08d};{rng.choice(['Novák', 'Svoboda', 'Dvořák', 'Černý']):<30};"
                f"{rng.randint(0, 10**6):>12}.{rng.randint(0, 99):02d};{'0' * 40};{' ' * 24}\r\n").encode()
        lines.append(line)
        size += len(line)
    return b"".join(lines)[:POOL]


# Kind of file: folder, extension, share of the files, where its bytes come from.
KINDS = [
    ("Help", ".html", 30, "text"),
    ("Config", ".ini", 10, "text"),
    ("Bin", ".dll", 25, "program"),
    ("Images", ".png", 20, "random"),
    ("Data", ".csv", 15, "records"),
]


def make(folder):
    rng = random.Random(20261214)
    pools = {"text": text_pool(rng), "program": program_pool(rng), "records": records_pool(rng)}
    partial = folder.with_name(folder.name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)
    for number in range(FILES):
        place, extension, _, source = rng.choices(KINDS, weights=[kind[2] for kind in KINDS])[0]
        size = int(math.exp(rng.uniform(math.log(SMALLEST), math.log(LARGEST))))
        if source == "random":
            data = rng.randbytes(size)
        else:
            start = rng.randrange(POOL - size)
            data = pools[source][start:start + size]
        path = partial / place / f"part{number % 7}" / f"file{number:04d}{extension}"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    os.replace(partial, folder)


if __name__ == "__main__":
    target = pathlib.Path(sys.argv[1])
    if not target.is_dir():
        make(target)
