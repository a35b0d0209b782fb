// Reads arbitrary bytes as the PureBasic IDE's code-template file. Whatever
// it holds, the reader never crashes; the entries it gives, written by the
// program's writer, read back as the same entries, and that file written
// again is byte for byte the file it was read from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "cli/TemplatesFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<cli::TemplateEntry> entries;
  if (!cli::ParseTemplatesFile(bytes, entries)) return 0;
  const std::string written = cli::EncodeTemplatesFile(entries, "\n");
  std::vector<cli::TemplateEntry> reread;
  FUZZ_CHECK(cli::ParseTemplatesFile(written, reread));
  FUZZ_CHECK(cli::EncodeTemplatesFile(reread, "\n") == written);
  return 0;
}
