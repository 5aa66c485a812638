#pragma once
// Whole-file reads and writes for the file services.
#include <QByteArray>
#include <QString>

#include <optional>

namespace quarn {

// What a failed write is told by: asked after the failure, since the system's own
// error text does not say which of these it was.
class DiskFacts {
 public:
  virtual ~DiskFacts() = default;
  virtual bool folderExists(const QString& folder) const = 0;
  virtual bool readOnlyVolume(const QString& folder) const = 0;
  virtual bool writable(const QString& path) const = 0;  // false for a missing path
  virtual qint64 freeBytes(const QString& folder) const = 0;  // negative when unknown
};

class SystemDiskFacts final : public DiskFacts {
 public:
  bool folderExists(const QString& folder) const override;
  bool readOnlyVolume(const QString& folder) const override;
  bool writable(const QString& path) const override;
  qint64 freeBytes(const QString& folder) const override;
};

// The reason a write of `size` bytes to `path` failed, in the user's words ("磁盘空间
// 不足", "没有写入权限", "磁盘是只读的", "文件夹不存在"); the system's text when it was
// none of those.
QString writeFailureText(const QString& path, qint64 size, const QString& systemText, const DiskFacts& disk);

// Writes through a temporary file in the same folder that is flushed and then renamed
// over the target, then syncs the folder, so a failed write never leaves a truncated
// file, the previous file stays intact and the new name survives a power cut. A link
// at the path is replaced by the new file; what it pointed to is never written.
// Answers the reason on failure (writeFailureText).
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

struct TextRead {
  bool ok = false;
  QString text;   // when ok
  QString error;  // the system's text otherwise
};

// Reads larger than this are refused before a byte is read.
constexpr qint64 maxReadBytes = qint64(512) * 1024 * 1024;

// The whole regular file as text: UTF-8 (a leading byte-order mark dropped), or UTF-16
// with its byte-order mark. Other kinds of file (folders, pipes, devices), files above
// maxReadBytes, bytes that do not decode and text holding NUL characters (a binary
// file) are a failed read.
TextRead readUtf8File(const QString& path);

struct BytesRead {
  bool ok = false;
  QByteArray bytes;  // when ok: valid UTF-8
  QString error;
};
// The same read, with the text left as its UTF-8 bytes (for texts passed on whole).
BytesRead readUtf8Bytes(const QString& path);

// What readUtf8File reads, as UTF-8 bytes (readUtf8File(path).text.toUtf8()), without
// decoding a UTF-8 file.
BytesRead readTextAsUtf8(const QString& path);

// Standard base64 (RFC 4648, "+" and "/"); nothing for a character outside the alphabet.
std::optional<QByteArray> decodeBase64Strict(const QString& text);

}  // namespace quarn
