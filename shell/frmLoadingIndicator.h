#pragma once

#include <QWidget>

// The small "please wait" window shown while workspace panels are built. It has no
// behaviour: the caller shows it, does the long work, and closes it.
class frmLoadingIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit frmLoadingIndicator(QWidget *owner);

    // Shows the window and paints it at once, since the caller keeps the event loop busy.
    void showNow();
};
