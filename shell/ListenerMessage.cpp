/*
 * Cuts a tab-separated message into name and value pairs, kept in order.
 */
#include "ListenerMessage.h"

QList<QPair<QString, QString>> ParseListenerMessage(const QString &strData)
{
    const QStringList elements = strData.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
    QList<QPair<QString, QString>> pairs;
    pairs.reserve(elements.size() / 2);
    // Elements h, a, 1, b give only (a, 1).
    for (qsizetype i = 1; i + 1 < elements.size(); i += 2)
        pairs.append({elements.at(i), elements.at(i + 1)});
    return pairs;
}
