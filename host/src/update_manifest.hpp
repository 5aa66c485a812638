#pragma once
// Reading the update manifest (version.json) and comparing version texts.
#include "update_state.hpp"

#include <QByteArray>
#include <QString>

#include <optional>

namespace quarn {

// A manifest is a few hundred bytes; anything above this is refused unread.
constexpr qsizetype maxManifestBytes = 64 * 1024;
// Longer version texts are refused: they are shown in the page as they are.
constexpr qsizetype maxVersionLength = 64;

// The failure texts of a check whose body was too big or whose version was too long.
QString manifestTooLargeText();
QString versionTooLongText();

// True when `candidate` names a later version than `running`: both are split at
// ".", "-" and "+", pieces that are not plain decimal numbers read as 0, pieces
// compare as whole numbers of any length, and the shorter list is padded with zeros.
bool isNewerVersion(const QString& running, const QString& candidate);

struct ManifestReading {
  std::optional<UpdateRecord> record;  // set when the manifest names a version
  QString error;                       // the failure text otherwise
};

// The record a manifest body describes. A file name without an address gives the
// address websiteRoot + "/downloads/" + name.
ManifestReading readManifest(const QByteArray& body, const QString& websiteRoot);

}  // namespace quarn
