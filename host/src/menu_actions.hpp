#pragma once
// What a chosen menu item does: five ids the host handles, every other goes to the page.
#include "page_calls.hpp"
#include "platform/message_box.hpp"
#include "platform/shell.hpp"
#include "update_service.hpp"

namespace quarn {

class MenuActions {
 public:
  MenuActions(Shell& shell, MessageBox& messages, PageCalls& page, UpdateService& updates, QString websiteRoot)
      : shell_(shell), messages_(messages), page_(page), updates_(updates), websiteRoot_(std::move(websiteRoot)) {}

  void handle(const QString& id);

 private:
  Shell& shell_;
  MessageBox& messages_;
  PageCalls& page_;
  UpdateService& updates_;
  QString websiteRoot_;
};

QString aboutText(const QString& websiteRoot);

}  // namespace quarn
