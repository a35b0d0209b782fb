// Tokenizes arbitrary bytes as PureBasic code and searches them. The input's
// first line is the query, the rest the text. Tokens are in order, inside the
// text, never empty, never across a line end; the fast find agrees with the
// plain one from each start it is tried at; a search that narrows the previous one (the
// query with its last byte taken off) gives what a fresh search gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "library/ProcedureSearch.h"
#include "source/PureBasicTokens.h"

namespace quill::fuzz {
namespace {

void CheckTokens(std::string_view text) {
  std::size_t end = 0;
  for (const Token& token : TokenizePureBasic(text)) {
    FUZZ_CHECK(token.offset >= end && token.length > 0);
    end = token.offset + token.length;
    FUZZ_CHECK(end <= text.size());
    const std::string_view piece = text.substr(token.offset, token.length);
    FUZZ_CHECK(piece.find_first_of("\r\n") == std::string_view::npos);
  }
}

void CheckFind(std::string_view query, std::string_view text) {
  const auto check = [&text](const WordMatcher& word, std::size_t from) {
    WordMatch fast;
    WordMatch plain;
    const bool found = word.Find(text, from, fast);
    FUZZ_CHECK(found == word.FindPlain(text, from, plain));
    if (!found) return text.size() + 1;
    FUZZ_CHECK(fast.offset == plain.offset && fast.length == plain.length);
    FUZZ_CHECK(fast.offset >= from && fast.offset + fast.length <= text.size());
    return fast.offset + 1;
  };
  for (const WordMatcher& word : SearchWords(query)) {
    // Every start within the first block, then from each match on.
    for (std::size_t from = 0; from < 17 && from <= text.size(); ++from) check(word, from);
    for (std::size_t from = 0; from <= text.size();) from = check(word, from);
  }
}

void CheckNarrowing(std::string_view query, std::string_view text) {
  if (query.empty()) return;
  ProcedureList list;
  // The text in each field, and cut in two, so that hits fall in all of them.
  for (std::size_t cut : {std::size_t{0}, text.size() / 2, text.size()}) {
    ProcedureRecord record;
    record.Name = std::string(text.substr(0, cut));
    record.Parameters = std::string(text.substr(cut));
    record.Description = record.Parameters;
    record.SetCode(std::string(text));
    list.AddAfterCurrent(record);
  }
  const SearchResult before = SearchProcedures(list, query.substr(0, query.size() - 1));
  const SearchResult narrowed = NarrowSearch(list, query, before);
  FUZZ_CHECK(narrowed.hits == SearchProcedures(list, query).hits);
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  const std::string_view query =
      lineEnd == std::string_view::npos ? input.substr(0, 0) : input.substr(0, lineEnd);
  const std::string_view text =
      lineEnd == std::string_view::npos ? input : input.substr(lineEnd + 1);
  if (query.size() > 64 || text.size() > 4096) return 0;
  quill::fuzz::CheckTokens(text);
  quill::fuzz::CheckFind(query, text);
  quill::fuzz::CheckNarrowing(query, text);
  return 0;
}
