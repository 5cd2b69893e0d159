"""Zentrova Core from Python: texts in any encoding, sentences, concordances, hit counts,
word lists and lemmatisation, through the project's C++ libraries.

Paths are ``str`` or ``os.PathLike``. Scans run without the GIL and stop on Ctrl-C. A file
that cannot be read raises ``OSError`` (``FileNotFoundError``, ``IsADirectoryError``,
``PermissionError``, ...); one that holds no text (a binary file, an archive that is no DOCX
document) raises ``ValueError``, and so does a search word that is empty once parsed.

The module runs one scan at a time per process; use processes (``zentrova.dask``) to use
several cores.
"""

from __future__ import annotations

import collections
import errno
import os
import stat
from typing import Iterable, Iterator, Union

from . import _zentrova
from ._zentrova import Concordance, Hit, Lemmatiser as _Lemmatiser, WordList as _WordList

__all__ = [
    "Hit",
    "Lemmatiser",
    "WordList",
    "collocates",
    "concordance",
    "count",
    "detect",
    "keywords",
    "read_text",
    "sentences",
    "wordlist",
]

PathLike = Union[str, "os.PathLike[str]"]

runtime_version = _zentrova.runtime_version


def _checked_path(path: PathLike) -> str:
    """The path as str, raising the OSError that says why it is no readable file."""
    name = os.fspath(path)
    if isinstance(name, bytes):
        name = os.fsdecode(name)
    if not isinstance(name, str):
        raise TypeError(f"expected a path (str or os.PathLike), not {type(path).__name__}")
    info = os.stat(name)  # FileNotFoundError, PermissionError, ...
    if stat.S_ISDIR(info.st_mode):
        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), name)
    if not stat.S_ISREG(info.st_mode):
        raise OSError(errno.EINVAL, "not a regular file", name)
    if not os.access(name, os.R_OK):
        raise PermissionError(errno.EACCES, os.strerror(errno.EACCES), name)
    return name


def _checked_paths(paths: Union[PathLike, Iterable[PathLike]]) -> list[str]:
    """One path or an iterable of them, every one checked before a scan starts."""
    if isinstance(paths, (str, bytes, os.PathLike)):
        paths = [paths]
    return [_checked_path(p) for p in paths]


def detect(path: PathLike) -> dict:
    """The kinds of contents of a file by a quick test (its first bytes) and a thorough one
    (the whole file), and the encoding settled on: ``{"file", "quick", "thorough",
    "encoding", "signature"}``."""
    return _zentrova.detect(_checked_path(path))


def read_text(path: PathLike) -> str:
    """The text of a file: UTF-8 or UTF-16 after a signature, UTF-8 when the bytes are
    well-formed UTF-8, else the system's ANSI code page; a DOCX file gives the text of its
    paragraphs. Markup is left as it stands."""
    text, _encoding = _zentrova._read_text(_checked_path(path))
    return text


def sentences(text: str, lcid: int = 0x0409, *, separator: str = "", longest_tag: int = 100) -> list[str]:
    """The sentences of a text, each trimmed; every line break ends a paragraph, and a
    sentence never runs across one. ``lcid`` is the text's language; with a ``separator`` the
    text is cut there instead of at sentence ends. Letters inside markup tags of at most
    ``longest_tag`` characters do not count as letters."""
    return _zentrova.sentences(text, lcid, separator, longest_tag)


def concordance(
    words: Union[str, Iterable[str]],
    paths: Union[PathLike, Iterable[PathLike]],
    context: int = 40,
    *,
    skip_punctuation: bool = False,
    tags: str = "<>",
) -> Iterator[Hit]:
    """Every hit of the search words in the files, in file order (with several search words,
    word after word within each file), as :class:`Hit` records. ``words`` is a line of search
    words separated by ``/`` (``"run*/ran"``) or an iterable of single search words, in the
    engine's syntax (``*`` any letters, ``?`` one, ``the * of`` a phrase, ``==Cat==`` case kept).
    ``context`` characters on each side; ``tags`` the two characters that enclose markup."""
    return _zentrova._concordance(words, _checked_paths(paths), context, skip_punctuation, tags)


def count(
    words: Union[str, Iterable[str]],
    paths: Union[PathLike, Iterable[PathLike]],
    *,
    by: str = "file",
    skip_punctuation: bool = False,
    tags: str = "<>",
) -> collections.Counter:
    """The number of hits, as :func:`concordance` finds them, without making an object per
    hit: a Counter by file (``by="file"``, every file present even with no hit) or by search
    word as typed (``by="word"``). ``sum(c.values())`` is the total either way."""
    if by not in ("file", "word"):
        raise ValueError('by must be "file" or "word"')
    files = _checked_paths(paths)
    typed, counts = _zentrova._count(words, files, skip_punctuation, tags)
    result: collections.Counter = collections.Counter()
    if by == "file":
        for name, per_word in zip(files, counts):
            result[name] = result.get(name, 0) + sum(per_word)
    else:
        for w in typed:
            result[w] = result.get(w, 0)
        for per_word in counts:
            for w, n in zip(typed, per_word):
                result[w] += n
    return result


WordList = _WordList
WordList.__module__ = __name__


def _add_files(self: WordList, paths: Union[PathLike, Iterable[PathLike]]) -> None:
    """Counts the words of each file, in order."""
    self._add_files(_checked_paths(paths))


def _counter(self: WordList) -> collections.Counter:
    """The list as a Counter, most frequent first (ties in code-unit order of the spelling)."""
    return collections.Counter(dict(self.items()))


WordList.add_files = _add_files
WordList.counter = _counter


def wordlist(
    paths: Union[PathLike, Iterable[PathLike]],
    *,
    ngrams: int = 1,
    lemmatiser: "Lemmatiser | None" = None,
) -> collections.Counter:
    """The frequency list of the words of the files as a Counter (``most_common()`` gives the
    order of a frequency list). With a ``lemmatiser`` each word is counted under its head word
    (lower case), and words on its stop list are left out."""
    words = WordList(ngrams)
    words.add_files(paths)
    if lemmatiser is not None:
        words = words.lemmatised(lemmatiser)
    return words.counter()


Concordance.__module__ = __name__


def collocates(
    word: str,
    paths: Union[PathLike, Iterable[PathLike]],
    *,
    left: int = 5,
    right: int = 5,
    min_freq: int = 2,
    measure: str = "mi",
) -> dict:
    """The words within ``left`` and ``right`` words of each occurrence of the node ``word``
    (``*`` and ``?`` stand for any letters), as ``zv collocates`` finds them: ``{"node",
    "node_count", "tokens", "left", "right", "measure", "collocates"}``, the collocates met at
    least ``min_freq`` times near the node as records (``word``, ``O``, ``left``, ``right``,
    ``f``, ``E``, ``mi``, ``mi3``, ``t``, ``z``, ``ll``, ``dice``, ``chi2`` (None where a measure
    is undefined), ``positions`` {"L5": n, ...}), best first by ``measure`` (mi, mi3, t, z, ll
    or dice)."""
    return _zentrova._collocates(word, _checked_paths(paths), left, right, min_freq, measure)


def keywords(
    study: "WordList | PathLike | Iterable[PathLike]",
    reference: "WordList | PathLike | Iterable[PathLike]",
    *,
    measure: str = "ll",
    min_freq: int = 3,
    min_ll: float = 3.84,
) -> dict:
    """The words unusually frequent (``"positive"``) or unusually rare (``"negative"``) in the
    texts studied against a reference corpus, as ``zv keywords`` finds them; each side a word
    list or the files to count. Words whose log likelihood reaches ``min_ll`` (3.84: p < 0.05)
    and met ``min_freq`` times in the corpus they are key in, as records (``word``,
    ``study_freq``, ``reference_freq``, ``ll``, ``chi2``, ``log_ratio``, ``percent_diff``,
    ``bic``), best first by ``measure`` (ll, chi2, logratio or diff)."""
    lists = []
    for side in (study, reference):
        if not isinstance(side, WordList):
            words = WordList()
            words.add_files(side)
            side = words
        lists.append(side)
    return lists[0]._keywords(lists[1], measure, min_freq, min_ll)


class Lemmatiser(_Lemmatiser):
    """Lemma, stop and match lists loaded into one slot of the lemmatiser library. Lists are
    8-bit or UTF-16 list files; unless ``case_sensitive``, entries and looked-up words are
    folded to upper case in the language ``lcid``. ``head(word)`` is the head word (lower case)
    or None, ``is_stop(word)`` and ``matches(word)`` test the other lists. ``close()`` (or
    leaving a ``with`` block) gives the slot back; there are 22."""

    def __init__(self, lemmas: PathLike | None = None, stop: PathLike | None = None,
                 match: PathLike | None = None, *, lcid: int = 0x0409, case_sensitive: bool = False):
        checked = [None if p is None else _checked_path(p) for p in (lemmas, stop, match)]
        super().__init__(*checked, lcid, case_sensitive)
