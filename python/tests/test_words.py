"""Word lists against zv wordlist, merging and pickling, and the lemmatiser."""

import pickle

import pytest

import zentrova
from conftest import BROWN, BROWN_PLAIN, LEMMAS, LEMMAS_UTF16, SAMPLES, STOP, records_with, run_zv_json


def zv_wordlist(paths, *options):
    data = run_zv_json("wordlist", "--lcid", "0x0409", "-q", *options, *paths)
    return [(r["word"], r["count"]) for r in records_with(data, "word")]


@pytest.mark.parametrize(
    "paths, kwargs, options",
    [
        (BROWN, {}, ()),
        (BROWN_PLAIN + [SAMPLES / "udhr" / "de.txt", SAMPLES / "udhr" / "th.txt"], {}, ()),
        (BROWN_PLAIN, {"ngrams": 3}, ("--ngrams", "3")),
        (BROWN_PLAIN, "lemmatised", ("--lemmas", LEMMAS, "--stop", STOP)),
    ],
    ids=["tagged", "plain and udhr", "3-grams", "lemmas and stop"])
def test_wordlist_is_zvs_in_its_order(zv, paths, kwargs, options):
    if kwargs == "lemmatised":
        with zentrova.Lemmatiser(lemmas=LEMMAS, stop=STOP) as lem:
            got = zentrova.wordlist(paths, lemmatiser=lem)
    else:
        got = zentrova.wordlist(paths, **kwargs)
    expected = zv_wordlist([str(p) for p in paths], *map(str, options))
    # most_common keeps the insertion order among equal counts: zv's order throughout.
    assert got.most_common() == expected


def test_a_text_longer_than_a_counting_piece_counts_as_one(tmp_path):
    # Over four million units, counted a piece at a time: no word may be cut at a piece's end.
    body = "".join(zentrova.read_text(p) for p in BROWN_PLAIN)
    text = (body + "Überlänge ") * (4_500_000 // len(body) + 1)
    path = tmp_path / "long.txt"
    path.write_text(text, encoding="utf-8")
    from_file = zentrova.WordList()
    from_file.add_files(path)
    whole = zentrova.WordList()
    whole.add_text(text)
    assert from_file.items() == whole.items()
    assert from_file.tokens == whole.tokens


@pytest.fixture
def case_variants(tmp_path):
    texts = ["The cat saw THE dog.", "the Cat ran; CAT and dog.", "Dog, the end."]
    paths = []
    for i, t in enumerate(texts):
        paths.append(tmp_path / f"{i}.txt")
        paths[-1].write_text(t)
    return paths


def test_parts_merged_in_order_equal_the_whole(case_variants):
    whole = zentrova.WordList()
    whole.add_files(case_variants)
    merged = zentrova.WordList()
    for path in case_variants:
        part = zentrova.WordList()
        part.add_files(path)
        # Across processes the parts travel pickled.
        merged.merge(pickle.loads(pickle.dumps(part)))
    assert merged.items() == whole.items()
    # Case ignored, the spelling met first kept, ties in code-unit order.
    assert whole.items() == [("The", 4), ("cat", 3), ("dog", 3), ("and", 1), ("end", 1), ("ran", 1), ("saw", 1)]
    merged.merge(merged)
    assert merged.tokens == 2 * whole.tokens


def test_word_lists_of_different_ngrams_do_not_merge():
    with pytest.raises(ValueError):
        zentrova.WordList(1).merge(zentrova.WordList(2))
    with pytest.raises(ValueError):
        zentrova.WordList(0)


@pytest.mark.parametrize("lemmas", [LEMMAS, LEMMAS_UTF16], ids=["8-bit", "UTF-16"])
def test_lemmatiser_lists(lemmas):
    with zentrova.Lemmatiser(lemmas=lemmas, stop=STOP, match=STOP) as lem:
        assert [lem.head(w) for w in ("went", "Gone", "RAN", "corpus")] == ["go", "go", "run", None]
        assert [lem.is_stop(w) for w in ("the", "THE", "corpus")] == [True, True, False]
        assert lem.matches("about") and not lem.matches("corpus")
        assert lem.head_words > 100 and lem.variants > lem.head_words


def test_lemmatiser_heads_are_zvs(zv):
    text = SAMPLES / "brown-plain" / "ck01.txt"
    listing = run_zv_json("lemmatise", "--lemmas", LEMMAS, "-q", text)
    pairs = [(r["word"], r["head"]) for r in records_with(listing, "head")]
    assert any(w.upper() != h for w, h in pairs), "no variant in the text compares nothing"
    with zentrova.Lemmatiser(lemmas=LEMMAS) as lem:
        assert [(w, (lem.head(w) or w).upper()) for w, _ in pairs] == pairs


def test_lemmatiser_slots_are_given_back():
    held = [zentrova.Lemmatiser(stop=STOP) for _ in range(22)]
    with pytest.raises(OSError):
        zentrova.Lemmatiser(stop=STOP)
    held.pop().close()
    held.append(zentrova.Lemmatiser(stop=STOP))
    closed = held[0]
    closed.close()
    with pytest.raises(ValueError):
        closed.is_stop("the")
    del held
    assert zentrova.Lemmatiser(stop=STOP).is_stop("the")


def test_lemmatiser_bad_lists(tmp_path):
    with pytest.raises(FileNotFoundError):
        zentrova.Lemmatiser(lemmas=tmp_path / "missing.txt")
    empty = tmp_path / "empty.txt"
    empty.write_text("")
    with pytest.raises(ValueError):
        zentrova.Lemmatiser(stop=empty)
    with pytest.raises(ValueError):
        zentrova.Lemmatiser()


@pytest.mark.parametrize(
    "word, kwargs, options",
    [("the", {}, ()),
     ("run*", {"left": 3, "right": 4, "measure": "ll", "min_freq": 1},
      ("--left", "3", "--right", "4", "--measure", "ll", "--min-freq", "1"))],
    ids=["the", "run* 3-4 ll"])
def test_collocates_are_zvs(zv, word, kwargs, options):
    # zv collocates reads a UTF-8 text without signature as ANSI when it holds a byte the
    # ANSI code page leaves undefined (U+2010 in udhr/en.txt): ASCII texts only here.
    texts = BROWN_PLAIN
    data = run_zv_json("collocates", *options, "--top", "1000000", word, *texts)
    got = zentrova.collocates(word, texts, **kwargs)
    assert got["collocates"] == records_with(data, "O")
    assert (got["node_count"], got["tokens"]) == (data["node_count"], data["tokens"])
    assert got["collocates"], "no collocate compares nothing"


def test_keywords_are_zvs(zv):
    study, reference = BROWN_PLAIN[:3], BROWN_PLAIN[3:]
    data = run_zv_json("keywords", "--top", "1000000", "--min-freq", "2", *study, "--reference", *reference)
    got = zentrova.keywords(study, reference, min_freq=2)
    assert (got["positive"], got["negative"]) == (data["positive"], data["negative"])
    assert got["positive"] and got["negative"]
    # Word lists counted already give the same answer.
    lists = []
    for paths in (study, reference):
        lists.append(zentrova.WordList())
        lists[-1].add_files(paths)
    assert zentrova.keywords(*lists, min_freq=2) == got


@pytest.mark.parametrize(
    "call",
    [lambda: zentrova.collocates("the", BROWN_PLAIN, left=51),
     lambda: zentrova.collocates("the", BROWN_PLAIN, measure="best"),
     lambda: zentrova.collocates("the", BROWN_PLAIN, min_freq=0),
     lambda: zentrova.keywords(BROWN_PLAIN[:1], BROWN_PLAIN[1:], measure="best"),
     lambda: zentrova.keywords(zentrova.WordList(2), zentrova.WordList(1))])
def test_statistics_refuse_bad_options(call):
    with pytest.raises(ValueError):
        call()
