/*
 * Pairs each caption with its control's size, the main window's as literal numbers that nothing
 * here ties to that window's layout, the dialog buttons' taken from the dialog's own layout.
 */
#include "ui/FixedCaptions.h"

#include "ui/DescriptionDialog.h"

namespace quill {

std::vector<FixedCaption> FixedCaptions() {
  using Kind = FixedCaption::Kind;
  // Worked out for a 350 by 300 dialog, so a change to the layout's button sizes reaches the last
  // two entries without an edit here. The texts are string literals, so their views stay valid
  // after the vector is gone.
  const DescriptionLayout dialog = LayOutDescriptionDialog(350, 300);
  return {
      {Kind::Frame, "Prozeduren", 490, 290},
      {Kind::Label, "Gespeicherte Prozeduren:", 225, 16},
      {Kind::Label, "Prozeduren im Quellcode:", 225, 16},
      {Kind::Button, "Entfernen", 225, 20},
      {Kind::Button, ">>", 20, 16},
      {Kind::Button, "<<", 20, 16},
      {Kind::Frame, "Optionen und Extras", 195, 290},
      {Kind::BorderedLabel, "Prozeduren-Liste:", 185, 16},
      {Kind::Button, "...", 20, 20},
      {Kind::BorderedLabel, "Externe Liste einmischen", 185, 16},
      {Kind::Button, "Mischen", 185, 18},
      {Kind::BorderedLabel, "Prozeduren aus Dateien importieren", 185, 16},
      {Kind::Button, "Importieren", 185, 18},
      {Kind::ColumnTitle, "Name", 150, 0},
      {Kind::ColumnTitle, "Parameter", 300, 0},
      {Kind::ColumnTitle, "Zeilenanzahl", 80, 0},
      {Kind::ColumnTitle, "Beschreibung", 80, 0},
      {Kind::ColumnTitle, "Zeile", 80, 0},
      {Kind::Button, "OK", dialog.okButton.width, dialog.okButton.height},
      {Kind::Button, "Abbrechen", dialog.cancelButton.width, dialog.cancelButton.height},
  };
}

}  // namespace quill
