// Templates whose stored picture is exactly the given bytes, written past the store, for the
// tests of how those bytes are read back.
#pragma once

#include "App.h"
#include "TemplateStore.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace StoredBytes {

// Bytes that no run of equal or counted values would hide a shifted or short read in.
inline QByteArray Noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &c : bytes)
        c = char(random.generate() & 0xff);
    return bytes;
}

// A new template whose row holds exactly picture (bytes, NULL or text) as its picture.
inline int TemplateHolding(const QVariant &picture)
{
    const int key = TemplateStore::CreateBlank(QStringLiteral("Form"), 0);
    QSqlQuery q(App::Connection());
    q.prepare(QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = ?"));
    q.addBindValue(picture);
    q.addBindValue(key);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return key;
}

} // namespace StoredBytes
