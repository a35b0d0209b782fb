// Reads arbitrary bytes as a procedure-list file, with replace and with merge,
// into a library that already holds records. A failed read must leave the
// library exactly as it was; a successful one must place the file's records
// where the contract says; a canonical file must save back to its own bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Session.h"
#include "library/ProcedureListFile.h"
#include "library/RecordWalk.h"

namespace quill::fuzz {
namespace {

const std::string kListPath = std::string(kProgramDir) + "input.proc";

struct Library {
  std::vector<ProcedureRecord> records;
  std::ptrdiff_t current = ProcedureList::kNone;
  bool operator==(const Library&) const = default;
};

Library Snapshot(const ProcedureList& list) {
  return {Records(list), list.CurrentIndex()};
}

// The library before the load: the sample records with one of them (or none)
// current, as earlier actions may have left it.
void PrepareLibrary(Session& session, std::ptrdiff_t current) {
  session.LibraryProcedures = ListOf(SampleLibrary());
  session.LibraryProcedures.MakeCurrent(current);
}

void CheckLoad(const std::string& bytes, int replace, std::ptrdiff_t current) {
  FuzzSession run;
  run.files.AddFile(kListPath, bytes);
  PrepareLibrary(run.session, current);
  const Library before = Snapshot(run.session.LibraryProcedures);

  std::vector<ProcedureRecord> parsed;
  const ProcedureFileError parse = ParseProcedureList(bytes, parsed);
  const int loaded =
      LoadProcedureList(run.session.LibraryProcedures, run.session.Env(), "input.proc", replace);
  CheckNoFileLeftBehind(run.files);

  FUZZ_CHECK(loaded == (parse == ProcedureFileError::None ? 1 : 0));

  // The load of a reader that only reads (the file mapped where the file
  // layer can, here read into memory) makes the same library.
  if (replace != 0) {
    FuzzSession reading;
    reading.files.AddFile(kListPath, bytes);
    PrepareLibrary(reading.session, current);
    InputBytes input;
    FUZZ_CHECK(LoadProcedureListToRead(reading.session.LibraryProcedures, reading.session.Env(),
                                       "input.proc", replace, input) == loaded);
    FUZZ_CHECK(Records(reading.session.LibraryProcedures) ==
               (loaded != 0 ? parsed : before.records));
  }
  if (loaded == 0) {
    FUZZ_CHECK(Snapshot(run.session.LibraryProcedures) == before);
    FUZZ_CHECK(run.dialogs.messages.size() == 1);
    FUZZ_CHECK(run.dialogs.messages[0].title == "Fehler!");
    return;
  }
  FUZZ_CHECK(run.dialogs.messages.empty());
  for (const ProcedureRecord& record : parsed) {
    FUZZ_CHECK(HasConsistentLineCount(record));
    FUZZ_CHECK(record.StartLine == 0);
  }

  std::vector<ProcedureRecord> expected;
  if (replace != 0) {
    expected = parsed;
  } else {
    const auto split = before.records.begin() + (before.current + 1);
    expected.assign(before.records.begin(), split);
    expected.insert(expected.end(), parsed.begin(), parsed.end());
    expected.insert(expected.end(), split, before.records.end());
  }
  FUZZ_CHECK(Records(run.session.LibraryProcedures) == expected);

  // Saving what was read gives a file that reads back as the same records,
  // and the very same bytes when the input was already in the writer's form.
  const bool canonical = EncodeProcedureList(ListOf(parsed)) == bytes;
  run.session.LibraryProcedures = ListOf(parsed);
  FUZZ_CHECK(SaveProcedureList(run.session.LibraryProcedures, run.session.Env(), "saved.proc") ==
             1);
  const std::string saved = run.files.Bytes(std::string(kProgramDir) + "saved.proc");
  if (canonical) FUZZ_CHECK(saved == bytes);
  std::vector<ProcedureRecord> reread;
  FUZZ_CHECK(ParseProcedureList(saved, reread) == ProcedureFileError::None);
  FUZZ_CHECK(reread == parsed);
  CheckNoFileLeftBehind(run.files);
}

// The walk in parts side by side finds exactly the records of the plain walk:
// the same fields at the same places, and the same failure.
void CheckWalkInParts(const std::string& bytes) {
  if (bytes.size() < 12) return;
  const auto low = static_cast<unsigned char>(bytes[10]);
  const auto high = static_cast<unsigned char>(bytes[11]);
  const std::size_t count = static_cast<std::size_t>(low | (high & 0x7Fu) << 8);
  std::vector<RecordFields> plain;
  WalkedRecords walked;
  const bool plainOk = WalkRecordsPlainly(bytes, 12, count, walked);
  walked.ForEach(0, walked.Count(),
                 [&plain](std::size_t, const RecordFields& fields) { plain.push_back(fields); });
  for (const std::size_t parts : {2u, 3u, 7u}) {
    std::vector<RecordFields> parted;
    FUZZ_CHECK(WalkRecords(bytes, 12, count, parts, walked) == plainOk);
    walked.ForEach(0, walked.Count(), [&parted](std::size_t, const RecordFields& fields) {
      parted.push_back(fields);
    });
    FUZZ_CHECK(parted.size() == plain.size());
    for (std::size_t i = 0; i < parted.size() && i < plain.size(); ++i) {
      FUZZ_CHECK(parted[i].name.data() == plain[i].name.data());
      FUZZ_CHECK(parted[i].name.size() == plain[i].name.size());
      FUZZ_CHECK(parted[i].parameters.data() == plain[i].parameters.data());
      FUZZ_CHECK(parted[i].parameters.size() == plain[i].parameters.size());
      FUZZ_CHECK(parted[i].code.data() == plain[i].code.data());
      FUZZ_CHECK(parted[i].code.size() == plain[i].code.size());
      FUZZ_CHECK(parted[i].description.data() == plain[i].description.data());
      FUZZ_CHECK(parted[i].description.size() == plain[i].description.size());
    }
  }
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill::fuzz;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckLoad(bytes, 1, quill::ProcedureList::kNone);
  // Merges at the front, in the middle and behind the last record.
  CheckLoad(bytes, 0, quill::ProcedureList::kNone);
  CheckLoad(bytes, 0, 0);
  CheckLoad(bytes, 0, 2);
  CheckWalkInParts(bytes);
  return 0;
}
