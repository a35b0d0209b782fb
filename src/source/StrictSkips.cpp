#include "source/StrictSkips.h"

namespace quill {

void StrictSkips::Count(std::size_t strictFound, bool strictStopped, std::size_t pureBasicFound,
                        bool pureBasicStopped) {
  const bool fewer = pureBasicFound > strictFound;
  if (!fewer && !(strictStopped && !pureBasicStopped)) return;
  ++files;
  if (fewer) procedures += pureBasicFound - strictFound;
}

std::string StrictSkipsText(const StrictSkips& skips, std::string_view howToSwitch) {
  std::string text = "Die strengen Regeln haben ";
  text += std::to_string(skips.procedures);
  text += skips.procedures == 1 ? " Prozedur in " : " Prozeduren in ";
  text += std::to_string(skips.files);
  text += skips.files == 1 ? " Datei" : " Dateien";
  text += " nicht gelesen, die die PureBasic-Regeln lesen. ";
  text += howToSwitch;
  return text;
}

}  // namespace quill
