#pragma once
// The web root compiled into the program: Brotli-compressed files by path.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <cstddef>
#include <optional>

namespace quarn {

struct EmbeddedFile {
  const char* path;      // "/app/index.html"
  const char* mimeType;  // "text/html; charset=utf-8"
  const unsigned char* data;
  std::size_t size;      // compressed
  std::size_t rawSize;   // decompressed
};

// Sorted by path (byte order).
struct EmbeddedTable {
  const EmbeddedFile* files;
  std::size_t count;
};

// The table generated from the web root at build time.
EmbeddedTable embeddedWebFiles();

struct EmbeddedResource {
  QByteArray bytes;
  QByteArray mimeType;
};

class EmbeddedFiles {
 public:
  explicit EmbeddedFiles(EmbeddedTable table) : table_(table) {}

  // The decompressed file for a path such as "/app/app.css"; nothing when the path is
  // not in the table or its bytes do not decompress.
  std::optional<EmbeddedResource> find(const QString& path) const;

 private:
  EmbeddedTable table_;
};

// The table key a request URL asks for: its decoded path, without query or fragment.
QString resourcePath(const QUrl& url);

std::optional<QByteArray> brotliDecompress(const unsigned char* data, std::size_t size, std::size_t rawSize);

}  // namespace quarn
