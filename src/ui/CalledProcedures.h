#pragma once

#include <cstddef>
#include <vector>

#include "library/ProcedureRecord.h"
#include "ui/UiContext.h"

namespace quill {

// Where a copy goes: the question names what the other side lacks.
enum class CopyTarget { Source, Library };

// The records of the list a copy comes from that go along, in the order they
// are to be placed: the procedures it calls that the target lacks (callees
// before callers), then the procedure itself, last. Empty when the person
// chose "Abbrechen": then nothing is copied.
using RecordsToCopy = std::vector<std::size_t>;

// Before record `index` of `from` is copied into `target`: when its code
// calls procedures of `from` that `target` lacks, and the question is not
// switched off (AskForCalledProcedures), asks "Mit einfügen?" (or "Mit
// speichern?") with Ja (the default), Nein and Abbrechen. Ja takes them
// along, Nein and a switched-off question the procedure alone.
RecordsToCopy AskForCalledProcedures(UiContext& ui, const ProcedureList& from, std::size_t index,
                                     const ProcedureList& target, CopyTarget where);

}  // namespace quill
