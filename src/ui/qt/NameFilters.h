#pragma once

#include <string_view>

#include <QStringList>

namespace quill {

// Qt's name filters for a requester filter "label|pattern|label|pattern".
// Qt takes a filter's patterns from the last "(...)" of its text, so each
// entry is the label followed by its patterns in parentheses; a dialog with
// HideNameFilterDetails shows the label alone. Patterns separated by ";" are
// separated by spaces, and "*.*", which on Windows matches every file, becomes
// "*". A label without a pattern is dropped.
QStringList NameFilters(std::string_view filter);

}  // namespace quill
