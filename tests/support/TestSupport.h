#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace quill::test {

// A prompt as it was shown.
struct ShownMessage {
  std::string title;
  std::string text;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::Error;
};

// A Dialogs double for core tests: records every message box, answers them
// from a queue (OK for error boxes when nothing is queued), and fails the test
// on a question or requester that has no scripted answer.
class RecordingDialogs : public Dialogs {
 public:
  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::string OpenFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter,
                                bool multiSelect) override;
  std::string NextSelectedFile() override;

  std::vector<ShownMessage> messages;
  std::deque<Answer> answers;
  // Each requester answer: the chosen paths, first one returned, the rest by
  // NextSelectedFile; an empty vector is Cancel.
  std::deque<std::vector<std::string>> requesterAnswers;
  struct Request {
    std::string title, folder, fileName, filter;
    bool multiSelect = false;
  };
  std::vector<Request> requests;

 private:
  std::deque<std::string> pendingSelection_;
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as a text ending in the separator, as ProgramDir is.
  std::string dir() const;
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

}  // namespace quill::test
