#pragma once

#include <QSqlDatabase>
#include <QtGlobal>

// Rewrites the stored pictures of all templates that are grey in every pixel but were kept in
// colour (as older versions stored every scan) as 8-bit grey PNG, with the same pixels.
class PictureCompaction
{
public:
    struct Result
    {
        int pictures = 0;       // templates with a picture
        int converted = 0;      // of those, rewritten as grey
        qint64 bytesBefore = 0; // all pictures' bytes before
        qint64 bytesAfter = 0;  // and after
        qint64 saved() const { return bytesBefore - bytesAfter; }
    };

    // Each picture is replaced in one statement of its own, so a failure part-way (thrown as
    // StoreError) keeps every picture whole. Afterwards the database file is given back the
    // space where that is possible at once; when it is not, the space is reused by later saves.
    static Result Run(const QSqlDatabase &db);
};
