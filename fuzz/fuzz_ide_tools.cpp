// Reads arbitrary bytes as the PureBasic IDE's tools file and adds the
// program's tools to it. Whatever it holds, the reader never crashes; a file
// it takes keeps every one of its bytes in front of or around the new tools,
// and adding the same tools once more to the result is taken too and changes
// nothing further: the groups of a tool of the same menu name are replaced
// where they stand.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "cli/IdeTools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto tools =
      cli::QuillstashIdeTools({"/usr/bin/quillstash-cli", "/usr/bin/quillstash", "/l.proc"});
  std::string updated;
  std::string problem;
  if (cli::AddIdeTools(bytes, tools, updated, problem) != cli::IdeToolsEdit::Done) {
    FUZZ_CHECK(!problem.empty());
    return 0;
  }
  FUZZ_CHECK(problem.empty());
  std::string again;
  FUZZ_CHECK(cli::AddIdeTools(updated, tools, again, problem) == cli::IdeToolsEdit::Done);
  FUZZ_CHECK(again == updated);
  return 0;
}
