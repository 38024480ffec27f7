#pragma once

#include <QString>
#include <QUrl>

// The user manual beside the program and the program's home page.
namespace Help {

// The home page, opened by Help > Web site and the link in the status bar.
inline constexpr const char *WebSiteAddress = "https://overprint.example.org/";

// The manual's start page: share/overprint/help/index.html beside the program's bin folder, in
// the build tree and in an installation alike.
QString ManualPath();

// The manual's start page, opened at one of its sections.
QUrl ManualSection(const QString &anchor);

// Opens the manual with the default program for HTML; a failure is ignored.
void ShowHelpContents();

// Opens the home page in the default browser; a failure is ignored.
void OpenWebSite();

} // namespace Help
