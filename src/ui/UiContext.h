#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/Session.h"
#include "library/ProcedureSearch.h"
#include "ui/TextLimits.h"
#include "ui/Toolkit.h"

namespace quill {

// What the search window holds while it is open.
struct SearchWindowState {
  bool open = false;
  // The results on show (never null), the field's text they were found for,
  // and the last few searches of this library (newest last), so that taking
  // a letter back costs no new search. Shared, not copied: a result of a
  // large list holds a few bytes for each of tens of thousands of hits.
  std::shared_ptr<const SearchResult> result = std::make_shared<const SearchResult>();
  std::string resultText;
  std::vector<std::shared_ptr<const SearchResult>> recent;
  // The client size the controls were last laid out for.
  int laidOutWidth = 0;
  int laidOutHeight = 0;
  // Where the window stood at the last wait while it was not minimised.
  WindowPlace lastPlace;
  // The record and query the preview shows; -1 for none.
  int previewRecord = -1;
  std::string previewQuery;
  // The record whose called procedures the line under the preview names.
  int calledRecord = -1;
};

// What every operation of the user interface works on: the run's state and
// the windowing layer it shows it through.
struct UiContext {
  UiContext(Session& runSession, Toolkit& windowing) : session(runSession), toolkit(windowing) {}

  Session& session;
  Toolkit& toolkit;
  SearchWindowState search;
  // The window in which the action being handled started: it owns the
  // action's questions and gets the activation back after a dialog.
  int actionWindow = 0;
  // An event that a look for typing took out of the toolkit before its turn
  // (TakeTypingThatArrived); the event loop handles it next.
  std::optional<Event> heldEvent;
  // The IDE's picker: the search window alone, without the main window; the
  // hit chosen for the source waits here for the picker to insert it (-1:
  // none).
  bool picking = false;
  int pickedRecord = -1;
};

}  // namespace quill
