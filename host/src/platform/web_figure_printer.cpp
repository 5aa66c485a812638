#include "platform/web_figure_printer.hpp"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QFile>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>

#include <memory>

namespace quarn {

namespace {

// Only the figure's own file and the data addresses inside it; an SVG that names
// anything else loads nothing.
class FigureOnly : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QString scheme = info.requestUrl().scheme();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("data")) info.block(true);
  }
};

QString millimetres(double value) { return QString::number(value, 'f', 3) + QStringLiteral("mm"); }

}  // namespace

QByteArray withoutDocumentDates(QByteArray pdf) {
  for (const char* key : {"/CreationDate (", "/ModDate ("}) {
    const qsizetype start = pdf.indexOf(key);
    if (start < 0) continue;
    const qsizetype close = pdf.indexOf(')', start);
    if (close < 0) continue;
    // Whitespace between a dictionary's entries is allowed anywhere.
    pdf.replace(start, close + 1 - start, QByteArray(close + 1 - start, ' '));
  }
  return pdf;
}

QString figurePrintDocument(const QString& svg, const QSizeF& sizeMm) {
  const QString w = millimetres(sizeMm.width());
  const QString h = millimetres(sizeMm.height());
  QString body = svg;
  // The figure covers the page box, whatever whole units the engine rounds the page to:
  // fixed, so the document itself has no height that could spill onto a second page.
  const int open = body.indexOf(QLatin1String("<svg"));
  if (open >= 0)
    body.insert(open + 4, QStringLiteral(" style=\"position:fixed;left:0;top:0;width:100vw;height:100vh\""));
  return QStringLiteral(
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
             "@page{size:%1 %2;margin:0}"
             "html,body{margin:0;padding:0;background:#fff}"
             "</style></head><body>")
             .arg(w, h) +
         body + QStringLiteral("</body></html>");
}

WebFigurePrinter::WebFigurePrinter(QObject* parent) : QObject(parent) {}

WebFigurePrinter::~WebFigurePrinter() = default;

QWebEngineProfile* WebFigurePrinter::profile() {
  if (!profile_) {
    // Off the record: nothing of a printed figure stays on disk.
    profile_ = new QWebEngineProfile(this);
    profile_->setUrlRequestInterceptor(new FigureOnly(profile_));
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  }
  return profile_;
}

void WebFigurePrinter::print(const QString& svg, const QSizeF& sizeMm, Done done) {
  // A file, not setHtml: a blot with its strips is larger than a data address may be.
  auto folder = std::make_shared<QTemporaryDir>();
  const QString path = folder->filePath(QStringLiteral("figure.html"));
  QFile file(path);
  if (!folder->isValid() || !file.open(QIODevice::WriteOnly) || file.write(figurePrintDocument(svg, sizeMm).toUtf8()) < 0) {
    done({});
    return;
  }
  file.close();

  auto* page = new QWebEnginePage(profile(), this);
  page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  page->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  // Page sizes are portrait; a wide figure is the same sheet turned.
  const bool wide = sizeMm.width() > sizeMm.height();
  const QSizeF portrait = wide ? sizeMm.transposed() : sizeMm;
  const QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                           wide ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                           QPageLayout::Millimeter);
  connect(page, &QWebEnginePage::loadFinished, page, [page, layout, folder, done](bool ok) {
    if (!ok) {
      page->deleteLater();
      done({});
      return;
    }
    page->printToPdf([page, folder, done](const QByteArray& pdf) {
      page->deleteLater();
      done(withoutDocumentDates(pdf));
    }, layout);
  });
  page->load(QUrl::fromLocalFile(path));
}

}  // namespace quarn
