#include "cli/StreamDialogs.h"

#include <string>

namespace quill::cli {
namespace {

// CR LF and a lone CR both become one line break.
std::string WithLineBreaks(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      result += text[i];
      continue;
    }
    result += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return result;
}

}  // namespace

Answer StreamDialogs::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                 Icon /*icon*/) {
  // One write for the whole message: standard error flushes after every
  // write, and on Windows each piece is converted to the stream's encoding
  // by itself, so a character written byte by byte would come out as two.
  std::string message;
  if (!context_.empty()) message.append(context_).append(": ");
  message.append(title).append(": ").append(WithLineBreaks(text)).append("\n");
  stream_ << message;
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
