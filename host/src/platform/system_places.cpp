/*
 * Places read from Qt: the application's folder, the process environment and Qt's standard
 * writable locations.
 */
#include "platform/system_places.hpp"

#include <QCoreApplication>
#include <QStandardPaths>

namespace quarn {

std::optional<QString> SystemPlaces::programFolder() const {
  const QString folder = QCoreApplication::applicationDirPath();
  if (folder.isEmpty()) return std::nullopt;
  return folder;
}

std::optional<QString> SystemPlaces::environment(const char* name) const {
  // A variable that is set but empty answers an empty string, not nothing.
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qEnvironmentVariable(name);
}

QString SystemPlaces::appDataFolder() const {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString SystemPlaces::documentsFolder() const {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

}  // namespace quarn
