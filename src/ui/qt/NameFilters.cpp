/*
 * Turns a "label|pattern" list into Qt filter texts by splitting at "|", taking the parts in pairs
 * and rewriting each pattern list.
 */
#include "ui/qt/NameFilters.h"

#include <string>
#include <vector>

#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

// Empty parts are kept, so "a||b" gives three and labels and patterns stay paired. The parts point
// into `text`, which must outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

QString QtPatterns(std::string_view patterns) {
  QStringList result;
  for (std::string_view pattern : SplitAt(patterns, ';')) {
    while (!pattern.empty() && pattern.front() == ' ') pattern.remove_prefix(1);
    while (!pattern.empty() && pattern.back() == ' ') pattern.remove_suffix(1);
    if (pattern.empty()) continue;
    // "*.txt; *.*" ends up as "*.txt *".
    result.append(pattern == "*.*" ? QStringLiteral("*") : DisplayText(pattern));
  }
  // A list of nothing but blanks and semicolons matches every file.
  if (result.isEmpty()) result.append(QStringLiteral("*"));
  return result.join(QLatin1Char(' '));
}

}  // namespace

QStringList NameFilters(std::string_view filter) {
  QStringList filters;
  if (filter.empty()) return filters;
  const std::vector<std::string_view> parts = SplitAt(filter, '|');
  // "A|*.a|B" has three parts: the pair at 0 is used, and B at 2 has no partner.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    filters.append(DisplayText(parts[i]) + QStringLiteral(" (") + QtPatterns(parts[i + 1]) +
                   QLatin1Char(')'));
  }
  return filters;
}

}  // namespace quill
