#pragma once
// Serves the embedded web root to the web view on the program's own scheme.
#include "embedded_files.hpp"

#include <QWebEngineUrlSchemeHandler>

namespace quarn {

class EmbeddedScheme : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  explicit EmbeddedScheme(EmbeddedFiles files, QObject* parent = nullptr)
      : QWebEngineUrlSchemeHandler(parent), files_(files) {}

  // Must run before the QApplication exists.
  static void registerScheme();

  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  EmbeddedFiles files_;
};

}  // namespace quarn
