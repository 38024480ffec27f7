#include "LoadingWindow.h"

#include "frmLoadingIndicator.h"

LoadingWindow::LoadingWindow(QWidget *owner) : window_(new frmLoadingIndicator(owner))
{
    window_->showNow();
}

LoadingWindow::~LoadingWindow()
{
    // The window deletes itself on closing; the owner may have taken it along already.
    if (window_)
        window_->close();
}
