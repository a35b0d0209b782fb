/*
 * Tells the user what strict reading left out of the source; the start-up variant works out the
 * skips from the loaded lines and hands them to the general one, which decides on the file count
 * and asks.
 */
#include "app/StrictSkipsNotice.h"

#include "platform/Prompts.h"

namespace quill {

void TellStrictSkipsOf(Session& session, const StrictSkips& skips) {
  if (session.SourceSyntax != Syntax::Strict || !session.TellStrictSkips || skips.files == 0) {
    return;
  }
  AskUser(session.dialogs, "Hinweis",
          StrictSkipsText(skips,
                          "\r\rSie werden gelesen, wenn \"PureBasic-Regeln beim Lesen\" im "
                          "Kontextmenü der Quellcode-Liste eingeschaltet ist. "
                          "\"TellStrictSkips=0\" in der Gruppe [Options] von Quillstash.ini "
                          "schaltet diesen Hinweis ab."),
          Buttons::Ok, Icon::Information);
}

void TellStrictSkipsAtStart(Session& session, std::size_t strictFound, bool strictStopped) {
  // Tested here as well, so that the lines are not gone through for a notice that would not be
  // shown.
  if (session.SourceSyntax != Syntax::Strict || !session.TellStrictSkips) return;
  TellStrictSkipsOf(session, StrictSkipsOfLines(session.SourceLines, strictFound, strictStopped));
}

}  // namespace quill
