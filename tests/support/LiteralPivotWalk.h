#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "library/NameConflicts.h"
#include "library/ProcedureRecord.h"
#include "library/TextQueries.h"

namespace quill::test {

// The duplicate-name pass walked step by step with nothing but the list's own
// operations: quadratic, and the yardstick that the tests, the fuzzer and the
// benchmarks hold the fast pass to. The counter is kept as decimal text, so
// that no numbered tail is too long for it.
inline std::string DecimalPlusOne(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  std::string number(first == std::string_view::npos ? std::string_view{} : digits.substr(first));
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return number;
    }
    *digit = '0';
  }
  return "1" + number;
}

inline void ResolveDuplicateNamesLiterally(ProcedureList& list) {
  list.ResetPosition();
  while (list.MoveNext()) {
    const std::ptrdiff_t pivot = list.CurrentIndex();
    std::string n = "1";
    while (list.MoveNext()) {
      ProcedureRecord& record = list.Current();
      if (record.Name != list.At(static_cast<std::size_t>(pivot)).Name) continue;
      const std::size_t p = CounterUnderscore(record.Name);
      std::string base = record.Name;
      if (p != 0) {
        const std::string tail = TextFrom(record.Name, p + 1);
        if (IsAllDigits(tail) == 1) n = DecimalPlusOne(tail);
        base = record.Name.substr(0, p - 1);
      }
      record.Name = base + "_" + n;
      n = DecimalPlusOne(n);
    }
    list.MakeCurrent(pivot);
  }
}

}  // namespace quill::test
