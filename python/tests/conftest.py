"""Shared fixtures: the sample corpus, and zv from the same build for the answers to compare."""

import json
import os
import subprocess
from pathlib import Path

import pytest

import zentrova

ROOT = Path(__file__).resolve().parents[2]
SAMPLES = ROOT / "samples"
# The module lives in build/<flavour>/python/zentrova/.
BUILD = Path(zentrova.__file__).resolve().parents[2]
ZV = BUILD / "tools" / "zv" / "zv"

BROWN = sorted(p for p in (SAMPLES / "brown").iterdir() if p.name != "cats.txt")
BROWN_PLAIN = sorted((SAMPLES / "brown-plain").iterdir())
LEMMAS = SAMPLES / "lemma-en-irregular-verbs.txt"
LEMMAS_UTF16 = SAMPLES / "lemma-en-irregular-verbs.utf16.txt"
STOP = SAMPLES / "stoplist-en.txt"


def run_zv(*args, check=True):
    """zv's standard output for the arguments (paths as str), in a fixed language."""
    env = dict(os.environ, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8")
    done = subprocess.run([str(ZV), *map(str, args)], capture_output=True, env=env)
    if check and done.returncode not in (0, 1):
        raise AssertionError(f"zv {args} failed ({done.returncode}): {done.stderr.decode(errors='replace')}")
    return done.stdout


def run_zv_json(*args):
    return json.loads(run_zv(*args, "--json"))


def records_with(data, key):
    """Every object holding `key` anywhere in zv's JSON, in order: the answers stay found
    whether zv lists them at the top or inside a totals object."""
    found = []
    if isinstance(data, dict):
        if key in data:
            found.append(data)
        else:
            for value in data.values():
                found.extend(records_with(value, key))
    elif isinstance(data, list):
        for value in data:
            found.extend(records_with(value, key))
    return found


def pytest_configure(config):
    # Debian's tornado warns about its own use of asyncio when distributed starts a cluster.
    config.addinivalue_line("filterwarnings", "ignore:make_current is deprecated:DeprecationWarning")


@pytest.fixture(scope="session")
def zv():
    if not ZV.exists():
        pytest.skip(f"zv is not built at {ZV}")
    return run_zv
