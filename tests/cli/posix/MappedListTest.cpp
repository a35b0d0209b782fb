// The subcommands that only read a list map its file; another writer that
// cuts it short while they read must neither end the program nor give a
// result made of what is no longer there.

#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

// A standard output that cuts the list file down to its header at the first
// byte the command writes, as another program might in the middle of it.
class CuttingOutput : public std::stringbuf {
 public:
  explicit CuttingOutput(std::string path) : path_(std::move(path)) {}

 protected:
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    Cut();
    return std::stringbuf::xsputn(text, count);
  }
  int_type overflow(int_type c) override {
    Cut();
    return std::stringbuf::overflow(c);
  }

 private:
  void Cut() {
    if (cut_) return;
    cut_ = true;
    EXPECT_EQ(::truncate(path_.c_str(), 12), 0);
  }
  std::string path_;
  bool cut_ = false;
};

TEST(MappedListTest, AListCutShortWhileItIsExportedIsAFailure) {
  test::TempDir work;
  const std::string list = work.file("lib.proc");
  // Some megabytes of code, so that the export writes its first block long
  // before it has read the last record.
  std::vector<ProcedureRecord> records;
  for (int i = 0; i < 300; ++i) {
    records.push_back(test::Record(
        "P" + std::to_string(i), "",
        "Procedure P" + std::to_string(i) + "()\r" + std::string(16000, 'x') + "\rEndProcedure",
        ""));
  }
  test::WriteList(list, records);

  std::vector<std::string> words = {"quillstash-cli", "export", "--format", "json", "lib.proc"};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::istringstream in;
  CuttingOutput cutting(list);
  std::ostream out(&cutting);
  std::ostringstream err;
  const int status = cli::RunCli(static_cast<int>(words.size()), argv.data(),
                                 {in,
                                  out,
                                  err,
                                  test::WorkingFolderOf(work.dir()),
                                  [] { return test::UnexpectedPlaces(); },
                                  {},
                                  false,
                                  {}});
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.str().find("kann nicht vollständig gelesen werden"), std::string::npos)
      << err.str();
}

}  // namespace
}  // namespace quill
