// quillstash-tool.exe: how the PureBasic IDE runs quillstash-cli.exe as one of
// its tools. The IDE starts a tool without capturing what it writes, and a
// console program started by a GUI program opens a console window of its own;
// so this GUI program starts quillstash-cli.exe beside it without a window,
// hands on its words as it got them, shows what a failed command wrote in a
// message box, and ends with the command's exit code.

#include <string>

#include "platform/Prompts.h"
#include "platform/TextEncoding.h"
#include "platform/ToolLaunch.h"
#include "platform/windows/HiddenProcess.h"
#include "platform/windows/SystemDialogs.h"
#include "platform/windows/WideText.h"
#include "platform/windows/WindowsHeaders.h"

#undef MessageBox

namespace {

// The folder of this executable, ending in "\".
std::string OwnFolder() {
  std::wstring path(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  path.erase(path.find_last_of(L'\\') + 1);
  return quill::TextFromWide(path);
}

// quillstash-cli.exe writes its messages to a pipe in Windows-1252, with CR LF.
std::string MessageText(const std::string& bytes) {
  std::string text = quill::ToDisplayUtf8(bytes);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

int main() {
  quill::SystemDialogs dialogs;
  const std::string program = OwnFolder() + "quillstash-cli.exe";
  const std::string commandLine = quill::TextFromWide(::GetCommandLineW());
  const quill::HiddenRun run = quill::RunWithoutWindow(
      quill::CommandLineFor(program, quill::ArgumentsAfterProgramName(commandLine)));
  if (!run.started) {
    quill::ShowError(dialogs, "Quillstash", "\"" + program + "\" kann nicht gestartet werden.");
    return 1;
  }
  if (run.exitCode != 0) {
    const std::string text = MessageText(run.standardError);
    quill::ShowError(
        dialogs, "Quillstash",
        text.empty() ? "quillstash-cli.exe ist mit einem Fehler beendet worden." : text);
  }
  return static_cast<int>(run.exitCode);
}
