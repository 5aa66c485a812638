#include "file_io.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringDecoder>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace quarn {

namespace {

// The rename lives in the folder's entry list: only syncing the folder makes it durable.
// Windows commits the rename itself; some file systems cannot sync a folder, which
// changes nothing about the write that already succeeded.
void syncFolderOf(const QString& path) {
#ifndef Q_OS_WIN
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#else
  Q_UNUSED(path);
#endif
}

// Room the file system wants beyond the bytes themselves (blocks, the folder entry).
constexpr qint64 spareBytes = 64 * 1024;

QString failed(const QString& path, qint64 size, const QString& systemText) {
  return writeFailureText(path, size, systemText, SystemDiskFacts());
}

// The UTF-16 decoder lets a lone surrogate through; no text holds one.
bool hasLoneSurrogate(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool SystemDiskFacts::folderExists(const QString& folder) const { return QFileInfo(folder).isDir(); }

bool SystemDiskFacts::readOnlyVolume(const QString& folder) const {
  const QStorageInfo volume(folder);
  return volume.isValid() && volume.isReadOnly();
}

bool SystemDiskFacts::writable(const QString& path) const {
#ifndef Q_OS_WIN
  return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
  return QFileInfo(path).isWritable();
#endif
}

qint64 SystemDiskFacts::freeBytes(const QString& folder) const {
  const QStorageInfo volume(folder);
  return volume.isValid() ? volume.bytesAvailable() : -1;
}

QString writeFailureText(const QString& path, qint64 size, const QString& systemText, const DiskFacts& disk) {
  const QFileInfo info(path);
  const QString folder = info.absolutePath();
  if (!disk.folderExists(folder)) return QStringLiteral("文件夹不存在");
  if (disk.readOnlyVolume(folder)) return QStringLiteral("磁盘是只读的");
  // The new file is made in the folder and renamed over the old one; an existing file
  // that may not be written is refused all the same.
  if (!disk.writable(folder) || (info.exists() && !info.isSymLink() && !disk.writable(path)))
    return QStringLiteral("没有写入权限");
  const qint64 free = disk.freeBytes(folder);
  if (free >= 0 && free < size + spareBytes) return QStringLiteral("磁盘空间不足");
  return systemText.isEmpty() ? QStringLiteral("无法写入文件") : systemText;
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
  // A save file would write through a link to its target: the link goes first, so the
  // new file takes its place and the target stays as it was.
  if (QFileInfo(path).isSymLink() && !QFile::remove(path)) return failed(path, bytes.size(), QString());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failed(path, bytes.size(), file.errorString());
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return failed(path, bytes.size(), reason);
  }
  // commit() syncs the temporary file before renaming it over the target.
  if (!file.commit()) return failed(path, bytes.size(), file.errorString());
  syncFolderOf(path);
  return std::nullopt;
}

BytesRead readUtf8Bytes(const QString& path) {
  const QFileInfo info(path);
  // Checked before opening: opening a pipe would wait for a writer.
  if (info.exists() && !info.isFile()) return {false, {}, QStringLiteral("不是普通文件：%1").arg(path)};
  const QString tooLarge = QStringLiteral("文件超过 %1 MB，无法打开").arg(maxReadBytes / (1024 * 1024));
  if (info.size() > maxReadBytes) return {false, {}, tooLarge};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {false, {}, file.errorString()};
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {false, {}, file.errorString()};
  if (bytes.size() > maxReadBytes) return {false, {}, tooLarge};  // it grew after it was measured
  if (!QByteArrayView(bytes).isValidUtf8()) return {false, {}, QStringLiteral("文件不是有效的 UTF-8 文本")};
  return {true, std::move(bytes), {}};
}

namespace {

// The whole regular file's bytes, or why not.
BytesRead readWholeFile(const QString& path) {
  const QFileInfo info(path);
  // Checked before opening: opening a pipe would wait for a writer.
  if (info.exists() && !info.isFile()) return {false, {}, QStringLiteral("不是普通文件：%1").arg(path)};
  const QString tooLarge = QStringLiteral("文件超过 %1 MB，无法打开").arg(maxReadBytes / (1024 * 1024));
  if (info.size() > maxReadBytes) return {false, {}, tooLarge};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {false, {}, file.errorString()};
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {false, {}, file.errorString()};
  if (bytes.size() > maxReadBytes) return {false, {}, tooLarge};  // it grew after it was measured
  return {true, std::move(bytes), {}};
}

QString notUtf8Text() { return QStringLiteral("文件不是有效的 UTF-8 文本"); }
QString binaryText() { return QStringLiteral("文件不是文本（含有二进制内容）"); }

bool startsUtf16(const QByteArray& bytes) { return bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"); }

TextRead decodeText(const QByteArray& bytes) {
  // A byte-order mark names the encoding; without one the text must be UTF-8.
  QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
  qsizetype skip = 0;
  if (bytes.startsWith("\xef\xbb\xbf")) {
    skip = 3;
  } else if (bytes.startsWith("\xff\xfe")) {
    encoding = QStringDecoder::Utf16LE;
    skip = 2;
  } else if (bytes.startsWith("\xfe\xff")) {
    encoding = QStringDecoder::Utf16BE;
    skip = 2;
  }
  QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
  if (decoder.hasError() ||
      (encoding != QStringDecoder::Utf8 && ((bytes.size() - skip) % 2 != 0 || hasLoneSurrogate(text))))
    return {false, {}, notUtf8Text()};
  if (text.contains(QChar(0))) return {false, {}, binaryText()};
  return {true, std::move(text), {}};
}

}  // namespace

TextRead readUtf8File(const QString& path) {
  const BytesRead read = readWholeFile(path);
  if (!read.ok) return {false, {}, read.error};
  return decodeText(read.bytes);
}

BytesRead readTextAsUtf8(const QString& path) {
  BytesRead read = readWholeFile(path);
  if (!read.ok) return read;
  if (startsUtf16(read.bytes)) {
    const TextRead text = decodeText(read.bytes);
    if (!text.ok) return {false, {}, text.error};
    return {true, text.text.toUtf8(), {}};
  }
  // UTF-8 stays as it is, only checked: a project of tens of megabytes would
  // otherwise be decoded and encoded again for nothing.
  if (read.bytes.startsWith("\xef\xbb\xbf")) read.bytes.remove(0, 3);
  if (!QByteArrayView(read.bytes).isValidUtf8()) return {false, {}, notUtf8Text()};
  if (read.bytes.contains('\0')) return {false, {}, binaryText()};
  return read;
}

std::optional<QByteArray> decodeBase64Strict(const QString& text) {
  auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding |
                                                                     QByteArray::AbortOnBase64DecodingErrors);
  // toLatin1 turns characters beyond Latin-1 into "?", which the decoder refuses too.
  if (!decoded) return std::nullopt;
  return *decoded;
}

}  // namespace quarn
