/*
 * Finds a compiled-in file by binary search over a table that must stay sorted in strcmp byte
 * order. It then Brotli-decodes the file into a buffer of exactly the recorded raw size. A file
 * that fails to decode, or decodes to any other length, is treated as absent.
 */
#include "embedded_files.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <cstring>

namespace quarn {

std::optional<QByteArray> brotliDecompress(const unsigned char* data, std::size_t size, std::size_t rawSize) {
  QByteArray out(qsizetype(rawSize), Qt::Uninitialized);
  std::size_t decodedSize = rawSize;
  // decodedSize is in and out: it enters as the buffer's capacity and returns as the bytes
  // actually produced.
  const auto result = BrotliDecoderDecompress(size, data, &decodedSize,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != rawSize) return std::nullopt;
  return out;
}

std::optional<EmbeddedResource> EmbeddedFiles::find(const QString& path) const {
  const QByteArray key = path.toUtf8();
  const EmbeddedFile* begin = table_.files;
  const EmbeddedFile* end = table_.files + table_.count;
  // lower_bound gives the first entry not less than the key. A path missing from the table lands
  // on its successor: "/app/b" between "/app/a" and "/app/c" lands on "/app/c".
  const EmbeddedFile* file = std::lower_bound(begin, end, key, [](const EmbeddedFile& f, const QByteArray& k) {
    return std::strcmp(f.path, k.constData()) < 0;
  });
  // This equality check is what tells a real match from that successor.
  if (file == end || key != QByteArray(file->path)) return std::nullopt;
  auto bytes = brotliDecompress(file->data, file->size, file->rawSize);
  if (!bytes) return std::nullopt;
  return EmbeddedResource{std::move(*bytes), QByteArray(file->mimeType)};
}

// Full decoding turns "%20" into a space, so the key matches the plain paths stored in the table.
QString resourcePath(const QUrl& url) { return url.path(QUrl::FullyDecoded); }

}  // namespace quarn
