#pragma once

#include "cli/TemplatesFile.h"
#include "app/Session.h"

namespace quill::cli {

// A library record as a template at level 0: the record's name, its code and
// its description as the comment. The file is UTF-8, so the texts are
// converted by the display rule; every line break becomes one LF.
TemplateEntry TemplateFromRecord(const ProcedureRecord& record);

// True when the IDE would lose spaces of this template on reading: its values
// are trimmed, so a code, comment or name that begins or ends with a space
// does not come back as it was.
bool LosesSpacesOnReading(const TemplateEntry& entry);

// A template as a library record: its name, its whole code (lines joined by
// CR), its comment as the description (line breaks CR LF), and the parameters
// that the scanner cuts from the code's first opening line (the name too, when
// the template has none). False when the code holds no opening line; `scratch`
// is used for the scan and its lists are overwritten.
bool RecordFromTemplate(Session& scratch, const TemplateEntry& entry, ProcedureRecord& record);

}  // namespace quill::cli
