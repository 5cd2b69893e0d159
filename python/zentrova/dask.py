"""Word lists and hit counts of many files on a Dask cluster.

The files are cut into partitions of a ``dask.bag``; each partition is scanned by the C++
code on whichever worker gets it, and the partial results are merged in a tree (``split_every``
at a time), never gathered all at once. Results are exactly those of :func:`zentrova.wordlist`
and :func:`zentrova.count` over the same files in the same order: partial word lists merge in
the files' order, keeping the spelling met first.

Whatever scheduler is current runs the job: a ``distributed.Client`` once one is made (on a
``LocalCluster`` or on a ``dask scheduler`` with ``dask worker`` processes on other machines),
else Dask's default for bags (local processes). Every worker must see the files under the
same paths and have ``zentrova`` importable. Give workers one thread each
(``threads_per_worker=1``, ``dask worker --nthreads 1``): the module runs one scan at a time
per process.
"""

from __future__ import annotations

import collections
import ctypes
import ctypes.util
import functools
import os
from typing import Iterable, Optional, Union

import dask.bag as db

import zentrova

__all__ = ["count", "hit_counts", "word_counts", "wordlist"]

Paths = Union[Iterable[Union[str, "os.PathLike[str]"]], db.Bag]


def _bag(paths: Paths, npartitions: Optional[int]) -> db.Bag:
    if isinstance(paths, db.Bag):
        return paths
    names = [os.fspath(p) for p in paths]
    if npartitions is None:
        # Enough partitions to spread the work and to retry little when a worker is lost.
        npartitions = max(1, min(len(names), 64))
    return db.from_sequence(names, npartitions=npartitions)


_M_MMAP_THRESHOLD = -3
_malloc_tuned = False


def _tune_malloc() -> None:
    """distributed starts its workers with MALLOC_TRIM_THRESHOLD_ set, which fixes glibc's mmap
    threshold at 128 KiB: the reader's buffers of every file (a few hundred KiB to a few MiB)
    then come from fresh pages each time, and a worker scans several times slower than a plain
    process. Where that is so, the threshold is raised once in the worker that runs a task."""
    global _malloc_tuned
    if _malloc_tuned:
        return
    _malloc_tuned = True
    if "MALLOC_TRIM_THRESHOLD_" not in os.environ or "MALLOC_MMAP_THRESHOLD_" in os.environ:
        return
    try:
        libc = ctypes.CDLL(ctypes.util.find_library("c") or "libc.so.6")
        libc.mallopt(_M_MMAP_THRESHOLD, 16 << 20)
    except (OSError, AttributeError):
        pass


def _partition_words(paths: Iterable[str], ngrams: int) -> zentrova.WordList:
    _tune_malloc()
    words = zentrova.WordList(ngrams)
    words.add_files(list(paths))
    return words


def _merge_words(parts: Iterable[zentrova.WordList]) -> zentrova.WordList:
    parts = list(parts)
    # A new list: the parts may be held by the scheduler for another task.
    merged = zentrova.WordList(parts[0].ngrams if parts else 1)
    for part in parts:
        merged.merge(part)
    return merged


def word_counts(paths: Paths, *, ngrams: int = 1, npartitions: Optional[int] = None,
                split_every: int = 8):
    """The word list of the files as a lazy Dask item holding a :class:`zentrova.WordList`.
    ``paths`` is an iterable of paths or a ``dask.bag.Bag`` of them."""
    return _bag(paths, npartitions).reduction(
        functools.partial(_partition_words, ngrams=ngrams), _merge_words,
        split_every=split_every, name="zentrova-word-counts")


def wordlist(paths: Paths, *, ngrams: int = 1, lemmatiser: Optional[zentrova.Lemmatiser] = None,
             npartitions: Optional[int] = None, split_every: int = 8) -> collections.Counter:
    """:func:`zentrova.wordlist` over the files on the current Dask scheduler. A
    ``lemmatiser`` is applied here, to the merged list, where it was loaded."""
    words = word_counts(paths, ngrams=ngrams, npartitions=npartitions, split_every=split_every).compute()
    if lemmatiser is not None:
        words = words.lemmatised(lemmatiser)
    return words.counter()


def _partition_hits(paths: Iterable[str], words, by: str, skip_punctuation: bool,
                    tags: str) -> collections.Counter:
    _tune_malloc()
    return zentrova.count(words, list(paths), by=by, skip_punctuation=skip_punctuation, tags=tags)


def _merge_hits(parts: Iterable[collections.Counter]) -> collections.Counter:
    merged: collections.Counter = collections.Counter()
    for part in parts:
        # update adds, and keeps the files without a hit.
        merged.update(part)
    return merged


def hit_counts(words, paths: Paths, *, by: str = "file", skip_punctuation: bool = False,
               tags: str = "<>", npartitions: Optional[int] = None, split_every: int = 8):
    """The hit counts of :func:`zentrova.count` as a lazy Dask item holding a Counter."""
    if by not in ("file", "word"):
        raise ValueError('by must be "file" or "word"')
    return _bag(paths, npartitions).reduction(
        functools.partial(_partition_hits, words=words, by=by, skip_punctuation=skip_punctuation, tags=tags),
        _merge_hits, split_every=split_every, name="zentrova-hit-counts")


def count(words, paths: Paths, *, by: str = "file", skip_punctuation: bool = False, tags: str = "<>",
          npartitions: Optional[int] = None, split_every: int = 8) -> collections.Counter:
    """:func:`zentrova.count` over the files on the current Dask scheduler."""
    return hit_counts(words, paths, by=by, skip_punctuation=skip_punctuation, tags=tags,
                      npartitions=npartitions, split_every=split_every).compute()
