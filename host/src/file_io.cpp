#include "file_io.hpp"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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

}  // namespace

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  // commit() syncs the temporary file before renaming it over the target.
  if (!file.commit()) return file.errorString();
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

TextRead readUtf8File(const QString& path) {
  const QFileInfo info(path);
  // Checked before opening: opening a pipe would wait for a writer.
  if (info.exists() && !info.isFile()) return {false, {}, QStringLiteral("不是普通文件：%1").arg(path)};
  const QString tooLarge = QStringLiteral("文件超过 %1 MB，无法打开").arg(maxReadBytes / (1024 * 1024));
  if (info.size() > maxReadBytes) return {false, {}, tooLarge};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {false, {}, file.errorString()};
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {false, {}, file.errorString()};
  if (bytes.size() > maxReadBytes) return {false, {}, tooLarge};  // it grew after it was measured
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return {false, {}, QStringLiteral("文件不是有效的 UTF-8 文本")};
  return {true, std::move(text), {}};
}

std::optional<QByteArray> decodeBase64Strict(const QString& text) {
  auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding |
                                                                     QByteArray::AbortOnBase64DecodingErrors);
  // toLatin1 turns characters beyond Latin-1 into "?", which the decoder refuses too.
  if (!decoded) return std::nullopt;
  return *decoded;
}

}  // namespace quarn
