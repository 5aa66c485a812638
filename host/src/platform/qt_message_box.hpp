/*
 * Qt-backed MessageBox whose parent window is held by QPointer, so a destroyed window leaves its
 * boxes unparented.
 */
#pragma once
#include "platform/message_box.hpp"

#include <QPointer>
#include <QWidget>

namespace quarn {

class QtMessageBox final : public MessageBox {
 public:
  void setParentWindow(QWidget* window) { parent_ = window; }
  void inform(const QString& title, const QString& text) override;
  bool confirm(const QString& title, const QString& text) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace quarn
