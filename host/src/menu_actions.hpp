#pragma once
// What a chosen menu item does: five ids the host handles, every other goes to the page.
#include "interface_language.hpp"
#include "page_calls.hpp"
#include "platform/message_box.hpp"
#include "platform/shell.hpp"
#include "update_service.hpp"

namespace quarn {

class MenuActions {
 public:
  MenuActions(Shell& shell, MessageBox& messages, PageCalls& page, UpdateService& updates,
              const InterfaceLanguage& language, QString websiteRoot)
      : shell_(shell),
        messages_(messages),
        page_(page),
        updates_(updates),
        language_(language),
        websiteRoot_(std::move(websiteRoot)) {}

  void handle(const QString& id);

 private:
  Shell& shell_;
  MessageBox& messages_;
  PageCalls& page_;
  UpdateService& updates_;
  const InterfaceLanguage& language_;
  QString websiteRoot_;
};

QString aboutText(const QString& websiteRoot, const InterfaceLanguage& language);

}  // namespace quarn
