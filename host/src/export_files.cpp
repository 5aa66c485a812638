/*
 * Takes every export through the same steps: a native save dialog, then a write queued on the file
 * queue under the chosen path. A successful write answers the saved path with native separators.
 * The format wrappers only fix the dialog title and the file filter. Base64 payloads are decoded,
 * and texts encoded as UTF-8, inside the queued job. Vector PDF adds one step between dialog and
 * write: the SVG is printed to PDF bytes, and the write is queued only from the printer's
 * callback.
 */
#include "export_files.hpp"

#include "file_io.hpp"
#include "file_queue.hpp"

#include <QDir>

#include <cmath>

namespace quarn {

namespace {

Answer written(const QString& path, const QByteArray& bytes) {
  // writeFileAtomically yields an error text on failure and nothing on success. Its text becomes
  // the rejection the page shows.
  if (const auto error = writeFileAtomically(path, bytes)) return Answer::reject(*error);
  return Answer::resolve(QDir::toNativeSeparators(path));
}

}  // namespace

void ExportFiles::saveBase64(const QString& title, const FileFilter& filter, const QString& defaultName,
                             const QString& base64Data, Reply reply) {
  // The dialog comes first; a payload that does not decode is noticed only afterwards.
  const auto path = dialogs_.saveFile(title, filter, defaultName);
  // A cancelled dialog answers empty and queues nothing.
  if (!path) return reply(Answer::resolve());
  queue_.run(*path, [path = *path, base64Data] {
    const auto bytes = decodeBase64Strict(base64Data);
    // Strict decoding fails on any character outside the base64 alphabet. That answers empty and
    // leaves the chosen file untouched.
    if (!bytes) return Answer::resolve();
    return written(path, *bytes);
  }, std::move(reply));
}

void ExportFiles::savePng(const QString& defaultName, const QString& base64Data, Reply reply) {
  saveBase64(QStringLiteral("导出图表 PNG"), {QStringLiteral("PNG 图片"), {QStringLiteral("png")}}, defaultName,
             base64Data, std::move(reply));
}

void ExportFiles::savePdf(const QString& defaultName, const QString& base64Data, Reply reply) {
  saveBase64(QStringLiteral("导出图表 PDF"), {QStringLiteral("PDF 文档"), {QStringLiteral("pdf")}}, defaultName,
             base64Data, std::move(reply));
}

void ExportFiles::saveTiff(const QString& defaultName, const QString& base64Data, Reply reply) {
  saveBase64(QStringLiteral("导出图表 TIFF"), {QStringLiteral("TIFF 图片"), {QStringLiteral("tif"), QStringLiteral("tiff")}},
             defaultName, base64Data, std::move(reply));
}

void ExportFiles::savePdfVector(const QString& defaultName, const QString& svg, double widthMm, double heightMm,
                                Reply reply) {
  // NaN and infinities fail isfinite, so they are refused like any other size outside 5–2000 mm.
  // An A4 page of 210 × 297 passes; a side of 4 mm is refused before any dialog opens.
  const auto isSide = [](double mm) { return std::isfinite(mm) && mm >= 5 && mm <= 2000; };
  if (!isSide(widthMm) || !isSide(heightMm)) return reply(Answer::reject(QStringLiteral("页面尺寸无效")));
  const auto path = dialogs_.saveFile(QStringLiteral("导出图表 PDF"), {QStringLiteral("PDF 文档"), {QStringLiteral("pdf")}},
                                      defaultName);
  if (!path) return reply(Answer::resolve());
  // The callback captures this, so the ExportFiles must outlive the print. reply is copied in
  // because it is needed again for the queued write.
  printer_.print(svg, QSizeF(widthMm, heightMm), [this, path = *path, reply](const QByteArray& pdf) {
    // Empty PDF bytes answer empty, the same as a cancel, and nothing is written.
    if (pdf.isEmpty()) return reply(Answer::resolve());
    queue_.run(path, [path, pdf] { return written(path, pdf); }, reply);
  });
}

void ExportFiles::saveText(const QString& title, const FileFilter& filter, const QString& defaultName,
                           const QString& content, Reply reply) {
  const auto path = dialogs_.saveFile(title, filter, defaultName);
  if (!path) return reply(Answer::resolve());
  // The UTF-8 bytes are written as they are. No byte-order mark is added here.
  queue_.run(*path, [path = *path, content] { return written(path, content.toUtf8()); }, std::move(reply));
}

void ExportFiles::saveSvg(const QString& defaultName, const QString& content, Reply reply) {
  saveText(QStringLiteral("导出图表 SVG"), {QStringLiteral("SVG 矢量图"), {QStringLiteral("svg")}}, defaultName, content,
           std::move(reply));
}

void ExportFiles::saveCsv(const QString& defaultName, const QString& content, Reply reply) {
  saveText(QStringLiteral("导出 CSV"), {QStringLiteral("CSV 表格"), {QStringLiteral("csv")}}, defaultName, content,
           std::move(reply));
}

// This public three-argument overload delegates to the private five-argument one. The calls are
// told apart only by their argument counts.
void ExportFiles::saveText(const QString& defaultName, const QString& content, Reply reply) {
  saveText(QStringLiteral("导出文本"), {QStringLiteral("文本文件"), {QStringLiteral("txt")}}, defaultName, content,
           std::move(reply));
}

}  // namespace quarn
