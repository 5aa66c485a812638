#include "update_manifest.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace quarn {

namespace {

// Each piece as its digits without leading zeros ("" is 0), so that pieces of any
// length compare as numbers: first by length, then digit by digit.
std::vector<QString> versionPieces(const QString& version) {
  static const QRegularExpression separators(QStringLiteral("[.+-]"));
  std::vector<QString> pieces;
  for (const QString& piece : version.split(separators)) {
    const bool digitsOnly = !piece.isEmpty() && std::all_of(piece.begin(), piece.end(), [](QChar c) {
      return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!digitsOnly) {
      pieces.emplace_back();
      continue;
    }
    qsizetype first = 0;
    while (first < piece.size() && piece[first] == QLatin1Char('0')) ++first;
    pieces.push_back(piece.mid(first));
  }
  return pieces;
}

int comparePieces(const QString& a, const QString& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);  // same length, digits only: text order is number order
}

// A size in bytes: a whole number, or a text of digits; 0 when absent or unreadable.
qint64 sizeMember(const QJsonObject& manifest) {
  const QJsonValue value = manifest.value(QLatin1String("size"));
  if (value.isDouble()) {
    const double bytes = value.toDouble();
    return bytes >= 1 && bytes <= 9.0e15 && bytes == std::floor(bytes) ? static_cast<qint64>(bytes) : 0;
  }
  bool ok = false;
  const qint64 bytes = value.toString().trimmed().toLongLong(&ok);
  return ok && bytes > 0 ? bytes : 0;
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

QString manifestTooLargeText() { return QStringLiteral("返回内容过大（超过 64 KB）"); }
QString versionTooLongText() { return QStringLiteral("返回内容中的版本号过长"); }

bool isNewerVersion(const QString& running, const QString& candidate) {
  std::vector<QString> mine = versionPieces(running);
  std::vector<QString> theirs = versionPieces(candidate);
  const size_t length = std::max(mine.size(), theirs.size());
  mine.resize(length);
  theirs.resize(length);
  for (size_t i = 0; i < length; ++i) {  // the first difference decides
    const int order = comparePieces(theirs[i], mine[i]);
    if (order != 0) return order > 0;
  }
  return false;
}

ManifestReading readManifest(const QByteArray& body, const QString& websiteRoot) {
  if (body.size() > maxManifestBytes) return {std::nullopt, manifestTooLargeText()};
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
  if (record.version.size() > maxVersionLength) return {std::nullopt, versionTooLongText()};
  record.notes = member(manifest, {"notes", "changelog", "release_notes"});
  record.url = member(manifest, {"url", "download_url"});
  if (record.url.isEmpty()) {
    const QString file = member(manifest, {"file", "file_name"});
    if (!file.isEmpty()) record.url = websiteRoot + QStringLiteral("/downloads/") + file;
  }
  record.sha256 = member(manifest, {"sha256"}).toLower();
  record.size = sizeMember(manifest);
  return {record, {}};
}

}  // namespace quarn
