#include "library/NameLookup.h"

#include "platform/PlainText.h"

namespace quill {
namespace {

template <typename Fits>
std::vector<std::size_t> RecordsWhere(const ProcedureList& procedures, Fits fits) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < procedures.Count(); ++i) {
    if (fits(procedures.At(i).Name)) found.push_back(i);
  }
  return found;
}

}  // namespace

bool IsSamePureBasicName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(TrimBlanks(a), TrimBlanks(b));
}

std::string_view NameWithoutModule(std::string_view name) {
  const auto separator = name.find("::");
  return separator == std::string_view::npos ? name : name.substr(separator + 2);
}

NameLookup LookUpName(const ProcedureList& procedures, std::string_view word) {
  NameLookup lookup;
  lookup.indices = RecordsWhere(procedures, [&](std::string_view name) { return name == word; });
  if (!lookup.indices.empty()) {
    lookup.match = NameMatch::Exact;
    return lookup;
  }
  // A blank word would otherwise find every blank name.
  if (TrimBlanks(word).empty()) return lookup;
  lookup.indices = RecordsWhere(
      procedures, [&](std::string_view name) { return IsSamePureBasicName(name, word); });
  if (!lookup.indices.empty()) {
    lookup.match = NameMatch::AsPureBasic;
    return lookup;
  }
  if (word.find("::") != std::string_view::npos) return lookup;
  lookup.indices = RecordsWhere(procedures, [&](std::string_view name) {
    return name.find("::") != std::string_view::npos &&
           IsSamePureBasicName(NameWithoutModule(name), word);
  });
  if (!lookup.indices.empty()) lookup.match = NameMatch::InModule;
  return lookup;
}

std::string MatchesText(const ProcedureList& procedures, const NameLookup& lookup) {
  std::string text;
  for (const std::size_t index : lookup.indices) {
    if (!text.empty()) text += ", ";
    text += "\"" + procedures.At(index).Name + "\" (Nummer " + std::to_string(index + 1) + ")";
  }
  return text;
}

}  // namespace quill
