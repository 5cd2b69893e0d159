"""detect, read_text and sentences against zv, errors, and text that leaves the BMP."""

import pathlib
import zipfile

import pytest

import zentrova
from conftest import BROWN, LEMMAS_UTF16, SAMPLES, run_zv_json

TEXTS = [
    BROWN[0],                                   # ASCII, tagged
    SAMPLES / "udhr" / "ja.txt",                # UTF-8 without signature
    SAMPLES / "udhr" / "ar.txt",
    LEMMAS_UTF16,                               # UTF-16LE with byte-order mark
    SAMPLES / "docx" / "ca01-opening.docx",     # paragraphs of a DOCX file
    SAMPLES / "markup" / "ca01-opening.html",   # markup left as it stands
]


@pytest.mark.parametrize("path", TEXTS, ids=lambda p: p.name)
def test_detect_answers_as_zv(zv, path):
    expected = run_zv_json("detect", path)
    assert zentrova.detect(path) == dict(expected[0], file=str(path))


@pytest.mark.parametrize("path", TEXTS, ids=lambda p: p.name)
def test_read_text_is_zvs_text_with_markup_kept(zv, path):
    expected = zv("text", "--no-para-breaks", "--longest", "0", path).decode("utf-8")
    assert zentrova.read_text(path) == expected


@pytest.mark.parametrize(
    "path, lcid",
    [(SAMPLES / "udhr" / "en.txt", 0x0409), (SAMPLES / "udhr" / "el.txt", 0x0408),
     (SAMPLES / "udhr" / "ja.txt", 0x0411), (SAMPLES / "brown-plain" / "ca01.txt", 0x0409)],
    ids=lambda v: getattr(v, "name", hex(v) if isinstance(v, int) else v))
def test_sentences_are_zvs(zv, path, lcid):
    expected = run_zv_json("sentences", path, "--lcid", str(lcid))[0]["sentences"]
    assert zentrova.sentences(zentrova.read_text(path), lcid) == expected


def test_sentences_separator_and_paragraphs():
    text = "One; two;\r\nthree\nFour. Five"
    assert zentrova.sentences(text, separator=";") == ["One", "two", "three", "Four. Five"]
    assert zentrova.sentences(text) == ["One; two;", "three", "Four.", "Five"]


NON_BMP = "The 𝔘𝔫𝔦𝔠𝔬𝔡𝔢 word 😀 and 𠀋𠀌 stay whole."


def test_text_beyond_the_bmp_round_trips(tmp_path):
    assert zentrova.sentences(NON_BMP) == [NON_BMP]
    path = tmp_path / "astral.txt"
    path.write_text(NON_BMP + "\n", encoding="utf-8")
    assert zentrova.read_text(path) == NON_BMP + "\n"
    hits = list(zentrova.concordance("𝔘𝔫𝔦𝔠𝔬𝔡𝔢", path, context=5))
    assert [(h.hit, h.left, h.right) for h in hits] == [("𝔘𝔫𝔦𝔠𝔬𝔡𝔢", "The ", " word")]
    # Positions count UTF-16 units, as in zv: each of those letters takes two.
    assert hits[0].position == 4 and hits[0].length == 14
    assert zentrova.wordlist(path)["𝔘𝔫𝔦𝔠𝔬𝔡𝔢"] == 1


def test_a_lone_surrogate_passes_both_ways(tmp_path):
    # A damaged UTF-16 file: a high surrogate without its low half.
    path = tmp_path / "damaged.txt"
    path.write_bytes(b"\xff\xfe" + "ab".encode("utf-16-le") + b"\x3d\xd8" + "cd".encode("utf-16-le"))
    assert zentrova.read_text(path) == "ab\ud83dcd"
    assert zentrova.sentences("Broken \ud83d here.") == ["Broken \ud83d here."]


@pytest.fixture
def bad_inputs(tmp_path):
    binary = tmp_path / "program"
    binary.write_bytes(b"\x7fELF\x02\x01\x01\x00" + bytes(range(256)) * 4)
    archive = tmp_path / "plain.zip"
    with zipfile.ZipFile(archive, "w") as z:
        z.writestr("a.txt", "hello")
    return {
        "missing": (tmp_path / "no-such-file.txt", FileNotFoundError),
        "folder": (tmp_path, IsADirectoryError),
        "binary": (binary, ValueError),
        "zip, no DOCX": (archive, ValueError),
    }


@pytest.mark.parametrize("kind", ["missing", "folder", "binary", "zip, no DOCX"])
@pytest.mark.parametrize(
    "call",
    [
        ("read_text", lambda p: zentrova.read_text(p)),
        ("concordance", lambda p: list(zentrova.concordance("the", [BROWN[0], p]))),
        ("count", lambda p: zentrova.count("the", [BROWN[0], p])),
        ("wordlist", lambda p: zentrova.wordlist([BROWN[0], p])),
        ("WordList.add_files", lambda p: zentrova.WordList().add_files(p)),
    ],
    ids=lambda c: c[0])
def test_bad_inputs_raise_the_right_exception(bad_inputs, kind, call):
    path, error = bad_inputs[kind]
    with pytest.raises(error) as raised:
        call[1](path)
    assert str(path) in str(raised.value)


def test_detect_names_binary_files_and_refuses_what_is_no_file(bad_inputs):
    assert zentrova.detect(bad_inputs["zip, no DOCX"][0])["encoding"] == "zip archive"
    for kind in ("missing", "folder"):
        path, error = bad_inputs[kind]
        with pytest.raises(error):
            zentrova.detect(path)


def test_paths_may_be_str_pathlib_or_one_path():
    as_str = zentrova.count("the", [str(p) for p in BROWN[:2]])
    assert zentrova.count("the", BROWN[:2]) == as_str
    assert zentrova.count("the", pathlib.Path(BROWN[0])) == {str(BROWN[0]): as_str[str(BROWN[0])]}
    with pytest.raises(TypeError):
        zentrova.count("the", [42])
