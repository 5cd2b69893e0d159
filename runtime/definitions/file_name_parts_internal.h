#pragma once
// File-name pieces the definitions module needs: where the extension of the last path
// component starts ("/" delimits folders).

#include <cstddef>
#include <string_view>

namespace zv::detail {

// The index of the dot that starts the extension, or npos when the last component has none.
inline size_t ExtensionStart(std::u16string_view name) {
  const size_t dot = name.find_last_of(u"./");
  return dot != std::u16string_view::npos && name[dot] == u'.' ? dot : std::u16string_view::npos;
}

}  // namespace zv::detail
