#include "app/OpenFileRequests.h"

#include <deque>
#include <utility>

namespace quill {
namespace {

// The requester hands back the chosen names in one area of this many
// characters, each full path followed by one separator; a selection that
// does not fit counts as no selection.
constexpr std::size_t kRequesterResultArea = 10000;

bool FitsRequesterResult(const std::string& first, const std::deque<std::string>& further) {
  std::size_t needed = first.size() + 1;
  for (const auto& path : further) needed += path.size() + 1;
  return needed <= kRequesterResultArea;
}

}  // namespace

std::string AskOpenFile(Session& session, std::string_view title, std::string_view defaultPath,
                        std::string_view filter, bool multiSelect, char separator) {
  session.pendingSelectedFiles.clear();

  std::string_view folder;
  std::string_view fileName = defaultPath;
  const auto cut = defaultPath.rfind(separator);
  if (cut != std::string_view::npos && cut > 0) {
    folder = defaultPath.substr(0, cut);
    fileName = defaultPath.substr(cut + 1);
  }

  std::string first =
      session.dialogs.OpenFileRequester(title, folder, fileName, filter, multiSelect);
  if (first.empty()) return {};

  std::deque<std::string> further;
  if (multiSelect) {
    for (std::string next = session.dialogs.NextSelectedFile(); !next.empty();
         next = session.dialogs.NextSelectedFile()) {
      further.push_back(std::move(next));
    }
  }
  if (!FitsRequesterResult(first, further)) return {};

  session.pendingSelectedFiles = std::move(further);
  return first;
}

std::string NextSelectedFile(Session& session) {
  if (session.pendingSelectedFiles.empty()) return {};
  std::string next = std::move(session.pendingSelectedFiles.front());
  session.pendingSelectedFiles.pop_front();
  return next;
}

}  // namespace quill
