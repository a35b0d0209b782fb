// A link in place of the IDE's tools file that leads to no file, which only
// POSIX systems make from a test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/CliRunner.h"

namespace quill {
namespace {

TEST(IdeToolsLinkTest, ALinkThatLeadsNowhereIsRefusedAndLeftAsItIs) {
  test::TempDir work;
  test::TempDir settings;
  cli::ProgramPlaces places;
  places.executableFolder = work.dir();
  places.programDir = settings.dir();
  places.ideToolsFile = work.file("tools.prefs");
  // A link that leads back to itself.
  std::filesystem::create_symlink(places.ideToolsFile, places.ideToolsFile);

  const test::Outcome outcome = test::RunCli(work.dir(), {"ide-tools", "--install"}, &places);

  EXPECT_EQ(outcome.err, "Die Datei \"" + places.ideToolsFile +
                             "\" ist eine Verknüpfung, die zu keiner Datei führt; sie bleibt "
                             "unverändert.\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(std::filesystem::is_symlink(places.ideToolsFile), true);
  EXPECT_EQ(std::filesystem::exists(places.ideToolsFile + ".bak"), false);
}

}  // namespace
}  // namespace quill
