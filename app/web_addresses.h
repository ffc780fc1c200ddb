#pragma once

#include <QString>

// The maker's addresses that the Help menu opens in the browser.
namespace web {
inline const QString TagsmithWebSite = QStringLiteral("http://www.tagsmith.example/");
inline const QString DownloadTagsmith = QStringLiteral("http://www.tagsmith.example/download.htm");
} // namespace web
