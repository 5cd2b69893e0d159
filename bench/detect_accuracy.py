#!/usr/bin/env python3
"""Accuracy of `zv detect` on the Brown texts re-encoded, beside libuchardet on the same files.

Each text gets a few accented words inserted (so that UTF-8 and 1252 differ from ASCII) and is
written in seven encodings: UTF-8 with and without a signature, UTF-16LE and UTF-16BE with and
without a byte-order mark, and the 1252 code page. `zv detect --json` must name the encoding
and whether a signature is there; libuchardet (loaded from libuchardet.so.0 when installed)
must name the charset (ISO-8859-1 and -15 count as right for 1252; its UTF-16 answers are
taken as right whatever they say of a mark).

usage: bench/detect_accuracy.py ZV_PROGRAM [CORPUS_FOLDER] [--texts N] [--chars N]
(--chars keeps only the first N characters of each text: short files are the hard case)
"""

import ctypes
import ctypes.util
import json
import os
import subprocess
import sys
import tempfile

ACCENTED = ["café", "naïve", "résumé", "façade", "déjà", "señor", "Zürich", "crème"]

VARIANTS = {
    # name: (encode, our expected (encoding, signature), uchardet answers taken as right)
    "utf8": (lambda t: t.encode("utf-8"), ("UTF-8", False), {"UTF-8"}),
    "utf8sig": (lambda t: b"\xef\xbb\xbf" + t.encode("utf-8"), ("UTF-8", True), {"UTF-8"}),
    "utf16le": (lambda t: t.encode("utf-16-le"), ("UTF-16LE", False), {"UTF-16LE", "UTF-16"}),
    "utf16lebom": (lambda t: b"\xff\xfe" + t.encode("utf-16-le"), ("UTF-16LE", True),
                   {"UTF-16LE", "UTF-16"}),
    "utf16be": (lambda t: t.encode("utf-16-be"), ("UTF-16BE", False), {"UTF-16BE", "UTF-16"}),
    "utf16bebom": (lambda t: b"\xfe\xff" + t.encode("utf-16-be"), ("UTF-16BE", True),
                   {"UTF-16BE", "UTF-16"}),
    "cp1252": (lambda t: t.encode("cp1252"), ("ANSI", False),
               {"WINDOWS-1252", "ISO-8859-1", "ISO-8859-15"}),
}


def with_accents(text, seed):
    words = text.split(" ")
    step = max(1, len(words) // 6)
    for k, i in enumerate(range(step // 2, len(words), step)):
        words[i] = ACCENTED[(seed + k) % len(ACCENTED)] + " " + words[i]
    return " ".join(words)


def uchardet():
    name = ctypes.util.find_library("uchardet") or "libuchardet.so.0"
    try:
        lib = ctypes.CDLL(name)
    except OSError:
        return None
    lib.uchardet_new.restype = ctypes.c_void_p
    lib.uchardet_handle_data.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t]
    lib.uchardet_data_end.argtypes = [ctypes.c_void_p]
    lib.uchardet_get_charset.argtypes = [ctypes.c_void_p]
    lib.uchardet_get_charset.restype = ctypes.c_char_p
    lib.uchardet_delete.argtypes = [ctypes.c_void_p]

    def detect(data):
        ud = lib.uchardet_new()
        lib.uchardet_handle_data(ud, data, len(data))
        lib.uchardet_data_end(ud)
        answer = lib.uchardet_get_charset(ud).decode()
        lib.uchardet_delete(ud)
        return answer.upper()

    return detect


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    def option(name, default):
        if name not in sys.argv:
            return default
        value = sys.argv[sys.argv.index(name) + 1]
        args.remove(value)
        return int(value)
    texts = option("--texts", 100)
    chars = option("--chars", 0)
    zv = args[0]
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = args[1] if len(args) > 1 else os.environ.get(
        "ZV_SHARED_DATA", os.path.join(here, "..", "..", "shared", "data")) + "/brown-plain"
    if not os.path.isdir(corpus):
        corpus = os.path.join(here, "..", "samples", "brown-plain")
    names = sorted(os.listdir(corpus))[:texts]
    detect = uchardet()
    ours = {v: 0 for v in VARIANTS}
    theirs = {v: 0 for v in VARIANTS}
    wrong = []
    with tempfile.TemporaryDirectory() as tmp:
        paths = []
        for n, name in enumerate(names):
            with open(os.path.join(corpus, name), encoding="ascii", errors="replace") as f:
                text = f.read()
                text = with_accents(text[:chars] if chars else text, n)
            for v, (encode, _, _) in VARIANTS.items():
                p = os.path.join(tmp, f"{name}.{v}")
                with open(p, "wb") as f:
                    f.write(encode(text))
                paths.append((p, v))
        out = subprocess.run([zv, "detect", "--json"] + [p for p, _ in paths],
                             capture_output=True, check=True, text=True).stdout
        answers = {a["file"]: a for a in json.loads(out)}
        for p, v in paths:
            a = answers[p]
            if (a["encoding"], a["signature"]) == VARIANTS[v][1]:
                ours[v] += 1
            else:
                wrong.append((os.path.basename(p), a["encoding"], a["signature"]))
            if detect:
                with open(p, "rb") as f:
                    if detect(f.read()) in VARIANTS[v][2]:
                        theirs[v] += 1
    n = len(names)
    print(f"{n} texts x {len(VARIANTS)} encodings")
    print(f"{'encoding':<12} {'zv detect':>10} {'uchardet':>10}")
    for v in VARIANTS:
        print(f"{v:<12} {ours[v]:>6}/{n:<3} {(str(theirs[v]) if detect else '-'):>6}/{n:<3}")
    total = n * len(VARIANTS)
    print(f"{'all':<12} {sum(ours.values()) * 100 / total:>9.1f}% "
          f"{(sum(theirs.values()) * 100 / total if detect else 0):>9.1f}%")
    for w in wrong[:10]:
        print("zv detect wrong:", *w)


if __name__ == "__main__":
    main()
