#include "ui/qt/QtCodeView.h"

#include <algorithm>

#include <QEvent>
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
                        const std::vector<MarkedRange>& marks) {
  bytes_ = std::string(bytes);
  tokens_ = tokens;
  marks_ = marks;
  // The text is converted piece by piece between the places where a span
  // begins or ends, which tells each such byte offset its character position.
  byteOffsets_ = {0, bytes.size()};
  for (const Token& token : tokens) {
    byteOffsets_.push_back(token.offset);
    byteOffsets_.push_back(token.offset + token.length);
  }
  for (const MarkedRange& mark : marks) {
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

  Colour(false);
  setPlainText(shown);
  QTextCursor cursor(document());
  if (marks.empty()) {
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  // The whole mark in view: its end first, then its start, then its line in
  // the middle where the code reaches that far; a line half cut off at the
  // bottom does not count as shown.
  cursor.setPosition(PositionOfByte(marks.front().offset + marks.front().length));
  setTextCursor(cursor);
  ensureCursorVisible();
  cursor.setPosition(PositionOfByte(marks.front().offset));
  setTextCursor(cursor);
  centerCursor();
}

void CodeView::Colour(bool again) {
  const QColor base = palette().color(QPalette::Base);
  const CodeColours colours = CodeColoursFor({static_cast<unsigned char>(base.red()),
                                              static_cast<unsigned char>(base.green()),
                                              static_cast<unsigned char>(base.blue())});
  // Plain code in the set's colour too: the palette's own text colour may not
  // stand out from the mark.
  QPalette text = palette();
  text.setColor(QPalette::Text, ColourOf(colours.Plain()));
  colouring_ = true;
  setPalette(text);
  colouring_ = false;

  // Cut at every token and mark boundary: each piece keeps its token's
  // colour (or the plain one) and gets the mark's background where marked.
  std::vector<int> cuts;
  for (const Token& token : tokens_) {
    cuts.push_back(PositionOfByte(token.offset));
    cuts.push_back(PositionOfByte(token.offset + token.length));
  }
  for (const MarkedRange& mark : marks_) {
    cuts.push_back(PositionOfByte(mark.offset));
    cuts.push_back(PositionOfByte(mark.offset + mark.length));
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::vector<Span> spans;
  std::size_t token = 0;
  std::size_t mark = 0;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const int from = cuts[i];
    const int to = cuts[i + 1];
    while (token < tokens_.size() &&
           PositionOfByte(tokens_[token].offset + tokens_[token].length) <= from) {
      ++token;
    }
    while (mark < marks_.size() &&
           PositionOfByte(marks_[mark].offset + marks_[mark].length) <= from) {
      ++mark;
    }
    const bool inToken = token < tokens_.size() && PositionOfByte(tokens_[token].offset) <= from;
    const bool inMark = mark < marks_.size() && PositionOfByte(marks_[mark].offset) <= from;
    if (!inToken && !inMark) continue;
    Span span{from, to - from, {}};
    span.format.setForeground(
        ColourOf(inToken ? colours.Token(tokens_[token].kind) : colours.Plain()));
    if (inMark) span.format.setBackground(ColourOf(colours.Mark()));
    spans.push_back(span);
  }
  highlighter_->SetSpans(std::move(spans));
  if (again) highlighter_->rehighlight();
}

void CodeView::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && !colouring_) Colour(true);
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

void QtToolkit::CreateCodeView(int control, const Rect& box) {
  AddControl(control, ControlKind::CodeView, new CodeView, box);
}

void QtToolkit::ShowCode(Control& control, std::string_view text, const std::vector<Token>& tokens,
                         const std::vector<MarkedRange>& marks) {
  EventQueue::Quiet quiet(events_);
  static_cast<CodeView*>(control.widget)->ShowCode(text, tokens, marks);
  control.setBytes = std::string(text);
  control.shownText = CurrentText(control);
}

void QtToolkit::SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
                        const std::vector<MarkedRange>& marks) {
  Control* found = FindControl(control);
  if (found == nullptr || found->kind != ControlKind::CodeView) return;
  ShowCode(*found, text, tokens, marks);
}

}  // namespace quill
