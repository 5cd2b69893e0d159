#pragma once
// Concordance lines as a picture (PNG, SVG or PDF, through the text drawer on a Cairo
// canvas) or as an HTML page: each hit centred, search words in the search colours, every
// line laid out in its own text's direction.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace zv::tool {

struct PictureLine {
  UnicodeString left, hit, right;
};

struct PictureOptions {
  std::string render_path;  // .png, .svg or .pdf; empty for none
  std::string html_path;    // empty for none
  int width = 1000;         // pixels
  std::string font = "Sans 11";
  int max_lines = 0;        // 0: every line
  std::vector<UnicodeString> search_words;  // plain search texts also coloured in the context
};

// Writes what the options ask for; answers 0, or 2 after a message on stderr.
int WriteConcordancePictures(const std::vector<PictureLine>& lines, const PictureOptions& options);

// Whether a line reads right to left: its hit's first strong character, else the line's.
bool LineReadsRightToLeft(const PictureLine& line);

}  // namespace zv::tool
