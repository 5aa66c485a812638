#pragma once
// File dialogs whose title and filter name are in the interface language; the
// dialog's own buttons and labels come from Qt's translations.
#include "interface_language.hpp"
#include "platform/dialogs.hpp"

namespace quarn {

class LocalizedDialogs final : public Dialogs {
 public:
  LocalizedDialogs(Dialogs& dialogs, const InterfaceLanguage& language) : dialogs_(dialogs), language_(language) {}

  std::optional<QString> saveFile(const QString& title, const FileFilter& filter, const QString& suggestedName,
                                  const QString& startFolder = QString()) override {
    return dialogs_.saveFile(language_.text(title), localized(filter), suggestedName, startFolder);
  }
  std::optional<QString> openFile(const QString& title, const FileFilter& filter, const QString& startFolder = QString()) override {
    return dialogs_.openFile(language_.text(title), localized(filter), startFolder);
  }

 private:
  FileFilter localized(const FileFilter& filter) const { return {language_.text(filter.name), filter.extensions}; }

  Dialogs& dialogs_;
  const InterfaceLanguage& language_;
};

}  // namespace quarn
