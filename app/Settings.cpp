/*
 * Keeps the settings in memory and moves them to and from an INI file. The one instance loads the
 * file when it is first asked for; after that the getters and setters work on the members under
 * mutex_. Changes reach the file through Save, except that setFolder writes its own key at once.
 * Loading puts defaults in place of numbers it cannot use and collects the names of those keys in
 * ignored_.
 */
#include "Settings.h"

#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

namespace {
// These names are the file's format: after a change, values stored under the old name are no
// longer found and the default applies.
const QString kAppTheme = QStringLiteral("AppTheme");
const QString kOffsetX = QStringLiteral("OffsetX");
const QString kOffsetY = QStringLiteral("OffsetY");
const QString kListen = QStringLiteral("Listen");
const QString kListenPort = QStringLiteral("ListenPort");
const QString kListenCodePage = QStringLiteral("ListenCodePage");
const QString kListenIdleSeconds = QStringLiteral("ListenIdleSeconds");
const QString kPrinterProfiles = QStringLiteral("PrinterProfiles");
const QString kFolders = QStringLiteral("Folders");
const QString kDatabase = QStringLiteral("Database");

// A scale this far from 1 is no printer's stretch but a typing slip; printing with it would
// put the texts far from their boxes.
bool usableScale(double scale)
{
    // Both limits are accepted, and each is the inverse of the other (1 / 0.8 = 1.25), so
    // shrinking and stretching are allowed to the same degree.
    return std::isfinite(scale) && scale >= 0.8 && scale <= 1.25;
}

// A stored number, or fallback when the value is not a finite number. toDouble() accepts
// "nan" and "inf", and every text placed at NaN would print nowhere.
double finiteOr(const QVariant &stored, double fallback, bool *ignored)
{
    // The value goes through text because an INI file yields strings while the callers' defaults
    // are numbers. A key present with an empty value is no number and counts as ignored. The flag
    // is overwritten on every call, so callers must look at it before the next one.
    bool ok = false;
    const double value = stored.toString().toDouble(&ok);
    *ignored = !ok || !std::isfinite(value);
    return *ignored ? fallback : value;
}
} // namespace

Settings &Settings::instance()
{
    // Made on first use; C++ lets one thread construct it while others arriving at the same time
    // wait.
    static Settings settings;
    return settings;
}

QString Settings::FilePath()
{
    // The generic location does not include the application's name, so the path stays the same
    // whatever name is set in Qt.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Overprint/Overprint.conf");
}

Settings::Settings()
{
    QMutexLocker lock(&mutex_);
    loadLocked();
}

// The caller must hold mutex_. It is not recursive, so calling a public getter or setter from here
// would deadlock. Every setting is overwritten, so a Reload drops changes that were not saved.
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
    // Called for the flag alone, since the port is kept as text. A stored 99999 passes unchanged;
    // a stored abc puts 8086 in force while storedListenPort_ keeps abc.
    finiteOr(storedListenPort_, 0, &ignored);
    listenPort_ = ignored ? DefaultListenPort() : storedListenPort_;
    if (ignored)
        ignored_ << kListenPort;
    listenCodePage_ = store.value(kListenCodePage, QString()).toString();
    database_ = store.value(kDatabase, QString()).toString();
    // Zero would mean "never" to a reader of the file and "at once" to a socket; neither is
    // what anyone wants, so such values, like text and infinities, give the default.
    listenIdleSeconds_ = finiteOr(store.value(kListenIdleSeconds, DefaultListenIdleSeconds),
                                  DefaultListenIdleSeconds, &ignored);
    // Zero and negative numbers are finite, so finiteOr lets them through: a stored -5 is replaced
    // by 10 here and reported like any other ignored value.
    if (!ignored && listenIdleSeconds_ <= 0) {
        ignored = true;
        listenIdleSeconds_ = DefaultListenIdleSeconds;
    }
    if (ignored)
        ignored_ << kListenIdleSeconds;

    printerProfiles_.clear();
    // Until endArray, keys are relative to one entry. Qt counts entries from 0 in code but from 1
    // in the file, so index 0 reads PrinterProfiles/1/Printer; the name reported below uses i + 1
    // to match. A missing array gives a count of 0.
    const int count = store.beginReadArray(kPrinterProfiles);
    for (int i = 0; i < count; ++i) {
        store.setArrayIndex(i);
        PrinterProfile profile;
        profile.Printer = store.value(QStringLiteral("Printer")).toString();
        profile.PaperSource = store.value(QStringLiteral("PaperSource")).toString();
        // Each finiteOr call resets bad, so any gathers the results: one unusable number out of
        // the four is enough to reject the profile.
        bool bad = false, any = false;
        profile.OffsetX = finiteOr(store.value(QStringLiteral("OffsetX"), 0.0), 0, &bad);
        any |= bad;
        profile.OffsetY = finiteOr(store.value(QStringLiteral("OffsetY"), 0.0), 0, &bad);
        any |= bad;
        profile.ScaleX = finiteOr(store.value(QStringLiteral("ScaleX"), 1.0), 1, &bad);
        // A finite scale can still be unusable: 1.3 passes finiteOr and is turned away here.
        any |= bad || !usableScale(profile.ScaleX);
        profile.ScaleY = finiteOr(store.value(QStringLiteral("ScaleY"), 1.0), 1, &bad);
        any |= bad || !usableScale(profile.ScaleY);
        // A damaged profile is left out whole: half of a correction prints worse than none.
        if (any || profile.Printer.isEmpty())
            ignored_ << QStringLiteral("%1/%2").arg(kPrinterProfiles).arg(i + 1);
        else
            printerProfiles_ << profile;
    }
    store.endArray();

    folders_.clear();
    // Inside the group childKeys gives the bare kinds, so what setFolder stored as Folders/Pdf
    // comes back under Pdf.
    store.beginGroup(kFolders);
    for (const QString &kind : store.childKeys())
        folders_.insert(kind, store.value(kind).toString());
    store.endGroup();
}

void Settings::Reload()
{
    QMutexLocker lock(&mutex_);
    loadLocked();
}

void Settings::Save()
{
    QMutexLocker lock(&mutex_);
    // The folders are not written here because setFolder has already stored them. Numbers are
    // written as they are in force, so an offset ignored at load is stored as 0 unless it was set
    // since; the port goes back as its stored text.
    QSettings store(FilePath(), QSettings::IniFormat);
    store.setValue(kAppTheme, appTheme_);
    store.setValue(kOffsetX, offsetX_);
    store.setValue(kOffsetY, offsetY_);
    store.setValue(kListen, listen_);
    store.setValue(kListenPort, storedListenPort_);
    store.setValue(kListenCodePage, listenCodePage_);
    store.setValue(kListenIdleSeconds, listenIdleSeconds_);
    // Written only when set, so that the files of users on the per-user database stay as
    // they were.
    if (database_.isEmpty())
        store.remove(kDatabase);
    else
        store.setValue(kDatabase, database_);
    // Clears the old entries first: with three profiles in the file and two left in memory, the
    // third would otherwise stay behind.
    store.remove(kPrinterProfiles);
    // Giving the size stores it even when the list is empty and the loop writes nothing, so the
    // next load reads a count of 0.
    store.beginWriteArray(kPrinterProfiles, int(printerProfiles_.size()));
    for (int i = 0; i < printerProfiles_.size(); ++i) {
        const PrinterProfile &profile = printerProfiles_.at(i);
        store.setArrayIndex(i);
        store.setValue(QStringLiteral("Printer"), profile.Printer);
        store.setValue(QStringLiteral("PaperSource"), profile.PaperSource);
        store.setValue(QStringLiteral("OffsetX"), profile.OffsetX);
        store.setValue(QStringLiteral("OffsetY"), profile.OffsetY);
        store.setValue(QStringLiteral("ScaleX"), profile.ScaleX);
        store.setValue(QStringLiteral("ScaleY"), profile.ScaleY);
    }
    store.endArray();
    store.sync();
}

QString Settings::AppTheme() const
{
    QMutexLocker lock(&mutex_);
    // The copy is made while the lock is held, so the caller's string stays as it is when another
    // thread sets a new one.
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
    // Both copies change, so the new port is in force at once and Save writes it in place of the
    // text read from the file.
    listenPort_ = value;
    storedListenPort_ = value;
}

QStringList Settings::IgnoredSettings() const
{
    QMutexLocker lock(&mutex_);
    // Describes the last load only: setting a good value afterwards does not take its name off
    // this list.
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
    // Keeps the member positive and finite whatever is passed: 0, -1, nan and infinity all become
    // 10, as they do at load.
    listenIdleSeconds_ = std::isfinite(value) && value > 0 ? value : DefaultListenIdleSeconds;
}

QList<Settings::PrinterProfile> Settings::PrinterProfiles() const
{
    QMutexLocker lock(&mutex_);
    return printerProfiles_;
}

void Settings::setPrinterProfile(const PrinterProfile &profile)
{
    QMutexLocker lock(&mutex_);
    // Printer and paper source together are the key. An empty paper source matches only another
    // empty one here, so a general profile and one for a single tray are kept side by side. A
    // replaced profile keeps its place in the list.
    for (PrinterProfile &kept : printerProfiles_) {
        if (kept.Printer == profile.Printer && kept.PaperSource == profile.PaperSource) {
            kept = profile;
            return;
        }
    }
    printerProfiles_ << profile;
}

bool Settings::removePrinterProfile(const QString &printer, const QString &paperSource)
{
    QMutexLocker lock(&mutex_);
    // Removes every match, since a file edited by hand may hold the same pair twice; the number
    // removed becomes the answer.
    return printerProfiles_.removeIf([&](const PrinterProfile &kept) {
        return kept.Printer == printer && kept.PaperSource == paperSource;
    }) > 0;
}

QString Settings::Folder(const QString &kind) const
{
    QMutexLocker lock(&mutex_);
    return folders_.value(kind);
}

void Settings::setFolder(const QString &kind, const QString &folder)
{
    QMutexLocker lock(&mutex_);
    folders_.insert(kind, folder);
    QSettings store(FilePath(), QSettings::IniFormat);
    // Only this key is written, so other unsaved changes stay out of the file. A kind must not
    // contain a slash: Qt would store it in a subgroup, where childKeys does not find it at load.
    store.setValue(kFolders + QLatin1Char('/') + kind, folder);
    store.sync();
}

QString Settings::Database() const
{
    QMutexLocker lock(&mutex_);
    return database_;
}

void Settings::setDatabase(const QString &value)
{
    QMutexLocker lock(&mutex_);
    // Trimming makes a value of spaces alone count as empty, and Save then removes the key.
    database_ = value.trimmed();
}
