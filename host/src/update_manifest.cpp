#include "update_manifest.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace quarn {

namespace {

std::vector<quint64> versionPieces(const QString& version) {
  static const QRegularExpression separators(QStringLiteral("[.+-]"));
  std::vector<quint64> pieces;
  for (const QString& piece : version.split(separators)) {
    const bool digitsOnly = !piece.isEmpty() && std::all_of(piece.begin(), piece.end(), [](QChar c) {
      return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool fits = false;
    const quint64 value = digitsOnly ? piece.toULongLong(&fits) : 0;
    pieces.push_back(fits ? value : 0);
  }
  return pieces;
}

// The first member, in the order given, that holds a non-blank string.
QString member(const QJsonObject& manifest, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const QJsonValue value = manifest.value(QLatin1String(name));
    if (!value.isString()) continue;
    const QString text = value.toString().trimmed();
    if (!text.isEmpty()) return text;
  }
  return {};
}

}  // namespace

bool isNewerVersion(const QString& running, const QString& candidate) {
  std::vector<quint64> mine = versionPieces(running);
  std::vector<quint64> theirs = versionPieces(candidate);
  const size_t length = std::max(mine.size(), theirs.size());
  mine.resize(length, 0);
  theirs.resize(length, 0);
  return theirs > mine;  // lexicographic: the first difference decides
}

ManifestReading readManifest(const QByteArray& body, const QString& websiteRoot) {
  QJsonParseError parseError;
  const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
  // The document reader takes only objects and arrays; a lone number or string is
  // still JSON, just without members.
  const bool scalar = parseError.error != QJsonParseError::NoError &&
                      QJsonDocument::fromJson("[" + body + "]").array().size() == 1;
  if (parseError.error != QJsonParseError::NoError && !scalar)
    return {std::nullopt, QStringLiteral("返回内容解析失败：") + parseError.errorString()};

  const QJsonObject manifest = document.object();  // empty for anything but an object
  UpdateRecord record;
  record.version = member(manifest, {"version"});
  if (record.version.isEmpty()) return {std::nullopt, QStringLiteral("返回内容缺少版本号")};
  record.notes = member(manifest, {"notes", "changelog", "release_notes"});
  record.url = member(manifest, {"url", "download_url"});
  if (record.url.isEmpty()) {
    const QString file = member(manifest, {"file", "file_name"});
    if (!file.isEmpty()) record.url = websiteRoot + QStringLiteral("/downloads/") + file;
  }
  record.sha256 = member(manifest, {"sha256"}).toLower();
  return {record, {}};
}

}  // namespace quarn
