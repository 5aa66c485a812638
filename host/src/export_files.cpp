#include "export_files.hpp"

#include "file_io.hpp"

#include <QDir>

namespace quarn {

namespace {

Answer writtenOrNull(const QString& path, const QByteArray& bytes) {
  if (writeFileAtomically(path, bytes)) return Answer::resolve();
  return Answer::resolve(QDir::toNativeSeparators(path));
}

}  // namespace

Answer ExportFiles::saveBase64(const QString& title, const FileFilter& filter,
                               const QString& defaultName, const QString& base64Data) {
  // The dialog comes first; a payload that does not decode is noticed only afterwards.
  const auto path = dialogs_.saveFile(title, filter, defaultName);
  if (!path) return Answer::resolve();
  const auto bytes = decodeBase64Strict(base64Data);
  if (!bytes) return Answer::resolve();
  return writtenOrNull(*path, *bytes);
}

Answer ExportFiles::savePng(const QString& defaultName, const QString& base64Data) {
  return saveBase64(QStringLiteral("导出图表 PNG"), {QStringLiteral("PNG 图片"), {QStringLiteral("png")}},
                    defaultName, base64Data);
}

Answer ExportFiles::savePdf(const QString& defaultName, const QString& base64Data) {
  return saveBase64(QStringLiteral("导出图表 PDF"), {QStringLiteral("PDF 文档"), {QStringLiteral("pdf")}},
                    defaultName, base64Data);
}

Answer ExportFiles::saveSvg(const QString& defaultName, const QString& content) {
  const auto path = dialogs_.saveFile(QStringLiteral("导出图表 SVG"),
                                      {QStringLiteral("SVG 矢量图"), {QStringLiteral("svg")}}, defaultName);
  if (!path) return Answer::resolve();
  return writtenOrNull(*path, content.toUtf8());
}

}  // namespace quarn
