#include "library/LineList.h"

#include <functional>
#include <memory>

namespace quill {

namespace {

bool Holds(const std::string& bytes, std::string_view text) {
  const std::less_equal<const char*> atOrBefore;
  return atOrBefore(bytes.data(), text.data()) &&
         atOrBefore(text.data() + text.size(), bytes.data() + bytes.size());
}

}  // namespace

const SharedBytes* LineList::StoreHolding(std::string_view text) const {
  for (const SharedBytes& store : stores_) {
    if (Holds(*store, text)) return &store;
  }
  return nullptr;
}

std::vector<std::string_view> LineList::Keep(const std::vector<std::string>& texts) {
  std::vector<std::string_view> views;
  if (texts.empty()) return views;
  std::size_t size = texts.size() - 1;
  for (const std::string& text : texts) size += text.size();
  auto bytes = std::make_shared<std::string>();
  bytes->reserve(size);
  for (const std::string& text : texts) {
    if (&text != &texts.front()) bytes->push_back('\r');
    bytes->append(text);
  }
  views.reserve(texts.size());
  std::size_t at = 0;
  for (const std::string& text : texts) {
    views.emplace_back(bytes->data() + at, text.size());
    at += text.size() + 1;
  }
  stores_.push_back(std::move(bytes));
  return views;
}

StoredText CodeOfLines(const LineList& lines, std::size_t first, std::size_t last,
                       std::size_t skipFront) {
  const std::string_view opening = lines.At(first).substr(skipFront);
  const std::string_view closing = lines.At(last);
  const char* const begin = opening.data();
  const char* const end = closing.data() + closing.size();
  const std::less<const char*> before;
  if (!before(end, begin)) {
    const std::string_view span(begin, static_cast<std::size_t>(end - begin));
    const SharedBytes* store = lines.StoreHolding(span);
    bool joined = store != nullptr;
    for (std::size_t i = first + 1; joined && i <= last; ++i) {
      const std::string_view previous = lines.At(i - 1);
      const char* const after = previous.data() + previous.size();
      joined = lines.At(i).data() == after + 1 && *after == '\r';
    }
    if (joined) return StoredText(*store, span);
  }
  std::size_t size = last - first + opening.size();
  for (std::size_t i = first + 1; i <= last; ++i) size += lines.At(i).size();
  std::string code;
  code.reserve(size);
  code += opening;
  for (std::size_t i = first + 1; i <= last; ++i) {
    code += '\r';
    code += lines.At(i);
  }
  return StoredText(std::move(code));
}

}  // namespace quill
