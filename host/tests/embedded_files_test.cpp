#include "embedded_files.hpp"

#include <brotli/encode.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quarn {
namespace {

// Compresses with the library's one-shot encoder into a buffer sized by its worst-case bound plus
// slack. The buffer is then shrunk to the byte count the encoder wrote back through size.
std::vector<unsigned char> compress(const std::string& text) {
  std::size_t size = BrotliEncoderMaxCompressedSize(text.size()) + 16;
  std::vector<unsigned char> out(size);
  BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, text.size(),
                        reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data());
  out.resize(size);
  return out;
}

class EmbeddedFilesTest : public ::testing::Test {
 protected:
  EmbeddedFilesTest() {
    add("/app/app.css", "text/css; charset=utf-8", "body { color: #123; }");
    add("/app/index.html", "text/html; charset=utf-8", "<!DOCTYPE html><title>Vantri Quarn</title>");
    add("/app/js/empty.js", "text/javascript; charset=utf-8", "");
    add("/assets/实验.svg", "image/svg+xml; charset=utf-8", "<svg/>");
    // Entries are built only after every add has run. A push_back into paths or blobs may
    // reallocate, which would move the strings and buffers whose data pointers the entries keep.
    for (std::size_t i = 0; i < texts.size(); ++i)
      entries.push_back({paths[i].c_str(), types[i], blobs[i].data(), blobs[i].size(), texts[i].size()});
  }
  void add(std::string path, const char* type, std::string text) {
    paths.push_back(std::move(path));
    types.push_back(type);
    blobs.push_back(compress(text));
    texts.push_back(std::move(text));
  }
  // Each call wraps a fresh view over entries, so a test that edits entries afterwards (as the
  // corrupt-bytes test does) is seen.
  EmbeddedFiles files() const { return EmbeddedFiles({entries.data(), entries.size()}); }

  std::vector<std::string> paths;
  std::vector<const char*> types;
  std::vector<std::vector<unsigned char>> blobs;
  std::vector<std::string> texts;
  std::vector<EmbeddedFile> entries;
};

// The empty script shows that an empty text round-trips to empty bytes. The Chinese name shows
// that lookup works on a UTF-8 path.
TEST_F(EmbeddedFilesTest, FindsDecompressedFilesByPath) {
  const auto html = files().find("/app/index.html");
  ASSERT_TRUE(html.has_value());
  EXPECT_EQ(html->bytes, QByteArray("<!DOCTYPE html><title>Vantri Quarn</title>"));
  EXPECT_EQ(html->mimeType, QByteArray("text/html; charset=utf-8"));
  const auto empty = files().find("/app/js/empty.js");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->bytes.isEmpty());
  EXPECT_TRUE(files().find(QString::fromUtf8("/assets/实验.svg")).has_value());
}

TEST_F(EmbeddedFilesTest, RequestsAreLookedUpByPathWithoutTheQuery) {
  // The query (?v=38) and the fragment (#top) are dropped, the host name app is not part of the
  // path, and percent-encoded UTF-8 is decoded back into the Chinese file name.
  const std::pair<const char*, const char*> cases[] = {
      {"quarn://app/app/app.css?v=38", "/app/app.css"},
      {"quarn://app/app/index.html#top", "/app/index.html"},
      {"quarn://app/assets/%E5%AE%9E%E9%AA%8C.svg", "/assets/实验.svg"},
  };
  for (const auto& [url, path] : cases) {
    EXPECT_EQ(resourcePath(QUrl(QString::fromUtf8(url))), QString::fromUtf8(path)) << url;
    EXPECT_TRUE(files().find(resourcePath(QUrl(QString::fromUtf8(url)))).has_value()) << url;
  }
}

TEST_F(EmbeddedFilesTest, AnythingElseIsNotFound) {
  // Lookup is exact: no prefix, case folding, trailing slash, missing leading slash, query or
  // dot-dot form finds a file.
  for (const char* path : {"/", "", "/app", "/app/", "/app/index.htm", "/APP/index.html", "app/index.html",
                           "/app/index.html?v=1", "/app/../app/index.html", "/etc/passwd", "/app/js/empty.js/"})
    EXPECT_FALSE(files().find(QString::fromUtf8(path)).has_value()) << path;
}

TEST_F(EmbeddedFilesTest, CorruptBytesAreNotServed) {
  // Entry 0 is app.css. Its blob is replaced with three arbitrary bytes and the entry is repointed
  // at them, and find must then report nothing.
  blobs[0].assign({0x12, 0x34, 0x56});
  entries[0].data = blobs[0].data();
  entries[0].size = blobs[0].size();
  EXPECT_FALSE(files().find("/app/app.css").has_value());
}

TEST(BrotliDecompress, RoundTripsAndChecksTheSize) {
  // 100000 bytes of 'a' with every seventh byte varied, so the text compresses well but not
  // trivially.
  std::string text(100000, 'a');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = char('a' + i % 26);
  const auto blob = compress(text);
  const auto bytes = brotliDecompress(blob.data(), blob.size(), text.size());
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->toStdString(), text);
  // The expected size must match exactly: one byte fewer fails, and so does half of the compressed
  // stream.
  EXPECT_FALSE(brotliDecompress(blob.data(), blob.size(), text.size() - 1).has_value());
  EXPECT_FALSE(brotliDecompress(blob.data(), blob.size() / 2, text.size()).has_value());
}

}  // namespace
}  // namespace quarn
