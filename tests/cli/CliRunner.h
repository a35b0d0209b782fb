#pragma once

// Runs the real quillstash-cli executable the way a shell user would, and
// builds and reads procedure-list files with the core, for the command tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "library/ProcedureListFile.h"
#include "support/TestSupport.h"

namespace quill::test {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

inline std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs quillstash-cli with `args` from the folder `workingDir` and collects
// both streams and the exit status.
inline Outcome RunCli(const std::string& workingDir, const std::vector<std::string>& args) {
  TempDir scratch;
  const std::string errFile = scratch.file("stderr");
  std::string command = "cd " + ShellQuoted(workingDir) + " && " + ShellQuoted(QUILLSTASH_CLI_PATH);
  for (const auto& arg : args) command += " " + ShellQuoted(arg);
  command += " 2>" + ShellQuoted(errFile);

  Outcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return outcome;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    outcome.out.append(buffer, got);
  }
  const int raw = ::pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.err = ReadFileBytes(errFile);
  return outcome;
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
  record.Code = std::move(code);
  record.LineCount = CountCodeLines(record.Code);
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
