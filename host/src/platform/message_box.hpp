#pragma once
// Native message boxes: the about box and the page's alert and confirm.
#include <QString>

namespace quarn {

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  virtual void inform(const QString& title, const QString& text) = 0;
  // True when the user chose OK.
  virtual bool confirm(const QString& title, const QString& text) = 0;
};

}  // namespace quarn
