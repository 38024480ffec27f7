#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The font families the field editor offers: every installed family except symbol fonts,
// whose glyphs sit on private code points and print as nonsense for ordinary text.
class FontFamilies
{
public:
    // What examining one face of a family can tell.
    enum class Face {
        Ordinary, // a text face
        Symbol,   // a symbol face: the whole family is left out
        Absent,   // no font behind the face; passed over
        Failed    // examining the face failed: the whole family is left out
    };

    // Where the installed families and their faces come from; the program uses the fonts the
    // desktop has, tests hand in their own.
    class Catalog
    {
    public:
        virtual ~Catalog() = default;
        // Families in the order the platform enumerates them, each name once and without a
        // foundry suffix.
        virtual QStringList families() const = 0;
        virtual QList<Face> faces(const QString &family) const = 0;
    };

    // The cached list, built from the installed fonts on first use and never rebuilt, so fonts
    // installed while the program runs appear after a restart.
    static const QStringList &ItemsCore();
    // A fresh copy of the cache on every call, so no consumer can change it.
    QStringList Items() const { return ItemsCore(); }

    static bool IsValidFamily(const QString &family, const Catalog &catalog);
    static bool IsValidFamily(const QString &family);
    // The families of catalog that may be offered, in its order.
    static QStringList Build(const Catalog &catalog);

    // The fonts installed on this machine.
    static const Catalog &Installed();
    // "Nimbus Sans [urw]" -> "Nimbus Sans": Qt marks families listed by several foundries.
    static QString WithoutFoundry(const QString &family);
};
