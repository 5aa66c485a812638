#include "menu_actions.hpp"

#include "identity.hpp"

namespace quarn {

QString aboutText(const QString& websiteRoot) {
  return identity::windowTitle() + QStringLiteral("\n\n官网：") + websiteRoot + QStringLiteral("\n\n© ") +
         QLatin1String(identity::makerName);
}

void MenuActions::handle(const QString& id) {
  if (id == QLatin1String("help")) {
    shell_.openUrl(websiteRoot_ + QStringLiteral("/manual/"));  // a failure is ignored
  } else if (id == QLatin1String("website")) {
    shell_.openUrl(websiteRoot_);
  } else if (id == QLatin1String("about")) {
    messages_.inform(QStringLiteral("关于 Vantri Quarn"), aboutText(websiteRoot_));
  } else if (id == QLatin1String("reload")) {
    page_.reload();
  } else if (id == QLatin1String("check-update")) {
    updates_.check(true);
  } else {
    page_.menuAction(id);
  }
}

}  // namespace quarn
