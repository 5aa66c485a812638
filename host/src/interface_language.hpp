#pragma once
// The interface language the page chose, for the host's own texts: the menu, the
// dialog titles and the about box take their English from the page's dictionary,
// and Qt's own texts (buttons of the file dialogs and message boxes) follow through
// NativeLanguage.
#include "native_language.hpp"

#include <QHash>
#include <QString>

namespace quarn {

// The page's dictionary (Chinese text → English), compiled in from the page's own
// dictionary file at build time.
const QHash<QString, QString>& interfaceDictionary();

class InterfaceLanguage {
 public:
  explicit InterfaceLanguage(NativeLanguage& qtTexts, const QHash<QString, QString>& dictionary = interfaceDictionary())
      : qtTexts_(qtTexts), dictionary_(dictionary) {}

  // "zh" or "en", the page's own values; anything else answers false and changes nothing.
  bool use(const QString& language);
  const QString& current() const { return language_; }

  // The text as the interface shows it: its English row when English is on; the
  // Chinese when it is off or the dictionary has no row.
  QString text(const QString& chinese) const;

 private:
  NativeLanguage& qtTexts_;
  const QHash<QString, QString>& dictionary_;
  QString language_ = QStringLiteral("zh");
};

}  // namespace quarn
