#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// The platform's folder separator: '/', or '\\' on Windows.
extern const char kFolderSeparator;

// The longest path, in bytes, that the platform lets a program name (PATH_MAX
// on Linux, the extended-length limit on Windows). A longer text is no path.
extern const std::size_t kLongestPath;

// True for a character that separates folders in the platform's paths (on
// Windows both '\\' and '/').
bool IsFolderSeparator(char character);

// The text up to and including the last separator; "" when there is none. A
// double quote at the start is skipped, and the result ends before any double
// quote it contains.
std::string FolderPart(std::string_view path, char separator = kFolderSeparator);

// The text after the last separator (the whole text, less a leading double
// quote, when there is none); it ends before the first double quote it holds.
std::string FileNamePart(std::string_view path, char separator = kFolderSeparator);

// True for a path that names a file independently of any current folder.
bool IsAbsolutePath(std::string_view path);

// A relative path names a file below `programDir`; absolute and empty paths are
// returned as they are.
std::string ResolvePath(std::string_view programDir, std::string_view path);

// The process's working folder, ending in the separator; "" when it cannot be
// told.
std::string WorkingFolder();

// The folder that holds `path`, with its trailing separator ("" when the path
// has no separator); unlike FolderPart it gives quotes no meaning.
std::string ParentFolder(std::string_view path);

}  // namespace quill
