#include "menu_actions.hpp"

#include "identity.hpp"

namespace quarn {

QString aboutText(const QString& websiteRoot, const InterfaceLanguage& language) {
  return identity::windowTitle() + QStringLiteral("\n\n") + language.text(QStringLiteral("官网：")) + websiteRoot +
         QStringLiteral("\n\n© ") + QLatin1String(identity::makerName);
}

void MenuActions::handle(const QString& id) {
  // The manual ("help") is embedded with the page, which shows it: it needs no network.
  if (id == QLatin1String("website")) {
    shell_.openUrl(websiteRoot_);
  } else if (id == QLatin1String("about")) {
    messages_.inform(language_.text(QStringLiteral("关于 Vantri Quarn")), aboutText(websiteRoot_, language_));
  } else if (id == QLatin1String("reload")) {
    page_.reload();
  } else if (id == QLatin1String("check-update")) {
    updates_.check(true);
  } else {
    page_.menuAction(id);
  }
}

}  // namespace quarn
