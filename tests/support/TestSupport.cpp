#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/Paths.h"

namespace quill::test {

Answer RecordingDialogs::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                    Icon icon) {
  messages.push_back({std::string(title), std::string(text), buttons, icon});
  if (!answers.empty()) {
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  if (buttons == Buttons::Ok) return Answer::Ok;
  ADD_FAILURE() << "unscripted question \"" << title << "\": " << text;
  return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
}

std::string RecordingDialogs::OpenFileRequester(std::string_view title, std::string_view folder,
                                                std::string_view fileName, std::string_view filter,
                                                bool multiSelect) {
  requests.push_back({std::string(title), std::string(folder), std::string(fileName),
                      std::string(filter), multiSelect});
  pendingSelection_.clear();
  if (requesterAnswers.empty()) {
    ADD_FAILURE() << "unscripted file requester \"" << title << "\"";
    return {};
  }
  auto chosen = requesterAnswers.front();
  requesterAnswers.pop_front();
  if (chosen.empty()) return {};
  pendingSelection_.assign(chosen.begin() + 1, chosen.end());
  return chosen.front();
}

std::string RecordingDialogs::NextSelectedFile() {
  if (pendingSelection_.empty()) return {};
  auto next = pendingSelection_.front();
  pendingSelection_.pop_front();
  return next;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("quillstash-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have made a folder read-only; give it back before removing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::dir() const {
  auto text = path_.string();
  if (text.back() != kFolderSeparator) text += kFolderSeparator;
  return text;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace quill::test
