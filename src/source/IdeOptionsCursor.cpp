#include "source/IdeOptionsCursor.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

#include "source/ByteOrderMark.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

constexpr std::string_view kOptionsLine = "; IDE Options = ";

// One line of the text's tail: where its text starts and ends, and where its
// line end ends.
struct TailLine {
  std::size_t start = 0;
  std::size_t textEnd = 0;
  std::size_t end = 0;
};

// A change of the bytes [from, to).
struct Edit {
  std::size_t from = 0;
  std::size_t to = 0;
  std::string text;
};

std::string_view TextOf(std::string_view bytes, const TailLine& line) {
  const std::string_view text = bytes.substr(line.start, line.textEnd - line.start);
  return line.start == 0 ? WithoutByteOrderMark(text) : text;
}

bool IsCommentOrEmpty(std::string_view text) {
  return text.empty() || text.starts_with(';');
}

// The comment and empty lines at the text's end, top to bottom; the options
// block lies among them.
std::vector<TailLine> TailLines(std::string_view bytes) {
  std::vector<TailLine> lines;
  std::size_t end = bytes.size();
  while (end > 0) {
    std::size_t textEnd = end;
    if (bytes[textEnd - 1] == '\n') --textEnd;
    if (textEnd > 0 && bytes[textEnd - 1] == '\r' && (textEnd == end || bytes[textEnd] == '\n')) {
      --textEnd;
    }
    const std::size_t cut =
        textEnd == 0 ? std::string_view::npos : bytes.find_last_of("\r\n", textEnd - 1);
    const TailLine line{cut == std::string_view::npos ? 0 : cut + 1, textEnd, end};
    if (!IsCommentOrEmpty(TextOf(bytes, line))) break;
    lines.push_back(line);
    end = line.start;
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

// "; Key = value": the key and where the value starts.
struct OptionLine {
  std::string_view key;
  std::size_t valueStart = 0;
};

std::optional<OptionLine> AsOption(std::string_view bytes, const TailLine& line) {
  const std::string_view text = TextOf(bytes, line);
  if (!text.starts_with("; ")) return std::nullopt;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view key = text.substr(2, equals - 2);
  while (key.ends_with(' ')) key.remove_suffix(1);
  std::size_t value = equals + 1;
  while (value < text.size() && text[value] == ' ') ++value;
  return OptionLine{key, line.textEnd - text.size() + value};
}

bool IsKey(std::string_view key, std::string_view wanted) {
  return EqualsIgnoringAsciiCase(key, wanted);
}

std::optional<std::size_t> NumberIn(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// The value with each number in it moved by `shift`.
std::string ShiftedNumbers(std::string_view value, const auto& shift) {
  std::string result;
  for (std::size_t i = 0; i < value.size();) {
    std::size_t digits = i;
    while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
    if (digits == i) {
      result += value[i++];
      continue;
    }
    const auto number = NumberIn(value.substr(i, digits - i));
    result += number ? std::to_string(shift(*number)) : std::string(value.substr(i, digits - i));
    i = digits;
  }
  return result;
}

}  // namespace

void KeepIdeViewAfterInsert(std::string& bytes, std::size_t before, std::size_t count) {
  if (count == 0) return;
  const std::vector<TailLine> tail = TailLines(bytes);
  std::size_t block = tail.size();
  for (std::size_t i = tail.size(); i > 0; --i) {
    if (TextOf(bytes, tail[i - 1]).starts_with(kOptionsLine)) {
      block = i - 1;
      break;
    }
  }
  if (block == tail.size()) return;

  std::vector<Edit> edits;
  bool hasCursor = false;
  std::size_t cursorAnchor = block;
  for (std::size_t i = block + 1; i < tail.size(); ++i) {
    const auto option = AsOption(bytes, tail[i]);
    if (!option) continue;
    const std::string_view value =
        std::string_view(bytes).substr(option->valueStart, tail[i].textEnd - option->valueStart);
    const auto replaceValue = [&](std::string text) {
      edits.push_back({option->valueStart, tail[i].textEnd, std::move(text)});
    };
    if (IsKey(option->key, "ExecutableFormat") && cursorAnchor == i - 1) cursorAnchor = i;
    if (IsKey(option->key, "CursorPosition")) {
      hasCursor = true;
      // The cursor's line counted from 1 is the value + 1.
      replaceValue(ShiftedNumbers(
          value, [&](std::size_t line) { return line + 1 >= before ? line + count : line; }));
    } else if (IsKey(option->key, "FirstLine")) {
      replaceValue(ShiftedNumbers(
          value, [&](std::size_t line) { return before < line ? line + count : line; }));
    } else if (IsKey(option->key, "Markers")) {
      replaceValue(ShiftedNumbers(
          value, [&](std::size_t line) { return line >= before ? line + count : line; }));
    } else if (IsKey(option->key, "Folding")) {
      // The IDE starts each line of its block with the line end before it.
      edits.push_back({tail[i - 1].textEnd, tail[i].textEnd, ""});
    }
  }
  if (!hasCursor && before <= 1) {
    // The IDE leaves the line out for a cursor in the first line.
    const TailLine& anchor = tail[cursorAnchor];
    std::string lineEnd = bytes.substr(anchor.textEnd, anchor.end - anchor.textEnd);
    if (lineEnd.empty())
      lineEnd = bytes.substr(tail[block].textEnd, tail[block].end - tail[block].textEnd);
    if (lineEnd.empty()) lineEnd = "\r\n";
    edits.push_back(
        {anchor.textEnd, anchor.textEnd, lineEnd + "; CursorPosition = " + std::to_string(count)});
  }
  // From the back, so that every edit's place is still where it was found; of
  // two at one place the longer goes first.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
    return a.from != b.from ? a.from > b.from : a.to > b.to;
  });
  for (const Edit& edit : edits) bytes.replace(edit.from, edit.to - edit.from, edit.text);
}

void KeepIdeViewAfterInsert(LineList& lines, LineEnds& ends, std::size_t before,
                            std::size_t count) {
  if (count == 0) return;
  // The block lies among the comment and empty lines at the end: only they
  // go through the bytes rule, and come back as lines.
  std::size_t first = lines.Count();
  while (first > 0) {
    const std::string_view text = lines.At(first - 1);
    if (!IsCommentOrEmpty(first == 1 ? WithoutByteOrderMark(text) : text)) break;
    --first;
  }
  std::string tail;
  for (std::size_t i = first; i < lines.Count(); ++i) {
    tail += lines.At(i);
    tail += LineEndBytes(ends.At(i));
  }
  const std::string unchanged = tail;
  KeepIdeViewAfterInsert(tail, before, count);
  if (tail == unchanged) return;
  LineList tailLines;
  LineEnds tailEnds;
  SplitSourceBytes(std::move(tail), tailLines, &tailEnds);
  lines.EraseRun(first, lines.Count() - first);
  lines.MoveToIndex(static_cast<std::ptrdiff_t>(first) - 1);
  lines.AddRunAfterCurrent(std::vector<std::string>(tailLines.begin(), tailLines.end()));
  ends.ReplaceFrom(first, tailEnds);
}

}  // namespace quill
