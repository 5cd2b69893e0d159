#!/usr/bin/env python3
"""`zv wordlist` beside Python's everyday word list (re.findall + collections.Counter).

Both count the same tokenisation: runs of letters and digits (Python's [^\\W_]+, which on
text without combining marks is the word counter's rule), ignoring case. The script first
checks that both give identical counts for every word, then times them in the same run:
wall and CPU time (best of --runs) and peak memory (ru_maxrss of the child), for the word
list, for n = 3 n-grams, and for the corpus copied --copies times (memory must follow the
distinct words, not the corpus size).

usage: bench/wordlist_vs_python.py ZV_PROGRAM [CORPUS_FOLDER] [--runs N] [--copies N]
"""

import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

PYTHON_WORDLIST = r"""
import collections, os, re, sys
counts = collections.Counter()
word = re.compile(r'[^\W_]+')
for root in sys.argv[1:]:
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            with open(os.path.join(folder, name), encoding='utf-8', errors='replace') as f:
                counts.update(w.lower() for w in word.findall(f.read()))
out = sys.stdout
for w, n in counts.most_common():
    out.write(f'{w}\t{n}\n')
"""


def run(cmd):
    """Runs cmd; answers (stdout, wall seconds, cpu seconds, peak KB of this child)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if proc.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({proc.returncode}): {proc.stderr.decode(errors='replace')}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return proc.stdout, wall, cpu, after.ru_maxrss


def peak_kb(cmd):
    """Peak resident memory of one run, through GNU time."""
    proc = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, check=True)
    return int(proc.stderr.decode().strip().splitlines()[-1])


def best(cmd, runs):
    results = [run(cmd) for _ in range(runs)]
    return results[0][0], min(r[1] for r in results), min(r[2] for r in results)


def counts_of(output, word_column, count_column):
    counts = {}
    for line in output.decode("utf-8").splitlines():
        fields = line.split("\t")
        counts[fields[word_column].lower()] = int(fields[count_column])
    return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("zv")
    parser.add_argument("corpus", nargs="?", default="/work/shared/data/brown-plain")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--copies", type=int, default=4)
    args = parser.parse_args()
    if not os.path.isdir(args.corpus):
        print(f"corpus folder {args.corpus} not found: skipped")
        return
    zv = [args.zv, "wordlist", "-q"]
    python = [sys.executable, "-c", PYTHON_WORDLIST]

    ours, zv_wall, zv_cpu = best(zv + [args.corpus], args.runs)
    theirs, py_wall, py_cpu = best(python + [args.corpus], args.runs)
    a, b = counts_of(ours, 0, 1), counts_of(theirs, 0, 1)
    if a != b:
        differ = sorted(set(a.items()) ^ set(b.items()))[:10]
        sys.exit(f"counts differ ({len(a)} words against {len(b)}), e.g. {differ}")
    print(f"identical counts: {len(a)} words, {sum(a.values())} tokens")

    _, tri_wall, tri_cpu = best(zv + ["--ngrams", "3", args.corpus], args.runs)
    rows = [
        ("zv wordlist", zv_wall, zv_cpu, peak_kb(zv + [args.corpus])),
        ("python re.findall + Counter", py_wall, py_cpu, peak_kb(python + [args.corpus])),
        ("zv wordlist --ngrams 3", tri_wall, tri_cpu, peak_kb(zv + ["--ngrams", "3", args.corpus])),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for k in range(args.copies):
            shutil.copytree(args.corpus, os.path.join(tmp, f"copy{k}"))
        _, big_wall, big_cpu = best(zv + [tmp], max(1, args.runs // 2))
        rows.append((f"zv wordlist, corpus x{args.copies}", big_wall, big_cpu, peak_kb(zv + [tmp])))

    print(f"{'':34} {'wall s':>8} {'cpu s':>8} {'peak MB':>8}")
    for name, wall, cpu, kb in rows:
        print(f"{name:34} {wall:8.3f} {cpu:8.3f} {kb / 1024:8.1f}")
    print(f"speed-up (cpu): {py_cpu / zv_cpu:.1f}x   (wall): {py_wall / zv_wall:.1f}x")
    print(f"n = 3 against words (cpu): {tri_cpu / zv_cpu:.2f}x")


if __name__ == "__main__":
    main()
