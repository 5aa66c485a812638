/*
 * Tests isNewerVersion, which compares dotted versions piece by piece as numbers of any length. It
 * also tests readManifest, which turns a JSON update body into a record of version, notes,
 * download address, size and digest, or into an error text. The reading picks between alternative
 * member names, trims text, and builds a download address from a file name and the given site. It
 * also enforces limits on the body's size and the version's length.
 */
#include "update_manifest.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

// One comparison: the running version, the offered one, and whether the offered one counts as
// newer.
struct VersionCase {
  const char* running;
  const char* candidate;
  bool newer;
};

TEST(VersionComparison, PiecesCompareAsNumbersFromTheLeft) {
  const VersionCase cases[] = {
      {"0.3.22", "0.3.23", true},
      {"0.3.22", "0.3.22.1", true},
      {"0.3.22", "0.4", true},
      {"0.3.22", "0.3.22-beta", false},  // "beta" reads as 0
      {"0.3.22", "0.3.9", false},
      {"0.3.22", "0.3.22", false},
      {"0.3.22", "0.3.22.0", false},
      {"0.3.22", "1", true},
      {"0.3.22", "0.3.100", true},
      {"0.3.22", "0.3.22+7", true},                      // "+" separates too
      {"0.3.22", "0.3.18446744073709551615", true},
      {"0.3.22", "99999999999999999999999999.1", true},  // any length compares as a number
      {"0.3.22", "0.3.18446744073709551616", true},      // beyond 64 bits
      {"99999999999999999999999999.1", "99999999999999999999999999.0", false},
      {"99999999999999999999999999.1", "100000000000000000000000000.0", true},
      {"99999999999999999999999999.1", "99999999999999999999999998.9", false},
      {"0.3.22", "000000000000000000000000000.3.23", true},  // leading zeros count for nothing
      {"0.3.22", "0.3.0000000000000000000000000022", false},
      {"0.3.22", "0.3.x23", false},
      {"0.3.22", "0.3..23", false},  // an empty piece is 0: 0.3.0.23
      {"0.3.22", "", false},
      {"1.0", "0.9.9.9", false},
      {"", "0.0.1", true},
  };
  for (const VersionCase& c : cases)
    EXPECT_EQ(isNewerVersion(QString::fromUtf8(c.running), QString::fromUtf8(c.candidate)), c.newer)
        << c.running << " vs " << c.candidate;
}

// A body and either the expected version, notes and address, or the expected error text.
struct ManifestCase {
  const char* body;
  const char* version;  // nullptr: the reading fails with `error`
  const char* notes;
  const char* url;
  const char* error;
};

TEST(ManifestReading, MembersAlternativesAndFailures) {
  // Notes come from notes, then changelog, then release_notes, skipping values that are blank
  // after trimming or not strings. url is preferred to download_url; with neither, a trimmed file,
  // then file_name, gives site/downloads/name. A version that is missing, blank or not a string,
  // or a body that is not an object, gives the missing-version error.
  const ManifestCase cases[] = {
      {R"({"version":" 0.3.23 "})", "0.3.23", "", "", nullptr},
      {R"({"version":"0.3.23","notes":" n ","changelog":"c","release_notes":"r"})", "0.3.23", "n", "", nullptr},
      {R"({"version":"0.3.23","notes":"  ","changelog":"c","release_notes":"r"})", "0.3.23", "c", "", nullptr},
      {R"({"version":"0.3.23","notes":1,"release_notes":"r"})", "0.3.23", "r", "", nullptr},
      {R"({"version":"0.3.23","url":"https://d/a.exe","download_url":"https://d/b.exe"})", "0.3.23", "",
       "https://d/a.exe", nullptr},
      {R"({"version":"0.3.23","url":"","download_url":"https://d/b.exe","file":"f.exe"})", "0.3.23", "",
       "https://d/b.exe", nullptr},
      {R"({"version":"0.3.23","file_name":"Quarn-0.3.23-setup.exe"})", "0.3.23", "",
       "https://site.example/downloads/Quarn-0.3.23-setup.exe", nullptr},
      {R"({"version":"0.3.23","file":" f.exe ","file_name":"g.exe"})", "0.3.23", "",
       "https://site.example/downloads/f.exe", nullptr},
      {R"({"version":"0.3.23","force":true})", "0.3.23", "", "", nullptr},
      {R"({"version":0.324})", nullptr, nullptr, nullptr, "返回内容缺少版本号"},
      {R"({"version":"   "})", nullptr, nullptr, nullptr, "返回内容缺少版本号"},
      {R"({"notes":"n"})", nullptr, nullptr, nullptr, "返回内容缺少版本号"},
      {R"(["0.3.23"])", nullptr, nullptr, nullptr, "返回内容缺少版本号"},  // not an object: no members
      {R"("0.3.23")", nullptr, nullptr, nullptr, "返回内容缺少版本号"},
      {"0.324", nullptr, nullptr, nullptr, "返回内容缺少版本号"},
      {"null", nullptr, nullptr, nullptr, "返回内容缺少版本号"},
  };
  for (const ManifestCase& c : cases) {
    // The second argument is the site a download address is built from.
    const ManifestReading reading = readManifest(QByteArray(c.body), QStringLiteral("https://site.example"));
    if (!c.version) {
      EXPECT_FALSE(reading.record) << c.body;
      EXPECT_EQ(reading.error, QString::fromUtf8(c.error)) << c.body;
      continue;
    }
    ASSERT_TRUE(reading.record) << c.body;
    EXPECT_EQ(reading.record->version, QString::fromUtf8(c.version)) << c.body;
    EXPECT_EQ(reading.record->notes, QString::fromUtf8(c.notes)) << c.body;
    EXPECT_EQ(reading.record->url, QString::fromUtf8(c.url)) << c.body;
  }
}

TEST(ManifestReading, BrokenJsonNamesTheParserError) {
  // Bodies that are not JSON, including empty input and two values in a row, report the parser's
  // message after the fixed prefix. The length check ensures that a message actually follows.
  for (const char* body : {"{\"version\": ", "", "<html>", "1 2", "1, 2", "]", "\"open"}) {
    const ManifestReading reading = readManifest(body, QStringLiteral("https://site.example"));
    EXPECT_FALSE(reading.record) << body;
    EXPECT_TRUE(reading.error.startsWith(QStringLiteral("返回内容解析失败："))) << body;
    EXPECT_GT(reading.error.size(), QStringLiteral("返回内容解析失败：").size()) << body;
  }
}

TEST(ManifestReading, LimitsOnTheBodyAndTheVersion) {
  const QString site = QStringLiteral("https://site.example");
  QByteArray padded = R"({"version":"0.3.23","notes":")";
  // The minus 2 leaves room for the closing quote and brace, so the body is exactly
  // maxManifestBytes long and is still read. One more byte gives the too-large error, so the limit
  // includes its own value.
  padded += QByteArray(maxManifestBytes - padded.size() - 2, 'n') + "\"}";
  ASSERT_EQ(padded.size(), maxManifestBytes);
  EXPECT_TRUE(readManifest(padded, site).record);
  padded.insert(padded.size() - 2, 'n');
  EXPECT_EQ(readManifest(padded, site).error, QStringLiteral("返回内容过大（超过 64 KB）"));

  // A version of exactly maxVersionLength nines is read, and one more nine gives the too-long
  // error.
  const QByteArray longest = "{\"version\":\"" + QByteArray(maxVersionLength, '9') + "\"}";
  EXPECT_TRUE(readManifest(longest, site).record);
  const QByteArray tooLong = "{\"version\":\"" + QByteArray(maxVersionLength + 1, '9') + "\"}";
  EXPECT_EQ(readManifest(tooLong, site).error, QStringLiteral("返回内容中的版本号过长"));
}

TEST(ManifestReading, SizeIsAWholeNumberOfBytes) {
  const struct {
    const char* body;
    qint64 size;
  } cases[] = {
      {R"({"version":"1","size":1048576})", 1048576},
      {R"({"version":"1","size":" 2048 "})", 2048},
      {R"({"version":"1","size":5000000000})", 5000000000},
      {R"({"version":"1"})", 0},
      {R"({"version":"1","size":0})", 0},
      {R"({"version":"1","size":-5})", 0},
      {R"({"version":"1","size":1.5})", 0},
      {R"({"version":"1","size":1e300})", 0},
      {R"({"version":"1","size":"12 MB"})", 0},
      {R"({"version":"1","size":true})", 0},
  };
  // size is kept only as a positive whole number, from a JSON number or a trimmed digit string,
  // and may exceed 32 bits. Negatives, fractions, 1e300, text with units, booleans and a missing
  // member give 0. An empty site is enough here since no address is built.
  for (const auto& c : cases) EXPECT_EQ(readManifest(c.body, {}).record->size, c.size) << c.body;
}

TEST(ManifestReading, DigestIsOptionalAndReadInLowerCase) {
  // The digest is trimmed and lowercased; an absent one reads as an empty string.
  EXPECT_EQ(readManifest(R"({"version":"1"})", {}).record->sha256, QString());
  EXPECT_EQ(readManifest(R"({"version":"1","sha256":" ABCdef "})", {}).record->sha256, QStringLiteral("abcdef"));
}

}  // namespace
}  // namespace quarn
