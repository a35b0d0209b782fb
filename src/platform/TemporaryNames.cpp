#include "platform/TemporaryNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Paths.h"

namespace quill {

std::string TargetName(std::string_view target) {
  return std::string(target.substr(ParentFolder(target).size()));
}

std::string TemporaryNameStem(std::string_view targetName, std::uint64_t processId) {
  return std::string(kTemporaryPrefix) + std::to_string(processId) + "-" + std::string(targetName) +
         "-";
}

std::optional<std::uint64_t> TemporaryWriter(std::string_view entry, std::string_view targetName) {
  if (!entry.starts_with(kTemporaryPrefix)) return std::nullopt;
  entry.remove_prefix(kTemporaryPrefix.size());
  std::uint64_t processId = 0;
  const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), processId);
  if (error != std::errc() || end == entry.data() || end == entry.data() + entry.size() ||
      *end != '-') {
    return std::nullopt;
  }
  entry.remove_prefix(static_cast<std::size_t>(end - entry.data()) + 1);
  if (!entry.starts_with(targetName)) return std::nullopt;
  entry.remove_prefix(targetName.size());
  if (entry.size() != kTemporaryTailSize + 1 || entry.front() != '-') return std::nullopt;
  entry.remove_prefix(1);
  const bool tailIsPlain = std::all_of(entry.begin(), entry.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (!tailIsPlain) return std::nullopt;
  return processId;
}

}  // namespace quill
