#include "library/NameTable.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace quill {
namespace {

// At most half the slots are taken, so a look rarely passes more than one.
std::size_t SlotsFor(std::size_t names) {
  return std::bit_ceil(std::max<std::size_t>(names, 8) * 2);
}

std::uint32_t FragmentOf(std::uint64_t hash) {
  return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

void NameTable::Reserve(std::size_t names) {
  names_.reserve(names);
  hashes_.reserve(names);
  positions_.reserve(names);
  if (SlotsFor(names) > slots_.size()) Rehash(SlotsFor(names));
}

std::size_t NameTable::SlotOf(std::string_view name, std::uint64_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at].entry != 0; at = (at + 1) & mask) {
    if (slots_[at].hashFragment == FragmentOf(hash) && names_[slots_[at].entry - 1] == name) break;
  }
  return at;
}

std::size_t NameTable::Add(std::string_view name) {
  const std::size_t position = count_++;
  if ((names_.size() + 1) * 2 > slots_.size()) Rehash(SlotsFor(names_.size() + 1));

  const std::uint64_t hash = std::hash<std::string_view>{}(name);
  const std::size_t at = SlotOf(name, hash);
  if (slots_[at].entry != 0) return positions_[slots_[at].entry - 1];
  names_.push_back(name);
  hashes_.push_back(hash);
  positions_.push_back(position);
  slots_[at] = Slot{FragmentOf(hash), static_cast<std::uint32_t>(names_.size())};
  return position;
}

std::size_t NameTable::Find(std::string_view name) const {
  if (slots_.empty()) return std::string::npos;
  const std::size_t at = SlotOf(name, std::hash<std::string_view>{}(name));
  return slots_[at].entry != 0 ? positions_[slots_[at].entry - 1] : std::string::npos;
}

void NameTable::Rehash(std::size_t slotCount) {
  slots_.assign(slotCount, Slot{0, 0});
  for (std::size_t entry = 0; entry < names_.size(); ++entry) Place(entry);
}

void NameTable::Place(std::size_t entry) {
  const std::uint64_t hash = hashes_[entry];
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  while (slots_[at].entry != 0) at = (at + 1) & mask;
  slots_[at] = Slot{FragmentOf(hash), static_cast<std::uint32_t>(entry + 1)};
}

}  // namespace quill
