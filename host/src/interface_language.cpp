#include "interface_language.hpp"

namespace quarn {

bool InterfaceLanguage::use(const QString& language) {
  if (language != QLatin1String("zh") && language != QLatin1String("en")) return false;
  language_ = language;
  // Without Qt's Chinese catalogues its own texts stay English; the host's texts still switch.
  qtTexts_.use(language == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("zh-CN"));
  return true;
}

QString InterfaceLanguage::text(const QString& chinese) const {
  if (language_ != QLatin1String("en")) return chinese;
  return dictionary_.value(chinese, chinese);
}

}  // namespace quarn
