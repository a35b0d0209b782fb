#include "platform/StandardStreams.h"

#include "platform/windows/WindowsHeaders.h"

#include <iostream>

#include "platform/windows/HandleStreamBuffer.h"
#include "platform/windows/WideText.h"

namespace quill {

const std::string_view kPlatformLineEnd = "\r\n";

// std::cout and std::cerr write straight to their handles: to a console as
// wide text, elsewhere as bytes (the messages of std::cerr in Windows-1252),
// with CR LF line ends either way. The buffers live to the very end of the
// process, when the runtime flushes the streams.
namespace {

HandleStreamBuffer* standardOutput = nullptr;

}  // namespace

void UseBinaryStandardOutput() {
  static auto* const output = new HandleStreamBuffer(::GetStdHandle(STD_OUTPUT_HANDLE));
  standardOutput = output;
  static auto* const errors = new HandleStreamBuffer(::GetStdHandle(STD_ERROR_HANDLE),
                                                     HandleStreamBuffer::Content::Messages);
  std::cout.flush();
  std::cerr.flush();
  std::cout.rdbuf(output);
  std::cerr.rdbuf(errors);
}

std::string OwnTextForStandardOutput(std::string_view text) {
  // A console shows UTF-8 as itself already.
  if (standardOutput == nullptr || standardOutput->IsConsole()) return std::string(text);
  // The display rule and its way back, as for standard error's messages: a
  // UTF-8 character becomes its Windows-1252 byte where there is one.
  return TextFromWide(WideFromText(text));
}

}  // namespace quill
