#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "source/SourceLines.h"

namespace quill {

// How the PureBasic IDE keeps a source, as it says with the temp file it hands
// a tool: UTF-8 with a byte order mark, or 8-bit "ASCII" without one, which on
// Windows is the system's code page, Windows-1252 for the German system
// (SourceManagement.pb, SaveProjectSettings: #PB_UTF8 or #PB_Ascii by
// Parser\Encoding).
enum class IdeEncoding { Utf8, EightBit };

// A text to put into a source the IDE keeps in `encoding`, so that it shows as
// written after the IDE loads the file back: text in UTF-8 becomes
// Windows-1252 in an 8-bit source, 8-bit text becomes UTF-8 in a UTF-8 source,
// and ASCII stays. Nothing when UTF-8 text holds a character Windows-1252
// lacks, which an 8-bit source cannot hold.
std::optional<std::string> TextInIdeEncoding(std::string_view text, IdeEncoding encoding);

// The encoding the IDE keeps the source of these lines in: UTF-8 when the
// first line starts with a byte order mark, 8-bit otherwise.
IdeEncoding IdeEncodingOf(const LineList& sourceLines);

// Puts the record's code into `encoding` (TextInIdeEncoding). False, with the
// record as it was, when the encoding has no place for one of its characters.
bool PutCodeInIdeEncoding(ProcedureRecord& record, IdeEncoding encoding);

// Why the procedure `name` does not go into the 8-bit source `file`: one
// text for every program that inserts, so that a person reads the same.
std::string EightBitRefusal(std::string_view name, std::string_view file);

}  // namespace quill
