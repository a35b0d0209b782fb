#pragma once

#include <string_view>
#include <vector>

#include "app/Session.h"
#include "cli/TemplatesFile.h"

namespace quill::cli {

// A library record as a template at level 0: the record's name, its code and
// its description as the comment. The file is UTF-8, so the texts are
// converted by the display rule; every line break becomes one LF.
TemplateEntry TemplateFromRecord(const ProcedureRecord& record);

// True when the IDE would lose spaces of this template on reading: its values
// are trimmed, so a code, comment or name that begins or ends with a space
// does not come back as it was.
bool LosesSpacesOnReading(const TemplateEntry& entry);

// A template as library records, named as PureBasic knows them, so that the
// word under the IDE's cursor finds them: for one procedure in its code a
// record of the procedure's name and parameters (the scanner's cut of its
// opening line) with the whole code; for several, one record each with that
// procedure's lines; for none, a record named by the template's label with
// the whole code. Code lines are joined by CR. The description is the
// template's comment (line breaks CR LF), after the label when that is not the
// record's name, and `folder`, the template's place in the IDE's tree, as its
// trailer line. `scratch` is used for the scan and its lists are overwritten.
// The PureBasic reading (`syntax`) finds the procedures as it finds them in a
// source (also those of a module, named "M::Name"); where it finds none, the
// template is read as the strict reading reads it.
std::vector<ProcedureRecord> RecordsFromTemplate(Session& scratch, const TemplateEntry& entry,
                                                 std::string_view folder,
                                                 Syntax syntax = Syntax::Strict);

}  // namespace quill::cli
