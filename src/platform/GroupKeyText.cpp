#include "platform/GroupKeyText.h"

#include "platform/PlainText.h"

namespace quill {
namespace {

std::string_view WithoutLeading(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view WithoutTrailing(std::string_view text, std::string_view blanks) {
  const auto last = text.find_last_not_of(blanks);
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

}  // namespace

GroupKeyLine ReadGroupKeyLine(std::string_view line, const GroupKeyRules& rules) {
  // A line's CR belongs to its end, not to its text.
  const std::string_view text = line.substr(0, line.find_first_of("\r\n"));
  const std::string_view bare = WithoutLeading(text, rules.blanks);
  if (rules.groups && rules.groupAtLineStart && line.starts_with('[')) {
    // The name runs to "]" or the line's LF: a CR before the LF is part of
    // an unclosed name, as the settings file's rule has it.
    const std::string_view name = line.substr(1);
    return {GroupKeyLine::Kind::Group, name.substr(0, name.find_first_of("]\n")), {}};
  }
  if (rules.groups && !rules.groupAtLineStart) {
    const std::string_view whole = WithoutTrailing(bare, rules.blanks);
    if (whole.size() >= 2 && whole.front() == '[' && whole.back() == ']') {
      const std::string_view inner = whole.substr(1, whole.size() - 2);
      return {GroupKeyLine::Kind::Group,
              WithoutTrailing(WithoutLeading(inner, rules.blanks), rules.blanks),
              {}};
    }
  }
  if (bare.empty()) return {GroupKeyLine::Kind::Empty, {}, {}};
  if (bare.front() == ';') return {GroupKeyLine::Kind::Comment, {}, {}};
  const auto equals = bare.find(rules.separator);
  if (equals == std::string_view::npos) {
    return {GroupKeyLine::Kind::Other, WithoutTrailing(bare, rules.blanks), {}};
  }
  std::string_view value = WithoutLeading(bare.substr(equals + 1), rules.blanks);
  if (rules.trimValueEnd) value = WithoutTrailing(value, rules.blanks);
  return {GroupKeyLine::Kind::Key, WithoutTrailing(bare.substr(0, equals), rules.blanks), value};
}

GroupKeyText::GroupKeyText(std::string_view content, const GroupKeyRules& rules) {
  for (std::size_t start = 0; start < content.size();) {
    const auto lf = content.find('\n', start);
    const auto end = lf == std::string_view::npos ? content.size() : lf;
    lines_.push_back(content.substr(start, end - start));
    start = lf == std::string_view::npos ? content.size() : lf + 1;
  }
  kinds_.reserve(lines_.size());
  for (const std::string_view line : lines_) kinds_.push_back(ReadGroupKeyLine(line, rules));
}

std::optional<std::size_t> GroupKeyText::FindGroup(std::string_view name) const {
  for (std::size_t i = 0; i < kinds_.size(); ++i) {
    if (kinds_[i].kind == GroupKeyLine::Kind::Group &&
        EqualsIgnoringAsciiCase(kinds_[i].name, name))
      return i;
  }
  return std::nullopt;
}

std::optional<std::string_view> GroupKeyText::Value(std::size_t group, std::string_view key) const {
  for (std::size_t i = group + 1; i < kinds_.size(); ++i) {
    const GroupKeyLine& line = kinds_[i];
    if (line.kind == GroupKeyLine::Kind::Group) break;
    if (line.kind == GroupKeyLine::Kind::Key && EqualsIgnoringAsciiCase(line.name, key))
      return line.value;
  }
  return std::nullopt;
}

}  // namespace quill
