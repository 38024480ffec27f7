#pragma once

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QAction;

// The manual's pages as QTextBrowser shows them, with screenshots scaled to a readable width.
class ManualBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    using QTextBrowser::QTextBrowser;

    // Wider screenshots are shown at this width, so that the text beside them stays in view.
    static constexpr int MaxImageWidth = 720;

    QVariant loadResource(int type, const QUrl &name) override;
};

// A small window that shows the installed manual when the desktop has no program for HTML:
// links between its sections work, web links go to the browser, Back and Forward go through
// the pages seen. There is one per main window, made when first needed.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    // Shows page (a file of the manual, perhaps at a section) in the viewer of owner.
    static HelpViewer *showPage(QWidget *owner, const QUrl &page);

    QTextBrowser *browser() const { return txtManual; }

private:
    explicit HelpViewer(QWidget *owner);
    void follow(const QUrl &link);

    ManualBrowser *txtManual = nullptr;
    QUrl home_;
};
