// Writes a generated PureBasic source for measurements outside the benchmark
// programs (bench/compare):
//   quillstash-bench-source FILE [--megabytes N] [--procedures N]
//                           [--min-lines N] [--max-lines N] [--lf] [--seed N]
//                           [--distinct-names N]
// Prints the file's size, lines and procedures. With --list-records N it
// writes a procedure list of N records instead (names of 8 to 40 bytes, codes
// of 1 to 4 KB, every second one described: the benchmarks' library).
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
  using namespace quill::bench;
  // An option where the file's name belongs ("--help") is never taken as a
  // name: the file would be written where the person looks for the usage.
  const bool nameIsAnOption = argc >= 2 && argv[1][0] == '-';
  if (argc < 2 || nameIsAnOption) {
    std::cerr << "usage: quillstash-bench-source FILE [--megabytes N] [--procedures N] "
                 "[--min-lines N] [--max-lines N] [--lf] [--seed N] [--distinct-names N] "
                 "[--list-records N]\n";
    return 2;
  }
  SourceShape shape;
  std::size_t listRecords = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--lf") {
      shape.lineEnd = LineEnd::Lf;
      continue;
    }
    std::size_t value = 0;
    if (i + 1 >= argc || !ReadNumber(argv[i + 1], value)) {
      std::cerr << "quillstash-bench-source: " << option << " needs a number\n";
      return 2;
    }
    ++i;
    if (option == "--megabytes") {
      shape.targetBytes = value * 1024 * 1024;
    } else if (option == "--procedures") {
      shape.procedureCount = value;
    } else if (option == "--min-lines") {
      shape.minProcedureLines = static_cast<int>(value);
    } else if (option == "--max-lines") {
      shape.maxProcedureLines = static_cast<int>(value);
    } else if (option == "--seed") {
      shape.seed = value;
    } else if (option == "--list-records") {
      listRecords = value;
    } else if (option == "--distinct-names") {
      shape.distinctNames = value;
    } else {
      std::cerr << "quillstash-bench-source: unknown option " << option << "\n";
      return 2;
    }
  }
  if (listRecords > 0) {
    quill::ProcedureList list;
    list.Assign(GenerateLibraryRecords(listRecords, shape.seed));
    const std::string bytes = quill::EncodeProcedureList(list);
    WriteBytes(argv[1], bytes);
    std::cout << bytes.size() << " bytes, " << list.Count() << " records\n";
    return 0;
  }
  if (shape.targetBytes == 0 && shape.procedureCount == 0) shape.targetBytes = 1024 * 1024;
  if (shape.minProcedureLines < 3 || shape.maxProcedureLines < shape.minProcedureLines) {
    std::cerr << "quillstash-bench-source: need 3 <= --min-lines <= --max-lines\n";
    return 2;
  }

  const GeneratedSource source = GenerateSource(shape);
  WriteBytes(argv[1], source.bytes);
  std::cout << source.bytes.size() << " bytes, " << source.lines << " lines, " << source.procedures
            << " procedures\n";
  return 0;
}
