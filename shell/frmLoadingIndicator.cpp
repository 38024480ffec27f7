#include "frmLoadingIndicator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmLoadingIndicator::frmLoadingIndicator(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmLoadingIndicator"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    auto *label = new QLabel(tr("Loading, please wait…"), this);
    label->setAlignment(Qt::AlignCenter);
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // indeterminate
    bar->setTextVisible(false);
    bar->setFixedHeight(8);
    layout->addWidget(label);
    layout->addWidget(bar);
    setFixedSize(sizeHint().expandedTo(QSize(240, 70)));
}

void frmLoadingIndicator::showNow()
{
    if (QWidget *owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
    show();
    // Let the window appear and paint before the long work starts; user input stays queued so
    // nothing can act on a half-built workspace.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
