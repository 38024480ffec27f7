#pragma once

#include <QCoreApplication>

class QWidget;

// Tools > Compact pictures: stores the grey pictures that older versions kept in colour as
// grey, and tells the user what that saved.
class PictureCommands
{
    Q_DECLARE_TR_FUNCTIONS(PictureCommands)
public:
    // Lets StoreError through to the window's guard, which reports it; every picture written
    // before a failure is complete.
    static void CompactPictures(QWidget *parent);
    // The report shown afterwards, for pictures templates with a picture of which converted
    // were rewritten, saving saved of before bytes.
    static QString Report(int pictures, int converted, qint64 before, qint64 saved);
};
