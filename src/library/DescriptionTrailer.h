#pragma once

#include <string>
#include <string_view>

namespace quill {

// A description may end in trailer lines that say where its procedure came
// from: "Herkunft: <file>, Zeile <N>" (written by an import) and "Ordner:
// <folder>" (written by the IDE tools), in that order, each on a line of its
// own after the text the person wrote. The lines are separated by CR LF, as
// the description dialog gives them (a lone LF is taken as well).
struct DescriptionTrailer {
  // The description without its trailer lines (and without the line break
  // before them).
  std::string_view text;
  // What follows "Herkunft: " and "Ordner: "; empty when the line is absent.
  std::string_view origin;
  std::string_view folder;
  bool hasOrigin = false;
  bool hasFolder = false;
};

inline constexpr std::string_view kOriginPrefix = "Herkunft: ";
inline constexpr std::string_view kFolderPrefix = "Ordner: ";

// Splits the trailer lines off the description's end.
DescriptionTrailer SplitDescriptionTrailer(std::string_view description);

// The description made of `text` and the trailer lines whose values are not
// empty, joined by CR LF.
std::string JoinDescriptionTrailer(std::string_view text, std::string_view origin,
                                   std::string_view folder);

// The description with its "Herkunft:" line set to `origin` (its other parts
// kept); with its "Ordner:" line set to `folder`.
std::string WithOrigin(std::string_view description, std::string_view origin);
std::string WithFolder(std::string_view description, std::string_view folder);

// False for a description that is empty or holds only trailer lines: where it
// matters whether a procedure is described, trailer lines are no description.
bool HasDescriptionText(std::string_view description);

}  // namespace quill
