#include "source/StrictSkips.h"

#include "source/ScanMachine.h"

namespace quill {

void StrictSkips::Count(std::size_t strictFound, bool strictStopped, std::size_t pureBasicFound,
                        bool pureBasicStopped) {
  const bool fewer = pureBasicFound > strictFound;
  if (!fewer && !(strictStopped && !pureBasicStopped)) return;
  ++files;
  if (fewer) procedures += pureBasicFound - strictFound;
}

StrictSkips StrictSkipsOfLines(const LineList& lines, std::size_t strictFound, bool strictStopped) {
  ScanMachine machine(/*withCode=*/false, Syntax::PureBasic);
  std::size_t found = 0;
  std::size_t lineNumber = 0;
  for (const std::string_view line : lines) {
    const ScanMachine::Step step = machine.TakeLine(line, ++lineNumber);
    if (step == ScanMachine::Step::Stopped) break;
    if (step != ScanMachine::Step::Completed) continue;
    do {
      ++found;
    } while (machine.NextRecord());
  }
  if (!machine.HasStopped() && machine.EndSource()) ++found;
  StrictSkips skips;
  skips.Count(strictFound, strictStopped, found, machine.HasStopped());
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
