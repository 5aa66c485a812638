#include "installer_launcher.hpp"
#include "update_files.hpp"

#include <gtest/gtest.h>

namespace quarn {
namespace {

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

TEST(UpdateAddresses, InstallerAddressFallsBackToTheDownloadsFolder) {
  const QString site = QStringLiteral("https://site.example");
  EXPECT_EQ(installerAddress({"0.3.23", "", "https://cdn.example/q.exe", ""}, site), QStringLiteral("https://cdn.example/q.exe"));
  EXPECT_EQ(installerAddress({"0.3.23", "", "", ""}, site), QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.exe"));
  // Not an http address: derived from the version (case-sensitive "http").
  EXPECT_EQ(installerAddress({"0.3.23", "", "ftp://x/q.exe", ""}, site),
            QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.exe"));
  EXPECT_EQ(installerAddress({"0.3.23", "", "HTTPS://x/q.exe", ""}, site),
            QStringLiteral("https://site.example/downloads/Quarn-0.3.23-setup.exe"));
  EXPECT_EQ(installerAddress({"", "", "", ""}, site), std::nullopt);
}

struct FilesCase {
  const char* address;
  const char* installer;
  const char* partial;
};

TEST(UpdateAddresses, InstallerAndPartialFileNames) {
  const FilesCase cases[] = {
      {"https://s/downloads/Quarn-0.3.23-setup.exe", "Quarn-0.3.23-setup.exe", "Quarn-0.3.23-setup.part"},
      {"https://s/dl/setup.exe?token=a.b", "setup.exe?token=a.b", "setup.exe?token=a.part"},  // the query stays
      {"https://s/dl/installer", "installer", "installer.part"},
      {"https://s/dl/setup.part", "setup.part", "setup.part.part"},
      {"https://s/dl/", "Quarn-setup.exe", "Quarn-setup.part"},
      {"https://s/dl/..", "Quarn-setup.exe", "Quarn-setup.part"},
      {"https://s/dl/a\\..\\..\\evil.exe", "Quarn-setup.exe", "Quarn-setup.part"},
  };
  for (const FilesCase& c : cases) {
    const InstallerFiles files = installerFiles(QStringLiteral("/tmp"), QString::fromUtf8(c.address));
    EXPECT_EQ(files.folder, QStringLiteral("/tmp/quarn-update"));
    EXPECT_EQ(files.installer, QStringLiteral("/tmp/quarn-update/") + QString::fromUtf8(c.installer)) << c.address;
    EXPECT_EQ(files.partial, QStringLiteral("/tmp/quarn-update/") + QString::fromUtf8(c.partial)) << c.address;
  }
}

const InstallerLaunch sampleLaunch{QStringLiteral("C:\\Users\\李\\AppData\\Local\\Temp\\quarn-update\\Quarn-0.3.23-setup.exe"),
                                   QStringLiteral("C:\\Program Files\\Vantri Quarn"),
                                   QStringLiteral("C:\\Program Files\\Vantri Quarn\\Quarn.exe")};

TEST(InstallerLauncher, CommandLines) {
  EXPECT_EQ(installerCommand(sampleLaunch),
            QStringLiteral("Start-Sleep -Seconds 2\r\n"
                           "$p = Start-Process -FilePath \"C:\\Users\\李\\AppData\\Local\\Temp\\quarn-update\\Quarn-0.3.23-setup.exe\""
                           " -ArgumentList '/S','/D=C:\\Program Files\\Vantri Quarn' -PassThru\r\n"
                           "$p.WaitForExit()\r\n"
                           "Start-Process -FilePath \"C:\\Program Files\\Vantri Quarn\\Quarn.exe\""));
}

TEST(InstallerLauncher, EncodingIsUtf16LittleEndianInBase64) {
  // Reference bytes written out by hand: "A" U+0041, "李" U+674E, "😀" U+1F600 = D83D DE00.
  EXPECT_EQ(encodedCommand(QStringLiteral("A")), QByteArray("QQA="));
  EXPECT_EQ(encodedCommand(QStringLiteral("李")), QByteArray::fromRawData("\x4e\x67", 2).toBase64());
  EXPECT_EQ(encodedCommand(QStringLiteral("A😀")), QByteArray::fromRawData("\x41\x00\x3d\xd8\x00\xde", 6).toBase64());
  EXPECT_EQ(encodedCommand(QStringLiteral("Start-Sleep")), QByteArray("UwB0AGEAcgB0AC0AUwBsAGUAZQBwAA=="));
}

TEST(InstallerLauncher, ScriptTextByteForByte) {
  const InstallerLaunch launch{QStringLiteral("C:\\T\\q.exe"), QStringLiteral("C:\\P"), QStringLiteral("C:\\P\\Q.exe")};
  // base64 of the UTF-16LE command, computed independently (Python: base64.b64encode(text.encode("utf-16-le"))).
  const QByteArray expected =
      "CreateObject(\"WScript.Shell\").Run \"powershell.exe -NoProfile -NonInteractive -ExecutionPolicy Bypass "
      "-EncodedCommand "
      "UwB0AGEAcgB0AC0AUwBsAGUAZQBwACAALQBTAGUAYwBvAG4AZABzACAAMgANAAoAJABwACAAPQAgAFMAdABhAHIAdAAtAFAAcgBvAGMAZQBz"
      "AHMAIAAtAEYAaQBsAGUAUABhAHQAaAAgACIAQwA6AFwAVABcAHEALgBlAHgAZQAiACAALQBBAHIAZwB1AG0AZQBuAHQATABpAHMAdAAgACcA"
      "LwBTACcALAAnAC8ARAA9AEMAOgBcAFAAJwAgAC0AUABhAHMAcwBUAGgAcgB1AA0ACgAkAHAALgBXAGEAaQB0AEYAbwByAEUAeABpAHQAKAAp"
      "AA0ACgBTAHQAYQByAHQALQBQAHIAbwBjAGUAcwBzACAALQBGAGkAbABlAFAAYQB0AGgAIAAiAEMAOgBcAFAAXABRAC4AZQB4AGUAIgA="
      "\", 0, False\r\n";
  EXPECT_EQ(windowsLauncherScript(launch), expected);
}

}  // namespace
}  // namespace quarn
