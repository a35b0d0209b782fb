#pragma once

#include <streambuf>
#include <string>
#include <string_view>

namespace quill {

// Output to a Windows handle as a person or a program on the other end wants
// it. Every line ends in CR LF: a lone LF becomes CR LF, an existing CR LF
// stays. To a console the text goes as wide characters (WriteConsoleW), each
// valid UTF-8 sequence as its character and every other byte as its
// Windows-1252 one, so that the program's own texts and the lists' names show
// alike. To a file or a pipe the bytes go as they are; a stream of the
// program's messages has its own texts (UTF-8 in our sources) written in
// Windows-1252, the system's code page, where that has their characters.
class HandleStreamBuffer final : public std::streambuf {
 public:
  enum class Content { Data, Messages };

  // `handle` is a HANDLE; it stays open and is not closed here.
  explicit HandleStreamBuffer(void* handle, Content content = Content::Data);
  ~HandleStreamBuffer() override;
  HandleStreamBuffer(const HandleStreamBuffer&) = delete;
  HandleStreamBuffer& operator=(const HandleStreamBuffer&) = delete;

  bool IsConsole() const { return console_; }

 protected:
  int_type overflow(int_type character) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  void Take(std::string_view text);
  // Writes what is pending; `all` also writes an unfinished UTF-8 sequence at
  // its end, which otherwise waits for the rest of its bytes.
  bool Emit(bool all);

  void* handle_;
  Content content_;
  bool console_ = false;
  bool afterCr_ = false;
  std::string pending_;
};

// Every lone LF of `text` as CR LF. `afterCr` says whether the text before it
// ended in CR, and is left saying so for this text.
std::string WithCrLf(std::string_view text, bool& afterCr);

// How many bytes at the end of `text` begin a UTF-8 sequence that is not yet
// complete (0 to 3).
std::size_t UnfinishedUtf8Tail(std::string_view text);

}  // namespace quill
