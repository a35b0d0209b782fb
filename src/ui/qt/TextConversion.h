#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <QString>

namespace quill {

// Our texts are bytes: UTF-8 from this program and from Linux files,
// Windows-1252 from files written on Windows. On screen, every valid UTF-8
// sequence shows as itself and every other byte as its Windows-1252 character,
// so both kinds of file show their umlauts.
QString DisplayText(std::string_view bytes);

// A window title: DisplayText, with a "[*]" shown as written (Qt would take
// it for its mark of unsaved changes).
QString WindowTitleText(std::string_view bytes);

// What the user sees or typed, back as our bytes: UTF-8, without NUL
// characters (our texts hold none).
std::string TextFromDisplay(const QString& text);

// The longest start of `bytes` that is at most `maxBytes` long and does not
// end inside a valid UTF-8 sequence or between the CR and LF of a line break.
std::string_view CutAtCharacter(std::string_view bytes, std::size_t maxBytes);

// Line breaks for a multi-line field: CR LF, a lone CR and a lone LF each
// become one "\n" for display...
std::string LineBreaksForDisplay(std::string_view text);
// ...and every "\n" comes back as CR LF.
std::string LineBreaksFromDisplay(std::string_view text);

}  // namespace quill
