#pragma once

#include <QString>
#include <QUrl>

class QWidget;

// The user manual beside the program and the program's home page.
namespace Help {

// The home page, opened by Help > Web site and the link in the status bar.
inline constexpr const char *WebSiteAddress = "https://overprint.example.org/";

// The manual's start page: share/overprint/help/index.html beside the program's bin folder, in
// the build tree and in an installation alike; index.de.html instead for a German user.
QString ManualPath();

// The manual's start page, opened at one of its sections.
QUrl ManualSection(const QString &anchor);

// Shows a page of the manual (a local file, perhaps at a section) with the desktop's program
// for HTML, or in the built-in viewer when the desktop has none. A missing manual is said so.
void ShowManual(QWidget *parent, const QUrl &page);

// Opens a web address in the desktop's browser; when there is none, a message shows the
// address so that the user can copy it.
void OpenWebAddress(QWidget *parent, const QUrl &address);

// Either of the two, by the kind of address: local files are pages of the manual.
void Open(QWidget *parent, const QUrl &url);

void ShowHelpContents(QWidget *parent = nullptr);
void OpenWebSite(QWidget *parent = nullptr);

} // namespace Help
