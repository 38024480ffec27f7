#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;

// The about box: a picture and the program's version. Any press on either closes it.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *owner = nullptr);

    // The version as the box shows it: three parts, without the build number.
    static QString VersionText();
    // The values the picture's form shows in its boxes, top to bottom, in the user's language
    // and with the user's date and number formats.
    static QStringList FormValues();

    QLabel *picture() const { return imgAbout; }
    QLabel *versionLabel() const { return lblVersion; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *imgAbout = nullptr;
    QLabel *lblVersion = nullptr;
};
