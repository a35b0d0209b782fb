#include "platform/OpenFileRequests.h"

namespace quill {
namespace {

// The requester hands back the chosen names in one area of this many
// characters, each full path followed by one separator; a selection that
// does not fit counts as no selection.
constexpr std::size_t kRequesterResultArea = 10000;

bool FitsRequesterResult(const std::vector<std::string>& chosen) {
  std::size_t needed = 0;
  for (const auto& path : chosen) needed += path.size() + 1;
  return needed <= kRequesterResultArea;
}

}  // namespace

std::vector<std::string> AskOpenFile(Dialogs& dialogs, std::string_view title,
                                     std::string_view defaultPath, std::string_view filter,
                                     bool multiSelect, char separator) {
  bool tooLong = false;
  return AskOpenFile(dialogs, title, defaultPath, filter, multiSelect, tooLong, separator);
}

std::vector<std::string> AskOpenFile(Dialogs& dialogs, std::string_view title,
                                     std::string_view defaultPath, std::string_view filter,
                                     bool multiSelect, bool& tooLong, char separator) {
  std::string_view folder;
  std::string_view fileName = defaultPath;
  const auto cut = defaultPath.rfind(separator);
  if (cut != std::string_view::npos && cut > 0) {
    folder = defaultPath.substr(0, cut);
    fileName = defaultPath.substr(cut + 1);
  }

  std::vector<std::string> chosen =
      dialogs.OpenFileRequester(title, folder, fileName, filter, multiSelect);
  if (!multiSelect && chosen.size() > 1) chosen.resize(1);
  tooLong = dialogs.LastChoiceTooLong() || !FitsRequesterResult(chosen);
  if (tooLong) return {};
  return chosen;
}

std::string AskSaveFile(Dialogs& dialogs, std::string_view title, std::string_view defaultPath,
                        std::string_view filter, char separator) {
  std::string_view folder;
  std::string_view fileName = defaultPath;
  const auto cut = defaultPath.rfind(separator);
  if (cut != std::string_view::npos && cut > 0) {
    folder = defaultPath.substr(0, cut);
    fileName = defaultPath.substr(cut + 1);
  }
  std::string chosen = dialogs.SaveFileRequester(title, folder, fileName, filter);
  if (!FitsRequesterResult({chosen})) return {};
  return chosen;
}

}  // namespace quill
