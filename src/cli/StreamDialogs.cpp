#include "cli/StreamDialogs.h"

namespace quill::cli {
namespace {

// CR LF and a lone CR both become one line break.
void WriteWithLineBreaks(std::ostream& stream, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      stream << text[i];
      continue;
    }
    stream << '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
}

}  // namespace

Answer StreamDialogs::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                 Icon /*icon*/) {
  if (!context_.empty()) stream_ << context_ << ": ";
  stream_ << title << ": ";
  WriteWithLineBreaks(stream_, text);
  stream_ << '\n';
  stream_.flush();
  return LeastChangingAnswer(buttons);
}

std::vector<std::string> StreamDialogs::OpenFileRequester(std::string_view /*title*/,
                                                          std::string_view /*folder*/,
                                                          std::string_view /*fileName*/,
                                                          std::string_view /*filter*/,
                                                          bool /*multiSelect*/) {
  return {};
}

}  // namespace quill::cli
