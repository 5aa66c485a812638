/*
 * Message boxes shown modally over the window given through setParentWindow, or without a parent
 * when none is set.
 */
#include "platform/qt_message_box.hpp"

#include <QMessageBox>

namespace quarn {

void QtMessageBox::inform(const QString& title, const QString& text) {
  QMessageBox::information(parent_, title, text);
}

// OK is the default button; any other way out answers false.
bool QtMessageBox::confirm(const QString& title, const QString& text) {
  return QMessageBox::question(parent_, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                               QMessageBox::Ok) == QMessageBox::Ok;
}

}  // namespace quarn
