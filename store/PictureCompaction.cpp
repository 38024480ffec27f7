#include "PictureCompaction.h"

#include "PngDecoder.h"
#include "SqlDialect.h"
#include "StoreQuery.h"
#include "TemplateStore.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QSqlQuery>

using namespace StoreQuery;

PictureCompaction::Result PictureCompaction::Run(const QSqlDatabase &db)
{
    Result result;
    QList<int> keys;
    {
        QSqlQuery q = StoreQuery::Run(
            db,
            QStringLiteral("SELECT DocumentID, %1 FROM Template "
                           "WHERE TemplatePicture IS NOT NULL ORDER BY DocumentID")
                .arg(SqlDialect::of(db).byteLength(QStringLiteral("TemplatePicture"))),
            {});
        while (Next(q)) {
            keys << q.value(0).toInt();
            result.bytesBefore += q.value(1).toLongLong();
        }
    }
    result.pictures = int(keys.size());
    result.bytesAfter = result.bytesBefore;
    // One picture in memory at a time: a database of many A4 scans must not need them all.
    for (int key : keys) {
        QByteArray bytes;
        {
            QSqlQuery q = StoreQuery::Run(
                db, QStringLiteral("SELECT TemplatePicture FROM Template WHERE DocumentID = ?"),
                {key});
            if (!Next(q))
                continue;
            bytes = q.value(0).toByteArray();
        }
        if (!TemplateStore::IsPng(bytes))
            continue;
        QImage decoded;
        if (!PngDecoder::Decode(bytes, decoded)) {
            QBuffer buffer(&bytes);
            decoded = QImageReader(&buffer, "png").read();
        }
        if (decoded.isNull())
            continue;
        const QByteArray compacted = TemplateStore::CompactedPng(bytes, decoded);
        if (compacted.isEmpty())
            continue;
        StoreQuery::Run(
            db, QStringLiteral("UPDATE Template SET TemplatePicture = ? WHERE DocumentID = ?"),
            {compacted, key});
        ++result.converted;
        result.bytesAfter -= bytes.size() - compacted.size();
    }
    if (result.converted > 0) {
        // Gives the freed pages back to the file system. It needs the database to itself, so
        // it may be refused while another connection reads; the pictures are compact anyway.
        QSqlQuery vacuum(db);
        vacuum.exec(QStringLiteral("VACUUM"));
    }
    return result;
}
