#pragma once

#include <QString>

// The maker's addresses that the Help menu opens in the browser.
namespace web {
inline const QString TagsmithWebSite = QStringLiteral("http://www.tagsmith.com/");
inline const QString DownloadTagsmith = QStringLiteral("http://www.tagsmith.com/download.htm");
} // namespace web
