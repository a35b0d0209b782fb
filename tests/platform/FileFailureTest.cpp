#include "platform/FileFailure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quill {
namespace {

TEST(FileFailureTest, TheSystemsCodesGiveGermanReasons) {
  struct Row {
    const char* name;
    FileFailure failure;
    std::string reason;
  };
  const Row rows[] = {
      {"read-only volume", FailureOfErrno(EROFS), "der Datenträger ist schreibgeschützt"},
      {"no room", FailureOfErrno(ENOSPC), "kein Platz mehr auf dem Datenträger"},
      {"a folder", FailureOfErrno(EISDIR), "ist ein Ordner"},
      {"missing", FailureOfErrno(ENOENT), "existiert nicht"},
      {"no rights", FailureOfErrno(EACCES), "keine Zugriffsrechte"},
      {"Windows: access denied", FailureOfWindowsError(5), "keine Zugriffsrechte"},
      {"Windows: disk full", FailureOfWindowsError(112), "kein Platz mehr auf dem Datenträger"},
      {"Windows: in use", FailureOfWindowsError(32), "wird von einem anderen Programm benutzt"},
      {"Windows: write-protected medium", FailureOfWindowsError(19),
       "der Datenträger ist schreibgeschützt"},
      {"Windows: path not found", FailureOfWindowsError(3), "existiert nicht"},
      {"found by the program",
       {FileProblem::HoldsNul, 0},
       "enthält NUL-Bytes und ist keine PureBasic-Quelldatei"},
      {"too large to read", {FileProblem::TooLarge, 0}, "zu groß (über 4 GiB)"},
      {"a code the table does not know", FailureOfWindowsError(4242),
       "Fehler Nr. 4242 des Betriebssystems"},
      {"nothing failed", FailureOfErrno(0), ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReasonText(row.failure), row.reason) << row.name;
  }
  EXPECT_EQ(ReasonParagraph(FailureOfErrno(ENOSPC)), "Grund: kein Platz mehr auf dem Datenträger");
  EXPECT_EQ(ReasonParagraph({}), "");
}

// Whatever the code, the reason is German and never "unbekannt": a code the
// table does not know is named by its number, and never by the system's
// English text.
TEST(FileFailureTest, NoCodeGivesTheSystemsTextOrNoReason) {
  for (int code = 1; code < 150; ++code) {
    const std::string reason = ReasonText(FailureOfErrno(code));
    EXPECT_NE(reason, "") << code;
    EXPECT_EQ(reason.find("unbekannt"), std::string::npos) << code;
    EXPECT_NE(reason, std::strerror(code)) << code;
  }
}

}  // namespace
}  // namespace quill
