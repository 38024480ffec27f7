#pragma once

#include <QObject>

class QAbstractScrollArea;

// In a scrolled form the wheel scrolls the form. Combo boxes and spin boxes inside it take the
// wheel only once the user has clicked or tabbed into them, so that scrolling past one never
// changes a field's font, size or position unseen; until then their wheel turns scroll the area.
class ScrollWheelGuard : public QObject
{
    Q_OBJECT
public:
    // Guards every combo box and spin box that area's widget holds now; the guard lives as long
    // as area.
    static void Install(QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ScrollWheelGuard(QAbstractScrollArea *area);
    QAbstractScrollArea *area_;
};
