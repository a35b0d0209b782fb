#include "library/ProcedureSearch.h"

#include <algorithm>
#include <array>
#include <vector>

#include "library/SideBySide.h"

namespace quill {

namespace {

constexpr std::uint32_t kFieldCount = 4;
constexpr std::uint32_t kCodeField = static_cast<std::uint32_t>(FoundIn::Code);

std::array<std::string_view, kFieldCount> FieldsOf(const ProcedureRecord& record) {
  return {record.Name, record.Parameters, record.Description, record.Code()};
}

// How WordPlace keeps the bytes at a place.
WordPlace PlaceIn(std::string_view text, std::uint32_t field, std::size_t offset) {
  WordPlace place;
  place.offset = offset;
  place.field = field;
  const std::size_t kept = std::min(WordPlace::kAhead, text.size() - std::min(offset, text.size()));
  std::copy_n(text.data() + offset, kept, place.ahead.begin());
  place.aheadLength = static_cast<std::uint8_t>(kept);
  return place;
}

// Whether `word` stands at `place`, told from the bytes kept there alone;
// false where they cannot tell (the word then has to be looked for in the
// record). The kept bytes tell a match that ends two bytes before them, and
// any match where they reach to the field's end (WordMatcher::PrefixLength).
bool StandsAtKeptPlace(const WordMatcher& word, const WordPlace& place) {
  const std::size_t length =
      word.PrefixLength(std::string_view(place.ahead.data(), place.aheadLength));
  if (length == 0) return false;
  return place.aheadLength < WordPlace::kAhead || length + 2 <= place.aheadLength;
}

// Looks for every word in the record, each from its `start` place on (a place
// before which it cannot stand); on success appends the words' places and
// fills `hit`.
bool MatchRecord(const ProcedureRecord& record, const std::vector<WordMatcher>& words,
                 const std::vector<WordPlace>& starts, SearchHit& hit,
                 std::vector<WordPlace>& places, SearchFields only = kEveryField) {
  const auto fields = FieldsOf(record);
  const std::size_t firstPlace = places.size();
  std::uint32_t best = kFieldCount;
  std::size_t firstCodeOffset = std::string::npos;
  for (std::size_t w = 0; w < words.size(); ++w) {
    std::uint32_t field = starts[w].field;
    std::size_t from = starts[w].offset;
    WordMatch match;
    while (field < kFieldCount &&
           ((only & (1u << field)) == 0 || !words[w].Find(fields[field], from, match))) {
      ++field;
      from = 0;
    }
    if (field == kFieldCount) {
      places.resize(firstPlace);
      return false;
    }
    places.push_back(PlaceIn(fields[field], field, match.offset));
    best = std::min(best, field);
    if (field == kCodeField) firstCodeOffset = std::min(firstCodeOffset, match.offset);
  }
  hit.field = static_cast<FoundIn>(best);
  hit.codeLine = best == kCodeField ? LineOfOffset(record.Code(), firstCodeOffset) : 0;
  hit.firstPlace = firstPlace;
  return true;
}

// Each field's text is a heap block of its own, so a search that stops early
// in one record would wait for memory at the start of every field of the
// next; asking for them a few records ahead overlaps those waits.
constexpr std::size_t kPrefetchAhead = 8;
constexpr std::size_t kCacheLine = 64;

void PrefetchFields(const ProcedureRecord& record) {
  for (const std::string_view field : FieldsOf(record)) __builtin_prefetch(field.data());
  if (record.Code().size() > kCacheLine) __builtin_prefetch(record.Code().data() + kCacheLine);
}

// A fresh search reads every byte of a list of some 80 MB (SideBySide.h).
// Lists below this many records (or hits to narrow) are searched on the
// calling thread alone.
constexpr std::size_t kRecordsPerPart = 2048;

// Runs `search(begin, end, part)` over [0, count) in `parts` parts side by
// side, each part filling a SearchResult of its own, and joins them in order.
template <typename SearchPart>
void SearchInParts(std::size_t count, std::size_t parts, SearchResult& result,
                   SearchPart&& search) {
  if (parts <= 1) {
    search(0, count, result);
    return;
  }
  std::vector<SearchResult> found(parts);
  RunInParts(count, parts, [&search, &found](std::size_t part, std::size_t begin, std::size_t end) {
    search(begin, end, found[part]);
  });
  for (SearchResult& part : found) {
    const std::size_t placesBefore = result.places.size();
    for (SearchHit& hit : part.hits) hit.firstPlace += placesBefore;
    result.hits.insert(result.hits.end(), part.hits.begin(), part.hits.end());
    result.places.insert(result.places.end(), part.places.begin(), part.places.end());
  }
}

// The order of the hits: by field, then by list order.
bool ComesBefore(const SearchHit& a, const SearchHit& b) {
  return a.field != b.field ? a.field < b.field : a.record < b.record;
}

// Orders the hits by field, then by list order. They come in list order from
// a fresh search, so one counting pass by field does it without comparing;
// a narrowed search takes them in the order of the previous hits, whose
// fields may differ, so a field's run is sorted where it is not yet in order.
void SortHits(std::vector<SearchHit>& hits) {
  // Typing on mostly keeps every hit's field.
  if (std::is_sorted(hits.begin(), hits.end(), ComesBefore)) return;
  std::array<std::size_t, kFieldCount + 1> bounds{};
  for (const SearchHit& hit : hits) ++bounds[static_cast<std::size_t>(hit.field) + 1];
  for (std::size_t field = 1; field <= kFieldCount; ++field) bounds[field] += bounds[field - 1];
  std::vector<SearchHit> sorted(hits.size());
  std::array<std::size_t, kFieldCount> next{};
  std::copy_n(bounds.begin(), kFieldCount, next.begin());
  for (const SearchHit& hit : hits) sorted[next[static_cast<std::size_t>(hit.field)]++] = hit;
  const auto byRecord = [](const SearchHit& a, const SearchHit& b) { return a.record < b.record; };
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    const auto begin = sorted.begin() + static_cast<std::ptrdiff_t>(bounds[field]);
    const auto end = sorted.begin() + static_cast<std::ptrdiff_t>(bounds[field + 1]);
    if (!std::is_sorted(begin, end, byRecord)) std::sort(begin, end, byRecord);
  }
  hits = std::move(sorted);
}

}  // namespace

std::vector<WordMatcher> SearchWords(std::string_view query) {
  std::vector<WordMatcher> words;
  std::size_t at = 0;
  while (at < query.size()) {
    const std::size_t start = query.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = query.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = query.size();
    words.emplace_back(query.substr(start, end - start));
    at = end;
  }
  return words;
}

namespace {

SearchResult SearchAll(const ProcedureList& list, std::string_view query,
                       const std::vector<WordMatcher>& words, SearchFields fields) {
  SearchResult result;
  result.query = std::string(query);
  if (words.empty() || words.front().IsEmpty()) return result;
  const std::vector<WordPlace> starts(words.size());
  const auto searchPart = [&](std::size_t begin, std::size_t end, SearchResult& part) {
    for (std::size_t i = begin; i < end; ++i) {
      if (i + kPrefetchAhead < end) PrefetchFields(list.At(i + kPrefetchAhead));
      SearchHit hit;
      hit.record = i;
      if (MatchRecord(list.At(i), words, starts, hit, part.places, fields)) {
        part.hits.push_back(hit);
      }
    }
  };
  SearchInParts(list.Count(), PartsFor(list.Count(), kRecordsPerPart), result, searchPart);
  SortHits(result.hits);
  return result;
}

}  // namespace

SearchResult SearchProcedures(const ProcedureList& list, std::string_view query,
                              SearchFields fields) {
  return SearchAll(list, query, SearchWords(query), fields);
}

SearchResult SearchProceduresForText(const ProcedureList& list, std::string_view text,
                                     WordMatcher::LetterCase letterCase, SearchFields fields) {
  return SearchAll(list, text, {WordMatcher(text, letterCase)}, fields);
}

namespace {

// What narrowing `previous` to `query` looks at, and how it takes one of the
// previous hits.
class Narrowing {
 public:
  Narrowing(const ProcedureList& list, std::string_view query, const SearchResult& previous)
      : list_(list),
        previous_(previous),
        words_(SearchWords(query)),
        before_(SearchWords(previous.query)),
        grownAtEnd_(before_.size()),
        starts_(words_.size()) {
    for (std::size_t w = 0; w < before_.size(); ++w) {
      grownAtEnd_[w] = words_[w].StartsWith(before_[w]);
    }
  }

  std::size_t WordCount() const { return words_.size(); }

  // True when every word grew at its end and none was added: no hit then
  // stands in an earlier field than its record did.
  bool OnlyGrows() const {
    return words_.size() == before_.size() &&
           std::all_of(grownAtEnd_.begin(), grownAtEnd_.end(), [](bool grown) { return grown; });
  }

  // A hit whose every word (no word added) still stands where it stood is
  // the same hit, its places the same: its record need not be read.
  bool StandsAsBefore(const SearchHit& candidate) const {
    if (!OnlyGrows()) return false;
    for (std::size_t w = 0; w < words_.size(); ++w) {
      if (!StandsAtKeptPlace(words_[w], previous_.places[candidate.firstPlace + w])) return false;
    }
    return true;
  }

  // Appends the candidate's hit to `into` where the query finds its record.
  void Take(const SearchHit& candidate, bool asBefore, SearchResult& into) {
    if (candidate.record >= list_.Count()) return;
    if (asBefore) {
      const auto first =
          previous_.places.begin() + static_cast<std::ptrdiff_t>(candidate.firstPlace);
      SearchHit hit = candidate;
      hit.firstPlace = into.places.size();
      into.places.insert(into.places.end(), first,
                         first + static_cast<std::ptrdiff_t>(words_.size()));
      into.hits.push_back(hit);
      return;
    }
    // A word that grew at its end cannot stand before where it stood.
    for (std::size_t w = 0; w < before_.size(); ++w) {
      starts_[w] = grownAtEnd_[w] ? previous_.places[candidate.firstPlace + w] : WordPlace{};
    }
    SearchHit hit;
    hit.record = candidate.record;
    if (MatchRecord(list_.At(candidate.record), words_, starts_, hit, into.places)) {
      into.hits.push_back(hit);
    }
  }

 private:
  const ProcedureList& list_;
  const SearchResult& previous_;
  std::vector<WordMatcher> words_;
  std::vector<WordMatcher> before_;
  std::vector<bool> grownAtEnd_;
  std::vector<WordPlace> starts_;
};

}  // namespace

SearchResult NarrowSearch(const ProcedureList& list, std::string_view query,
                          const SearchResult& previous) {
  if (!IsNarrowingOf(query, previous.query)) return SearchProcedures(list, query);
  SearchResult result;
  result.query = std::string(query);
  const Narrowing narrowing(list, query, previous);
  const std::vector<SearchHit>& candidates = previous.hits;
  // Only the records to read are worth threads side by side; taking the
  // others as they were is quicker on one.
  std::vector<char> asBefore(candidates.size());
  std::size_t toRead = 0;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    asBefore[c] = narrowing.StandsAsBefore(candidates[c]) ? 1 : 0;
    if (asBefore[c] == 0) ++toRead;
  }
  const auto searchPart = [&](std::size_t begin, std::size_t end, SearchResult& part) {
    Narrowing own = narrowing;
    part.hits.reserve(end - begin);
    part.places.reserve((end - begin) * narrowing.WordCount());
    for (std::size_t c = begin; c < end; ++c) {
      if (c + kPrefetchAhead < end && asBefore[c + kPrefetchAhead] == 0 &&
          candidates[c + kPrefetchAhead].record < list.Count()) {
        PrefetchFields(list.At(candidates[c + kPrefetchAhead].record));
      }
      own.Take(candidates[c], asBefore[c] != 0, part);
    }
  };
  SearchInParts(candidates.size(), PartsFor(toRead, kRecordsPerPart), result, searchPart);
  SortHits(result.hits);
  return result;
}

SearchResult FirstNarrowedHits(const ProcedureList& list, std::string_view query,
                               const SearchResult& previous, std::size_t rows) {
  // Hits are counted in steps of this many records read, and given up on
  // after so many: the caller then waits for the whole search.
  constexpr std::size_t kStep = 32;
  constexpr std::size_t kMostRead = 4096;
  SearchResult result;
  result.query = std::string(query);
  if (rows == 0 || !IsNarrowingOf(query, previous.query)) return result;
  Narrowing narrowing(list, query, previous);
  const std::vector<SearchHit>& candidates = previous.hits;
  if (!narrowing.OnlyGrows() || candidates.empty()) return result;
  SearchResult found;
  std::size_t read = 0;
  std::size_t sure = 0;
  while (read < candidates.size() && read < kMostRead) {
    const std::size_t end = std::min(candidates.size(), read + kStep);
    for (; read < end; ++read) {
      narrowing.Take(candidates[read], narrowing.StandsAsBefore(candidates[read]), found);
    }
    // No hit of a record not read yet can come before the last one read.
    const SearchHit& last = candidates[read - 1];
    sure = read == candidates.size()
               ? found.hits.size()
               : static_cast<std::size_t>(
                     std::count_if(found.hits.begin(), found.hits.end(),
                                   [&](const SearchHit& hit) { return !ComesBefore(last, hit); }));
    if (sure >= rows || read == candidates.size()) break;
  }
  if (sure < rows && read < candidates.size()) return result;
  std::vector<SearchHit> first;
  const SearchHit& last = candidates[read - 1];
  for (const SearchHit& hit : found.hits) {
    if (read == candidates.size() || !ComesBefore(last, hit)) first.push_back(hit);
  }
  std::sort(first.begin(), first.end(), ComesBefore);
  if (first.size() > rows && read < candidates.size()) first.resize(rows);
  for (SearchHit& hit : first) {
    const auto at = found.places.begin() + static_cast<std::ptrdiff_t>(hit.firstPlace);
    hit.firstPlace = result.places.size();
    result.places.insert(result.places.end(), at,
                         at + static_cast<std::ptrdiff_t>(narrowing.WordCount()));
  }
  result.hits = std::move(first);
  return result;
}

SearchResult FirstHits(const ProcedureList& list, std::string_view query, std::size_t rows) {
  constexpr std::size_t kMostRead = 4096;
  const std::vector<WordMatcher> words = SearchWords(query);
  if (rows == 0 || list.Count() <= kMostRead || words.empty() || words.front().IsEmpty()) {
    return rows == 0 ? SearchResult{std::string(query), {}, {}} : SearchProcedures(list, query);
  }
  SearchResult result;
  result.query = std::string(query);
  const std::vector<WordPlace> starts(words.size());
  for (std::size_t i = 0; i < kMostRead && result.hits.size() < rows; ++i) {
    if (i + kPrefetchAhead < list.Count()) PrefetchFields(list.At(i + kPrefetchAhead));
    SearchHit hit;
    hit.record = i;
    const std::size_t placesBefore = result.places.size();
    if (!MatchRecord(list.At(i), words, starts, hit, result.places)) continue;
    // A hit in another field may still have hits by the name behind it.
    if (hit.field == FoundIn::Name) {
      result.hits.push_back(hit);
    } else {
      result.places.resize(placesBefore);
    }
  }
  if (result.hits.size() < rows) return SearchResult{std::string(query), {}, {}};
  return result;
}

bool IsFoundIn(const ProcedureRecord& record, std::string_view query) {
  const std::vector<WordMatcher> words = SearchWords(query);
  if (words.empty() || words.front().IsEmpty()) return false;
  const std::vector<WordPlace> starts(words.size());
  std::vector<WordPlace> places;
  SearchHit hit;
  return MatchRecord(record, words, starts, hit, places);
}

bool IsNarrowingOf(std::string_view query, std::string_view previous) {
  const std::vector<WordMatcher> words = SearchWords(query);
  const std::vector<WordMatcher> before = SearchWords(previous);
  if (before.empty() || words.size() < before.size()) return false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!words[i].Contains(before[i])) return false;
  }
  return true;
}

std::vector<WordMatch> AllOccurrences(std::string_view text, std::string_view query) {
  std::vector<WordMatch> found;
  for (const WordMatcher& word : SearchWords(query)) {
    WordMatch match;
    for (std::size_t from = 0; from < text.size() && word.Find(text, from, match);
         from = match.offset + std::max<std::size_t>(match.length, 1)) {
      found.push_back(match);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const WordMatch& a, const WordMatch& b) { return a.offset < b.offset; });
  std::vector<WordMatch> joined;
  for (const WordMatch& match : found) {
    if (!joined.empty() && match.offset <= joined.back().offset + joined.back().length) {
      WordMatch& last = joined.back();
      last.length = std::max(last.offset + last.length, match.offset + match.length) - last.offset;
      continue;
    }
    joined.push_back(match);
  }
  return joined;
}

std::int32_t LineOfOffsetPlain(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::int32_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++line;
    }
  }
  return line;
}

}  // namespace quill
