#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "source/SourceFileScan.h"
#include "source/SourceLines.h"

namespace quill {

// What the strict reading passed over in the files of one import (or the
// start-up source) that the PureBasic reading reads: the procedures it did not
// read, and the files where it read fewer than that reading or stopped where
// that one did not.
struct StrictSkips {
  std::size_t procedures = 0;
  std::size_t files = 0;

  void Count(std::size_t strictFound, bool strictStopped, std::size_t pureBasicFound,
             bool pureBasicStopped);
  // A file scanned with ScanChoices::countPureBasic.
  void Count(const SourceFileScanResult& scan) {
    Count(scan.procedures, scan.stopped, scan.pureBasicProcedures, scan.pureBasicStopped);
  }
};

// What the PureBasic reading finds in `lines` beside a strict scan that found
// `strictFound` records (and stopped, when `strictStopped`). Shows nothing.
StrictSkips StrictSkipsOfLines(const LineList& lines, std::size_t strictFound, bool strictStopped);

// The German notice: how many procedures in how many files were not read,
// then `howToSwitch` (which begins with its own space or line break).
std::string StrictSkipsText(const StrictSkips& skips, std::string_view howToSwitch);

}  // namespace quill
