#pragma once

#include <string>
#include <string_view>

namespace quill::cli {

// Where a template stood in the IDE's template tree goes into its record's
// description as the trailer line "Ordner: <Ordner/Unterordner>"
// (library/DescriptionTrailer.h), the folder names joined by "/"; the IDE
// tools write the same line, so the folders of the library build on it.

// The description with the trailer line for `folder` ("" for none) after it,
// line breaks CR LF as a description keeps them.
std::string WithFolderLine(std::string_view description, std::string_view folder);

// The folder a description's trailer line names, "" when it has none; `rest`
// is the description without that line. Lists written by earlier versions
// parted the line from the text by an empty line, which goes with it.
std::string FolderOfDescription(std::string_view description, std::string& rest);

}  // namespace quill::cli
