#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quill {

// The bytes of a file read once into memory, shared by every text that views
// into them; they live as long as the last such text.
using SharedBytes = std::shared_ptr<const std::string>;

// A text that is either a view into shared file bytes (what a reader of a
// large file hands out, so that a record's text is not a second copy of the
// file) or a string of its own (what an edit makes). Readers see the same
// bytes either way; an edit first takes a copy of its own.
class StoredText {
 public:
  StoredText() = default;
  // A text of its own; implicit, so that a string can be given where a
  // StoredText is taken.
  StoredText(std::string text) : own_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  StoredText(const char* text) : own_(text) {}             // NOLINT(google-explicit-constructor)
  // A view into the bytes that `owner` keeps (a SharedBytes, or a file's
  // mapping), which `view` must lie within.
  StoredText(std::shared_ptr<const void> owner, std::string_view view)
      : bytes_(std::move(owner)), view_(view) {}

  std::string_view View() const { return bytes_ ? view_ : std::string_view(own_); }

  // The text as a string of its own, for an edit in place (its room is kept
  // from one edit to the next).
  std::string& Edit() {
    if (bytes_) {
      own_.assign(view_);
      bytes_.reset();
      view_ = {};
    }
    return own_;
  }

  // Whether the text views into shared bytes rather than holding its own.
  bool IsView() const { return bytes_ != nullptr; }

  friend bool operator==(const StoredText& a, const StoredText& b) { return a.View() == b.View(); }

 private:
  std::string own_;
  std::shared_ptr<const void> bytes_;
  std::string_view view_;
};

}  // namespace quill
