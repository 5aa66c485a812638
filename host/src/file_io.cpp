#include "file_io.hpp"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace quarn {

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

TextRead readUtf8File(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {false, {}, file.errorString()};
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return {false, {}, file.errorString()};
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
