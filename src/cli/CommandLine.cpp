#include "cli/CommandLine.h"

namespace quill::cli {
namespace {

bool LooksLikeOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

const OptionSpec* FindOption(std::span<const OptionSpec> specs, std::string_view name) {
  for (const OptionSpec& spec : specs) {
    if (spec.name == name || (!spec.shortName.empty() && spec.shortName == name)) return &spec;
  }
  return nullptr;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

bool CommandArguments::Has(std::string_view option) const {
  for (const auto& [name, value] : options) {
    if (name == option) return true;
  }
  return false;
}

std::string_view CommandArguments::Value(std::string_view option) const {
  std::string_view found;
  for (const auto& [name, value] : options) {
    if (name == option) found = value;
  }
  return found;
}

ParseOutcome ParseCommandArguments(const Arguments& words, std::span<const OptionSpec> specs,
                                   CommandArguments& parsed, std::string& error) {
  bool optionsEnded = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (optionsEnded || !LooksLikeOption(word)) {
      parsed.operands.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    if (word == "--help" || word == "-h") return ParseOutcome::HelpWanted;

    const auto equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
    const std::string_view name = word.substr(0, equals);
    const OptionSpec* spec = FindOption(specs, name);
    if (spec == nullptr) {
      error = "Unbekannte Option " + Quoted(name) + ".";
      return ParseOutcome::UsageError;
    }
    if (spec->valueName.empty()) {
      if (equals != std::string_view::npos) {
        error = "Die Option " + Quoted(spec->name) + " nimmt keinen Wert.";
        return ParseOutcome::UsageError;
      }
      parsed.options.emplace_back(spec->name, std::string_view{});
      continue;
    }
    if (equals != std::string_view::npos) {
      parsed.options.emplace_back(spec->name, word.substr(equals + 1));
      continue;
    }
    if (i + 1 == words.size()) {
      error = "Die Option " + Quoted(spec->name) + " verlangt einen Wert (" +
              std::string(spec->valueName) + ").";
      return ParseOutcome::UsageError;
    }
    parsed.options.emplace_back(spec->name, words[++i]);
  }
  return ParseOutcome::Ready;
}

}  // namespace quill::cli
