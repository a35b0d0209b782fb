// Writes a procedure-list file at the format's limit for measurements outside
// the benchmark programs (bench/compare-list): the records of
// GenerateLibraryRecords, 32,767 of them by default (about 80 MB).
//   quillstash-bench-list FILE [--records N] [--seed N]
// Prints the file's size and its number of records.
#include <charconv>
#include <iostream>
#include <string_view>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "library/ProcedureListFile.h"

namespace {

bool ReadNumber(std::string_view text, std::size_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quill;
  // An option where the file's name belongs ("--help") is never taken as a
  // name: the file would be written where the person looks for the usage.
  const bool nameIsAnOption = argc >= 2 && argv[1][0] == '-';
  if (argc < 2 || nameIsAnOption) {
    std::cerr << "usage: quillstash-bench-list FILE [--records N] [--seed N]\n";
    return 2;
  }
  std::size_t records = 32767;
  std::size_t seed = 3;
  for (int i = 2; i < argc; i += 2) {
    const std::string_view option = argv[i];
    std::size_t value = 0;
    if (i + 1 >= argc || !ReadNumber(argv[i + 1], value)) {
      std::cerr << "quillstash-bench-list: " << option << " needs a number\n";
      return 2;
    }
    if (option == "--records") {
      records = value;
    } else if (option == "--seed") {
      seed = value;
    } else {
      std::cerr << "quillstash-bench-list: unknown option " << option << "\n";
      return 2;
    }
  }
  ProcedureList list;
  list.Assign(bench::GenerateLibraryRecords(records, seed));
  const std::string bytes = EncodeProcedureList(list);
  bench::WriteBytes(argv[1], bytes);
  std::cout << bytes.size() << " bytes, " << list.Count() << " records\n";
  return 0;
}
