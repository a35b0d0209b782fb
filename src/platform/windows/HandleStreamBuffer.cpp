#include "platform/windows/HandleStreamBuffer.h"

#include "platform/windows/WindowsHeaders.h"

#include <algorithm>

#include "platform/windows/WideText.h"

namespace quill {
namespace {

// Written in pieces of this size, which keeps one WriteConsoleW within what
// every console takes.
constexpr std::size_t kPiece = 16384;

std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(bytes.size(), kPiece));
    if (!::WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteAllToConsole(HANDLE handle, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    auto piece = std::min(text.size(), kPiece);
    // Never half of a surrogate pair at the end of a piece.
    if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
    if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

std::string WithCrLf(std::string_view text, bool& afterCr) {
  std::string result;
  result.reserve(text.size() + text.size() / 16);
  for (const char character : text) {
    if (character == '\n' && !afterCr) result += '\r';
    result += character;
    afterCr = character == '\r';
  }
  return result;
}

std::size_t UnfinishedUtf8Tail(std::string_view text) {
  const std::size_t look = std::min<std::size_t>(text.size(), 3);
  for (std::size_t back = 1; back <= look; ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if (IsContinuation(byte)) continue;
    // A lead byte that wants more bytes than follow it.
    return SequenceLength(byte) > back ? back : 0;
  }
  return 0;
}

HandleStreamBuffer::HandleStreamBuffer(void* handle, Content content)
    : handle_(handle), content_(content) {
  DWORD mode = 0;
  console_ = handle != nullptr && handle != INVALID_HANDLE_VALUE &&
             ::GetConsoleMode(static_cast<HANDLE>(handle), &mode) != 0;
}

HandleStreamBuffer::~HandleStreamBuffer() {
  Emit(true);
}

HandleStreamBuffer::int_type HandleStreamBuffer::overflow(int_type character) {
  if (traits_type::eq_int_type(character, traits_type::eof()))
    return traits_type::not_eof(character);
  const char byte = traits_type::to_char_type(character);
  Take(std::string_view(&byte, 1));
  return character;
}

std::streamsize HandleStreamBuffer::xsputn(const char* text, std::streamsize count) {
  if (count <= 0) return 0;
  Take(std::string_view(text, static_cast<std::size_t>(count)));
  return count;
}

int HandleStreamBuffer::sync() {
  return Emit(true) ? 0 : -1;
}

void HandleStreamBuffer::Take(std::string_view text) {
  pending_ += WithCrLf(text, afterCr_);
  if (pending_.size() >= kPiece) Emit(false);
}

bool HandleStreamBuffer::Emit(bool all) {
  if (pending_.empty()) return true;
  const auto handle = static_cast<HANDLE>(handle_);
  if (!console_ && content_ == Content::Data) {
    const bool written = WriteAll(handle, pending_);
    pending_.clear();
    return written;
  }
  const std::size_t keep = all ? 0 : UnfinishedUtf8Tail(pending_);
  const std::string_view ready = std::string_view(pending_).substr(0, pending_.size() - keep);
  // The display rule, and for bytes its way back: a Windows-1252 byte stays
  // itself, a UTF-8 character becomes its Windows-1252 byte where there is one.
  const std::wstring wide = WideFromText(ready);
  const bool written =
      console_ ? WriteAllToConsole(handle, wide) : WriteAll(handle, TextFromWide(wide));
  pending_.erase(0, ready.size());
  return written;
}

}  // namespace quill
