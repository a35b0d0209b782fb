#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/WideText.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Toolkit.h"

namespace quill {
namespace {

// The requester's result area, in characters, as the program has always had.
constexpr std::size_t kRequesterResultArea = 10000;

UINT MessageBoxFlags(Buttons buttons, Icon icon) {
  UINT flags = MB_SETFOREGROUND;
  switch (buttons) {
    case Buttons::Ok:
      flags |= MB_OK;
      break;
    case Buttons::YesNo:
      flags |= MB_YESNO;
      break;
    case Buttons::YesNoDefaultNo:
      flags |= MB_YESNO | MB_DEFBUTTON2;
      break;
    case Buttons::YesNoCancel:
      flags |= MB_YESNOCANCEL;
      break;
  }
  switch (icon) {
    case Icon::Error:
      flags |= MB_ICONERROR;
      break;
    case Icon::Question:
      flags |= MB_ICONQUESTION;
      break;
    case Icon::Information:
      flags |= MB_ICONINFORMATION;
      break;
  }
  return flags;
}

Answer AnswerOf(int result, Buttons buttons) {
  switch (result) {
    case IDOK:
      return Answer::Ok;
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    default:
      break;
  }
  // IDCANCEL, and a box that could not be shown at all.
  if (buttons == Buttons::Ok) return Answer::Ok;
  return buttons == Buttons::YesNoCancel ? Answer::Cancel : Answer::No;
}

// "label|pattern|label|pattern" as Windows wants it: each part ending in a
// NUL, the whole list in a second one.
std::wstring FilterList(std::string_view filter) {
  std::wstring list = WideFromText(filter);
  for (wchar_t& character : list) {
    if (character == L'|') character = L'\0';
  }
  list += L'\0';
  list += L'\0';
  return list;
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (!folder.empty() && folder.back() == L'\\') return folder + name;
  return folder + L'\\' + name;
}

// The NUL-separated parts of a requester's result, up to the empty one that
// ends it.
std::vector<std::wstring> ResultParts(const std::wstring& area) {
  std::vector<std::wstring> parts;
  std::size_t at = 0;
  while (at < area.size() && area[at] != L'\0') {
    const std::size_t end = area.find(L'\0', at);
    parts.push_back(area.substr(at, end - at));
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  return parts;
}

// What the open and the save requester share: their texts in the wide form
// the request points into, and the result area holding the proposed name.
// Not copied, since the request points into it.
struct FileRequest {
  FileRequest(HWND owner, std::string_view title, std::string_view folder,
              std::string_view fileName, std::string_view filter)
      : wideTitle(WideFromText(title)),
        wideFolder(WideFromText(folder)),
        filters(FilterList(filter)),
        area(kRequesterResultArea, L'\0') {
    const std::wstring proposed = WideFromText(fileName);
    if (proposed.size() < area.size()) std::copy(proposed.begin(), proposed.end(), area.begin());
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter.empty() ? nullptr : filters.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = area.data();
    request.nMaxFile = static_cast<DWORD>(area.size());
    request.lpstrInitialDir = wideFolder.empty() ? nullptr : wideFolder.c_str();
    request.lpstrTitle = wideTitle.c_str();
    // OFN_NOCHANGEDIR: the requester leaves the current folder as it found it.
    request.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  }
  FileRequest(const FileRequest&) = delete;
  FileRequest& operator=(const FileRequest&) = delete;

  std::wstring wideTitle;
  std::wstring wideFolder;
  std::wstring filters;
  std::wstring area;
  OPENFILENAMEW request{};
};

// The buttons of a message box as a German Windows labels them: the program
// speaks German whatever language Windows speaks, and a box's "Yes" under a
// German question would be the one English word in it.
struct GermanCaption {
  int id;
  const wchar_t* caption;
};
constexpr GermanCaption kGermanCaptions[] = {
    {IDOK, L"OK"}, {IDYES, L"&Ja"}, {IDNO, L"&Nein"}, {IDCANCEL, L"Abbrechen"}};

// Set for the one box of the program's own being opened on this thread; gone
// once it is labelled, so that no other dialog is touched.
thread_local HHOOK germanCaptionsHook = nullptr;

void UnhookGermanCaptions() {
  if (germanCaptionsHook == nullptr) return;
  ::UnhookWindowsHookEx(germanCaptionsHook);
  germanCaptionsHook = nullptr;
}

// Where a caption runs wider than its button, every button grows around its
// middle to the widest caption's width, as a German Windows sizes them.
void WidenButtonsFor(HWND box) {
  int widest = 0;
  HDC dc = ::GetDC(box);
  HGDIOBJ previous =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
  for (const GermanCaption& button : kGermanCaptions) {
    if (::GetDlgItem(box, button.id) == nullptr) continue;
    RECT needed{};
    ::DrawTextW(dc, button.caption, -1, &needed, DT_CALCRECT | DT_SINGLELINE);
    widest = std::max(widest, static_cast<int>(needed.right));
  }
  ::SelectObject(dc, previous);
  ::ReleaseDC(box, dc);
  // Room for the button's edges (two layout pixels each side) and a little
  // air beside the text.
  widest += ScaleToDpi(2 * 2, WindowDpi(box)) + widest / 4;
  for (const GermanCaption& button : kGermanCaptions) {
    HWND handle = ::GetDlgItem(box, button.id);
    if (handle == nullptr) continue;
    RECT place{};
    ::GetWindowRect(handle, &place);
    if (place.right - place.left >= widest) continue;
    ::MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&place), 2);
    const int grow = widest - (place.right - place.left);
    ::SetWindowPos(handle, nullptr, place.left - grow / 2, place.top, widest,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT CALLBACK LabelInGerman(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    ::GetClassNameW(box, className, 16);
    if (std::wstring_view(className) == L"#32770") {
      for (const GermanCaption& button : kGermanCaptions) {
        if (HWND handle = ::GetDlgItem(box, button.id)) ::SetWindowTextW(handle, button.caption);
      }
      WidenButtonsFor(box);
      UnhookGermanCaptions();
      return 0;
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

HWND Win32Toolkit::PromptOwner() const {
  const auto owner = windows_.find(promptOwner_);
  if (owner != windows_.end() && ::IsWindowVisible(owner->second->handle) &&
      ::IsWindowEnabled(owner->second->handle)) {
    return owner->second->handle;
  }
  // The foreground window, when it is ours: a prompt owned by another
  // program's window would disable that window instead of ours.
  HWND foreground = ::GetForegroundWindow();
  DWORD process = 0;
  if (foreground != nullptr && ::GetWindowThreadProcessId(foreground, &process) != 0 &&
      process == ::GetCurrentProcessId()) {
    return foreground;
  }
  return ::GetActiveWindow();
}

Answer Win32Toolkit::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                Icon icon) {
  if (!CanAsk()) return LeastChangingAnswer(buttons);
  HWND owner = PromptOwner();
  UINT flags = MessageBoxFlags(buttons, icon);
  // Without an owner the box must still block every window of the program.
  if (owner == nullptr) flags |= MB_TASKMODAL;
  const std::wstring wideTitle = WideFromText(title);
  const std::wstring wideText = WideFromText(text);
  UnhookGermanCaptions();
  germanCaptionsHook = ::SetWindowsHookExW(WH_CBT, &LabelInGerman, nullptr, ::GetCurrentThreadId());
  const int pressed = ::MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(), flags);
  UnhookGermanCaptions();
  return AnswerOf(pressed, buttons);
}

namespace {

// Version 6 of the common controls has task dialogs, whose buttons take any
// caption; a program started without the manifest that asks for them has only
// the older version.
using TaskDialogFunction = decltype(&::TaskDialogIndirect);

TaskDialogFunction FindTaskDialog() {
  const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
  if (controls == nullptr) return nullptr;
  return reinterpret_cast<TaskDialogFunction>(
      reinterpret_cast<void*>(::GetProcAddress(controls, "TaskDialogIndirect")));
}

PCWSTR TaskDialogIcon(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return TD_ERROR_ICON;
    case Icon::Question:
    case Icon::Information:
      return TD_INFORMATION_ICON;
  }
  return nullptr;
}

constexpr int kFirstButtonId = 100;

}  // namespace

// Without task dialogs (at most three captions), a Yes/No/Cancel box whose
// text names what each button does.
int Win32Toolkit::ChooseButton(std::string_view title, std::string_view text,
                               const std::vector<std::string>& captions, int defaultButton,
                               Icon icon) {
  if (!CanAsk()) return Dialogs::kNoButton;
  if (captions.empty()) return Dialogs::kNoButton;
  const std::wstring wideTitle = WideFromText(title);
  const std::wstring wideText = WideFromText(text);
  if (const TaskDialogFunction taskDialog = FindTaskDialog()) {
    std::vector<std::wstring> wideCaptions;
    wideCaptions.reserve(captions.size());
    for (const std::string& caption : captions) wideCaptions.push_back(WideFromText(caption));
    std::vector<TASKDIALOG_BUTTON> buttons;
    buttons.reserve(wideCaptions.size());
    for (std::size_t i = 0; i < wideCaptions.size(); ++i) {
      buttons.push_back({kFirstButtonId + static_cast<int>(i), wideCaptions[i].c_str()});
    }
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = PromptOwner();
    // Closing the box with Escape or its close button gives IDCANCEL.
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = wideTitle.c_str();
    config.pszMainIcon = TaskDialogIcon(icon);
    config.pszContent = wideText.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = kFirstButtonId + (defaultButton < 0 ? 0 : defaultButton);
    int pressed = 0;
    if (SUCCEEDED(taskDialog(&config, &pressed, nullptr, nullptr))) {
      const int index = pressed - kFirstButtonId;
      return index >= 0 && index < static_cast<int>(captions.size()) ? index : Dialogs::kNoButton;
    }
  }
  if (captions.size() > 3) return Dialogs::kNoButton;
  static constexpr const char* kStandard[] = {"Ja", "Nein", "Abbrechen"};
  std::string named(text);
  named += "\r";
  for (std::size_t i = 0; i < captions.size() && i < std::size(kStandard); ++i) {
    named += "\r";
    named += kStandard[i];
    named += ": ";
    named += captions[i];
  }
  const Buttons standard = captions.size() == 1   ? Buttons::Ok
                           : captions.size() == 2 ? Buttons::YesNo
                                                  : Buttons::YesNoCancel;
  switch (MessageBox(title, named, standard, icon)) {
    case Answer::Ok:
    case Answer::Yes:
      return 0;
    case Answer::No:
      return 1;
    case Answer::Cancel:
      return captions.size() == 3 ? 2 : Dialogs::kNoButton;
  }
  return Dialogs::kNoButton;
}

// Without OFN_OVERWRITEPROMPT: the caller asks about an existing file in the
// program's words.
std::string Win32Toolkit::SaveFileRequester(std::string_view title, std::string_view folder,
                                            std::string_view fileName, std::string_view filter) {
  if (!CanAsk()) return {};
  FileRequest file(PromptOwner(), title, folder, fileName, filter);
  if (!::GetSaveFileNameW(&file.request)) return {};
  const std::vector<std::wstring> parts = ResultParts(file.area);
  return parts.empty() ? std::string() : TextFromWide(parts.front());
}

std::vector<std::string> Win32Toolkit::OpenFileRequester(std::string_view title,
                                                         std::string_view folder,
                                                         std::string_view fileName,
                                                         std::string_view filter,
                                                         bool multiSelect) {
  if (!CanAsk()) return {};
  FileRequest file(PromptOwner(), title, folder, fileName, filter);
  OPENFILENAMEW& request = file.request;
  const std::wstring& area = file.area;
  if (multiSelect) request.Flags |= OFN_ALLOWMULTISELECT;

  // Cancel, and a choice too long for the result area, both give none; the
  // caller tells the second apart to say so.
  choiceTooLong_ = false;
  if (!::GetOpenFileNameW(&request)) {
    choiceTooLong_ = ::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL;
    return {};
  }

  const std::vector<std::wstring> parts = ResultParts(area);
  if (parts.empty()) return {};
  // Several files come as the folder followed by the bare names; a single one
  // as its full path.
  const bool several = multiSelect && parts.size() > 1 && request.nFileOffset > 0 &&
                       area[request.nFileOffset - 1u] == L'\0';
  if (!several) return {TextFromWide(parts.front())};
  std::vector<std::string> chosen;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    chosen.push_back(TextFromWide(JoinPath(parts.front(), parts[i])));
  }
  return chosen;
}

}  // namespace quill
