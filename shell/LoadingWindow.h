#pragma once

#include <QPointer>

class QWidget;
class frmLoadingIndicator;

// The waiting window over owner for as long as it lives: shown and painted at once, closed
// when the long work is done, however it ends.
class LoadingWindow
{
public:
    explicit LoadingWindow(QWidget *owner);
    ~LoadingWindow();
    LoadingWindow(const LoadingWindow &) = delete;
    LoadingWindow &operator=(const LoadingWindow &) = delete;

private:
    QPointer<frmLoadingIndicator> window_;
};
