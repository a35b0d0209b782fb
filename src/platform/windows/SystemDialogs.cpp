#include "platform/windows/SystemDialogs.h"

#include "platform/windows/WideText.h"
#include "platform/windows/WindowsHeaders.h"

// windows.h names MessageBoxA or MessageBoxW so; ours is the Dialogs one.
#undef MessageBox

namespace quill {
namespace {

UINT ButtonFlags(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return MB_OK;
    case Buttons::YesNo:
      return MB_YESNO;
    case Buttons::YesNoDefaultNo:
      return MB_YESNO | MB_DEFBUTTON2;
    case Buttons::YesNoCancel:
      return MB_YESNOCANCEL;
  }
  return MB_OK;
}

UINT IconFlags(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return MB_ICONERROR;
    case Icon::Question:
      return MB_ICONQUESTION;
    case Icon::Information:
      return MB_ICONINFORMATION;
  }
  return MB_ICONERROR;
}

}  // namespace

Answer SystemDialogs::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                 Icon icon) {
  const std::wstring wideTitle = WideFromText(title);
  const std::wstring wideText = WideFromText(text);
  switch (::MessageBoxW(nullptr, wideText.c_str(), wideTitle.c_str(),
                        ButtonFlags(buttons) | IconFlags(icon) | MB_TASKMODAL | MB_SETFOREGROUND)) {
    case IDYES:
      return Answer::Yes;
    case IDNO:
      return Answer::No;
    case IDCANCEL:
      return Answer::Cancel;
    default:
      return buttons == Buttons::Ok ? Answer::Ok : LeastChangingAnswer(buttons);
  }
}

std::vector<std::string> SystemDialogs::OpenFileRequester(std::string_view, std::string_view,
                                                          std::string_view, std::string_view,
                                                          bool) {
  return {};
}

}  // namespace quill
