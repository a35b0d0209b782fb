#include "cli/CommandLine.h"

namespace quill::cli {
namespace {

bool LooksLikeOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

const OptionRule* FindOption(std::span<const OptionRule> rules, std::string_view name) {
  for (const OptionRule& rule : rules) {
    if (rule.name == name || (!rule.shortName.empty() && rule.shortName == name)) return &rule;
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

ParseOutcome ParseCommandArguments(const Arguments& words, std::span<const OptionRule> rules,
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
    const OptionRule* rule = FindOption(rules, name);
    if (rule == nullptr) {
      error = "Unbekannte Option " + Quoted(name) + ".";
      return ParseOutcome::UsageError;
    }
    if (rule->valueName.empty()) {
      if (equals != std::string_view::npos) {
        error = "Die Option " + Quoted(rule->name) + " nimmt keinen Wert.";
        return ParseOutcome::UsageError;
      }
      parsed.options.emplace_back(rule->name, std::string_view{});
      continue;
    }
    if (equals != std::string_view::npos) {
      parsed.options.emplace_back(rule->name, word.substr(equals + 1));
      continue;
    }
    if (i + 1 == words.size()) {
      error = "Die Option " + Quoted(rule->name) + " verlangt einen Wert (" +
              std::string(rule->valueName) + ").";
      return ParseOutcome::UsageError;
    }
    parsed.options.emplace_back(rule->name, words[++i]);
  }
  return ParseOutcome::Ready;
}

}  // namespace quill::cli
