#pragma once
// What the program was asked to do on its command line:
//   quarn [FILE.quarn ...]      the desktop program, opening these projects
//   quarn --version             print the version
//   quarn render FILE.quarn --out DIR [--format svg,png,pdf,tiff] [--dpi N]
#include <QString>
#include <QStringList>

#include <optional>

namespace quarn {

struct RenderRequest {
  QString projectFile;
  QString outputFolder;
  QStringList formats;  // in the order given, each once
  std::optional<int> dpi;
};

struct CommandLine {
  enum class Action { Desktop, Version, Help, Render, Invalid };
  Action action = Action::Desktop;
  QStringList files;     // Desktop: the project files to open, made absolute
  RenderRequest render;  // Render
  QString error;         // Invalid: what was wrong, in one line
};

// arguments: without the program's own name. Relative paths are taken from
// workingFolder. Options the desktop program does not know are left to the web engine.
CommandLine parseCommandLine(const QStringList& arguments, const QString& workingFolder);

// True when the first argument asks for a render: known before the application starts,
// so that a render runs without a display.
bool asksForRender(int argc, char** argv);

QString usageText();

}  // namespace quarn
