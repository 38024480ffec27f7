#include "ScrollWheelGuard.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

ScrollWheelGuard::ScrollWheelGuard(QAbstractScrollArea *area) : QObject(area), area_(area) {}

void ScrollWheelGuard::Install(QAbstractScrollArea *area)
{
    auto *scroll = qobject_cast<QScrollArea *>(area);
    QWidget *content = scroll ? scroll->widget() : area->viewport();
    if (!content)
        return;
    auto *guard = new ScrollWheelGuard(area);
    QList<QWidget *> guarded;
    for (QComboBox *combo : content->findChildren<QComboBox *>())
        guarded << combo;
    for (QAbstractSpinBox *spin : content->findChildren<QAbstractSpinBox *>())
        guarded << spin;
    for (QWidget *widget : guarded) {
        // The wheel would otherwise also give them the focus, and with it the wheel.
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->installEventFilter(guard);
    }
}

bool ScrollWheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->hasFocus())
        return false;
    QCoreApplication::sendEvent(area_->verticalScrollBar(), event);
    return true;
}
