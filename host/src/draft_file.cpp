/*
 * Keeps the page's autosaved draft as one file named draft.json in the per-user data folder. Both
 * methods work out the path first and answer at once when there is none: a write rejects and a
 * read answers empty. Otherwise the work goes onto the file queue under that path, inside a
 * closure that captures the path and bytes by value.
 */
#include "draft_file.hpp"

#include "file_io.hpp"
#include "file_queue.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace quarn {

namespace {

QString noFolderText() { return QStringLiteral("找不到用户数据文件夹，无法保存草稿"); }

}  // namespace

QString DraftFile::path() const {
  const QString folder = places_.appDataFolder();
  if (folder.isEmpty()) return QString();
  return QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("draft.json")));
}

void DraftFile::write(const QByteArray& content, Reply reply) {
  const QString file = path();
  if (file.isEmpty()) return reply(Answer::reject(noFolderText()));
  queue_.run(file, [file, content] {
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made at
    // all stops the write.
    if (!QDir().mkpath(folder)) return Answer::reject(QStringLiteral("无法创建文件夹：%1").arg(folder));
    if (const auto error = writeFileAtomically(file, content)) return Answer::reject(*error);
    return Answer::resolve(true);
  }, std::move(reply));
}

void DraftFile::read(Reply reply) {
  const QString file = path();
  if (file.isEmpty()) return reply(Answer::resolve());
  queue_.run(file, [file] {
    const QFileInfo info(file);
    // A missing file answers empty, the same as having no folder, so the page sees no draft rather
    // than an error.
    if (!info.exists()) return Answer::resolve();
    const BytesRead read = readUtf8Bytes(file);
    if (!read.ok) return Answer::reject(read.error);
    // savedAt comes from the file's modification time. It is stored as a double because JSON
    // numbers are doubles.
    Answer answer = Answer::resolve(QJsonObject{
        {QStringLiteral("savedAt"), double(info.lastModified().toMSecsSinceEpoch())},
    });
    // The bytes go into texts beside the JSON object, not inside it.
    answer.texts.insert(QStringLiteral("content"), read.bytes);
    return answer;
  }, std::move(reply));
}

}  // namespace quarn
