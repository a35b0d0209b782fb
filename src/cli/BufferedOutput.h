#pragma once

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace quill::cli {

// Collects output in memory and hands it to the stream in large pieces: a scan
// of a big source prints millions of short lines, and a stream write per line
// would cost more than the scan itself.
class BufferedOutput {
 public:
  explicit BufferedOutput(std::ostream& stream) : stream_(stream) { buffer_.reserve(kChunk); }
  ~BufferedOutput() { Flush(); }
  BufferedOutput(const BufferedOutput&) = delete;
  BufferedOutput& operator=(const BufferedOutput&) = delete;

  BufferedOutput& operator<<(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kChunk) Pass();
    return *this;
  }
  BufferedOutput& operator<<(char c) {
    buffer_ += c;
    return *this;
  }
  BufferedOutput& operator<<(std::int64_t number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
  }

  // Everything so far reaches the stream and the stream is flushed, so that a
  // message on another stream appears after it.
  void Flush() {
    Pass();
    stream_.flush();
  }

 private:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;

  void Pass() {
    stream_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }

  std::ostream& stream_;
  std::string buffer_;
};

}  // namespace quill::cli
