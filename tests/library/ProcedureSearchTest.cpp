#include "library/ProcedureSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill {
namespace {

struct MatchCase {
  const char* name;
  std::string word;
  std::string text;
  std::size_t offset;  // npos: not found
  std::size_t length;
  WordMatcher::LetterCase letterCase = WordMatcher::LetterCase::Ignored;
};

TEST(WordMatcherTest, FindsAsTheDisplayReadsTheText) {
  const auto none = std::string::npos;
  const std::vector<MatchCase> cases = {
      {"ASCII ignoring case", "artikel", "FindARTIKEL()", 4, 7},
      {"non-letters match themselves", "a_b", "xA_B", 1, 3},
      {"@ is not `", "`", "@", none, 0},
      {"UTF-8 word, UTF-8 capital text", "m\xC3\xBCller", "M\xC3\x9CLLER", 0, 7},
      {"UTF-8 word, Windows-1252 text", "m\xC3\xBCller", "Herr M\xDCller", 5, 6},
      {"Windows-1252 word, UTF-8 text", "\xE4nderung", "\xC3\x84NDERUNG", 0, 9},
      {"o umlaut in both", "\xC3\xB6l", "\xD6L", 0, 2},
      {"C4 leading a UTF-8 letter is no umlaut", "\xC3\xA4", "\xC4\x80", none, 0},
      {"E4 leading a CJK character is no umlaut", "\xC3\xA4", "\xE4\xB8\xAD", none, 0},
      {"a lone 84 byte is no umlaut", "\xC3\xA4", "\x84", none, 0},
      {"sharp s matches only itself",
       "stra\xC3\x9F"
       "e",
       "STRA\xC3\x9F"
       "E",
       0, 7},
      {"sharp s in either encoding",
       "stra\xC3\x9F"
       "e",
       "Stra\xDF"
       "e",
       0, 6},
      {"kept case: letters only as given", "Artikel", "ARTIKEL Artikel", 8, 7,
       WordMatcher::LetterCase::Kept},
      {"kept case: an umlaut in its own case, either encoding", "\xC3\x84nderung",
       "\xE4nderung \xC4nderung", 9, 8, WordMatcher::LetterCase::Kept},
      {"kept case: a capital umlaut first, far in",
       "\xC3\x9C"
       "ber",
       std::string(37, ' ') + "\xFC"
                              "ber \xC3\x9C"
                              "ber",
       42, 5, WordMatcher::LetterCase::Kept},
      {"word longer than the text", "abc", "ab", none, 0},
      {"word across a sixteen-byte block", "needle", std::string(13, '.') + "NEEDLE", 13, 6},
      {"at the very end", "zz", std::string(40, 'a') + "zZ", 40, 2},
      {"umlaut first, far in",
       "\xC3\xBC"
       "ber",
       std::string(37, ' ') + "\xDC"
                              "BER",
       37, 4},
  };
  for (const MatchCase& c : cases) {
    const WordMatcher matcher(c.word, c.letterCase);
    WordMatch fast;
    WordMatch plain;
    const bool foundFast = matcher.Find(c.text, 0, fast);
    const bool foundPlain = matcher.FindPlain(c.text, 0, plain);
    EXPECT_EQ(foundFast, c.offset != none) << c.name;
    EXPECT_EQ(foundPlain, foundFast) << c.name;
    if (foundFast && c.offset != none) {
      EXPECT_EQ(fast.offset, c.offset) << c.name;
      EXPECT_EQ(fast.length, c.length) << c.name;
      EXPECT_EQ(plain.offset, fast.offset) << c.name;
    }
  }
}

TEST(WordMatcherTest, FastFindAgreesWithPlainOnRandomText) {
  std::mt19937 random(7);
  const std::string alphabet = "aAbB \r\xC3\xA4\x84\xE4\xC4\xDF\x9F";
  const std::vector<std::string> words = {"ab",
                                          "a",
                                          "B a",
                                          "\xC3\xA4"
                                          "b",
                                          "\xE4",
                                          "bb\xC3\x84",
                                          "\xC3\x9F"
                                          "a"};
  for (int round = 0; round < 300; ++round) {
    std::string text(random() % 90, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (const std::string& word : words) {
      for (const auto letterCase :
           {WordMatcher::LetterCase::Ignored, WordMatcher::LetterCase::Kept}) {
        const WordMatcher matcher(word, letterCase);
        for (std::size_t from = 0; from <= text.size(); from += 7) {
          WordMatch fast;
          WordMatch plain;
          const bool foundFast = matcher.Find(text, from, fast);
          ASSERT_EQ(foundFast, matcher.FindPlain(text, from, plain));
          if (foundFast) {
            ASSERT_EQ(fast.offset, plain.offset);
            ASSERT_EQ(fast.length, plain.length);
          }
        }
      }
    }
  }
}

ProcedureRecord Record(std::string name, std::string parameters, std::string description,
                       std::string code) {
  ProcedureRecord record;
  record.Name = std::move(name);
  record.Parameters = std::move(parameters);
  record.Description = std::move(description);
  record.SetCode(std::move(code));
  return record;
}

class ProcedureSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.AddAfterCurrent(
        Record("LoadFile", "(Path.s)", "", "Procedure LoadFile(Path.s)\rEndProcedure"));
    list.AddAfterCurrent(
        Record("Helper", "(keine)", "reads the article file", "Procedure Helper()\rEndProcedure"));
    list.AddAfterCurrent(
        Record("Report", "(keine)", "",
               "Procedure Report()\r  PrintN(\"x\")\r  ; Article list\rEndProcedure"));
    list.AddAfterCurrent(
        Record("ArticleCount", "(keine)", "", "Procedure ArticleCount()\rEndProcedure"));
    list.AddAfterCurrent(
        Record("Save", "(*Article.Article)", "", "Procedure Save(*Article.Article)\rEndProcedure"));
  }

  ProcedureList list;
};

TEST_F(ProcedureSearchTest, OrdersByFieldThenListOrder) {
  EXPECT_EQ(SearchProcedures(list, "ARTICLE").hits,
            (std::vector<SearchHit>{{3, FoundIn::Name, 0},
                                    {4, FoundIn::Parameters, 0},
                                    {1, FoundIn::Description, 0},
                                    {2, FoundIn::Code, 3}}));
}

TEST_F(ProcedureSearchTest, EveryWordMustMatchSomewhere) {
  EXPECT_EQ(SearchProcedures(list, "  file\tload ").hits,
            (std::vector<SearchHit>{{0, FoundIn::Name, 0}}));
  EXPECT_EQ(SearchProcedures(list, "article printn").hits,
            (std::vector<SearchHit>{{2, FoundIn::Code, 2}}));
  EXPECT_TRUE(SearchProcedures(list, "article nowhere").hits.empty());
  EXPECT_TRUE(SearchProcedures(list, "   ").hits.empty());
}

TEST_F(ProcedureSearchTest, NarrowingSearchesOnlyThePreviousHits) {
  struct Narrowing {
    const char* query;
    const char* previous;
    bool narrowing;
  };
  const std::vector<Narrowing> cases = {
      {"articl", "artic", true},
      {"article file", "article", true},
      {"ARTICLE", "rtic", true},
      {"art", "arti", false},
      {"file article", "article", false},
      {"a", "", false},
      // "\xC3" alone finds only that byte; "\xC3\xA4" also the Windows-1252 a umlaut.
      {"\xC3\xA4", "\xC3", false},
  };
  for (const Narrowing& c : cases) {
    EXPECT_EQ(IsNarrowingOf(c.query, c.previous), c.narrowing) << c.query << " / " << c.previous;
  }
  // Each step types on; the narrowed result must equal a fresh search, also
  // where a grown word now stands later than it did (line 3 of Report's code
  // holds "Article", its first line only "Report").
  const std::vector<const char*> typing = {
      "a",         "ar",         "art",          "arti",        "article", "article ",
      "article l", "article li", "article list", "rticle list", "article"};
  SearchResult result = SearchProcedures(list, typing.front());
  for (const char* query : typing) {
    result = NarrowSearch(list, query, result);
    EXPECT_EQ(result.hits, SearchProcedures(list, query).hits) << query;
  }
  // A word typed on may stand in an earlier field than the hit's: "beta"
  // finds Beta by its name before Alpha by its code, "beta alpha" both by
  // their names, in list order.
  ProcedureList moved;
  moved.AddAfterCurrent(Record("Alpha", "", "", "Procedure Alpha()\r  Beta()\rEndProcedure"));
  moved.AddAfterCurrent(Record("Beta", "", "", "Procedure Beta()\r  Alpha()\rEndProcedure"));
  EXPECT_EQ(NarrowSearch(moved, "beta alpha", SearchProcedures(moved, "beta")).hits,
            (std::vector<SearchHit>{{0, FoundIn::Name, 0}, {1, FoundIn::Name, 0}}));
}

// A list large enough to be searched in parts side by side gives what one
// walk through it would: every hit, in field and list order, each with the
// places of its own words, which a narrowing keystroke starts from.
TEST(ProcedureSearchPartsTest, ALargeListSearchedInPartsGivesTheWholeWalksResult) {
  ProcedureList list;
  std::vector<std::size_t> nameHits;
  std::vector<std::size_t> codeHits;
  for (std::size_t i = 0; i < 20000; ++i) {
    const std::string n = std::to_string(i);
    const bool inName = i % 7 == 0;
    const bool inCode = i % 5 == 0;
    list.AddAfterCurrent(Record(inName ? "Wanted" + n : "Other" + n, "", "",
                                "Procedure P" + n + "()\r" + std::string(i % 13, ' ') +
                                    (inCode ? "Debug wanted" : "Debug other") + "\rEndProcedure"));
    if (inName) nameHits.push_back(i);
    if (inCode && !inName) codeHits.push_back(i);
  }
  const SearchResult found = SearchProcedures(list, "want");
  ASSERT_EQ(found.hits.size(), nameHits.size() + codeHits.size());
  for (std::size_t h = 0; h < found.hits.size(); ++h) {
    const SearchHit& hit = found.hits[h];
    const bool inName = h < nameHits.size();
    ASSERT_EQ(hit.record, inName ? nameHits[h] : codeHits[h - nameHits.size()]) << h;
    ASSERT_EQ(hit.field, inName ? FoundIn::Name : FoundIn::Code) << h;
    ASSERT_EQ(hit.codeLine, inName ? 0 : 2) << h;
    const WordPlace& place = found.places.at(hit.firstPlace);
    const ProcedureRecord& record = list.At(hit.record);
    ASSERT_EQ(place.offset, inName ? 0u : record.Code().find("want")) << h;
  }
  const SearchResult narrowed = NarrowSearch(list, "wanted", found);
  const SearchResult fresh = SearchProcedures(list, "wanted");
  EXPECT_EQ(narrowed.hits, fresh.hits);
  EXPECT_EQ(narrowed.hits.size(), found.hits.size());
}

// A place keeps the next few bytes of its field, and a word typed on that
// still stands there is told from them alone; past them the record is read.
// Each step types on from the one before, and must give what a fresh search
// gives, the words' places too: a word longer than the kept bytes, one that
// ends at their end, and a Windows-1252 umlaut whose next two bytes, which
// lie past them, make it a UTF-8 character instead.
TEST(ProcedureSearchPartsTest, TypingOnPastTheBytesAPlaceKeepsGivesTheFreshResult) {
  const std::string x17(17, 'x');
  ProcedureList list;
  for (const std::string& name :
       {std::string("Calculate_the_total_amount"), std::string("Calculate_the_total_sum"),
        x17 + "\xE4\x80\x80Tail", x17 + "\xE4Tail", x17 + "x\xE4Tail"}) {
    list.AddAfterCurrent(Record(name, "", "", "Procedure " + name + "()\rEndProcedure"));
  }
  const std::vector<std::vector<std::string>> typings = {
      {"c", "calculate_the_total", "calculate_the_total_", "calculate_the_total_a",
       "calculate_the_total_amount"},
      {x17, x17 + "\xC3\xA4", x17 + "\xC3\xA4t"},
      {"x", x17 + "x", x17 + "x\xC3\xA4"},
  };
  const auto placesOf = [](const SearchResult& result) {
    std::vector<std::pair<std::uint32_t, std::size_t>> places;
    for (const SearchHit& hit : result.hits) {
      const WordPlace& place = result.places.at(hit.firstPlace);
      places.emplace_back(place.field, place.offset);
    }
    return places;
  };
  for (const std::vector<std::string>& typing : typings) {
    SearchResult result = SearchProcedures(list, typing.front());
    for (const std::string& query : typing) {
      result = NarrowSearch(list, query, result);
      const SearchResult fresh = SearchProcedures(list, query);
      EXPECT_EQ(result.hits, fresh.hits) << testing::PrintToString(query);
      EXPECT_EQ(placesOf(result), placesOf(fresh)) << testing::PrintToString(query);
    }
  }
}

// Typing on, the first rows of a long list can be shown before the rest is
// searched: they must be the whole search's first rows. Here "art" finds
// every record by its name; "artikel" stands in the names of every third and
// only in the code of the others that are even, whose hits move behind all
// the names: a first row taken as it was found would be wrong.
TEST(ProcedureSearchPartsTest, TheFirstNarrowedHitsAreTheWholeSearchsFirst) {
  ProcedureList list;
  for (int i = 0; i < 300; ++i) {
    const std::string n = std::to_string(i);
    const std::string name = (i % 3 == 0 ? "Artikel" : "Art") + n;
    list.AddAfterCurrent(Record(name, "", "",
                                "Procedure " + name + "()\r" +
                                    (i % 2 == 0 ? "  Artikel()" : "  Other()") + "\rEndProcedure"));
  }
  struct Step {
    const char* previous;
    const char* query;
  };
  for (const Step step : {Step{"art", "artikel"}, Step{"artikel", "artikel1"}, Step{"art", "art"},
                          Step{"art", "artikel99"}}) {
    const SearchResult previous = SearchProcedures(list, step.previous);
    const SearchResult whole = NarrowSearch(list, step.query, previous);
    for (const std::size_t rows : {std::size_t{1}, std::size_t{15}, std::size_t{1000}}) {
      const SearchResult first = FirstNarrowedHits(list, step.query, previous, rows);
      const std::size_t expected = std::min(rows, whole.hits.size());
      ASSERT_EQ(first.hits.size(), expected) << step.query << " " << rows;
      EXPECT_TRUE(std::equal(first.hits.begin(), first.hits.end(), whole.hits.begin()))
          << step.query << " " << rows;
      for (const SearchHit& hit : first.hits) {
        EXPECT_EQ(first.places.at(hit.firstPlace).offset,
                  whole.places
                      .at(whole.hits[static_cast<std::size_t>(&hit - first.hits.data())].firstPlace)
                      .offset);
      }
    }
  }
  // A word added, or changed other than at its end, can bring a hit forward:
  // nothing is sure before the whole search.
  const SearchResult art = SearchProcedures(list, "art");
  EXPECT_TRUE(FirstNarrowedHits(list, "art other", art, 5).hits.empty());
  EXPECT_TRUE(FirstNarrowedHits(list, "kart", art, 5).hits.empty());
}

// The same for a fresh search of a long list: the first hits are those by
// the name; where the names of the first few thousand records hold too few,
// nothing is sure ("other" stands only in codes).
TEST(ProcedureSearchPartsTest, TheFirstHitsOfAFreshSearchAreTheWholeSearchsFirst) {
  ProcedureList list;
  for (int i = 0; i < 6200; ++i) {
    const std::string name = (i % 3 == 0 ? "Artikel" : "Art") + std::to_string(i);
    list.AddAfterCurrent(Record(name, "", "",
                                "Procedure " + name + "()\r" +
                                    (i % 2 == 0 ? "  Artikel()" : "  Other()") + "\rEndProcedure"));
  }
  for (const char* query : {"art", "artikel", "artikel1 proc", "other"}) {
    const SearchResult whole = SearchProcedures(list, query);
    for (const std::size_t rows : {std::size_t{1}, std::size_t{15}, std::size_t{64}}) {
      const SearchResult first = FirstHits(list, query, rows);
      if (std::string_view(query) == "other") {
        EXPECT_TRUE(first.hits.empty());
        continue;
      }
      ASSERT_EQ(first.hits.size(), rows) << query;
      EXPECT_TRUE(std::equal(first.hits.begin(), first.hits.end(), whole.hits.begin())) << query;
      for (const SearchHit& hit : first.hits) {
        EXPECT_TRUE(IsFoundIn(list.At(hit.record), query));
      }
    }
    EXPECT_FALSE(IsFoundIn(list.At(1), "artikel"));
  }
}

TEST(ProcedureSearchHelpersTest, OccurrencesAndLines) {
  const auto places = [](std::string_view text, std::string_view query) {
    std::vector<std::pair<std::size_t, std::size_t>> result;
    for (const WordMatch& match : AllOccurrences(text, query)) {
      result.emplace_back(match.offset, match.length);
    }
    return result;
  };
  using Places = std::vector<std::pair<std::size_t, std::size_t>>;
  // Every place of every word, in text order.
  EXPECT_EQ(places("Procedure A()\r  x = B\rEndProcedure b", "zzz b endp"),
            (Places{{20, 1}, {22, 4}, {35, 1}}));
  // Words that overlap or touch make one mark.
  EXPECT_EQ(places("Artikelpreis", "artikel preis kelp"), (Places{{0, 12}}));
  // An umlaut in Windows-1252 is one byte of the text.
  EXPECT_EQ(places("Gr\xF6\xDF"
                   "e gr\xC3\xB6",
                   "gr\xC3\xB6"),
            (Places{{0, 3}, {6, 4}}));
  EXPECT_EQ(places("abc", ""), Places{});
  EXPECT_EQ(LineOfOffset("a\rb\r\nc\nd", 0), 1);
  EXPECT_EQ(LineOfOffset("a\rb\r\nc\nd", 2), 2);
  EXPECT_EQ(LineOfOffset("a\rb\r\nc\nd", 5), 3);
  EXPECT_EQ(LineOfOffset("a\rb\r\nc\nd", 7), 4);
}

TEST(ProcedureSearchHelpersTest, FastLineCountAgreesWithPlain) {
  std::mt19937 random(11);
  const std::string alphabet = "ab\r\n";
  for (int round = 0; round < 200; ++round) {
    std::string text(random() % 70, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (std::size_t offset = 0; offset <= text.size() + 1; ++offset) {
      ASSERT_EQ(LineOfOffset(text, offset), LineOfOffsetPlain(text, offset))
          << testing::PrintToString(text) << " at " << offset;
    }
  }
}

}  // namespace
}  // namespace quill
