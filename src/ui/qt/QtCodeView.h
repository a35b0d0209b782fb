#pragma once

#include <string_view>
#include <vector>

#include <QPlainTextEdit>
#include <QTextCharFormat>

#include "ui/Toolkit.h"

namespace quill {

class CodeHighlighter;

// A read-only view of PureBasic code: fixed-pitch, no wrapping, each token in
// its kind's colour (CodeColours.h) and the found text on the mark colour.
class CodeView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CodeView(QWidget* parent = nullptr);

  // Shows the code (each CR, LF or CR LF a line break), scrolled so that the
  // mark's line is in view.
  void ShowCode(std::string_view bytes, const std::vector<Token>& tokens, MarkedRange mark);
  // The format painted at the character `position` of the shown text.
  QTextCharFormat FormatAt(int position) const;
  // The character position where the byte `offset` of the last code shown begins.
  int PositionOfByte(std::size_t offset) const;

 private:
  CodeHighlighter* highlighter_;
  std::vector<std::size_t> byteOffsets_;  // the boundaries of the last code
  std::vector<int> positions_;            // their character positions
};

}  // namespace quill
