#pragma once
// Whole-file reads and writes for the file services.
#include <QByteArray>
#include <QString>

#include <optional>

namespace quarn {

// Writes through a temporary file in the same folder that is flushed and then renamed
// over the target, then syncs the folder, so a failed write never leaves a truncated
// file, the previous file stays intact and the new name survives a power cut. Answers
// the system's text on failure.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

struct TextRead {
  bool ok = false;
  QString text;   // when ok
  QString error;  // the system's text otherwise
};

// Reads larger than this are refused before a byte is read.
constexpr qint64 maxReadBytes = qint64(512) * 1024 * 1024;

// The whole regular file as UTF-8 text; other kinds of file (folders, pipes, devices),
// files above maxReadBytes and bytes that are not valid UTF-8 are a failed read.
TextRead readUtf8File(const QString& path);

struct BytesRead {
  bool ok = false;
  QByteArray bytes;  // when ok: valid UTF-8
  QString error;
};
// The same read, with the text left as its UTF-8 bytes (for texts passed on whole).
BytesRead readUtf8Bytes(const QString& path);

// Standard base64 (RFC 4648, "+" and "/"); nothing for a character outside the alphabet.
std::optional<QByteArray> decodeBase64Strict(const QString& text);

}  // namespace quarn
