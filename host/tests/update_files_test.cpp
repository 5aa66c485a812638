/*
 * Tests the update download chain. It covers which addresses may be fetched, where an installer
 * comes from, what local name it may take, and whether its first bytes look like the platform's
 * package. It also covers where the installer and its partial download are stored, and how a
 * Windows script starts the installer. The launcher tests re-read the generated PowerShell with
 * powerShellSkeleton, so any path, however written, must stay inside one single-quoted string. The
 * script itself carries the command base64-encoded as UTF-16LE.
 */
#include "installer_launcher.hpp"
#include "update_files.hpp"

#include "fakes/temp_files.hpp"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quarn {
namespace {

// One check: the address, whether the loopback exception is on, and the expected answer.
struct AddressCase {
  const char* address;
  bool allowLoopback;
  bool allowed;
};

TEST(UpdateAddresses, HttpsOnlyWithTheLoopbackExceptionForTests) {
  const AddressCase cases[] = {
      {"https://quarn.vantri.example/version.json", false, true},
      {"https://quarn.vantri.example/version.json", true, true},
      {"http://quarn.vantri.example/version.json", false, false},
      {"http://quarn.vantri.example/version.json", true, false},
      {"HTTPS://quarn.vantri.example/a", false, false},
      {"http://127.0.0.1:8080/version.json", false, false},
      {"http://127.0.0.1:8080/version.json", true, true},
      {"http://127.0.0.1/version.json", true, true},
      {"http://localhost:8080/version.json", true, false},
      {"http://127.0.0.2:8080/version.json", true, false},
      {"http://user@127.0.0.1:8080/a", true, false},
      {"http://127.0.0.1.evil.example/a", true, false},
      {"file:///tmp/setup.exe", true, false},
      {"ftp://127.0.0.1/setup.exe", true, false},
      {"https://", false, false},
      {"", true, false},
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(isAllowedUpdateAddress(QString::fromUtf8(c.address), c.allowLoopback), c.allowed)
        << c.address << " loopback " << c.allowLoopback;
}

TEST(UpdateAddresses, InvalidAddressesAreToldFromPlainHttp) {
  const struct {
    const char* address;
    const char* problem;  // nullptr: allowed
  } cases[] = {
      {"https://quarn.vantri.example/version.json", nullptr},
      {"http://quarn.vantri.example/version.json", "只允许 https:// 地址"},
      {"ftp://127.0.0.1/setup.exe", "只允许 https:// 地址"},
      {"https://", "更新地址无效"},
      {"", "更新地址无效"},
      {"http://[::1", "更新地址无效"},
      {"https://exa mple.com/a.exe", "更新地址无效"},
      {"/downloads/a.exe", "更新地址无效"},
  };
  for (const auto& c : cases) {
    const auto problem = updateAddressProblem(QString::fromUtf8(c.address), true);
    if (!c.problem) EXPECT_FALSE(problem) << c.address;
    else EXPECT_EQ(problem.value_or(QString()), QString::fromUtf8(c.problem)) << c.address;
  }
}

TEST(UpdateAddresses, InstallerAddressFallsBackToTheDownloadsFolder) {
  const QString site = QStringLiteral("https://site.example");
  const QString exe = QStringLiteral(".exe");
  // The third member is a download address, used as is when it starts with lowercase http.
  // Otherwise the address is the site, then /downloads/, then a name built from the version and
  // the given platform suffix. With no version nothing can be built, so no address.
  EXPECT_EQ(installerAddress({"0.3.23", "", "https://cdn.example/q.exe", ""}, site, exe), QStringLiteral("https://cdn.example/q.exe"));
  EXPECT_EQ(installerAddress({"0.3.23", "", "", ""}, site, exe), QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.exe"));
  EXPECT_EQ(installerAddress({"0.3.23", "", "", ""}, site, QStringLiteral(".deb")),
            QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.deb"));
  // Not an http address: derived from the version (case-sensitive "http").
  EXPECT_EQ(installerAddress({"0.3.23", "", "ftp://x/q.exe", ""}, site, exe),
            QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.exe"));
  EXPECT_EQ(installerAddress({"0.3.23", "", "HTTPS://x/q.exe", ""}, site, exe),
            QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.exe"));
  EXPECT_EQ(installerAddress({"", "", "", ""}, site, exe), std::nullopt);
}

struct NameCase {
  const char* address;
  const char* suffix;
  const char* name;  // nullptr: refused
};

TEST(InstallerNames, OnlyPlainNamesOfThePlatformsPackage) {
  // The name is the address's last segment with query and fragment dropped, and it must end in the
  // given suffix, in any case. Percent escapes, spaces, quotes, backquotes, $, parentheses,
  // backslashes, a leading dot or hyphen, or a wrong final suffix all refuse it. An address ending
  // in '/' gets a default name with the suffix, while letters, digits, dots, hyphens and
  // underscores pass.
  const NameCase cases[] = {
      {"https://s/downloads/Quarn-0.3.23-setup.exe", ".exe", "Quarn-0.3.23-setup.exe"},
      {"https://s/dl/setup.EXE", ".exe", "setup.EXE"},
      {"https://s/dl/setup.exe?token=a.b&x=$(calc)", ".exe", "setup.exe"},  // the query is not the name
      {"https://s/dl/setup.exe#frag", ".exe", "setup.exe"},
      {"https://s/dl/", ".exe", "Quarn-setup.exe"},
      {"https://s/dl/", ".deb", "Quarn-setup.deb"},
      {"https://s/dl/quarn_0.3.23_amd64.deb", ".deb", "quarn_0.3.23_amd64.deb"},
      {"https://s/dl/setup$(calc).exe", ".exe", nullptr},
      {"https://s/dl/setup%24(calc).exe", ".exe", nullptr},
      {"https://s/dl/setup`calc`.exe", ".exe", nullptr},
      {"https://s/dl/set'up.exe", ".exe", nullptr},
      {"https://s/dl/set%20up.exe", ".exe", nullptr},
      {"https://s/dl/%E5%AE%89%E8%A3%85.exe", ".exe", nullptr},
      {"https://s/dl/a%2F..%2F..%2Fevil.exe", ".exe", nullptr},
      {"https://s/dl/a\\..\\..\\evil.exe", ".exe", nullptr},
      {"https://s/dl/..", ".exe", nullptr},
      {"https://s/dl/.exe", ".exe", nullptr},
      {"https://s/dl/-x.exe", ".exe", nullptr},
      {"https://s/dl/setup.exe.lnk", ".exe", nullptr},
      {"https://s/dl/setup.msi", ".exe", nullptr},
      {"https://s/dl/update.desktop", ".deb", nullptr},
      {"https://s/dl/.bashrc", ".deb", nullptr},
      {"https://s/dl/x.sh", ".deb", nullptr},
      {"https://s/dl/setup.exe", ".deb", nullptr},
      {"https://s/dl/x.deb.desktop", ".deb", nullptr},
  };
  for (const NameCase& c : cases) {
    const auto name = installerFileName(QString::fromUtf8(c.address), QString::fromUtf8(c.suffix));
    if (!c.name) EXPECT_FALSE(name) << c.address << " -> " << name.value_or(QString()).toStdString();
    else EXPECT_EQ(name.value_or(QString()), QString::fromUtf8(c.name)) << c.address;
  }
  // Length is bounded as well: 300 letters plus the suffix are refused even though every character
  // is plain.
  EXPECT_FALSE(isAcceptedInstallerName(QString(300, QLatin1Char('a')) + QStringLiteral(".exe"), QStringLiteral(".exe")));
}

TEST(InstallerNames, OnlyAPackagesFirstBytesAreHandedOn) {
  const QString exe = QStringLiteral(".exe"), deb = QStringLiteral(".deb");
  // The checks follow the suffix: .exe wants bytes starting "MZ", and .deb wants an ar archive
  // header whose first member is debian-binary.
  EXPECT_TRUE(looksLikeInstaller("MZ\x90\x00", exe));
  EXPECT_TRUE(looksLikeInstaller("!<arch>\ndebian-binary   1342943816  0     0     100644  4         `\n", deb));
  EXPECT_FALSE(looksLikeInstaller("#!/bin/sh\nrm -rf ~\n", deb));
  EXPECT_FALSE(looksLikeInstaller("[Desktop Entry]\nExec=calc\n", deb));
  // An ar header with another first member, or exe bytes given for a .deb, are refused, as are a
  // shell script, a desktop entry, HTML and empty input.
  EXPECT_FALSE(looksLikeInstaller("!<arch>\nother", deb));
  EXPECT_FALSE(looksLikeInstaller("MZ", deb));
  EXPECT_FALSE(looksLikeInstaller("<html>", exe));
  EXPECT_FALSE(looksLikeInstaller("", exe));

  QTemporaryDir temp;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    const QString path = temp.path() + QLatin1Char('/') + name;
    testing::writeBytes(path, bytes);
    return path;
  };
  // The file's name is judged before its bytes. A bad name gives rejectedNameText even when the
  // bytes are right (x.sh), a good name with wrong bytes gives notAnInstallerText, and a missing
  // file gives some problem text.
  EXPECT_EQ(installerFileProblem(write("quarn.deb", "!<arch>\ndebian-binary   "), deb), std::nullopt);
  EXPECT_EQ(installerFileProblem(write("quarn.deb.desktop", "[Desktop Entry]"), deb), rejectedNameText());
  EXPECT_EQ(installerFileProblem(write("x.sh", "!<arch>\ndebian-binary   "), deb), rejectedNameText());
  EXPECT_EQ(installerFileProblem(write("fake.deb", "#!/bin/sh\n"), deb), notAnInstallerText());
  EXPECT_TRUE(installerFileProblem(temp.path() + QStringLiteral("/gone.deb"), deb));
}

// An installer name and the partial-download name expected beside it.
struct FilesCase {
  const char* name;
  const char* partial;
};

TEST(InstallerNames, InstallerAndPartialFiles) {
  // Everything lives in quarn-update under the given temporary folder. A suffix is replaced by
  // .part, or .part is appended when there is none; setup.part shows the partial never takes the
  // installer's own name.
  const FilesCase cases[] = {
      {"Quarn-0.3.23-setup.exe", "Quarn-0.3.23-setup.part"},
      {"installer", "installer.part"},
      {"setup.part", "setup.part.part"},
  };
  for (const FilesCase& c : cases) {
    const InstallerFiles files = installerFiles(QStringLiteral("/tmp"), QString::fromUtf8(c.name));
    EXPECT_EQ(files.folder, QStringLiteral("/tmp/quarn-update"));
    EXPECT_EQ(files.installer, QStringLiteral("/tmp/quarn-update/") + QString::fromUtf8(c.name));
    EXPECT_EQ(files.partial, QStringLiteral("/tmp/quarn-update/") + QString::fromUtf8(c.partial)) << c.name;
  }
}

// Installer, program folder and program file of a Windows install, with a non-ASCII user folder
// and spaces in the program path.
const InstallerLaunch sampleLaunch{QStringLiteral("C:\\Users\\李\\AppData\\Local\\Temp\\quarn-update\\Quarn-0.3.23-setup.exe"),
                                   QStringLiteral("C:\\Program Files\\Vantri Quarn"),
                                   QStringLiteral("C:\\Program Files\\Vantri Quarn\\Quarn.exe")};

TEST(InstallerLauncher, CommandLines) {
  // The command waits two seconds, starts the installer with /S and /D=folder, waits for it to
  // exit and then starts the program. Lines are joined by CRLF and each path is a single-quoted
  // literal.
  EXPECT_EQ(installerCommand(sampleLaunch),
            QStringLiteral("Start-Sleep -Seconds 2\r\n"
                           "$p = Start-Process -FilePath 'C:\\Users\\李\\AppData\\Local\\Temp\\quarn-update\\Quarn-0.3.23-setup.exe'"
                           " -ArgumentList '/S','/D=C:\\Program Files\\Vantri Quarn' -PassThru\r\n"
                           "$p.WaitForExit()\r\n"
                           "Start-Process -FilePath 'C:\\Program Files\\Vantri Quarn\\Quarn.exe'"));
}

// Reads PowerShell text the way PowerShell reads single-quoted strings: each string
// becomes '#' in the returned skeleton and its value is appended to `values`. Any
// of the four single quotes opens and closes one; two in a row stand for one.
QString powerShellSkeleton(const QString& text, QStringList& values) {
  static const QString quotes = QStringLiteral("'\u2018\u2019\u201A\u201B");
  QString skeleton;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!quotes.contains(text[i])) {
      skeleton += text[i];
      continue;
    }
    QString value;
    bool closed = false;
    for (++i; i < text.size(); ++i) {
      if (!quotes.contains(text[i])) {
        value += text[i];
      } else if (i + 1 < text.size() && quotes.contains(text[i + 1])) {
        value += text[i];
        ++i;
      } else {
        closed = true;
        break;
      }
    }
    // A string left open turns the whole result into a marker text, so the comparison with the
    // expected skeleton fails.
    if (!closed) return QStringLiteral("<unterminated string>");
    // Each string, whatever it held, becomes '#', so only the text outside strings is compared.
    skeleton += QStringLiteral("'#'");
    values << value;
  }
  return skeleton;
}

TEST(InstallerLauncher, HostilePathsStayLiteralText) {
  // Each path holds characters PowerShell would otherwise read as code: subexpressions, variables,
  // backquotes, double quotes, semicolons, line breaks and both straight and typographic
  // apostrophes.
  const char* hostile[] = {
      "C:\\T\\quarn-update\\setup$(calc).exe",
      "C:\\Users\\O'Brien\\AppData\\Local\\Temp",
      "C:\\Users\\O\u2019Brien\\Temp",  // a typographic apostrophe also ends a PowerShell string
      "C:\\Users\\\u2018x\u201A\u201By\\Temp",
      "C:\\a`b\\x.exe",
      "C:\\a\"; calc; \"\\x.exe",
      "C:\\$env:TEMP\\${x}\\x.exe",
      "C:\\a\r\nStart-Process calc\r\n\\x.exe",
      "'; Remove-Item -Recurse C:\\ ; '",
      "C:\\@(calc)\\%TEMP%\\x.exe",
  };
  // The expected text outside strings; any difference would mean some path text ended up outside
  // its quotes.
  const QString skeleton = QStringLiteral(
      "Start-Sleep -Seconds 2\r\n"
      "$p = Start-Process -FilePath '#' -ArgumentList '#','#' -PassThru\r\n"
      "$p.WaitForExit()\r\n"
      "Start-Process -FilePath '#'");
  for (const char* raw : hostile) {
    const QString path = QString::fromUtf8(raw);
    // Each path goes into each of the three slots in turn, while the other slots keep the sample
    // values.
    for (int slot = 0; slot < 3; ++slot) {
      InstallerLaunch launch = sampleLaunch;
      (slot == 0 ? launch.installer : slot == 1 ? launch.programFolder : launch.programFile) = path;
      QStringList values;
      EXPECT_EQ(powerShellSkeleton(installerCommand(launch), values), skeleton) << raw << " in slot " << slot;
      // The string values must come back exactly as given, with /S and /D= plus the folder as the
      // two middle arguments, so every quote in a path was doubled and none lost.
      EXPECT_EQ(values, (QStringList{launch.installer, QStringLiteral("/S"),
                                     QStringLiteral("/D=") + launch.programFolder, launch.programFile}))
          << raw << " in slot " << slot;
    }
  }
  // powerShellLiteral wraps in single quotes and doubles an apostrophe, while $(...) stays plain
  // text inside them.
  EXPECT_EQ(powerShellLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
  EXPECT_EQ(powerShellLiteral(QStringLiteral("$(calc)")), QStringLiteral("'$(calc)'"));
}

TEST(InstallerLauncher, EncodingIsUtf16LittleEndianInBase64) {
  // Reference bytes written out by hand: "A" U+0041, "李" U+674E, "😀" U+1F600 = D83D DE00.
  EXPECT_EQ(encodedCommand(QStringLiteral("A")), QByteArray("QQA="));
  EXPECT_EQ(encodedCommand(QStringLiteral("李")), QByteArray::fromRawData("\x4e\x67", 2).toBase64());
  EXPECT_EQ(encodedCommand(QStringLiteral("A😀")), QByteArray::fromRawData("\x41\x00\x3d\xd8\x00\xde", 6).toBase64());
  EXPECT_EQ(encodedCommand(QStringLiteral("Start-Sleep")), QByteArray("UwB0AGEAcgB0AC0AUwBsAGUAZQBwAA=="));
}

TEST(InstallerLauncher, ScriptTextByteForByte) {
  // The launcher is one VBScript line that runs PowerShell through WScript.Shell without profile
  // or prompts and passes the command base64-encoded. Run's arguments 0 and False hide the window
  // and return without waiting, and the line ends in CRLF.
  const InstallerLaunch launch{QStringLiteral("C:\\T\\q.exe"), QStringLiteral("C:\\P"), QStringLiteral("C:\\P\\Q.exe")};
  // base64 of the UTF-16LE command, computed independently (Python: base64.b64encode(text.encode("utf-16-le"))).
  const QByteArray expected =
      "CreateObject(\"WScript.Shell\").Run \"powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass "
      "-EncodedCommand "
      "UwB0AGEAcgB0AC0AUwBsAGUAZQBwACAALQBTAGUAYwBvAG4AZABzACAAMgANAAoAJABwACAAPQAgAFMAdABhAHIAdAAtAFAAcgBvAGMAZQBz"
      "AHMAIAAtAEYAaQBsAGUAUABhAHQAaAAgACcAQwA6AFwAVABcAHEALgBlAHgAZQAnACAALQBBAHIAZwB1AG0AZQBuAHQATABpAHMAdAAgACcA"
      "LwBTACcALAAnAC8ARAA9AEMAOgBcAFAAJwAgAC0AUABhAHMAcwBUAGgAcgB1AA0ACgAkAHAALgBXAGEAaQB0AEYAbwByAEUAeABpAHQAKAAp"
      "AA0ACgBTAHQAYQByAHQALQBQAHIAbwBjAGUAcwBzACAALQBGAGkAbABlAFAAYQB0AGgAIAAnAEMAOgBcAFAAXABRAC4AZQB4AGUAJwA="
      "\", 0, False\r\n";
  EXPECT_EQ(windowsLauncherScript(launch), expected);
}

}  // namespace
}  // namespace quarn
