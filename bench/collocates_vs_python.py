#!/usr/bin/env python3
"""zv collocates beside the same counting in plain Python, in the same run.

Counts every word within five words left and right of each occurrence of a node word over
the plain Brown corpus (one pass, as zv does), checks that both give the same co-occurrence
counts for the same tokenisation (runs of letters and digits), and prints wall time, CPU time
and peak memory of each.

    python3 bench/collocates_vs_python.py [ZV] [NODE] [CORPUS_DIR]
"""
import collections
import glob
import json
import os
import re
import resource
import subprocess
import sys
import time

ZV = sys.argv[1] if len(sys.argv) > 1 else "build/release/tools/zv/zv"
NODE = sys.argv[2] if len(sys.argv) > 2 else "the"
CORPUS = sys.argv[3] if len(sys.argv) > 3 else os.path.join(
    os.path.dirname(__file__), "..", "..", "shared", "data", "brown-plain")
LEFT = RIGHT = 5
WORD = re.compile(r"[^\W_]+")


def python_collocates(paths):
    freq = collections.Counter()
    near = collections.Counter()
    node = NODE.casefold()
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as f:
            words = [w.casefold() for w in WORD.findall(f.read())]
        freq.update(words)
        for i, w in enumerate(words):
            if w != node:
                continue
            for j in range(max(0, i - LEFT), min(len(words), i + RIGHT + 1)):
                if j != i:
                    near[words[j]] += 1
    return near, freq


def timed(fn):
    before = resource.getrusage(resource.RUSAGE_SELF)
    start = time.perf_counter()
    result = fn()
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_SELF)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return result, wall, cpu


def main():
    paths = sorted(p for p in glob.glob(os.path.join(CORPUS, "*")) if os.path.isfile(p))
    if not paths:
        sys.exit(f"no texts in {CORPUS}")
    # Timed as a user runs it (the top 20); the counts are compared on a second, full listing.
    timed_cmd = [ZV, "collocates", NODE, "--top", "20", *paths]
    proc = subprocess.run(["/usr/bin/time", "-f", "%e %U %S %M", *timed_cmd],
                          capture_output=True, text=True, check=True)
    wall, user, system, peak_kb = proc.stderr.strip().splitlines()[-1].split()
    full = [ZV, "collocates", NODE, "--json", "--min-freq", "1", "--top", "1000000000", *paths]
    zv = json.loads(subprocess.run(full, capture_output=True, text=True, check=True).stdout)
    (near, freq), py_wall, py_cpu = timed(lambda: python_collocates(paths))
    py_peak_kb = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss

    zv_counts = collections.Counter()
    for c in zv["collocates"]:
        zv_counts[c["word"].casefold()] += c["O"]
    same = zv_counts == dict(near) and zv["tokens"] == sum(freq.values())
    print(f"corpus: {len(paths)} texts, {sum(freq.values())} words; node {NODE!r}, L{LEFT}-R{RIGHT}")
    print(f"{'':10} {'wall s':>8} {'cpu s':>8} {'peak MB':>8}")
    print(f"{'zv':10} {float(wall):8.2f} {float(user) + float(system):8.2f} {int(peak_kb) / 1024:8.1f}")
    print(f"{'python':10} {py_wall:8.2f} {py_cpu:8.2f} {py_peak_kb / 1024:8.1f}")
    print(f"python / zv wall time: {py_wall / float(wall):.1f}x; same counts: {same}")
    if not same:
        sys.exit(1)


if __name__ == "__main__":
    main()
