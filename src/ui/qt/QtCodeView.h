#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include "ui/Toolkit.h"

namespace quill {

class CodeHighlighter;

// A read-only view of PureBasic code: fixed-pitch, no wrapping, each token in
// its kind's colour (CodeColours.h) and the found texts on the mark colour.
class CodeView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CodeView(QWidget* parent = nullptr);

  // Shows the code (each CR, LF or CR LF a line break) in the colours for the
  // palette's background, scrolled so that the first mark's line is whole in
  // view; shown again in the new colours when the palette changes.
  void ShowCode(std::string_view bytes, const std::vector<Token>& tokens,
                const std::vector<MarkedRange>& marks);
  // The format painted at the character `position` of the shown text.
  QTextCharFormat FormatAt(int position) const;
  // The character position where the byte `offset` of the last code shown begins.
  int PositionOfByte(std::size_t offset) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Sets the colours of the palette's set; paints the text shown again when
  // `again`, otherwise the next text set is painted in them.
  void Colour(bool again);

  CodeHighlighter* highlighter_;
  // The last code shown, for showing it again in another palette's colours.
  std::string bytes_;
  std::vector<Token> tokens_;
  std::vector<MarkedRange> marks_;
  bool colouring_ = false;
  std::vector<std::size_t> byteOffsets_;  // the boundaries of the last code
  std::vector<int> positions_;            // their character positions
};

}  // namespace quill
