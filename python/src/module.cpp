// The zentrova extension module (_zentrova): what a file is, its text, a text's sentences,
// and the parts that search, count words and lemmatise. The package's __init__.py checks
// paths and gives the functions their final shape.

#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/utf16.h"
#include "python/src/lemmatiser_object.h"
#include "python/src/module_parts.h"
#include "python/src/text_blocks.h"
#include "runtime/text/corpus_reader.h"
#include "runtime/core/version.h"
#include "runtime/text/encodings.h"
#include "runtime/text/sentences.h"

namespace zv::python {

namespace {

using K = TFileContentsTypes;

py::list KindNames(TFileContentsSet set) {
  static constexpr std::pair<K, const char*> kNames[] = {
      {K::_8_bit, "8-bit"},           {K::_UTF8, "UTF-8"},
      {K::_16_bit, "UTF-16LE"},       {K::_early_Word, "early word-processor"},
      {K::_Storage, "storage"},       {K::_Zip, "zip archive"},
      {K::_16_bit_reversed, "UTF-16BE"},
  };
  py::list out;
  for (auto [k, name] : kNames)
    if (set.Contains(k)) out.append(name);
  return out;
}

// The kinds of contents by the quick test (first bytes) and the thorough one (whole file),
// and the encoding the classification settles on.
py::dict Detect(const py::str& path) {
  const UnicodeString name = FromPython(path);
  struct Answer {
    bool read = false;
    EncodingGuess guess;
    TFileContentsSet quick, thorough;
  };
  const Answer a = Run([&] {
    Answer r;
    if (!platform::IsRegularFile(name) || !GuessFileEncoding(name, r.guess)) return r;
    r.read = true;
    r.quick = FileContentsType(name, false);
    r.thorough = FileContentsType(name, true);
    return r;
  });
  if (!a.read) throw ReadError{Utf16ToUtf8(name), "cannot read: missing, not a regular file or unreadable"};
  py::dict d;
  d["file"] = path;
  d["quick"] = KindNames(a.quick);
  d["thorough"] = KindNames(a.thorough);
  d["encoding"] = CorpusEncodingName(a.guess);
  d["signature"] = a.guess.signature;
  return d;
}

// The whole text of a file in whatever encoding it came, or a DOCX file's paragraphs.
py::tuple ReadText(const py::str& path) {
  const UnicodeString name = FromPython(path);
  CorpusReaderOptions options;
  options.details = false;
  std::unique_ptr<TextBlocks> blocks = Run([&] { return std::make_unique<TextBlocks>(name, options); });
  UnicodeString text;
  CorpusBlock block;
  while (Run([&] {
    if (!blocks->Next(block)) return false;
    text.append(block.text + block.own_from, block.own_to - block.own_from);
    return true;
  }))
    CheckSignals();
  return py::make_tuple(ToPython(text), CorpusEncodingName(blocks->Encoding()));
}

// Paragraphs end at CR, LF or CR LF; each is cut into sentences on its own.
py::list Sentences(const py::str& text, uint32_t lcid, const py::str& separator, int32_t longest_tag) {
  const UnicodeString t = FromPython(text);
  const UnicodeString sep = FromPython(separator);
  std::vector<UnicodeString> out = Run([&] {
    std::vector<UnicodeString> sentences;
    UnicodeString paragraph;
    const auto split = [&] {
      const auto list = SentencesFromParagraph(paragraph, sep, lcid, longest_tag);
      for (int32_t k = 0; k < list->Count(); ++k) sentences.push_back((*list)[k]);
      paragraph.clear();
    };
    bool after_cr = false;
    for (const char16_t c : t) {
      if (c == u'\r' || (c == u'\n' && !after_cr)) split();
      else if (c != u'\n') paragraph += c;
      after_cr = c == u'\r';
    }
    if (!paragraph.empty()) split();
    return sentences;
  });
  py::list result(out.size());
  for (size_t i = 0; i < out.size(); ++i) result[i] = ToPython(out[i]);
  return result;
}

}  // namespace

}  // namespace zv::python

namespace py = pybind11;

PYBIND11_MODULE(_zentrova, m) {
  namespace zp = zv::python;
  m.doc() = "Zentrova Core's runtime and lemmatiser (the zentrova package wraps this module).";
  zp::RegisterErrors(m);
  m.attr("runtime_version") = zv::RuntimeBuildVersion();
  m.def("detect", &zp::Detect, py::arg("path"));
  m.def("_read_text", &zp::ReadText, py::arg("path"));
  m.def("sentences", &zp::Sentences, py::arg("text"), py::arg("lcid") = 0x0409, py::arg("separator") = "",
        py::arg("longest_tag") = 100);
  zp::BindSearch(m);
  zp::BindWordList(m);
  zp::BindCollocates(m);
  zp::BindLemmatiser(m);
}
