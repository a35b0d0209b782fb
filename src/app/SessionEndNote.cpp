#include "app/SessionEndNote.h"

#include <string_view>

#include "app/SessionFiles.h"
#include "platform/FileSize.h"
#include "platform/InputReader.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"

namespace quill {
namespace {

constexpr std::string_view kNoteName = "Sitzungsende.txt";

// One line per kept work: the file it was meant for, a tab, where it went.
constexpr char kField = '\t';
constexpr std::string_view kLineEnd = "\r\n";

// The per-user data folder is made on first use; the safe write makes no
// folder, the private file does (with its parents).
void MakeDataFolder(Session& session, const std::string& folder) {
  if (session.files.Query(folder).kind != PathKind::Missing) return;
  const std::string probe = folder + std::string(kNoteName);
  const FileHandle made = session.files.CreatePrivateFile(probe);
  if (made == kNoFile) return;
  session.files.Close(made);
  session.files.Remove(probe);
}

}  // namespace

std::string SessionEndNotePath(Session& session) {
  const std::string folder = session.files.UserDataFolder();
  return (folder.empty() ? session.ProgramDir : folder) + std::string(kNoteName);
}

void NoteKeptAtSessionEnd(Session& session, const std::string& file, const std::string& keptAt) {
  const std::string note = SessionEndNotePath(session);
  MakeDataFolder(session, FolderPart(note));
  std::string lines;
  if (ReadWholeFile(session.files, note, lines) != ReadStatus::Complete) lines.clear();
  lines += file;
  lines += kField;
  lines += keptAt;
  lines += kLineEnd;
  WriteFileSafely(session.files, note, lines);
}

void TellWorkKeptAtSessionEnd(Session& session) {
  const std::string note = SessionEndNotePath(session);
  std::string lines;
  if (ReadWholeFile(session.files, note, lines) != ReadStatus::Complete) return;
  std::string text =
      "Als die letzte Sitzung endete, konnte Quillstash nichts fragen. Die Arbeit ging deshalb "
      "in andere Dateien; die eigentlichen Dateien blieben unverändert.\r";
  bool any = false;
  for (std::size_t from = 0; from < lines.size();) {
    std::size_t end = lines.find(kLineEnd, from);
    if (end == std::string::npos) end = lines.size();
    const std::string_view line = std::string_view(lines).substr(from, end - from);
    from = end + kLineEnd.size();
    const std::size_t field = line.find(kField);
    if (field == std::string_view::npos) continue;
    text += "\r\"";
    text += line.substr(field + 1);
    text += "\" statt \"";
    text += line.substr(0, field);
    text += '"';
    any = true;
  }
  // Said once: a note that cannot go would otherwise be said at every start.
  if (!session.files.Remove(note) || !any) return;
  AskUser(session.dialogs, "Arbeit gesichert", text, Buttons::Ok, Icon::Information);
}

std::string FreeDataFolderName(Session& session, const std::string& path) {
  const std::string folder = session.files.UserDataFolder();
  if (folder.empty()) return {};
  MakeDataFolder(session, folder);
  std::string name = folder + FileNamePart(path);
  if (QueryFileSize(session.files, session.ProgramDir, name) == kNoSuchFile) return name;
  return FreeSiblingName(session, name);
}

}  // namespace quill
