/*
 * Qt-backed Dialogs that open over a parent window, which may be set after construction.
 */
#pragma once
#include "platform/dialogs.hpp"

#include <QPointer>
#include <QWidget>

namespace quarn {

class QtDialogs final : public Dialogs {
 public:
  void setParentWindow(QWidget* window) { parent_ = window; }
  std::optional<QString> saveFile(const QString& title, const FileFilter& filter, const QString& suggestedName,
                                  const QString& startFolder = QString()) override;
  std::optional<QString> openFile(const QString& title, const FileFilter& filter, const QString& startFolder = QString()) override;

 private:
  // QPointer becomes null when the window is destroyed, so later dialogs open without a parent.
  QPointer<QWidget> parent_;
};

}  // namespace quarn
