/*
 * Parses the program's arguments into a CommandLine. When the first argument is "render", the rest
 * goes to parseRender, which reads --out, --format, --dpi and one project file and checks that a
 * file and a folder are given. Otherwise the arguments are scanned for --version or --help,
 * options meant for Qt or the web engine are stepped over, and every other non-empty argument
 * becomes a project file. Relative paths are resolved against the given working folder, and errors
 * come back as an Invalid line with a one-line message.
 */
#include "command_line.hpp"

#include <QDir>

#include <cstring>

namespace quarn {

namespace {

const QStringList knownFormats = {QStringLiteral("svg"), QStringLiteral("png"), QStringLiteral("pdf"),
                                  QStringLiteral("tiff")};

// Qt options whose value is the next argument. Skipping that argument keeps it from being taken as
// a project file.
const QStringList qtOptionsWithValue = {
    QStringLiteral("-platform"),   QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
    QStringLiteral("-plugin"),     QStringLiteral("-qwindowgeometry"),    QStringLiteral("-qwindowicon"),
    QStringLiteral("-qwindowtitle"), QStringLiteral("-style"),            QStringLiteral("-stylesheet"),
    QStringLiteral("-display"),    QStringLiteral("-geometry"),           QStringLiteral("-title"),
    QStringLiteral("-session")};

CommandLine invalid(const QString& error) {
  CommandLine line;
  line.action = CommandLine::Action::Invalid;
  line.error = error;
  return line;
}

QString absolute(const QString& path, const QString& workingFolder) {
  // Example: "a/../b.quarn" from "/home/u" gives "/home/u/b.quarn"; an absolute path stays as it
  // is, only cleaned.
  return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path));
}

// "--name value" or "--name=value"; advances i past what it used.
std::optional<QString> optionValue(const QStringList& arguments, int& i, const QString& name, QString& error) {
  // There are three outcomes. A value is returned; nullopt with error left empty means the
  // argument is some other option; nullopt with error set means the name ends the list. "--out="
  // yields an empty value, and "--outx" matches neither form.
  const QString& argument = arguments[i];
  if (argument.startsWith(name + QLatin1Char('='))) return argument.mid(name.size() + 1);
  if (argument != name) return std::nullopt;
  if (i + 1 >= arguments.size()) {
    error = name + QStringLiteral(" needs a value");
    return std::nullopt;
  }
  return arguments[++i];
}

CommandLine parseRender(const QStringList& arguments, const QString& workingFolder) {
  CommandLine line;
  line.action = CommandLine::Action::Render;
  RenderRequest& render = line.render;
  bool formatsGiven = false;
  // Starts at 1 to pass over "render" itself.
  for (int i = 1; i < arguments.size(); ++i) {
    QString error;
    if (const auto out = optionValue(arguments, i, QStringLiteral("--out"), error)) {
      if (out->isEmpty()) return invalid(QStringLiteral("--out needs a folder"));
      render.outputFolder = absolute(*out, workingFolder);
    } else if (const auto formats = optionValue(arguments, i, QStringLiteral("--format"), error)) {
      formatsGiven = true;
      // A later --format replaces an earlier one. Within one list, case and spaces are dropped and
      // repeats are kept once, so "png, PNG,svg" gives png, svg.
      render.formats.clear();
      for (const QString& part : formats->split(QLatin1Char(','))) {
        const QString format = part.trimmed().toLower();
        if (!knownFormats.contains(format))
          return invalid(QStringLiteral("unknown format \"%1\" (known: svg, png, pdf, tiff)").arg(part.trimmed()));
        if (!render.formats.contains(format)) render.formats << format;
      }
    } else if (const auto dpi = optionValue(arguments, i, QStringLiteral("--dpi"), error)) {
      bool ok = false;
      const int value = dpi->toInt(&ok);
      // toInt rejects "300dpi" and "3e2"; both 72 and 2400 are allowed.
      if (!ok || value < 72 || value > 2400) return invalid(QStringLiteral("--dpi takes a whole number from 72 to 2400"));
      render.dpi = value;
    } else if (!error.isEmpty()) {
      return invalid(error);
    } else if (arguments[i].startsWith(QLatin1Char('-'))) {
      return invalid(QStringLiteral("unknown option %1").arg(arguments[i]));
    } else if (render.projectFile.isEmpty()) {
      render.projectFile = absolute(arguments[i], workingFolder);
    } else {
      return invalid(QStringLiteral("one project file at a time: %1").arg(arguments[i]));
    }
  }
  if (render.projectFile.isEmpty()) return invalid(QStringLiteral("which project file? (quarn render FILE.quarn --out DIR)"));
  if (render.outputFolder.isEmpty()) return invalid(QStringLiteral("where to? (--out DIR)"));
  // The defaults apply only if no --format was given at all.
  if (!formatsGiven) render.formats = {QStringLiteral("svg"), QStringLiteral("png"), QStringLiteral("pdf")};
  if (render.formats.isEmpty()) return invalid(QStringLiteral("--format names no format"));
  return line;
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder) {
  // "render" counts only as the very first argument; anywhere else it is a file name.
  if (!arguments.isEmpty() && arguments.first() == QLatin1String("render")) return parseRender(arguments, workingFolder);
  CommandLine line;
  for (int i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // The first --version or --help met wins and ends the scan, so files named before it are
    // dropped.
    if (argument == QLatin1String("--version")) {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      line.action = CommandLine::Action::Help;
      return line;
    }
    // Anything else with a dash is the web engine's ("--flag=value") or Qt's ("-reverse",
    // or "-platform offscreen" with its value after it).
    if (argument.startsWith(QLatin1Char('-'))) {
      // Example: "-platform offscreen a.quarn" skips offscreen and keeps a.quarn. A value option
      // at the very end is skipped alone.
      if (qtOptionsWithValue.contains(argument) && i + 1 < arguments.size()) ++i;
      continue;
    }
    if (!argument.isEmpty()) line.files << absolute(argument, workingFolder);
  }
  return line;
}

// argc is checked first, so argv[1] is read only when it exists.
bool asksForRender(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "render") == 0; }

QString usageText() {
  return QStringLiteral(
      "Usage:\n"
      "  quarn [FILE.quarn ...]\n"
      "      Starts the workbench and opens the project files (a running workbench takes them).\n"
      "  quarn render FILE.quarn --out DIR [--format svg,png,pdf,tiff] [--dpi N]\n"
      "      Writes every graph, blot and schematic of the project in each format, and every\n"
      "      result as CSV and text, into DIR, without a window (default formats: svg,png,pdf).\n"
      "  quarn --version\n");
}

}  // namespace quarn
