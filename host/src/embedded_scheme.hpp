#pragma once
// Serves the embedded web root to the web view on the program's own scheme.
#include "embedded_files.hpp"

class QWebEngineUrlRequestJob;

#include <QWebEngineUrlSchemeHandler>

namespace quarn {

class BridgeOutbox;

class EmbeddedScheme : public QWebEngineUrlSchemeHandler {
  Q_OBJECT
 public:
  explicit EmbeddedScheme(EmbeddedFiles files, QObject* parent = nullptr)
      : QWebEngineUrlSchemeHandler(parent), files_(files) {}

  // Must run before the QApplication exists.
  static void registerScheme();

  void requestStarted(QWebEngineUrlRequestJob* job) override;

  // Also serves the long texts of the bridge's answers, each once.
  void setOutbox(BridgeOutbox* outbox) { outbox_ = outbox; }

 private:
  EmbeddedFiles files_;
  BridgeOutbox* outbox_ = nullptr;
};

}  // namespace quarn
