#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"
#include "library/StoredText.h"
#include "platform/Environment.h"
#include "platform/InputReader.h"
#include "platform/SafeWrite.h"

namespace quill {

inline constexpr std::string_view kProcedureFileMagic = "ProcFileV1";
// The reader takes the record count as a signed 16-bit number, so no list with
// more records can be saved.
inline constexpr std::size_t kMaxSavedRecords = 32767;
// Names and parameter texts have signed 16-bit lengths too.
inline constexpr std::size_t kMaxShortText = 32767;

// Reads the procedure-list file. `replace` non-zero replaces the library; 0
// merges the file's records, in file order, directly after the current record
// (at the front when none is current). The read is all or nothing: on any
// error the message is shown, 0 returned and the library left exactly as it
// was. Returns 1 on success.
int LoadProcedureList(ProcedureList& library, const Environment& env, std::string_view fileName,
                      int replace);

// The same for a reader that only reads the file and never writes it back
// (the command line's list, show, search and export): the file may be mapped
// rather than copied (InputHold::MappedForReading). `input` keeps the bytes the
// records view into; the caller asks its StillWhole() before it trusts what
// it made of the records, since another writer may cut a mapped file short.
int LoadProcedureListToRead(ProcedureList& library, const Environment& env,
                            std::string_view fileName, int replace, InputBytes& input);

// The same for bytes already read from the file (by ReadWholeFile or
// ReadWholeInput, whose status is given): the messages name `fileName` and end
// in `reason`, why the read failed (ReasonParagraph), when it is known. The
// records' code views into `bytes`, which live as long as a record does.
int LoadProcedureListBytes(ProcedureList& library, Dialogs& dialogs, std::string_view fileName,
                           ReadStatus status, const InputBytes& bytes, int replace,
                           std::string_view reason = {});
int LoadProcedureListBytes(ProcedureList& library, Dialogs& dialogs, std::string_view fileName,
                           ReadStatus status, const SharedBytes& bytes, int replace,
                           std::string_view reason = {});

// Writes the whole library into the file safely. On failure (the file cannot
// be written, or the library exceeds the format's limits) shows the save
// message, keeps the old file and returns 0. Returns 1 on success; the last
// record is current afterwards.
int SaveProcedureList(ProcedureList& library, const Environment& env, std::string_view fileName);

// The same without a message, for a caller that says itself what failed:
// false when the file was not written, with `why` as the paragraph the
// message ends with (the limit the library breaks, or the file's reason; ""
// when none is known).
bool WriteProcedureList(ProcedureList& library, const Environment& env, std::string_view fileName,
                        std::string& why);

enum class ProcedureFileError {
  None,
  BadMagic,   // shorter than ten bytes, or not "ProcFileV1"
  Malformed,  // ends inside a record, negative or oversized length
};

// Parses a whole file's bytes; `records` is filled only on success, each
// record with a copy of its code.
ProcedureFileError ParseProcedureList(std::string_view bytes,
                                      std::vector<ProcedureRecord>& records);
// The same, the records' code viewing into the shared bytes (no copy).
ProcedureFileError ParseProcedureList(const SharedBytes& bytes,
                                      std::vector<ProcedureRecord>& records);
// The same for bytes that `owner` keeps.
ProcedureFileError ParseProcedureList(std::string_view bytes,
                                      const std::shared_ptr<const void>& owner,
                                      std::vector<ProcedureRecord>& records);

// The library beyond the format's limits: which limit, as a German sentence;
// "" when the library fits.
std::string ProcedureListLimitViolation(const ProcedureList& library);

inline constexpr std::string_view kTooManyRecordsText =
    "Die Liste enthält mehr als 32767 Prozeduren.";

// The first field of a record, in file order, that is too long for the format.
enum class RecordLimit { None, Name, Parameters, Code, Description };
RecordLimit ExceededLimit(const ProcedureRecord& record);
// The sentence that names that limit for the record of that name ("" for None).
std::string RecordLimitText(RecordLimit limit, const std::string& recordName);

// The message for a mapped list that another writer cut short while it was
// read (InputBytes::StillWhole).
std::string CutWhileReadText(std::string_view fileName);

// The message a failed save begins with.
std::string SaveErrorText(std::string_view fileName);

// The bytes before the first record of a file of `count` records.
std::string ProcedureListHeader(std::size_t count);
// The bytes one record takes in the file (callers check its limits first).
std::size_t EncodedRecordSize(const ProcedureRecord& record);
// The bytes the whole file takes for the library.
std::uint64_t EncodedListSize(const ProcedureList& library);
// Writes those bytes from `out` on; returns the end of what it wrote.
char* WriteEncodedRecord(char* out, const ProcedureRecord& record);
// Writes a record's first field, its name after the name's length, from `out`
// on (2 bytes more than the name); returns the end of what it wrote.
char* WriteNameField(char* out, std::string_view name);

// The file's bytes for the library (callers check the limits first).
std::string EncodeProcedureList(const ProcedureList& library);
// The same bytes handed to `sink` piece by piece, in file order, for a reader
// of them (a fingerprint) that need not hold the whole file at once.
void EncodeProcedureList(const ProcedureList& library,
                         const std::function<void(std::string_view)>& sink);

// A cursor over bytes read from a file, for the field readers below.
struct ByteReader {
  std::string_view bytes;
  std::size_t position = 0;
  std::size_t Remaining() const { return bytes.size() - position; }
};

// Reads exactly `count` bytes as text, cut at the first NUL (every requested
// byte is consumed all the same). False when fewer bytes are left.
bool ReadFixedString(ByteReader& reader, std::size_t count, std::string& text);
// The same, the text a view into the reader's bytes.
bool ReadFixedView(ByteReader& reader, std::size_t count, std::string_view& text);
// Reads a signed little-endian length of `width` bytes (2 or 4) and then that
// many bytes as by ReadFixedString. False when the length is negative or more
// than the bytes left.
bool ReadCountedString(ByteReader& reader, int width, std::string& text);
bool ReadCountedView(ByteReader& reader, int width, std::string_view& text);
// The number of CR bytes in the text plus one.
std::int32_t CountCodeLines(std::string_view code);
// A code field as the reader takes it, cut at its first NUL, with its
// CountCodeLines in `lineCount`: both in one pass over the bytes.
std::string_view CodeOfField(std::string_view field, std::int32_t& lineCount);

}  // namespace quill
