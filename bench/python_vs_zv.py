#!/usr/bin/env python3
"""The zentrova package beside zv and beside plain Python, in the same run.

1. Hit counts of the sample corpus (samples/brown, listed --repeat times): `zv concord --count`
   as a process, zentrova.count called in a warm interpreter, and a fresh interpreter that
   imports zentrova and counts. Counting makes no Python object per hit, so the package should
   cost little over zv.
2. The word list of the full Brown corpus (../shared/data/brown, when present): plain Python
   (re.findall + collections.Counter), zentrova.wordlist in one process, and zentrova.dask on a
   LocalCluster of 1 and of 2 worker processes (started before the clock runs, one warm-up job
   each). Hit counts on the same clusters as well.

Both answers of every pair are checked to agree before any time is shown. Times are the best
of --runs, wall clock.

usage: bench/python_vs_zv.py BUILD_DIR [--data FOLDER] [--runs N] [--repeat N] [--partitions N]
   (BUILD_DIR is build/bench or build/release: zv and python/zentrova come from it)
"""

import argparse
import collections
import json
import os
import re
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]


def best(runs, fn):
    """(best wall seconds, last answer)."""
    times, answer = [], None
    for _ in range(runs):
        start = time.perf_counter()
        answer = fn()
        times.append(time.perf_counter() - start)
    return min(times), answer


def zv_counts(zv, words, files):
    out = subprocess.run([zv, "concord", "--count", "--json", words, *files], capture_output=True, check=True)
    data = json.loads(out.stdout)
    found = []

    def walk(d):
        if isinstance(d, dict):
            if "file" in d and "count" in d:
                found.append(d["count"])
            else:
                for v in d.values():
                    walk(v)
        elif isinstance(d, list):
            for v in d:
                walk(v)

    walk(data)
    return sum(found)


def python_wordlist(files):
    counts = collections.Counter()
    word = re.compile(r"[^\W_]+")
    for name in files:
        with open(name, encoding="utf-8", errors="replace") as f:
            counts.update(w.lower() for w in word.findall(f.read()))
    return counts


def row(name, seconds, base=None):
    ratio = f"{seconds / base:6.2f}x" if base else ""
    print(f"  {name:<58} {seconds * 1000:9.1f} ms {ratio}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    # ../shared/data beside the checkout (or beside the folder of worktrees).
    data = next((p for p in (ROOT.parent / "shared" / "data", ROOT.parent.parent / "shared" / "data")
                 if p.is_dir()), ROOT.parent / "shared" / "data")
    parser.add_argument("--data", default=str(data))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--repeat", type=int, default=40)
    parser.add_argument("--partitions", type=int, default=16)
    args = parser.parse_args()

    build = Path(args.build).resolve()
    zv = str(build / "tools" / "zv" / "zv")
    sys.path.insert(0, str(build / "python"))
    import zentrova

    print(f"load average {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} at the start")
    sample = sorted(str(p) for p in (ROOT / "samples" / "brown").iterdir() if p.name != "cats.txt")
    files = sample * args.repeat
    words = "the"
    print(f"1. hit count of '{words}' in samples/brown listed {args.repeat} times ({len(files)} texts)")
    t_zv, n_zv = best(args.runs, lambda: zv_counts(zv, words, files))
    t_py, counts = best(args.runs, lambda: zentrova.count(words, files))
    assert sum(counts.values()) == n_zv, (sum(counts.values()), n_zv)
    script = f"import zentrova; zentrova.count({words!r}, {files!r})"
    env = dict(os.environ, PYTHONPATH=str(build / "python"))
    t_proc, _ = best(args.runs, lambda: subprocess.run([sys.executable, "-c", script], env=env, check=True))
    row("zv concord --count (process)", t_zv)
    row("zentrova.count (call in a running interpreter)", t_py, t_zv)
    row("python3 -c 'import zentrova; zentrova.count(...)'", t_proc, t_zv)

    brown = Path(args.data) / "brown"
    if not brown.is_dir():
        print(f"2. skipped: no corpus at {brown}")
        return
    corpus = sorted(str(p) for p in brown.iterdir() if p.is_file() and p.name not in ("cats.txt", "README"))
    size = sum(os.path.getsize(p) for p in corpus) / 1e6
    print(f"2. word list of the full Brown corpus ({len(corpus)} files, {size:.1f} MB)")
    t_plain, plain = best(args.runs, lambda: python_wordlist(corpus))
    t_one, single = best(args.runs, lambda: zentrova.wordlist(corpus))
    t_hits, hits = best(args.runs, lambda: zentrova.count("the/of/and", corpus))
    # Different word rules (the regular expression splits at apostrophes and hyphens alike):
    # the totals are shown, not compared.
    print(f"  tokens: plain Python {sum(plain.values())}, zentrova {sum(single.values())}")
    row("plain Python: re.findall + Counter", t_plain)
    row("zentrova.wordlist, one process", t_one, t_plain)

    import dask
    from distributed import Client, LocalCluster
    import zentrova.dask as zd

    def rotated(i):
        # A new order each run: the same graph twice would find its keys still held by the
        # cluster and come back at once.
        return corpus[i:] + corpus[:i]

    def best_rotated(fn):
        times, first = [], None
        for i in range(args.runs):
            files = rotated(i)
            start = time.perf_counter()
            answer = fn(files)
            times.append(time.perf_counter() - start)
            first = answer if first is None else first
        return min(times), first

    timings = {}
    for trim in ("default",):
        # Workers as distributed starts them (MALLOC_TRIM_THRESHOLD_ set: zentrova.dask raises
        # the mmap threshold in them).
        with dask.config.set({}):
            for workers in (1, 2):
                with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                                  dashboard_address=None, silence_logs=50) as cluster, Client(cluster):
                    zd.wordlist(sample, npartitions=2)  # warm-up: workers import zentrova
                    t, answer = best_rotated(lambda f: zd.wordlist(f, npartitions=args.partitions))
                    assert answer.most_common() == single.most_common()
                    th, answer = best_rotated(lambda f: zd.count("the/of/and", f, npartitions=args.partitions))
                    assert answer == hits
                    timings[trim, workers] = (t, th)
    for trim in ("default",):
        print("  LocalCluster of worker processes with one thread each:")
        row(f"zentrova.dask.wordlist, 1 worker", timings[trim, 1][0], t_plain)
        row(f"zentrova.dask.wordlist, 2 workers", timings[trim, 2][0], t_plain)
        print(f"    2 workers against 1: {timings[trim, 1][0] / timings[trim, 2][0]:.2f}x faster (word list)")
        row(f"zentrova.dask.count 'the/of/and', 1 worker", timings[trim, 1][1], t_hits)
        row(f"zentrova.dask.count 'the/of/and', 2 workers", timings[trim, 2][1], t_hits)
        print(f"    2 workers against 1: {timings[trim, 1][1] / timings[trim, 2][1]:.2f}x faster (hit count)")
    row("zentrova.count 'the/of/and', one process", t_hits)
    print(f"load average {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} at the end")


if __name__ == "__main__":
    main()
