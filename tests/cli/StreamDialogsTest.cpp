#include "cli/StreamDialogs.h"

#include <gtest/gtest.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace quill::cli {
namespace {

// Keeps each piece that reaches it between two flushes, as the Windows
// standard error buffer converts each flushed piece by itself.
class PieceRecorder final : public std::streambuf {
 public:
  std::vector<std::string> pieces;

 protected:
  int_type overflow(int_type character) override {
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
      pending_ += traits_type::to_char_type(character);
    }
    return traits_type::not_eof(character);
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    return count;
  }
  int sync() override {
    if (!pending_.empty()) pieces.push_back(pending_);
    pending_.clear();
    return 0;
  }

 private:
  std::string pending_;
};

// Standard error flushes after every write: a message written a byte at a
// time reached Windows' console conversion as lone bytes, and "geöffnet"
// came out as "geÃ¶ffnet".
TEST(StreamDialogsTest, AMessageReachesAFlushingStreamInOnePiece) {
  PieceRecorder recorder;
  std::ostream err(&recorder);
  err.setf(std::ios::unitbuf);
  StreamDialogs dialogs(err);
  dialogs.SetContext("eins.pb");
  dialogs.MessageBox("Fehler!", "Die Datei \"a\" kann nicht ge\xC3\xB6\x66\x66net werden.\r\rEnde",
                     Buttons::Ok, Icon::Error);
  EXPECT_EQ(recorder.pieces,
            (std::vector<std::string>{"eins.pb: Fehler!: Die Datei \"a\" kann nicht "
                                      "ge\xC3\xB6\x66\x66net werden.\n\nEnde\n"}));
}

}  // namespace
}  // namespace quill::cli
