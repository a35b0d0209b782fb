#include "library/ProcedureListFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "library/RecordWalk.h"
#include "library/SideBySide.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"

namespace quill {
namespace {

constexpr unsigned char kRecordMarker = 255;
// Two 2-byte lengths, two 4-byte lengths and the marker: the least a record takes.
constexpr std::size_t kSmallestRecord = 13;
// The reader takes the short lengths as signed 16-bit numbers and the long
// lengths as signed 32-bit numbers; beyond these the file cannot be read back
// as it was written.
constexpr std::size_t kMaxLongText = 2147483647;
// Lists shorter than this are parsed by one thread alone.
constexpr std::size_t kRecordsPerPart = 2048;
// A procedure named in a message is shortened to this many bytes.
constexpr std::size_t kNameInMessage = 64;

std::string OpenErrorText(std::string_view fileName) {
  return "Die Datei \"" + std::string(fileName) + "\" kann nicht geöffnet werden.";
}

std::string FormatErrorText(std::string_view fileName) {
  return "Die Datei \"" + std::string(fileName) + "\" ist ungültig oder zu alt.";
}

// Reads `width` bytes as a signed little-endian number.
bool ReadSignedNumber(ByteReader& reader, int width, std::int64_t& value) {
  const auto size = static_cast<std::size_t>(width);
  if (reader.Remaining() < size) return false;
  std::uint32_t raw = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto byte = static_cast<unsigned char>(reader.bytes[reader.position + i]);
    raw |= static_cast<std::uint32_t>(byte) << (8 * i);
  }
  reader.position += size;
  if (width == 2) {
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(raw));
  } else {
    value = static_cast<std::int32_t>(raw);
  }
  return true;
}

std::string_view BeforeNul(std::string_view field) {
  return field.substr(0, field.find('\0'));
}

void AppendNumber(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
  }
}

// The name as a message can show it: at most kNameInMessage bytes, not cut
// inside a UTF-8 sequence, an ellipsis where it was shortened.
std::string NameForMessage(const std::string& name) {
  if (name.size() <= kNameInMessage) return name;
  std::size_t cut = kNameInMessage;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0u) == 0x80u) --cut;
  return name.substr(0, cut) + "…";
}

}  // namespace

std::string CutWhileReadText(std::string_view fileName) {
  return "Die Datei \"" + std::string(fileName) + "\" kann nicht vollständig gelesen werden.\r\r" +
         ReasonParagraph({FileProblem::ChangedWhileRead, 0});
}

std::string SaveErrorText(std::string_view fileName) {
  return "Prozeduren konnten nicht unter dem Namen \"" + std::string(fileName) +
         "\" gespeichert werden.";
}

RecordLimit ExceededLimit(const ProcedureRecord& record) {
  if (record.Name.size() > kMaxShortText) return RecordLimit::Name;
  if (record.Parameters.size() > kMaxShortText) return RecordLimit::Parameters;
  if (record.Code().size() > kMaxLongText) return RecordLimit::Code;
  if (record.Description.size() > kMaxLongText) return RecordLimit::Description;
  return RecordLimit::None;
}

std::string RecordLimitText(RecordLimit limit, const std::string& recordName) {
  const std::string name = "\"" + NameForMessage(recordName) + "\"";
  switch (limit) {
    case RecordLimit::None:
      return {};
    case RecordLimit::Name:
      return "Der Name der Prozedur " + name + " ist 32768 Bytes oder länger.";
    case RecordLimit::Parameters:
      return "Die Parameter der Prozedur " + name + " sind 32768 Bytes oder länger.";
    case RecordLimit::Code:
      return "Der Code der Prozedur " + name + " ist 2147483648 Bytes oder länger.";
    case RecordLimit::Description:
      return "Die Beschreibung der Prozedur " + name + " ist 2147483648 Bytes oder länger.";
  }
  return {};
}

bool ReadFixedView(ByteReader& reader, std::size_t count, std::string_view& text) {
  if (reader.Remaining() < count) return false;
  const std::string_view field = reader.bytes.substr(reader.position, count);
  text = field.substr(0, field.find('\0'));
  reader.position += count;
  return true;
}

bool ReadFixedString(ByteReader& reader, std::size_t count, std::string& text) {
  std::string_view view;
  if (!ReadFixedView(reader, count, view)) return false;
  text.assign(view);
  return true;
}

bool ReadCountedString(ByteReader& reader, int width, std::string& text) {
  std::string_view view;
  if (!ReadCountedView(reader, width, view)) return false;
  text.assign(view);
  return true;
}

bool ReadCountedView(ByteReader& reader, int width, std::string_view& text) {
  if (width != 2 && width != 4) return false;
  const std::size_t start = reader.position;
  std::int64_t length = 0;
  if (!ReadSignedNumber(reader, width, length)) return false;
  // Checked before anything is allocated, so no length in a file can ask for
  // more memory than the file itself holds.
  if (length < 0 || static_cast<std::uint64_t>(length) > reader.Remaining() ||
      !ReadFixedView(reader, static_cast<std::size_t>(length), text)) {
    reader.position = start;
    return false;
  }
  return true;
}

std::int32_t CountCodeLines(std::string_view code) {
  // Eight bytes at a time: a library at its limit holds some 80 MB of code,
  // and a byte loop over it would cost more than reading the file.
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kCarriageReturns = 0x0D0D0D0D0D0D0D0DULL;
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= code.size(); i += sizeof(std::uint64_t)) {
    std::uint64_t word;
    std::memcpy(&word, code.data() + i, sizeof word);
    // The high bit of exactly those bytes that equal CR.
    const std::uint64_t differ = word ^ kCarriageReturns;
    const std::uint64_t matched = ~(((differ & kLows) + kLows) | differ | kLows);
    // Each byte of the shifted word is 0 or 1; the multiplication sums them
    // into the top byte (portable, where popcount may be a library call).
    count += static_cast<std::size_t>(((matched >> 7) * 0x0101010101010101ULL) >> 56);
  }
  count += static_cast<std::size_t>(
      std::count(code.begin() + static_cast<std::ptrdiff_t>(i), code.end(), '\r'));
  return static_cast<std::int32_t>(count) + 1;
}

std::string_view CodeOfField(std::string_view field, std::int32_t& lineCount) {
  std::size_t crs = 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time, each byte's CRs summed in a byte of `counts` for
  // at most 255 rounds; a block with a NUL is left to the byte loop below.
  const __m128i zero = _mm_setzero_si128();
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  bool sawNul = false;
  while (!sawNul && field.size() - at >= 16) {
    const std::size_t rounds = std::min<std::size_t>((field.size() - at) / 16, 255);
    __m128i counts = zero;
    for (std::size_t round = 0; round < rounds; ++round) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data() + at));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) != 0) {
        sawNul = true;
        break;
      }
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, carriageReturn));
      at += 16;
    }
    const __m128i sums = _mm_sad_epu8(counts, zero);
    crs += static_cast<std::size_t>(static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums))) +
           static_cast<std::size_t>(static_cast<std::uint32_t>(_mm_extract_epi16(sums, 4)));
  }
#endif
  std::size_t end = field.size();
  for (; at < field.size(); ++at) {
    if (field[at] == '\0') {
      end = at;
      break;
    }
    if (field[at] == '\r') ++crs;
  }
  lineCount = static_cast<std::int32_t>(crs) + 1;
  return field.substr(0, end);
}

// The procedure-list file (".proc"); all numbers little-endian and signed.
//
//   offset  size  content
//   0       10    "ProcFileV1" (no length, no terminator)
//   10      2     N, the number of records
//   12      ...   N records, back to back, in list order
//
// Each record (L1..L4 are the byte lengths of the four texts):
//
//   2   L1           4   L3           255 marker
//   L1  Name         L3  Code (lines joined by one CR)
//   2   L2           4   L4
//   L2  Parameters   L4  Description
//
// so a record takes 13 + L1 + L2 + L3 + L4 bytes. Texts carry no terminator; a
// text read is cut at its first NUL, though all its bytes are consumed. The
// writer puts the marker right after Description; the reader skips whatever
// bytes stand before it, and ignores everything after the N-th record. A
// negative N (its high bit set) marks a broken file. StartLine and LineCount are not stored:
// LineCount is the number of CRs in Code plus one, StartLine 0.
//
// Because the fields are signed, a file holds at most 32767 records, Name and
// Parameters under 32768 bytes each, Code and Description under 2^31 bytes.
// The reader rejects a file that ends inside a record or before its marker, and
// a negative length or one larger than the bytes left, rather than guess at
// what the writer meant.
namespace {

ProcedureFileError ParseRecords(std::string_view bytes, const std::shared_ptr<const void>* owner,
                                std::vector<ProcedureRecord>& records) {
  ByteReader reader{bytes};
  std::string magic;
  if (!ReadFixedString(reader, kProcedureFileMagic.size(), magic) || magic != kProcedureFileMagic) {
    return ProcedureFileError::BadMagic;
  }
  std::int64_t count = 0;
  // No writer puts a count with its high bit set, so such a file is broken,
  // not empty: reading it as empty would replace it with nothing at exit.
  if (!ReadSignedNumber(reader, 2, count) || count < 0) return ProcedureFileError::Malformed;

  // The walk only notes where the fields lie; the records are made from them
  // afterwards in parts side by side, the codes cut and counted in one pass
  // each.
  WalkedRecords walked;
  const auto recordCount = static_cast<std::size_t>(count);
  const std::size_t walkParts = PartsFor(recordCount, kRecordsPerPart);
  // The empty records are made while the parts walk: at the format's limit
  // they are 6 MB of new memory, whose every page's first touch waits for the
  // kernel. As many as the bytes can hold, which a whole walk finds.
  std::vector<ProcedureRecord> parsed;
  const std::size_t possible = std::min(recordCount, reader.Remaining() / kSmallestRecord);
  std::thread making;
  if (walkParts > 1) {
    try {
      making = std::thread([&parsed, possible] { parsed.resize(possible); });
    } catch (const std::system_error&) {
      // Made after the walk instead.
    }
  }
  const bool whole = WalkRecords(bytes, reader.position, recordCount, walkParts, walked);
  if (making.joinable()) making.join();
  if (!whole) return ProcedureFileError::Malformed;
  parsed.resize(walked.Count());
  RunInParts(parsed.size(), PartsFor(parsed.size(), kRecordsPerPart),
             [&](std::size_t /*part*/, std::size_t begin, std::size_t end) {
               walked.ForEach(begin, end, [&](std::size_t i, const RecordFields& fields) {
                 ProcedureRecord& record = parsed[i];
                 record.Name.assign(BeforeNul(fields.name));
                 record.Parameters.assign(BeforeNul(fields.parameters));
                 record.Description.assign(BeforeNul(fields.description));
                 const std::string_view code = CodeOfField(fields.code, record.LineCount);
                 if (owner != nullptr) {
                   record.SetCode(StoredText(*owner, code));
                 } else {
                   record.SetCode(std::string(code));
                 }
               });
             });
  records = std::move(parsed);
  return ProcedureFileError::None;
}

}  // namespace

ProcedureFileError ParseProcedureList(std::string_view bytes,
                                      std::vector<ProcedureRecord>& records) {
  return ParseRecords(bytes, nullptr, records);
}

ProcedureFileError ParseProcedureList(const SharedBytes& bytes,
                                      std::vector<ProcedureRecord>& records) {
  const std::shared_ptr<const void> owner = bytes;
  return ParseRecords(*bytes, &owner, records);
}

ProcedureFileError ParseProcedureList(std::string_view bytes,
                                      const std::shared_ptr<const void>& owner,
                                      std::vector<ProcedureRecord>& records) {
  return ParseRecords(bytes, &owner, records);
}

std::string ProcedureListLimitViolation(const ProcedureList& library) {
  if (library.Count() > kMaxSavedRecords) return std::string(kTooManyRecordsText);
  for (const ProcedureRecord& record : library) {
    if (const RecordLimit limit = ExceededLimit(record); limit != RecordLimit::None) {
      return RecordLimitText(limit, record.Name);
    }
  }
  return {};
}

namespace {

// The one place that lays out a record: its four texts, each after its
// length, then the marker. A template over how the bytes go out, so that
// neither writer below pays a call through std::function per field.
template <typename Writer>
void LayOutRecord(const ProcedureRecord& record, Writer& writer) {
  writer.Counted(record.Name, 2);
  writer.Counted(record.Parameters, 2);
  writer.Counted(record.Code(), 4);
  writer.Counted(record.Description, 4);
  writer.Marker();
}

// Hands the bytes to a sink in pieces: the numbers and markers between two
// texts go out as one small piece, so that the sink sees few pieces besides
// the texts themselves.
template <typename Sink>
struct PieceWriter {
  Sink& sink;
  std::string between;

  void Counted(std::string_view text, int width) {
    AppendNumber(between, static_cast<std::uint32_t>(text.size()), width);
    sink(std::string_view(between));
    sink(text);
    between.clear();
  }
  void Marker() { between.push_back(static_cast<char>(kRecordMarker)); }
};

// Writes the bytes one after another into memory that has room for them.
struct MemoryWriter {
  char* out;

  void Counted(std::string_view text, int width) {
    const auto size = static_cast<std::uint32_t>(text.size());
    for (int i = 0; i < width; ++i) *out++ = static_cast<char>((size >> (8 * i)) & 0xFFu);
    std::memcpy(out, text.data(), text.size());
    out += text.size();
  }
  void Marker() { *out++ = static_cast<char>(kRecordMarker); }
};

template <typename Sink>
void EncodeInto(const ProcedureList& library, Sink&& sink) {
  PieceWriter<Sink> writer{sink, ProcedureListHeader(library.Count())};
  for (const ProcedureRecord& record : library) LayOutRecord(record, writer);
  sink(std::string_view(writer.between));
}

}  // namespace

std::string ProcedureListHeader(std::size_t count) {
  std::string header(kProcedureFileMagic);
  AppendNumber(header, static_cast<std::uint32_t>(count), 2);
  return header;
}

std::size_t EncodedRecordSize(const ProcedureRecord& record) {
  return kSmallestRecord + record.Name.size() + record.Parameters.size() + record.Code().size() +
         record.Description.size();
}

char* WriteNameField(char* out, std::string_view name) {
  MemoryWriter writer{out};
  writer.Counted(name, 2);
  return writer.out;
}

char* WriteEncodedRecord(char* out, const ProcedureRecord& record) {
  MemoryWriter writer{out};
  LayOutRecord(record, writer);
  return writer.out;
}

void EncodeProcedureList(const ProcedureList& library,
                         const std::function<void(std::string_view)>& sink) {
  EncodeInto(library, sink);
}

std::uint64_t EncodedListSize(const ProcedureList& library) {
  std::uint64_t size = kProcedureFileMagic.size() + 2;
  for (const ProcedureRecord& record : library) size += EncodedRecordSize(record);
  return size;
}

std::string EncodeProcedureList(const ProcedureList& library) {
  std::string out;
  out.reserve(static_cast<std::size_t>(EncodedListSize(library)));
  EncodeInto(library, [&out](std::string_view piece) { out += piece; });
  return out;
}

int LoadProcedureList(ProcedureList& library, const Environment& env, std::string_view fileName,
                      int replace) {
  auto bytes = std::make_shared<std::string>();
  const ReadStatus status = ReadWholeFile(env.files, ResolvePath(env.programDir, fileName), *bytes);
  const std::string reason =
      status == ReadStatus::Complete ? std::string() : ReasonParagraph(env.files.LastFailure());
  return LoadProcedureListBytes(library, env.dialogs, fileName, status, bytes, replace, reason);
}

int LoadProcedureListToRead(ProcedureList& library, const Environment& env,
                            std::string_view fileName, int replace, InputBytes& input) {
  const ReadStatus status = ReadWholeInput(env.files, ResolvePath(env.programDir, fileName),
                                           InputHold::MappedForReading, input);
  const std::string reason =
      status == ReadStatus::Complete ? std::string() : ReasonParagraph(env.files.LastFailure());
  return LoadProcedureListBytes(library, env.dialogs, fileName, status, input, replace, reason);
}

int LoadProcedureListBytes(ProcedureList& library, Dialogs& dialogs, std::string_view fileName,
                           ReadStatus status, const SharedBytes& bytes, int replace,
                           std::string_view reason) {
  const InputBytes input{bytes ? std::string_view(*bytes) : std::string_view(), bytes, nullptr};
  return LoadProcedureListBytes(library, dialogs, fileName, status, input, replace, reason);
}

int LoadProcedureListBytes(ProcedureList& library, Dialogs& dialogs, std::string_view fileName,
                           ReadStatus status, const InputBytes& bytes, int replace,
                           std::string_view reason) {
  const auto withReason = [reason](std::string text) {
    if (!reason.empty()) text += "\r\r" + std::string(reason);
    return text;
  };
  if (status == ReadStatus::CannotOpen) {
    ShowError(dialogs, "Fehler", withReason(OpenErrorText(fileName)));
    return 0;
  }
  if (status == ReadStatus::NotAFile) {
    ShowError(dialogs, "Fehler", NotAFileText(fileName));
    return 0;
  }
  // A read that broke off for a known reason is no fault of the file's format.
  if (status == ReadStatus::ReadError && !reason.empty()) {
    ShowError(dialogs, "Fehler!",
              withReason("Die Datei \"" + std::string(fileName) +
                         "\" kann nicht vollständig gelesen werden."));
    return 0;
  }
  std::vector<ProcedureRecord> records;
  // A read that broke off part way is as incomplete as a truncated file.
  const bool parsed = status != ReadStatus::ReadError &&
                      ParseRecords(bytes.bytes, &bytes.owner, records) == ProcedureFileError::None;
  // A mapped file that another writer cut short read as zeros from the cut
  // on: whatever the parse made of that is no state the file ever had.
  if (!bytes.StillWhole()) {
    ShowError(dialogs, "Fehler!", CutWhileReadText(fileName));
    return 0;
  }
  if (!parsed) {
    ShowError(dialogs, "Fehler!", FormatErrorText(fileName));
    return 0;
  }
  if (replace != 0) {
    library.Assign(std::move(records));
  } else {
    library.AddRunAfterCurrent(std::move(records));
  }
  return 1;
}

bool WriteProcedureList(ProcedureList& library, const Environment& env, std::string_view fileName,
                        std::string& why) {
  why = ProcedureListLimitViolation(library);
  if (!why.empty()) return false;
  // Written as it is encoded: the list's bytes are never held whole.
  const ContentPieces pieces = [&library](const std::function<void(std::string_view)>& sink) {
    EncodeProcedureList(library, sink);
  };
  if (!WriteFileSafely(env.files, ResolvePath(env.programDir, fileName), pieces)) {
    why = ReasonParagraph(env.files.LastFailure());
    return false;
  }
  // Saving walks the library, which leaves its last record current.
  library.MoveLast();
  return true;
}

int SaveProcedureList(ProcedureList& library, const Environment& env, std::string_view fileName) {
  std::string why;
  if (WriteProcedureList(library, env, fileName, why)) return 1;
  ShowError(env.dialogs, "Fehler!", SaveErrorText(fileName) + (why.empty() ? "" : "\r\r" + why));
  return 0;
}

}  // namespace quill
