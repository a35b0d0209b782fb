#pragma once

#include <string>
#include <string_view>

namespace quill {

// What a raw Windows command line says after the program's own name, as it
// stands, so that a launcher hands its words on to the program it starts
// exactly as it got them: the name runs to its closing double quote when it
// begins with one, else to the first space or tab; the blanks after it go.
std::string_view ArgumentsAfterProgramName(std::string_view commandLine);

// The command line that starts `program` with those arguments.
std::string CommandLineFor(std::string_view program, std::string_view arguments);

}  // namespace quill
