#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"
#include "library/WordMatcher.h"

namespace quill {

// The fields a search looks at, in the order in which a hit counts: a hit in
// the name before one in the parameters, the description and the code.
enum class FoundIn { Name, Parameters, Description, Code };

// Which fields a search looks into: bits by FoundIn.
using SearchFields = unsigned;
inline constexpr SearchFields FieldBit(FoundIn field) {
  return 1u << static_cast<unsigned>(field);
}
inline constexpr SearchFields kEveryField = 0xFu;

struct SearchHit {
  std::size_t record = 0;  // 0-based position in the list searched
  // The first field, in the order above, that holds one of the words.
  FoundIn field = FoundIn::Name;
  // For a hit in the code: the 1-based line of the code where the first of
  // the words stands; 0 otherwise.
  std::int32_t codeLine = 0;
  // Where this hit's entries in SearchResult::places begin.
  std::size_t firstPlace = 0;

  bool operator==(const SearchHit& other) const {
    return record == other.record && field == other.field && codeLine == other.codeLine;
  }
};

// Where one word of the query was first found in one record.
struct WordPlace {
  // The bytes of the field kept from there on (all of them where the field
  // ends sooner): a keystroke that types on at the end of a word mostly
  // finds it still standing there, which these tell without reading the
  // record, so typing on does not wait for the memory of every hit.
  static constexpr std::size_t kAhead = 19;

  std::size_t offset = 0;
  std::uint32_t field = 0;  // a FoundIn
  std::uint8_t aheadLength = 0;
  std::array<char, kAhead> ahead{};
};

struct SearchResult {
  std::string query;
  // Ordered by field, then by list order.
  std::vector<SearchHit> hits;
  // One entry per word of the query for every hit, from SearchHit::firstPlace.
  std::vector<WordPlace> places;
};

// The words of a query: cut at spaces and tabs, empty pieces dropped.
std::vector<WordMatcher> SearchWords(std::string_view query);

// Every record in which each of the words occurs somewhere (name, parameters,
// description or code, or only the `fields` given; see WordMatcher for how
// letters compare), ordered by the field of the hit and then by list order.
// No words, no hits. The search window's search.
SearchResult SearchProcedures(const ProcedureList& list, std::string_view query,
                              SearchFields fields = kEveryField);

// Every record in which `text` as a whole, spaces and all, occurs in one of
// the fields, its letters compared as `letterCase` says; ordered as
// SearchProcedures orders. An empty text finds nothing.
SearchResult SearchProceduresForText(const ProcedureList& list, std::string_view text,
                                     WordMatcher::LetterCase letterCase,
                                     SearchFields fields = kEveryField);

// The same result as SearchProcedures(list, query), for a list unchanged
// since `previous` was searched. When the query only narrows the previous
// one (see IsNarrowingOf), as typing on at the end does, only the previous
// hits are looked at, and a word that grew at its end is looked for from
// where it was found before; so a keystroke costs what is new to read.
SearchResult NarrowSearch(const ProcedureList& list, std::string_view query,
                          const SearchResult& previous);

// The first hits of NarrowSearch(list, query, previous), in its order, as
// soon as `rows` of them are sure, for showing them before the rest is
// searched: where the query only types on at the ends of the previous words,
// no hit stands in an earlier field than its record did, so the previous
// hits are read in their order until `rows` of those found come before every
// record not read yet. All of them where the hits run out first; none where
// the query adds or changes a word, or `rows` are not sure after a few
// thousand records (the caller then waits for the whole search).
SearchResult FirstNarrowedHits(const ProcedureList& list, std::string_view query,
                               const SearchResult& previous, std::size_t rows);

// The same for a fresh search, SearchProcedures(list, query): hits by the
// name come first, in list order, so the records are read in their order
// until `rows` such hits are found. All of them where the list runs out
// first; none where the names of a few thousand records give fewer.
SearchResult FirstHits(const ProcedureList& list, std::string_view query, std::size_t rows);

// Whether SearchProcedures(list, query) finds the record: it alone is read.
bool IsFoundIn(const ProcedureRecord& record, std::string_view query);

// True when every record that `query` finds is also found by `previous`: each
// word of `previous` stands within the word of `query` at the same place.
bool IsNarrowingOf(std::string_view query, std::string_view previous);

// Every place in `text` where one of the query's words stands, for marking
// them in a preview: ordered, places that overlap or touch joined into one.
std::vector<WordMatch> AllOccurrences(std::string_view text, std::string_view query);

// The 1-based line of the byte at `offset`, lines ending at CR or LF (a CR LF
// pair ends one line). Every code hit of every search needs it, so it counts
// sixteen bytes at a time; LineOfOffsetPlain, byte by byte, is its reference.
std::int32_t LineOfOffset(std::string_view text, std::size_t offset);
std::int32_t LineOfOffsetPlain(std::string_view text, std::size_t offset);

}  // namespace quill
