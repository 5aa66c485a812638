#pragma once
// Who the program is: the one set of constants used wherever it states its identity.
#include <QString>

namespace quarn::identity {

inline constexpr char productName[] = "Vantri Quarn";
inline constexpr char version[] = "0.3.22";
inline constexpr char makerName[] = "Vantri";
inline constexpr char windowLabel[] = "main";

// The workbench is served from memory on its own scheme, under one fixed origin,
// so the page's local storage stays put between runs.
inline constexpr char scheme[] = "quarn";
inline constexpr char schemeHost[] = "app";
inline constexpr char startPage[] = "app/index.html";

inline QString windowTitle() { return QStringLiteral("Vantri Quarn v") + QLatin1String(version); }
inline QString appOrigin() { return QLatin1String(scheme) + QStringLiteral("://") + QLatin1String(schemeHost); }
inline QString startUrl() { return appOrigin() + QLatin1Char('/') + QLatin1String(startPage); }

// The maker's website root, without a trailing slash. QUARN_WEBSITE_ROOT replaces it
// (tests point it elsewhere).
QString websiteRoot();

}  // namespace quarn::identity
