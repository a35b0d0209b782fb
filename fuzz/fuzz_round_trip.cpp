// Builds a library from the input, saves it and loads it back: what was saved
// must load back equal (texts cut at their first NUL, as the reader cuts them),
// and a library beyond the format's limits must be refused with the save
// message and without touching the file already on disk.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "library/EncodedProcedureList.h"
#include "library/NameConflicts.h"
#include "library/ProcedureListFile.h"

namespace quill::fuzz {
namespace {

const std::string kListPath = std::string(kProgramDir) + "library.proc";
const std::string kOldBytes("ProcFileV1\0\0", 12);

enum class Oversize { None, Name, Parameters, Count };

std::string CutAtNul(std::string_view text) {
  return std::string(text.substr(0, text.find('\0')));
}

ProcedureRecord AsRead(const ProcedureRecord& saved) {
  ProcedureRecord record;
  record.Name = CutAtNul(saved.Name);
  record.Parameters = CutAtNul(saved.Parameters);
  record.SetCode(CutAtNul(saved.Code()));
  record.Description = CutAtNul(saved.Description);
  record.LineCount =
      static_cast<std::int32_t>(std::count(record.Code().begin(), record.Code().end(), '\r')) + 1;
  return record;
}

std::vector<ProcedureRecord> BuildLibrary(FuzzedDataProvider& input, Oversize oversize) {
  std::vector<ProcedureRecord> records(input.ConsumeIntegralInRange<std::size_t>(0, 12));
  for (ProcedureRecord& record : records) {
    record.Name = input.ConsumeRandomLengthString(64);
    record.Parameters = input.ConsumeRandomLengthString(64);
    record.SetCode(input.ConsumeRandomLengthString(256));
    record.Description = input.ConsumeRandomLengthString(128);
    record.StartLine = input.ConsumeIntegral<std::int32_t>();
    record.LineCount = input.ConsumeIntegral<std::int32_t>();
  }
  if (records.empty()) records.emplace_back();
  if (oversize == Oversize::Name) records.front().Name.resize(kMaxShortText + 1, 'n');
  if (oversize == Oversize::Parameters) records.back().Parameters.resize(kMaxShortText + 1, 'p');
  if (oversize == Oversize::Count) records.resize(kMaxSavedRecords + 1);
  return records;
}

void CheckRefused(FuzzSession& run) {
  FUZZ_CHECK(run.files.Bytes(kListPath) == kOldBytes);
  FUZZ_CHECK(run.dialogs.messages.size() == 1);
  FUZZ_CHECK(run.dialogs.messages[0].title == "Fehler!");
  FUZZ_CHECK(run.dialogs.messages[0].text.starts_with(
      "Prozeduren konnten nicht unter dem Namen \"library.proc\" gespeichert werden."));
}

// The same records gathered as the bytes of their file, as the command-line
// import gathers them: after the same name pass, the same verdict on the
// limits and, within them, the same bytes.
void CheckGatheredAsBytes(const std::vector<ProcedureRecord>& records) {
  // Too many records are refused whatever they hold (the unit tests show it);
  // gathering 32,768 of them here would only slow the search down.
  if (records.size() > kMaxSavedRecords) return;
  EncodedProcedureList gathered;
  for (const ProcedureRecord& record : records) gathered.Add(record);
  gathered.ResolveDuplicateNames();
  ProcedureList held = ListOf(records);
  ResolveDuplicateNames(held);
  const std::string violation = ProcedureListLimitViolation(held);
  FUZZ_CHECK(gathered.LimitViolation() == violation);
  if (!violation.empty()) return;
  std::string bytes;
  gathered.Encode([&bytes](std::string_view piece) { bytes += piece; });
  FUZZ_CHECK(bytes == EncodeProcedureList(held));
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  using namespace quill::fuzz;
  FuzzedDataProvider input(data, size);
  const auto pick = input.ConsumeIntegral<std::uint8_t>();
  const Oversize oversize = pick < 250 ? Oversize::None : static_cast<Oversize>(pick % 3 + 1);
  const std::vector<ProcedureRecord> saved = BuildLibrary(input, oversize);

  CheckGatheredAsBytes(saved);

  FuzzSession run;
  run.files.AddFile(kListPath, kOldBytes);
  run.session.LibraryProcedures = ListOf(saved);
  run.session.LibraryProcedures.ResetPosition();
  const int result =
      SaveProcedureList(run.session.LibraryProcedures, run.session.Env(), "library.proc");
  CheckNoFileLeftBehind(run.files);
  if (oversize != Oversize::None) {
    FUZZ_CHECK(result == 0);
    CheckRefused(run);
    return 0;
  }
  FUZZ_CHECK(result == 1);
  FUZZ_CHECK(run.dialogs.messages.empty());
  FUZZ_CHECK(run.session.LibraryProcedures.CurrentIndex() ==
             static_cast<std::ptrdiff_t>(saved.size()) - 1);

  const std::string bytes = run.files.Bytes(kListPath);
  FuzzSession reader;
  reader.files.AddFile(kListPath, bytes);
  reader.session.LibraryProcedures = ListOf(SampleLibrary());
  FUZZ_CHECK(LoadProcedureList(reader.session.LibraryProcedures, reader.session.Env(),
                               "library.proc", 1) == 1);
  CheckNoFileLeftBehind(reader.files);
  const auto loaded = Records(reader.session.LibraryProcedures);
  FUZZ_CHECK(loaded.size() == saved.size());
  bool anyNul = false;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    FUZZ_CHECK(loaded[i] == AsRead(saved[i]));
    FUZZ_CHECK(HasConsistentLineCount(loaded[i]));
    anyNul = anyNul || AsRead(saved[i]).Name != saved[i].Name ||
             AsRead(saved[i]).Parameters != saved[i].Parameters ||
             AsRead(saved[i]).Code() != saved[i].Code() ||
             AsRead(saved[i]).Description != saved[i].Description;
  }

  // What was loaded saves back to the bytes it came from, unless a NUL cut a text.
  FUZZ_CHECK(SaveProcedureList(reader.session.LibraryProcedures, reader.session.Env(),
                               "library.proc") == 1);
  if (!anyNul) FUZZ_CHECK(reader.files.Bytes(kListPath) == bytes);
  return 0;
}
