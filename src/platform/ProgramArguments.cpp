#include "platform/ProgramArguments.h"

namespace quill {
namespace {

// Takes the next word off the front of `rest`; false when none is left.
bool TakeWord(std::string_view& rest, std::string_view& word) {
  const auto start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return false;
  }
  rest.remove_prefix(start);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const auto close = rest.find('"');
    word = rest.substr(0, close);
    rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
    return true;
  }
  const auto end = rest.find(' ');
  word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return true;
}

}  // namespace

std::string CommandLineArgument(std::string_view commandLine) {
  std::string_view word;
  if (!TakeWord(commandLine, word)) return {};  // not even the program
  if (!TakeWord(commandLine, word)) return {};
  return std::string(word);
}

std::vector<std::string> CommandLineWords(std::string_view commandLine) {
  std::vector<std::string> words;
  for (std::string_view word; TakeWord(commandLine, word);) words.emplace_back(word);
  return words;
}

std::string FirstArgument(int argc, const char* const* argv) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return {};
  return argv[1];
}

}  // namespace quill
