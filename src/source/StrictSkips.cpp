#include "source/StrictSkips.h"

#include "source/PartedScan.h"

namespace quill {

void StrictSkips::Count(std::size_t strictFound, bool strictStopped, std::size_t pureBasicFound,
                        bool pureBasicStopped) {
  const bool fewer = pureBasicFound > strictFound;
  if (!fewer && !(strictStopped && !pureBasicStopped)) return;
  ++files;
  if (fewer) procedures += pureBasicFound - strictFound;
}

StrictSkips StrictSkipsOfLines(const LineList& lines, std::size_t strictFound, bool strictStopped) {
  const ProcedureCount pureBasic =
      CountProceduresInParts(lines, Syntax::PureBasic, PartsForScan(lines, Syntax::PureBasic));
  StrictSkips skips;
  skips.Count(strictFound, strictStopped, pureBasic.found, pureBasic.stopped);
  return skips;
}

std::string StrictSkipsText(const StrictSkips& skips, std::string_view howToSwitch) {
  std::string text = "Die strengen Regeln haben ";
  text += std::to_string(skips.procedures);
  text += skips.procedures == 1 ? " Prozedur in " : " Prozeduren in ";
  text += std::to_string(skips.files);
  text += skips.files == 1 ? " Datei" : " Dateien";
  text += " nicht gelesen, die die PureBasic-Regeln lesen.";
  text += howToSwitch;
  return text;
}

}  // namespace quill
