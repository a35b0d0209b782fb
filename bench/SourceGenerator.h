#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill::bench {

// A small deterministic generator, so that every run measures the same bytes.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next();
  // Uniform in [0, bound); bound must not be 0.
  std::size_t Below(std::size_t bound);
  // Uniform in [low, high], both included.
  int Between(int low, int high);
  bool OneIn(std::size_t n) { return Below(n) == 0; }

 private:
  std::uint64_t state_;
};

enum class LineEnd { CrLf, Lf };

// What the generated source should look like. Generation stops at whichever
// limit comes first; a limit of 0 plays no part.
struct SourceShape {
  std::size_t targetBytes = 0;
  std::size_t procedureCount = 0;
  // With a line limit the file is padded with comment lines to exactly that
  // many lines.
  std::size_t lineCount = 0;
  int minProcedureLines = 5;
  int maxProcedureLines = 80;
  LineEnd lineEnd = LineEnd::CrLf;
  std::uint64_t seed = 1;
  // With a number, the procedures take their names from that many names in
  // turn, so that each name repeats; 0 gives every procedure a name of its own.
  std::size_t distinctNames = 0;
};

struct GeneratedSource {
  std::string bytes;
  std::size_t procedures = 0;
  std::size_t lines = 0;
};

// A PureBasic source as people write it: a header of comments, constants and
// a structure, then procedures of indented blocks with comments and blank
// lines between them, and the editor's settings block at the end. Procedure
// names are unique within one file unless the shape asks for repeats.
GeneratedSource GenerateSource(const SourceShape& shape);

// A procedure's text as the scanner stores it: its lines joined by CR, about
// `targetBytes` long (at least its opening and closing lines).
std::string GenerateProcedureCode(Random& random, const std::string& name, std::size_t targetBytes);

// Library records at the format's limit: names of 8 to 40 bytes (all
// different), codes of 1 to 4 KB, every second record with a description.
std::vector<ProcedureRecord> GenerateLibraryRecords(std::size_t count, std::uint64_t seed);

// Records as the scanner makes them from a source: short bodies, StartLine
// ascending, no descriptions.
std::vector<ProcedureRecord> GenerateSourceRecords(std::size_t count, std::uint64_t seed);

// Sets of names for the name-conflict pass.
enum class NameMix {
  AllDistinct,
  TenPercentDuplicates,
  AllEqual,
  NumericTails,  // every name is a base, "_" and digits, bases and tails clash
};
std::vector<std::string> GenerateNames(NameMix mix, std::size_t count, std::uint64_t seed);

}  // namespace quill::bench
