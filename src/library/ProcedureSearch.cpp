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

// Orders the hits by field, then by list order. They come in list order from
// a fresh search, so one counting pass by field does it without comparing;
// a narrowed search takes them in the order of the previous hits, whose
// fields may differ, so a field's run is sorted where it is not yet in order.
void SortHits(std::vector<SearchHit>& hits) {
  const auto inOrder = [](const SearchHit& a, const SearchHit& b) {
    return a.field != b.field ? a.field < b.field : a.record < b.record;
  };
  // Typing on mostly keeps every hit's field.
  if (std::is_sorted(hits.begin(), hits.end(), inOrder)) return;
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

SearchResult NarrowSearch(const ProcedureList& list, std::string_view query,
                          const SearchResult& previous) {
  if (!IsNarrowingOf(query, previous.query)) return SearchProcedures(list, query);
  SearchResult result;
  result.query = std::string(query);
  const std::vector<WordMatcher> words = SearchWords(query);
  const std::vector<WordMatcher> before = SearchWords(previous.query);
  const std::vector<SearchHit>& candidates = previous.hits;
  std::vector<bool> grownAtEnd(before.size());
  for (std::size_t w = 0; w < before.size(); ++w) grownAtEnd[w] = words[w].StartsWith(before[w]);
  // A hit whose every word (no word added) still stands where it stood is
  // the same hit, its places the same: its record need not be read. Only the
  // records to read are worth threads side by side; copying the others is
  // quicker on one.
  std::vector<char> asBefore(candidates.size());
  std::size_t toRead = 0;
  for (std::size_t c = 0; c < candidates.size(); ++c) {
    bool same = words.size() == before.size();
    for (std::size_t w = 0; same && w < words.size(); ++w) {
      same = grownAtEnd[w] &&
             StandsAtKeptPlace(words[w], previous.places[candidates[c].firstPlace + w]);
    }
    asBefore[c] = same ? 1 : 0;
    if (!same) ++toRead;
  }
  const auto searchPart = [&](std::size_t begin, std::size_t end, SearchResult& part) {
    part.hits.reserve(end - begin);
    part.places.reserve((end - begin) * words.size());
    std::vector<WordPlace> starts(words.size());
    for (std::size_t c = begin; c < end; ++c) {
      const SearchHit& candidate = candidates[c];
      if (c + kPrefetchAhead < end && asBefore[c + kPrefetchAhead] == 0 &&
          candidates[c + kPrefetchAhead].record < list.Count()) {
        PrefetchFields(list.At(candidates[c + kPrefetchAhead].record));
      }
      if (candidate.record >= list.Count()) continue;
      if (asBefore[c] != 0) {
        const auto first =
            previous.places.begin() + static_cast<std::ptrdiff_t>(candidate.firstPlace);
        SearchHit hit = candidate;
        hit.firstPlace = part.places.size();
        part.places.insert(part.places.end(), first,
                           first + static_cast<std::ptrdiff_t>(words.size()));
        part.hits.push_back(hit);
        continue;
      }
      // A word that grew at its end cannot stand before where it stood.
      for (std::size_t w = 0; w < before.size(); ++w) {
        starts[w] = grownAtEnd[w] ? previous.places[candidate.firstPlace + w] : WordPlace{};
      }
      SearchHit hit;
      hit.record = candidate.record;
      if (MatchRecord(list.At(candidate.record), words, starts, hit, part.places)) {
        part.hits.push_back(hit);
      }
    }
  };
  SearchInParts(candidates.size(), PartsFor(toRead, kRecordsPerPart), result, searchPart);
  SortHits(result.hits);
  return result;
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
