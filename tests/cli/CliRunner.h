#pragma once

// Runs quillstash-cli inside the test process, as a shell user would start it
// from a folder, and builds and reads procedure-list files with the core, for
// the command tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "library/ProcedureListFile.h"
#include "platform/Paths.h"
#include "platform/StandardStreams.h"
#include "support/TestSupport.h"

namespace quill::test {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

// The folder as the system reports a working folder: links resolved, ending
// with the separator.
inline std::string WorkingFolderOf(const std::string& folder) {
  std::string canonical = std::filesystem::canonical(folder).string();
  if (!IsFolderSeparator(canonical.back())) canonical += kFolderSeparator;
  return canonical;
}

// The places of an installation no test asked for: a command that looks for
// them fails the test instead of finding the real ones of the machine.
inline cli::ProgramPlaces UnexpectedPlaces() {
  ADD_FAILURE() << "the command looked for the places of the installation";
  return {};
}

// Runs quillstash-cli with `args` as if started from the folder `workingDir`,
// installed at `places`, and collects both streams and the exit status.
// With `runByIde`, as the PureBasic IDE runs its tools (PB_TOOL_IDE set); the
// messages of a failure shown to the person go to `shown` then.
inline Outcome RunCli(const std::string& workingDir, const std::vector<std::string>& args,
                      const cli::ProgramPlaces* places = nullptr, bool runByIde = false,
                      std::string* shown = nullptr) {
  std::vector<std::string> words = {"quillstash-cli"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  outcome.status =
      cli::RunCli(static_cast<int>(words.size()), argv.data(),
                  {in,
                   out,
                   err,
                   WorkingFolderOf(workingDir),
                   [places] { return places != nullptr ? *places : UnexpectedPlaces(); },
                   {},
                   runByIde,
                   [shown](std::string_view text) {
                     if (shown != nullptr) *shown += text;
                   }});
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// `text` with every LF as the line end of the platform, as the program writes
// the lines meant for the platform's own tools.
inline std::string InPlatformLines(std::string_view text) {
  std::string lines;
  for (const char c : text) {
    if (c == '\n') {
      lines += kPlatformLineEnd;
    } else {
      lines += c;
    }
  }
  return lines;
}

// The absolute name the program gives a file of the folder it was started in
// (the working folder as the system reports it, links resolved).
inline std::string AbsoluteIn(const TempDir& dir, const std::string& name) {
  return (std::filesystem::canonical(dir.path()) / name).string();
}

// A library record as the list file holds it.
inline ProcedureRecord Record(std::string name, std::string parameters, std::string code,
                              std::string description = "") {
  ProcedureRecord record;
  record.Name = std::move(name);
  record.Parameters = std::move(parameters);
  record.SetCode(std::move(code));
  record.LineCount = CountCodeLines(record.Code());
  record.Description = std::move(description);
  return record;
}

inline void WriteList(const std::string& path, const std::vector<ProcedureRecord>& records) {
  ProcedureList list;
  list.Assign(records);
  WriteFileBytes(path, EncodeProcedureList(list));
}

// The records of a list file; a failed test when it is no valid list.
inline std::vector<ProcedureRecord> ReadList(const std::string& path) {
  std::vector<ProcedureRecord> records;
  EXPECT_EQ(ParseProcedureList(ReadFileBytes(path), records), ProcedureFileError::None) << path;
  return records;
}

inline std::vector<std::string> NamesOf(const std::vector<ProcedureRecord>& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record.Name);
  return names;
}

// A small library: two procedures, the first described.
inline std::vector<ProcedureRecord> SampleLibrary() {
  return {
      Record("Greet", "name.s", "Procedure Greet(name.s)\r  Debug \"Hallo \" + name\rEndProcedure",
             "Grüßt.\r\nZweite Zeile"),
      Record("Twice", "x.l", "Procedure.l Twice(x.l)\r  ProcedureReturn x * 2\rEndProcedure"),
  };
}

}  // namespace quill::test
