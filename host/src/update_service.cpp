#include "update_service.hpp"

#include <QTimer>

namespace quarn {

namespace {
constexpr int startupCheckDelayMs = 4000;

QJsonObject failed(const QString& error) {
  return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}
}  // namespace

void UpdateService::scheduleStartupCheck() {
  QTimer::singleShot(startupCheckDelayMs, this, [this] { check(false); });
}

void UpdateService::check(bool /*manual*/) {
  // This build has no update server to ask; the page hears nothing.
}

void UpdateService::install(const std::function<void(const QJsonObject&)>& done) {
  // Only a completed check can make an update available, and this build never checks.
  done(failed(QStringLiteral("当前没有可用更新")));
}

}  // namespace quarn
