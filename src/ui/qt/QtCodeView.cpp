#include "ui/qt/QtCodeView.h"

#include <algorithm>

#include <QFontDatabase>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "ui/CodeColours.h"
#include "ui/qt/QtToolkit.h"
#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

QColor ColourOf(Rgb rgb) {
  return {rgb.red, rgb.green, rgb.blue};
}

struct Span {
  int start = 0;
  int length = 0;
  QTextCharFormat format;
};

}  // namespace

// Paints the spans of the whole text into each block as Qt lays it out.
class CodeHighlighter : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

  void SetSpans(std::vector<Span> spans) { spans_ = std::move(spans); }

 protected:
  void highlightBlock(const QString& text) override {
    const int blockStart = currentBlock().position();
    const int blockEnd = blockStart + static_cast<int>(text.size());
    const auto first = std::lower_bound(
        spans_.begin(), spans_.end(), blockStart,
        [](const Span& span, int position) { return span.start + span.length <= position; });
    for (auto span = first; span != spans_.end() && span->start < blockEnd; ++span) {
      const int from = std::max(span->start, blockStart);
      const int to = std::min(span->start + span->length, blockEnd);
      if (to > from) setFormat(from - blockStart, to - from, span->format);
    }
  }

 private:
  std::vector<Span> spans_;  // ordered, not overlapping
};

CodeView::CodeView(QWidget* parent)
    : QPlainTextEdit(parent), highlighter_(new CodeHighlighter(document())) {
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Read-only text still takes the keyboard focus, so that it can be scrolled.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

int CodeView::PositionOfByte(std::size_t offset) const {
  const auto at = std::lower_bound(byteOffsets_.begin(), byteOffsets_.end(), offset);
  if (at == byteOffsets_.end()) return positions_.empty() ? 0 : positions_.back();
  return positions_[static_cast<std::size_t>(at - byteOffsets_.begin())];
}

void CodeView::ShowCode(std::string_view bytes, const std::vector<Token>& tokens,
                        MarkedRange mark) {
  // The text is converted piece by piece between the places where a span
  // begins or ends, which tells each such byte offset its character position.
  byteOffsets_ = {0, bytes.size()};
  for (const Token& token : tokens) {
    byteOffsets_.push_back(token.offset);
    byteOffsets_.push_back(token.offset + token.length);
  }
  if (mark.length > 0) {
    byteOffsets_.push_back(mark.offset);
    byteOffsets_.push_back(mark.offset + mark.length);
  }
  std::sort(byteOffsets_.begin(), byteOffsets_.end());
  byteOffsets_.erase(std::unique(byteOffsets_.begin(), byteOffsets_.end()), byteOffsets_.end());
  std::erase_if(byteOffsets_, [&](std::size_t offset) { return offset > bytes.size(); });

  QString shown;
  positions_.assign(byteOffsets_.size(), 0);
  for (std::size_t i = 0; i < byteOffsets_.size(); ++i) {
    positions_[i] = static_cast<int>(shown.size());
    if (i + 1 < byteOffsets_.size()) {
      shown += DisplayText(bytes.substr(byteOffsets_[i], byteOffsets_[i + 1] - byteOffsets_[i]));
    }
  }
  // One character per line end keeps the positions: a CR becomes a line
  // break, the LF of a CR LF pair an empty one (code keeps CR alone).
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));

  std::vector<Span> spans;
  for (const Token& token : tokens) {
    Span span;
    span.start = PositionOfByte(token.offset);
    span.length = PositionOfByte(token.offset + token.length) - span.start;
    span.format.setForeground(ColourOf(TokenColour(token.kind)));
    spans.push_back(span);
  }
  if (mark.length > 0) {
    // The mark may lie across tokens: it cuts them into pieces that keep their
    // colour and get the mark's background.
    const int markStart = PositionOfByte(mark.offset);
    const int markEnd = PositionOfByte(mark.offset + mark.length);
    std::vector<Span> cut;
    int covered = markStart;
    const auto addMark = [&](int from, int to, const QTextCharFormat& base) {
      if (to <= from) return;
      Span piece{from, to - from, base};
      piece.format.setBackground(ColourOf(kMarkBackground));
      cut.push_back(piece);
    };
    QTextCharFormat plain;
    plain.setForeground(ColourOf(kPlainCodeColour));
    for (const Span& span : spans) {
      const int end = span.start + span.length;
      if (end <= markStart || span.start >= markEnd) {
        cut.push_back(span);
        continue;
      }
      if (span.start < markStart) cut.push_back({span.start, markStart - span.start, span.format});
      addMark(covered, std::max(covered, span.start), plain);
      addMark(std::max(span.start, markStart), std::min(end, markEnd), span.format);
      covered = std::min(end, markEnd);
      if (end > markEnd) cut.push_back({markEnd, end - markEnd, span.format});
    }
    addMark(covered, markEnd, plain);
    std::sort(cut.begin(), cut.end(),
              [](const Span& a, const Span& b) { return a.start < b.start; });
    spans = std::move(cut);
  }

  highlighter_->SetSpans(std::move(spans));
  setPlainText(shown);
  QTextCursor cursor(document());
  cursor.setPosition(mark.length > 0 ? PositionOfByte(mark.offset) : 0);
  setTextCursor(cursor);
  centerCursor();
  if (mark.length == 0) ensureCursorVisible();
}

QTextCharFormat CodeView::FormatAt(int position) const {
  const QTextBlock block = document()->findBlock(position);
  if (!block.isValid()) return {};
  const int inBlock = position - block.position();
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (inBlock >= range.start && inBlock < range.start + range.length) return range.format;
  }
  return {};
}

void QtToolkit::CreateCodeView(int control, int x, int y, int width, int height) {
  AddControl(control, ControlKind::CodeView, new CodeView, x, y, width, height);
}

void QtToolkit::ShowCode(Control& control, std::string_view text, const std::vector<Token>& tokens,
                         MarkedRange mark) {
  EventQueue::Quiet quiet(events_);
  static_cast<CodeView*>(control.widget)->ShowCode(text, tokens, mark);
  control.setBytes = std::string(text);
  control.shownText = CurrentText(control);
}

void QtToolkit::SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
                        MarkedRange mark) {
  Control* found = FindControl(control);
  if (found == nullptr || found->kind != ControlKind::CodeView) return;
  ShowCode(*found, text, tokens, mark);
}

}  // namespace quill
