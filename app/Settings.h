#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

// The per-user settings. One instance per process; every accessor locks, because the listener
// thread reads ListenPort while the user-interface thread may be saving the offsets.
// Values are read from the store once, when the instance is made; Save() writes all of them.
class Settings
{
public:
    static Settings &instance();

    // The INI file behind the settings (under the user's config folder).
    static QString FilePath();

    QString AppTheme() const;
    void setAppTheme(const QString &value);
    double OffsetX() const;
    void setOffsetX(double value);
    double OffsetY() const;
    void setOffsetY(double value);
    QString Listen() const;
    void setListen(const QString &value);
    QString ListenPort() const;
    void setListenPort(const QString &value);
    // The code page of listener messages and replies, any name iconv knows (CP1252, GBK, ...);
    // empty means the code set of the user's locale.
    QString ListenCodePage() const;
    void setListenCodePage(const QString &value);
    // Seconds a listener client may stay silent before it is let go, so that the next one is
    // served; always a positive number (a stored value that is not one reads as the default).
    double ListenIdleSeconds() const;
    void setListenIdleSeconds(double value);
    static constexpr double DefaultListenIdleSeconds = 10;

    // Where the templates are kept: empty for the per-user database file, else the address
    // of a PostgreSQL server (see DatabaseAddress), never with a password.
    QString Database() const;
    void setDatabase(const QString &value);

    // Print corrections kept for one printer (by its name), and optionally for one of its
    // paper sources (empty: every source). Offsets are page pixels, scales factors about the
    // page's corner, applied after the offsets.
    struct PrinterProfile
    {
        QString Printer;
        QString PaperSource;
        double OffsetX = 0;
        double OffsetY = 0;
        double ScaleX = 1;
        double ScaleY = 1;
    };
    QList<PrinterProfile> PrinterProfiles() const;
    // Adds profile, or replaces the one kept for the same printer and paper source.
    void setPrinterProfile(const PrinterProfile &profile);
    // Forgets the profile of printer and paperSource; false when there was none.
    bool removePrinterProfile(const QString &printer, const QString &paperSource);

    // The folder the user last chose a file in, for one kind of file ("Pictures",
    // "DataFiles", "Packages", "Pdf"), kept in the group [Folders]; empty when none was chosen.
    QString Folder(const QString &kind) const;
    // Remembers folder for kind and writes it to the file at once: a choice of folder is worth
    // keeping even when the program does not get to close normally.
    void setFolder(const QString &kind, const QString &folder);

    void Save();

    // The settings whose stored values were ignored at the last read because they are not
    // numbers (text, nan, inf, 1e400); their defaults are in force. Empty when all were usable.
    QStringList IgnoredSettings() const;

    // Reads the stored values again (tests that edit the file behind our back use this).
    void Reload();

    static QString DefaultAppTheme() { return QStringLiteral("Office2007Black"); }
    static QString DefaultListenPort() { return QStringLiteral("8086"); }

private:
    Settings();
    void loadLocked();

    mutable QMutex mutex_;
    QString appTheme_;
    double offsetX_ = 0;
    double offsetY_ = 0;
    QString listen_;
    QString listenPort_;
    // The port as stored, written back unchanged: the user edits it by hand, and a value the
    // program cannot use is theirs to correct, not ours to overwrite.
    QString storedListenPort_;
    QStringList ignored_;
    QString listenCodePage_;
    double listenIdleSeconds_ = DefaultListenIdleSeconds;
    QList<PrinterProfile> printerProfiles_;
    QHash<QString, QString> folders_;
    QString database_;
};
