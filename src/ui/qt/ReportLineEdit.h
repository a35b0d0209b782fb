#pragma once

#include <functional>
#include <utility>

#include <QKeyEvent>
#include <QLineEdit>

#include "ui/Toolkit.h"

namespace quill {

// A single-line text field that reports Enter (as Activated) and Down (as
// DownKey) through `report`; Qt's own field does nothing with either.
class ReportLineEdit final : public QLineEdit {
 public:
  using Report = std::function<void(ControlEventType)>;
  explicit ReportLineEdit(Report report) : report_(std::move(report)) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
      report_(ControlEventType::Activated);
      event->accept();
      return;
    }
    if (plain && event->key() == Qt::Key_Down) {
      report_(ControlEventType::DownKey);
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }

 private:
  Report report_;
};

}  // namespace quill
