#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "library/ListMask.h"
#include "library/ProcedureRecord.h"
#include "source/ProcedureScanner.h"
#include "support/TestSupport.h"
#include "ui/ControlIds.h"
#include "ui/EventLoop.h"
#include "ui/ListViews.h"
#include "ui/MainWindow.h"
#include "ui/UiContext.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill::test {

// A library record as a procedure-list file would give it: its LineCount
// follows from the CR-joined lines.
inline ProcedureRecord Procedure(const std::string& name, const std::string& parameters,
                                 const std::vector<std::string>& lines,
                                 const std::string& description = "") {
  ProcedureRecord record;
  record.Name = name;
  record.Parameters = parameters;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) record.EditCode() += '\r';
    record.EditCode() += lines[i];
  }
  record.LineCount = static_cast<std::int32_t>(lines.size());
  record.Description = description;
  return record;
}

// A two-line procedure without parameters.
inline ProcedureRecord ShortProcedure(const std::string& name) {
  return Procedure(name, "(keine)", {"Procedure " + name + "()", "EndProcedure"});
}

// The bytes of a procedure-list file holding `records`, built field by field:
// "ProcFileV1", a 16-bit count, then per record Name and Parameters with
// 16-bit lengths, Code and Description with 32-bit lengths, and the byte 255.
inline std::string ProcedureFileBytes(const std::vector<ProcedureRecord>& records) {
  std::string bytes = "ProcFileV1";
  const auto put = [&bytes](std::size_t value, int width) {
    for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(records.size(), 2);
  for (const auto& record : records) {
    put(record.Name.size(), 2);
    bytes += record.Name;
    put(record.Parameters.size(), 2);
    bytes += record.Parameters;
    put(record.Code().size(), 4);
    bytes += record.Code();
    put(record.Description.size(), 4);
    bytes += record.Description;
    bytes += static_cast<char>(0xff);
  }
  return bytes;
}

// A fresh session in its own ProgramDir on a fresh scripted toolkit. Script
// errors fail the test; so does anything scripted that was never used.
class UiTest : public ::testing::Test {
 protected:
  UiTest()
      : toolkit([this](const std::string& message) { scriptErrors.push_back(message); }),
        session(toolkit),
        ui{session, toolkit} {
    session.ProgramDir = dir.dir();
    session.ProcedureFile = dir.file("Procedures.proc");
  }

  void TearDown() override {
    toolkit.VerifyScriptConsumed();
    EXPECT_EQ(scriptErrors, std::vector<std::string>{});
  }

  void SetSource(std::vector<std::string> lines) {
    session.SourceLines.Assign(std::move(lines));
    ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, session.dialogs);
  }

  void SetLibrary(std::vector<ProcedureRecord> records) {
    session.LibraryProcedures.Assign(std::move(records));
  }

  // The main window as start-up leaves it: open, both lists shown.
  void ShowMainWindow() {
    ASSERT_TRUE(OpenMainWindow(ui));
    RefreshListViews(ui, kBothMask);
  }

  // Runs the event loop over what the test scripted, then the close request.
  void RunLoopThenClose() {
    toolkit.QueueClose(MainWindow);
    RunEventLoop(ui);
  }

  // Runs `check` when the event script reaches this point.
  void Check(std::function<void()> check) { toolkit.QueueAction(std::move(check)); }

  // Types into the search field, then pauses as a person does before looking
  // at the results: keys that follow one another without a pause are taken
  // together by one search, and so would a click or a check that followed.
  void TypeSearch(std::string text) {
    toolkit.UserType(SearchField, std::move(text));
    toolkit.QueueTimeout();
  }

  // Selects a row as a user click would, before the loop runs.
  void ClickRow(int listView, int row) { toolkit.UserSelectRow(listView, row); }

  std::vector<std::string> SourceText() const {
    return {session.SourceLines.begin(), session.SourceLines.end()};
  }

  static std::vector<std::string> NamesOf(const ProcedureList& list) {
    std::vector<std::string> names;
    for (const auto& record : list) names.push_back(record.Name);
    return names;
  }

  static std::vector<std::int32_t> StartLinesOf(const ProcedureList& list) {
    std::vector<std::int32_t> lines;
    for (const auto& record : list) lines.push_back(record.StartLine);
    return lines;
  }

  std::vector<int> SelectedRows(int listView) const {
    return toolkit.Control(listView).SelectedRows();
  }

  bool IsEnabled(int control) const { return toolkit.Control(control).enabled; }

  TempDir dir;
  std::vector<std::string> scriptErrors;
  ScriptedToolkit toolkit;
  Session session;
  UiContext ui;
};

}  // namespace quill::test
