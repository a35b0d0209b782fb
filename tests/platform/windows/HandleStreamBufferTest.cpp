#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "platform/windows/WindowsHeaders.h"

#include "platform/windows/HandleStreamBuffer.h"

namespace quill {
namespace {

TEST(WithCrLf, EndsEveryLineInCrLfOnce) {
  struct Case {
    const char* name;
    std::string text;
    bool afterCr;
    std::string expected;
  };
  const Case cases[] = {
      {"lone LF", "eins\nzwei\n", false, "eins\r\nzwei\r\n"},
      {"CR LF kept", "eins\r\nzwei\r\n", false, "eins\r\nzwei\r\n"},
      {"empty lines", "\n\n", false, "\r\n\r\n"},
      {"a lone CR stays", "Code\rZeile", false, "Code\rZeile"},
      {"the CR came in the piece before", "\nzwei", true, "\nzwei"},
  };
  for (const Case& c : cases) {
    bool afterCr = c.afterCr;
    EXPECT_EQ(WithCrLf(c.text, afterCr), c.expected) << c.name;
  }
  bool afterCr = false;
  WithCrLf("eins\r", afterCr);
  EXPECT_TRUE(afterCr);
}

TEST(UnfinishedUtf8Tail, CountsTheBytesOfASequenceStillToBeCompleted) {
  EXPECT_EQ(UnfinishedUtf8Tail(""), 0u);
  EXPECT_EQ(UnfinishedUtf8Tail("Gr\xC3\xBC"), 0u);     // complete
  EXPECT_EQ(UnfinishedUtf8Tail("Gr\xC3"), 1u);         // two-byte lead alone
  EXPECT_EQ(UnfinishedUtf8Tail("x\xE2\x82"), 2u);      // two of three
  EXPECT_EQ(UnfinishedUtf8Tail("x\xF0\x9F\x98"), 3u);  // three of four
  EXPECT_EQ(UnfinishedUtf8Tail("Gr\xFC"), 0u);         // a Windows-1252 byte, no sequence
}

// The bytes a program behind a pipe receives: a name as the list holds it
// (Windows-1252), one that a Linux program wrote (UTF-8), and a line end of
// each kind.
std::string ThroughAPipe(HandleStreamBuffer::Content content) {
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
  if (!::CreatePipe(&reading, &writing, nullptr, 1 << 16)) return "no pipe";
  {
    HandleStreamBuffer buffer(writing, content);
    EXPECT_FALSE(buffer.IsConsole());
    std::ostream out(&buffer);
    out << "Gr\xFC\xDF"
           "e\tGr\xC3\xBC\xC3\x9F"
           "e \xE2\x82\xAC \xC5\x82\n"
        << "Zeile\r\n";
    out.flush();
  }
  ::CloseHandle(writing);
  std::string received(256, '\0');
  DWORD got = 0;
  ::ReadFile(reading, received.data(), 256, &got, nullptr);
  received.resize(got);
  ::CloseHandle(reading);
  return received;
}

TEST(HandleStreamBuffer, WritesDataAsItIsAndMessagesInWindows1252ToAPipeWithCrLf) {
  EXPECT_EQ(ThroughAPipe(HandleStreamBuffer::Content::Data),
            "Gr\xFC\xDF"
            "e\tGr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC \xC5\x82\r\nZeile\r\n");
  // The euro sign has a Windows-1252 byte; the Polish l has none and stays.
  EXPECT_EQ(ThroughAPipe(HandleStreamBuffer::Content::Messages),
            "Gr\xFC\xDF"
            "e\tGr\xFC\xDF"
            "e \x80 \xC5\x82\r\nZeile\r\n");
}

// What a person sees in the console window.
TEST(HandleStreamBuffer, ShowsUtf8AndWindows1252AliveInAConsole) {
  const bool ownConsole = ::AllocConsole() != 0;
  HANDLE console =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (console == INVALID_HANDLE_VALUE || !::GetConsoleScreenBufferInfo(console, &before)) {
    if (console != INVALID_HANDLE_VALUE) ::CloseHandle(console);
    if (ownConsole) ::FreeConsole();
    // The run that gives the test a terminal says so; there it must not skip.
    if (std::getenv("QUILLSTASH_EXPECT_CONSOLE") != nullptr) FAIL() << "no console";
    GTEST_SKIP() << "no console here";
  }
  {
    HandleStreamBuffer buffer(console);
    EXPECT_TRUE(buffer.IsConsole());
    std::ostream out(&buffer);
    // A list's name in Windows-1252, then our own text in UTF-8, the second
    // handed over in two pieces that split its umlaut.
    out << "Gr\xFC\xDF"
           "e | ";
    out.write("W\xC3", 2);
    out.write("\xA4hlen", 5);
    out.flush();
  }
  wchar_t shown[32] = {};
  DWORD read = 0;
  COORD start = before.dwCursorPosition;
  start.X = 0;
  ASSERT_TRUE(::ReadConsoleOutputCharacterW(console, shown, 14, start, &read));
  EXPECT_EQ(std::wstring(shown, read), L"Gr\u00FC\u00DFe | W\u00E4hlen");
  ::CloseHandle(console);
  if (ownConsole) ::FreeConsole();
}

}  // namespace
}  // namespace quill
