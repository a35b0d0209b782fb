/*
 * Keeps the bytes that a list's lines view into and turns texts into spans over them. New text
 * goes through Keep, which joins it into one block, registers that with AddStore and returns spans
 * counted from the block's offset; ReplaceLine first looks for a block that holds the text
 * already. CodeOfLines goes the other way, from lines to one text, and copies only when they don't
 * stand joined in one block.
 */
#include "library/LineList.h"

#include <functional>
#include <memory>

namespace quill {

namespace {

bool Holds(const std::string& bytes, std::string_view text) {
  // The text may lie in unrelated memory, where the built-in <= gives no dependable order;
  // std::less_equal does. An empty text at the block's very end counts as held.
  const std::less_equal<const char*> atOrBefore;
  return atOrBefore(bytes.data(), text.data()) &&
         atOrBefore(text.data() + text.size(), bytes.data() + bytes.size());
}

}  // namespace

void LineList::AssignSpans(LineSpans spans, SharedBytes bytes, std::vector<LongLine> longLines) {
  Clear();
  // After Clear this block starts at offset 0, so spans counted from the start of `bytes` fit
  // unchanged.
  if (bytes) AddStore(std::move(bytes));
  longLines_ = std::move(longLines);
  spans_.Assign(std::move(spans));
}

// The reference lasts only until the next block is added, which may move the stores.
const LineList::Store& LineList::AddStore(SharedBytes bytes) {
  const std::uint64_t size = bytes->size();
  stores_.push_back({std::move(bytes), nextOffset_});
  // One offset between two blocks, so that an empty line at a block's end
  // is still that block's.
  nextOffset_ += size + 1;
  return stores_.back();
}

LineSpan LineList::SpanIn(const Store& store, std::string_view text) {
  const auto within = static_cast<std::uint64_t>(text.data() - store.bytes->data());
  return SpanOfLine(store.offset + within, text.size(), longLines_);
}

void LineList::ReplaceLine(std::size_t index, std::string_view text) {
  for (const Store& store : stores_) {
    if (Holds(*store.bytes, text)) {
      spans_.At(index) = SpanIn(store, text);
      return;
    }
  }
  spans_.At(index) = Keep({std::string(text)}).front();
}

const SharedBytes* LineList::StoreHolding(std::string_view text) const {
  for (const Store& store : stores_) {
    if (Holds(*store.bytes, text)) return &store.bytes;
  }
  return nullptr;
}

LineSpans LineList::Keep(const std::vector<std::string>& texts) {
  LineSpans spans;
  if (texts.empty()) return spans;
  std::size_t size = texts.size() - 1;
  for (const std::string& text : texts) size += text.size();
  auto bytes = std::make_shared<std::string>();
  bytes->reserve(size);
  for (const std::string& text : texts) {
    if (&text != &texts.front()) bytes->push_back('\r');
    bytes->append(text);
  }
  const Store& store = AddStore(std::move(bytes));
  spans.reserve(texts.size());
  // With the block at offset 10, "ab", "" and "c" are kept as 5 bytes and get the offsets 10, 13
  // and 14.
  std::uint64_t at = store.offset;
  for (const std::string& text : texts) {
    spans.push_back(SpanOfLine(at, text.size(), longLines_));
    at += text.size() + 1;
  }
  return spans;
}

StoredText CodeOfLines(const LineList& lines, std::size_t first, std::size_t last,
                       std::size_t skipFront) {
  const std::string_view opening = lines.At(first).substr(skipFront);
  const std::string_view closing = lines.At(last);
  const char* const begin = opening.data();
  const char* const end = closing.data() + closing.size();
  const std::less<const char*> before;
  // Edited lines can lie in any order in memory; an end before the beginning would make the length
  // wrap around.
  if (!before(end, begin)) {
    const std::string_view span(begin, static_cast<std::size_t>(end - begin));
    const SharedBytes* store = lines.StoreHolding(span);
    bool joined = store != nullptr;
    for (std::size_t i = first + 1; joined && i <= last; ++i) {
      const std::string_view previous = lines.At(i - 1);
      const char* const after = previous.data() + previous.size();
      // One block holding the span isn't enough: each line must start one byte behind the previous
      // one, with a CR between.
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
