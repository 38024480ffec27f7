#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

// Drags with the left button across the preview's viewport from one point to another, by way
// of the midpoint, so the canvas sees a real move between press and release.
inline void dragAcross(QWidget *viewport, QPoint from, QPoint to)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, (from + to) / 2);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}
