"""concordance and count against zv concord, and what a long scan owes its caller: the GIL
let go, Ctrl-C honoured."""

import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import zentrova
from conftest import BROWN, BROWN_PLAIN, SAMPLES, records_with, run_zv_json

FIELDS = ("file", "search_word", "position", "length", "word", "sentence", "paragraph", "left", "hit", "right")

SEARCHES = [
    ("the", BROWN),
    ("run*/ran/*ing", BROWN_PLAIN),
    ("the * of", BROWN_PLAIN),
    ("==The==", BROWN_PLAIN),
    ("Kennedy/Washington", BROWN + BROWN_PLAIN),
    ("human/rights", [SAMPLES / "udhr" / "en.txt", SAMPLES / "docx" / "ca01-opening.docx"]),
]


def zv_hits(words, paths, *options):
    data = run_zv_json("concord", *options, words, *paths)
    return [tuple(r[f] for f in FIELDS) for r in records_with(data, "position")]


@pytest.mark.parametrize("words, paths", SEARCHES, ids=[s[0] for s in SEARCHES])
def test_concordance_gives_zvs_hits(zv, words, paths):
    got = [tuple(h) for h in zentrova.concordance(words, paths)]
    assert got == zv_hits(words, [str(p) for p in paths])
    assert got, "a search that finds nothing compares nothing"


@pytest.mark.parametrize("words, paths", SEARCHES, ids=[s[0] for s in SEARCHES])
def test_count_gives_zvs_counts(zv, words, paths):
    names = [str(p) for p in paths]
    data = run_zv_json("concord", "--count", words, *names)
    expected = {r["file"]: r["count"] for r in records_with(data, "count") if "file" in r}
    by_file = zentrova.count(words, paths)
    assert dict(by_file) == expected and list(by_file) == names
    by_word = zentrova.count(words, paths, by="word")
    assert sum(by_word.values()) == sum(expected.values())
    assert list(by_word) == words.split("/")


def test_context_and_options_are_zvs(zv):
    paths = [str(p) for p in BROWN[:3]]
    got = [tuple(h) for h in zentrova.concordance("the", paths, context=12)]
    assert got == zv_hits("the", paths, "--context", "12")
    assert max(len(h[7]) for h in got) == 12
    text = [str(SAMPLES / "markup" / "ca01-opening.html")]
    got = [tuple(h) for h in zentrova.concordance("p/county", text, tags="[]", skip_punctuation=True)]
    assert got == zv_hits("p/county", text, "--tags", "[]", "--skip-punctuation")


def test_hits_across_blocks_of_a_long_text(zv, tmp_path):
    # Several of the reader's blocks (a million units each): hits near every block edge.
    long_text = tmp_path / "long.txt"
    body = b"".join(p.read_bytes() for p in BROWN_PLAIN)
    long_text.write_bytes(body * (2_600_000 // len(body) + 1))
    got = [tuple(h) for h in zentrova.concordance("the/of the", long_text, context=20)]
    assert got == zv_hits("the/of the", [str(long_text)], "--context", "20")
    assert zentrova.count("the/of the", long_text)[str(long_text)] == len(got)


def test_hits_pickle_and_name_their_fields():
    hit = next(zentrova.concordance("county", BROWN_PLAIN[0]))
    assert (hit.file, hit.search_word, hit.hit.lower()) == (str(BROWN_PLAIN[0]), "county", "county")
    import pickle
    assert pickle.loads(pickle.dumps(hit)) == hit


@pytest.mark.parametrize(
    "words, error",
    [("", ValueError), ("   ", ValueError), (" / ", ValueError), (["the", ""], ValueError),
     (["the", 7], TypeError), (3, TypeError)])
def test_bad_search_words_raise(words, error):
    with pytest.raises(error):
        zentrova.count(words, BROWN[0])
    with pytest.raises(error):
        zentrova.concordance(words, BROWN[0])


@pytest.mark.parametrize("options", [{"context": -1}, {"context": 10**9}, {"tags": "<"}, {"tags": "<>>"}])
def test_bad_options_raise(options):
    with pytest.raises(ValueError):
        zentrova.concordance("the", BROWN[0], **options)


def test_the_gil_is_let_go_while_scanning(tmp_path):
    # A text of a few blocks: each block is searched in one stretch without the GIL.
    long_text = tmp_path / "long.txt"
    body = b"".join(p.read_bytes() for p in BROWN_PLAIN)
    long_text.write_bytes(body * (3_000_000 // len(body) + 1))
    done = threading.Event()
    calls = []

    def scan():
        started = time.monotonic()
        while time.monotonic() - started < 0.5:
            calls.append(sum(zentrova.count("the/of/and", [long_text] * 2).values()))
        done.set()

    worker = threading.Thread(target=scan)
    worker.start()
    ticks = 0
    while not done.is_set():
        ticks += 1
        time.sleep(0.002)
    worker.join()
    # Held through a call, the GIL would let this loop run once or twice per call; let go, it
    # runs all through the scans.
    assert ticks >= 10 * len(calls), (ticks, len(calls))
    assert calls[0] > 0


def test_ctrl_c_stops_a_long_scan():
    script = textwrap.dedent(f"""
        import os, signal, threading, time, zentrova
        files = {[str(p) for p in BROWN]!r} * 5000
        threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT)).start()
        started = time.monotonic()
        try:
            zentrova.count("the", files)
            print("finished")
        except KeyboardInterrupt:
            print("interrupted", time.monotonic() - started)
    """)
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120)
    words = done.stdout.split()
    assert words[:1] == ["interrupted"], done.stdout + done.stderr
    assert float(words[1]) < 10
