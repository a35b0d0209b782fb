#pragma once

namespace quill {

// What a line did to a scan.
enum class ScanStep {
  // Nothing for the caller yet.
  Continue,
  // The line closed a procedure; the machine's Record() holds it until the
  // next line.
  Completed,
  // The line opens a procedure inside an open one: the open record is
  // dropped (OpenName() still names it) and the scan is over.
  Stopped,
};

}  // namespace quill
