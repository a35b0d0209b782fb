/*
 * Hands out the version text that the build defines as QUILLSTASH_VERSION.
 */
#include "cli/Commands.h"

#ifndef QUILLSTASH_VERSION
#error "QUILLSTASH_VERSION must be defined by the build"
#endif

namespace quill::cli {

std::string_view ProgramVersion() {
  return QUILLSTASH_VERSION;
}

}  // namespace quill::cli
