#include "ShellIcons.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace ShellIcons {

QIcon Theme(const char *name, QStyle::StandardPixmap fallback)
{
    // The icons live as long as the style and the theme they came from: another style or theme
    // starts the collection again.
    static QHash<QString, QIcon> made;
    static QPointer<QStyle> madeFor;
    static QString madeForTheme;
    QStyle *style = qApp->style();
    const QString theme = QIcon::themeName();
    if (madeFor != style || madeForTheme != theme) {
        made.clear();
        madeFor = style;
        madeForTheme = theme;
    }
    const QString key = QString::fromLatin1(name) + QLatin1Char('/') + QString::number(fallback);
    auto found = made.constFind(key);
    if (found == made.constEnd())
        found = made.insert(
            key, QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback)));
    return *found;
}

} // namespace ShellIcons
