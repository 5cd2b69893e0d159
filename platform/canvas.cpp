/*
 * Gives TCanvas its destructor, splits text into grapheme clusters with ICU, and implements the
 * recording canvas. Each output there becomes an Op that snapshots the current drawing state, and
 * widths are sums of fixed per-cluster widths. EllipsisFit shortens text by bisection over its
 * clusters, using only the canvas's TextExtent, so the recording canvas and any canvas that calls
 * it shorten the same way.
 */
#include "platform/canvas.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <memory>

namespace zv::platform {

TCanvas::~TCanvas() = default;

std::vector<size_t> GraphemeEnds(std::u16string_view s) {
  std::vector<size_t> ends;
  if (s.empty()) return ends;
  // Opening a break iterator loads rules; one per thread is reused.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), err));
    return U_FAILURE(err) ? nullptr : std::move(it);
  }();
  // A lead unit followed by a trail unit counts as one cluster and any other unit as one, e.g.
  // u"a" plus one supplementary character gives ends {1, 3}.
  if (!iterator) {  // no rules: one cluster per code point
    for (size_t i = 0; i < s.size();) {
      i += (U16_IS_LEAD(s[i]) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) ? 2 : 1;
      ends.push_back(i);
    }
    return ends;
  }
  // This read-only form aliases s without copying it, which is why the iterator is pointed at an
  // empty text before returning.
  const icu::UnicodeString text(false, reinterpret_cast<const UChar*>(s.data()),
                                static_cast<int32_t>(s.size()));
  iterator->setText(text);
  for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next())
    ends.push_back(static_cast<size_t>(b));
  // The iterator keeps an alias of text; leave it on an empty one.
  iterator->setText(icu::UnicodeString());
  return ends;
}

int32_t TRecordingCanvas::ClusterWidth(std::u16string_view cluster) const {
  UChar32 c;
  size_t i = 0;
  U16_NEXT(cluster.data(), i, cluster.size(), c);
  const bool wide = u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC) ||
                    u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION);
  // Only the cluster's first code point decides the width: with the defaults "a" is 10, an
  // ideograph 20, and a bold ideograph 21.
  return (wide ? wide_char_width_ : char_width_) + ((font_style_ & fsBold) ? 1 : 0);
}

TSize TRecordingCanvas::TextExtent(std::u16string_view s) {
  // Every call is counted, including those made by ExtTextOut, DrawText and EllipsisFit.
  ++extent_calls;
  int32_t width = 0;
  size_t from = 0;
  for (size_t end : GraphemeEnds(s)) {
    width += ClusterWidth(s.substr(from, end - from));
    from = end;
  }
  return {width, line_height_};
}

bool TRecordingCanvas::SetFontStyle(TFontStyles styles) {
  // A style sharing any bit with the refused styles is refused as a whole and leaves the current
  // style unchanged.
  if (styles & refused_) return false;
  return TCanvas::SetFontStyle(styles);
}

TRecordingCanvas::Op TRecordingCanvas::Snapshot(OpKind kind) const {
  Op op;
  op.kind = kind;
  op.font_colour = font_colour_;
  op.brush_colour = brush_colour_;
  op.brush_style = brush_style_;
  op.font_style = font_style_;
  op.bk_mode = bk_mode_;
  op.text_align = text_align_;
  return op;
}

void TRecordingCanvas::FillRect(const TRect& r) {
  Op op = Snapshot(OpKind::kFill);
  op.rect = r;
  ops_.push_back(std::move(op));
}

void TRecordingCanvas::ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* clip,
                                  std::u16string_view s) {
  Op op = Snapshot(OpKind::kText);
  op.text = UnicodeString(s);
  op.x = x;
  op.y = y;
  // The width comes from TextExtent, so each recorded text adds one to extent_calls.
  op.width = TextExtent(s).cx;
  op.flags = options;
  const int32_t left = text_align_ == TA_RIGHT ? x - op.width : x;
  // Without clipping the rectangle is the text's cell: TA_RIGHT with x = 100 and width 30 gives
  // left 70.
  op.rect = (options & ETO_CLIPPED) && clip ? *clip : TRect{left, y, left + op.width, y + line_height_};
  ops_.push_back(std::move(op));
}

int32_t TRecordingCanvas::DrawText(std::u16string_view s, TRect& r, uint32_t format) {
  UnicodeString shown(s);
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
    shown = EllipsisFit(*this, s, r.Width(), (format & DT_PATH_ELLIPSIS) != 0);
  const int32_t width = TextExtent(shown).cx;
  // Measuring returns before an Op is made, so DT_CALCRECT leaves nothing recorded; the width is
  // that of the shortened text.
  if (format & DT_CALCRECT) {
    r.right = r.left + width;
    r.bottom = r.top + line_height_;
    return line_height_;
  }
  Op op = Snapshot(OpKind::kDrawText);
  op.text = shown;
  op.rect = r;
  op.width = width;
  op.flags = format;
  // x and y record where the text would start, e.g. centred text 40 wide in r 100 wide starts at
  // r.left + 30.
  op.x = (format & DT_CENTER) ? r.left + (r.Width() - width) / 2
         : (format & DT_RIGHT) ? r.right - width
                               : r.left;
  op.y = (format & DT_VCENTER) ? r.top + (r.Height() - line_height_) / 2 : r.top;
  ops_.push_back(std::move(op));
  return line_height_;
}

UnicodeString EllipsisFit(TCanvas& canvas, std::u16string_view s, int32_t width, bool path) {
  if (canvas.TextExtent(s).cx <= width) return UnicodeString(s);
  const std::vector<size_t> ends = GraphemeEnds(s);
  // Path: keep the last "/" part whole and shorten what comes before it.
  size_t tail_from = s.size();
  if (path) {
    const size_t slash = s.rfind(u'/');
    if (slash != std::u16string_view::npos) tail_from = slash;
  }
  const std::u16string_view tail = s.substr(tail_from);
  // The most clusters of the head that fit with the ellipsis and the tail (by bisection).
  size_t lo = 0, hi = 0;
  while (hi < ends.size() && ends[hi] <= tail_from) ++hi;
  auto with = [&](size_t clusters) {
    // Zero clusters gives just the ellipsis and the tail.
    UnicodeString t(s.substr(0, clusters == 0 ? 0 : ends[clusters - 1]));
    t += u'\u2026';
    t += tail;
    return t;
  };
  // Bisection finds the most clusters that fit, taking longer heads to be wider. With width 40 and
  // 10-pixel clusters, "abcdef" tries 3 (fits), 5 and 4 (too wide) and gives "abc…"; when not even
  // zero clusters fit, "…" plus the tail is still returned.
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (canvas.TextExtent(with(mid)).cx <= width) lo = mid;
    else hi = mid - 1;
  }
  return with(lo);
}

}  // namespace zv::platform
