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
  if (!reading.record) return 0;
  const UpdateRecord& record = *reading.record;
  require(!record.version.isEmpty() && record.version == record.version.trimmed(), "version not trimmed", body);

  // The comparison is a strict order: never both ways, never against itself.
  const QString running = QStringLiteral("0.3.22");
  require(!(isNewerVersion(running, record.version) && isNewerVersion(record.version, running)), "both newer", body);
  require(!isNewerVersion(record.version, record.version), "newer than itself", body);

  const std::optional<QString> address = installerAddress(record, site);
  require(address.has_value(), "a record with a version has an address", body);
  const InstallerFiles files = installerFiles(QStringLiteral("/tmp"), *address);
  const QString prefix = QStringLiteral("/tmp/quarn-update/");
  for (const QString& path : {files.installer, files.partial}) {
    require(path.startsWith(prefix), "outside the download folder", body);
    const QString name = path.mid(prefix.size());
    require(!name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                name != QLatin1String("..") && name != QLatin1String("."),
            "the file name leaves the download folder", body);
  }
  require(files.partial != files.installer, "the partial file is the installer", body);
  return 0;
}
