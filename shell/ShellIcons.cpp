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
    static QHash<int, QIcon> fallbacks;
    static QPointer<QStyle> madeFor;
    static QString madeForTheme;
    QStyle *style = qApp->style();
    const QString theme = QIcon::themeName();
    if (madeFor != style || madeForTheme != theme) {
        made.clear();
        fallbacks.clear();
        madeFor = style;
        madeForTheme = theme;
    }
    const QString key = QString::fromLatin1(name) + QLatin1Char('/') + QString::number(fallback);
    auto found = made.constFind(key);
    if (found != made.constEnd())
        return *found;
    // The style decodes its icons at every size when asked for one, so it is asked only when
    // the theme has no such icon, and once per fallback: most commands share theirs.
    const QString themeName = QString::fromLatin1(name);
    QIcon icon;
    if (QIcon::hasThemeIcon(themeName)) {
        icon = QIcon::fromTheme(themeName);
    } else {
        auto known = fallbacks.constFind(int(fallback));
        if (known == fallbacks.constEnd())
            known = fallbacks.insert(int(fallback), style->standardIcon(fallback));
        icon = *known;
    }
    made.insert(key, icon);
    return icon;
}

} // namespace ShellIcons
