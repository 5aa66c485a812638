// What the update server sends: the manifest body, the versions and addresses in it,
// and the installer's file names derived from them. Nothing may crash, and the rules
// must hold for any body.
#include "update_files.hpp"
#include "update_manifest.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace quarn;

void require(bool holds, const char* what, const QByteArray& body) {
  if (holds) return;
  std::fprintf(stderr, "%s: \"%s\"\n", what, body.constData());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString site = QStringLiteral("https://site.example");
  const ManifestReading reading = readManifest(body, site);
  require(reading.record.has_value() == reading.error.isEmpty(), "a reading is either a record or a failure", body);
  require(body.size() <= maxManifestBytes || !reading.record, "a body over the limit was read", body);
  if (!reading.record) return 0;
  const UpdateRecord& record = *reading.record;
  require(!record.version.isEmpty() && record.version == record.version.trimmed(), "version not trimmed", body);
  require(record.version.size() <= maxVersionLength, "an over-long version was read", body);
  require(record.size >= 0, "a negative size", body);

  // The comparison is a strict order: never both ways, never against itself.
  const QString running = QStringLiteral("0.3.22");
  require(!(isNewerVersion(running, record.version) && isNewerVersion(record.version, running)), "both newer", body);
  require(!isNewerVersion(record.version, record.version), "newer than itself", body);
  // A piece added after the version only ever makes it newer or equal.
  require(!isNewerVersion(record.version + QStringLiteral(".1"), record.version), "a longer version is older", body);

  for (const QString& suffix : {QStringLiteral(".exe"), QStringLiteral(".deb")}) {
    const std::optional<QString> address = installerAddress(record, site, suffix);
    require(address.has_value(), "a record with a version has an address", body);
    const std::optional<QString> name = installerFileName(*address, suffix);
    if (!name) continue;
    // Whatever the address, an accepted name is plain text for the shell and the opener.
    for (const QChar c : *name)
      require((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                  (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('_') ||
                  c == QLatin1Char('-'),
              "a name with a character outside the rule", body);
    require(name->endsWith(suffix, Qt::CaseInsensitive), "a name without the package suffix", body);
    const InstallerFiles files = installerFiles(QStringLiteral("/tmp"), *name);
    const QString prefix = QStringLiteral("/tmp/quarn-update/");
    for (const QString& path : {files.installer, files.partial}) {
      require(path.startsWith(prefix), "outside the download folder", body);
      const QString rest = path.mid(prefix.size());
      require(!rest.isEmpty() && !rest.contains(QLatin1Char('/')) && !rest.startsWith(QLatin1Char('.')),
              "the file name leaves the download folder", body);
    }
    require(files.partial != files.installer, "the partial file is the installer", body);
  }
  return 0;
}
