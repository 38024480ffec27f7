#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The name and value pairs of one listener message: the text is split at every tab, empty
// elements included and nothing trimmed; element 0 is a header and is not used, then names and
// values alternate. A last name with no value after it is ignored.
QList<QPair<QString, QString>> ParseListenerMessage(const QString &strData);
