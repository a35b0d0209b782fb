#pragma once

#include <string>
#include <string_view>

namespace quill::cli {

// Where a template stood in the IDE's template tree goes into its record's
// description as a trailer line "Ordner: <Ordner/Unterordner>", the folder
// names joined by "/", after an empty line that ends the description's own
// text; the folders of the library build on the same line.
inline constexpr std::string_view kFolderTrailer = "Ordner: ";

// The description with the trailer line for `folder` ("" for none) after it,
// line breaks CR LF as a description keeps them.
std::string WithFolderLine(std::string_view description, std::string_view folder);

// The folder a description's trailer line names, "" when it has none; `rest`
// is the description without the line (and without the empty line before it).
std::string FolderOfDescription(std::string_view description, std::string& rest);

}  // namespace quill::cli
