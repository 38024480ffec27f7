#include "Settings.h"

#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace {
const QString kAppTheme = QStringLiteral("AppTheme");
const QString kOffsetX = QStringLiteral("OffsetX");
const QString kOffsetY = QStringLiteral("OffsetY");
const QString kListen = QStringLiteral("Listen");
const QString kListenPort = QStringLiteral("ListenPort");
const QString kListenCodePage = QStringLiteral("ListenCodePage");
const QString kListenIdleSeconds = QStringLiteral("ListenIdleSeconds");

// A stored number, or fallback when the value is not a finite number. toDouble() accepts
// "nan" and "inf", and every text placed at NaN would print nowhere.
double finiteOr(const QVariant &stored, double fallback, bool *ignored)
{
    bool ok = false;
    const double value = stored.toString().toDouble(&ok);
    *ignored = !ok || !std::isfinite(value);
    return *ignored ? fallback : value;
}
} // namespace

Settings &Settings::instance()
{
    static Settings settings;
    return settings;
}

QString Settings::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Overprint/Overprint.conf");
}

Settings::Settings()
{
    QMutexLocker lock(&mutex_);
    loadLocked();
}

void Settings::loadLocked()
{
    QSettings store(FilePath(), QSettings::IniFormat);
    appTheme_ = store.value(kAppTheme, DefaultAppTheme()).toString();
    ignored_.clear();
    bool ignored = false;
    offsetX_ = finiteOr(store.value(kOffsetX, 0.0), 0, &ignored);
    if (ignored)
        ignored_ << kOffsetX;
    offsetY_ = finiteOr(store.value(kOffsetY, 0.0), 0, &ignored);
    if (ignored)
        ignored_ << kOffsetY;
    listen_ = store.value(kListen, QStringLiteral("Yes")).toString();
    // Only a port that is no number at all falls back here; a number out of range reaches the
    // listener, which says why it cannot use it.
    storedListenPort_ = store.value(kListenPort, DefaultListenPort()).toString();
    finiteOr(storedListenPort_, 0, &ignored);
    listenPort_ = ignored ? DefaultListenPort() : storedListenPort_;
    if (ignored)
        ignored_ << kListenPort;
    listenCodePage_ = store.value(kListenCodePage, QString()).toString();
    // Zero would mean "never" to a reader of the file and "at once" to a socket; neither is
    // what anyone wants, so such values, like text and infinities, give the default.
    listenIdleSeconds_ = finiteOr(store.value(kListenIdleSeconds, DefaultListenIdleSeconds),
                                  DefaultListenIdleSeconds, &ignored);
    if (!ignored && listenIdleSeconds_ <= 0) {
        ignored = true;
        listenIdleSeconds_ = DefaultListenIdleSeconds;
    }
    if (ignored)
        ignored_ << kListenIdleSeconds;
}

void Settings::Reload()
{
    QMutexLocker lock(&mutex_);
    loadLocked();
}

void Settings::Save()
{
    QMutexLocker lock(&mutex_);
    QSettings store(FilePath(), QSettings::IniFormat);
    store.setValue(kAppTheme, appTheme_);
    store.setValue(kOffsetX, offsetX_);
    store.setValue(kOffsetY, offsetY_);
    store.setValue(kListen, listen_);
    store.setValue(kListenPort, storedListenPort_);
    store.setValue(kListenCodePage, listenCodePage_);
    store.setValue(kListenIdleSeconds, listenIdleSeconds_);
    store.sync();
}

QString Settings::AppTheme() const
{
    QMutexLocker lock(&mutex_);
    return appTheme_;
}

void Settings::setAppTheme(const QString &value)
{
    QMutexLocker lock(&mutex_);
    appTheme_ = value;
}

double Settings::OffsetX() const
{
    QMutexLocker lock(&mutex_);
    return offsetX_;
}

void Settings::setOffsetX(double value)
{
    QMutexLocker lock(&mutex_);
    offsetX_ = value;
}

double Settings::OffsetY() const
{
    QMutexLocker lock(&mutex_);
    return offsetY_;
}

void Settings::setOffsetY(double value)
{
    QMutexLocker lock(&mutex_);
    offsetY_ = value;
}

QString Settings::Listen() const
{
    QMutexLocker lock(&mutex_);
    return listen_;
}

void Settings::setListen(const QString &value)
{
    QMutexLocker lock(&mutex_);
    listen_ = value;
}

QString Settings::ListenPort() const
{
    QMutexLocker lock(&mutex_);
    return listenPort_;
}

void Settings::setListenPort(const QString &value)
{
    QMutexLocker lock(&mutex_);
    listenPort_ = value;
    storedListenPort_ = value;
}

QStringList Settings::IgnoredSettings() const
{
    QMutexLocker lock(&mutex_);
    return ignored_;
}

QString Settings::ListenCodePage() const
{
    QMutexLocker lock(&mutex_);
    return listenCodePage_;
}

void Settings::setListenCodePage(const QString &value)
{
    QMutexLocker lock(&mutex_);
    listenCodePage_ = value;
}

double Settings::ListenIdleSeconds() const
{
    QMutexLocker lock(&mutex_);
    return listenIdleSeconds_;
}

void Settings::setListenIdleSeconds(double value)
{
    QMutexLocker lock(&mutex_);
    listenIdleSeconds_ = std::isfinite(value) && value > 0 ? value : DefaultListenIdleSeconds;
}
