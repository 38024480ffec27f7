/*
 * Turns the text of the database setting into the separate parts a PostgreSQL connection is set up
 * from, and those parts into a driver option string or a short description. Parse chooses between
 * a URL reader and a keyword=value reader. Both pass what they read through take, the port in a
 * URL's host part aside, so one keyword list and one set of value checks serve both forms. The
 * first problem text ends the parse, and Valid is set only when a reader reaches its end.
 */
#include "DatabaseAddress.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {

// libpq's connection keywords that make sense for a desktop program, less the secrets.
const QSet<QString> &knownKeywords()
{
    // Built on first use and shared afterwards. The two password keywords are absent because take
    // answers them before it looks here.
    static const QSet<QString> keywords = {
        QStringLiteral("host"),
        QStringLiteral("hostaddr"),
        QStringLiteral("port"),
        QStringLiteral("dbname"),
        QStringLiteral("user"),
        QStringLiteral("passfile"),
        QStringLiteral("service"),
        QStringLiteral("connect_timeout"),
        QStringLiteral("client_encoding"),
        QStringLiteral("options"),
        QStringLiteral("application_name"),
        QStringLiteral("fallback_application_name"),
        QStringLiteral("keepalives"),
        QStringLiteral("keepalives_idle"),
        QStringLiteral("keepalives_interval"),
        QStringLiteral("keepalives_count"),
        QStringLiteral("tcp_user_timeout"),
        QStringLiteral("sslmode"),
        QStringLiteral("sslcompression"),
        QStringLiteral("sslcert"),
        QStringLiteral("sslkey"),
        QStringLiteral("sslrootcert"),
        QStringLiteral("sslcrl"),
        QStringLiteral("sslcrldir"),
        QStringLiteral("sslsni"),
        QStringLiteral("requirepeer"),
        QStringLiteral("ssl_min_protocol_version"),
        QStringLiteral("ssl_max_protocol_version"),
        QStringLiteral("gssencmode"),
        QStringLiteral("krbsrvname"),
        QStringLiteral("gsslib"),
        QStringLiteral("target_session_attrs"),
    };
    return keywords;
}

DatabaseAddress failed(const QString &problem)
{
    // Starts from a fresh address, so parts already read are dropped and Valid stays false.
    DatabaseAddress address;
    address.Problem = problem;
    return address;
}

// Sorts one keyword and value into the address; a problem text when it cannot go there.
QString take(DatabaseAddress &address, const QString &key, const QString &value)
{
    // Tested ahead of the keyword list, so that a password gets this advice instead of being
    // called unknown. The message does not repeat the value.
    if (key == QLatin1String("password") || key == QLatin1String("sslpassword"))
        return QCoreApplication::translate(
            "DatabaseAddress",
            "A password does not belong in the setting, where anyone who can read the "
            "settings file would find it. Put it in ~/.pgpass (or a service file) "
            "instead; PostgreSQL reads it from there.");
    if (!knownKeywords().contains(key))
        return QCoreApplication::translate("DatabaseAddress",
                                           "\"%1\" is not a connection keyword PostgreSQL knows.")
            .arg(key);
    // Tabs and line breaks are control characters too. The message names the keyword, not the
    // value.
    for (const QChar c : value) {
        if (c.category() == QChar::Other_Control)
            return QCoreApplication::translate("DatabaseAddress",
                                               "The value of \"%1\" holds a control character.")
                .arg(key);
    }
    // These four have setters of their own in QSqlDatabase and stay out of Options. Given twice,
    // the later value replaces the earlier one here, while Options keeps both.
    if (key == QLatin1String("host")) {
        address.Host = value;
    } else if (key == QLatin1String("port")) {
        bool ok = false;
        const int port = value.toInt(&ok);
        // An empty value, 0 and 65536 all end here.
        if (!ok || port < 1 || port > 65535)
            return QCoreApplication::translate("DatabaseAddress",
                                               "\"%1\" is no port number (1 to 65535).")
                .arg(value);
        address.Port = port;
    } else if (key == QLatin1String("user")) {
        address.User = value;
    } else if (key == QLatin1String("dbname")) {
        address.DatabaseName = value;
    } else {
        // Qt's driver turns every semicolon of the options into a space before libpq sees
        // them, which would change the value.
        if (value.contains(QLatin1Char(';')))
            return QCoreApplication::translate(
                       "DatabaseAddress",
                       "The value of \"%1\" holds a semicolon, which cannot be passed on to the "
                       "server.")
                .arg(key);
        address.Options.append({key, value});
    }
    return QString();
}

// Whether the part of a URL before the host carries "user:password". Looked at before QUrl
// parses the text, because QUrl's complaint about a malformed address quotes the whole of it.
bool urlHasPassword(const QString &text)
{
    // Parse sends only texts that start with a scheme and "://", so the search cannot come back
    // with -1.
    const qsizetype start = text.indexOf(QLatin1String("://")) + 3;
    qsizetype end = start;
    while (end < text.size() && !QStringLiteral("/?#").contains(text.at(end)))
        ++end;
    const QStringView authority = QStringView(text).mid(start, end - start);
    // Only a colon before the last @ counts: in ann@db:5432 it belongs to the port and passes, in
    // ann:x@db:5432 it marks a password.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    return at != -1 && authority.left(at).contains(QLatin1Char(':'));
}

// QUrl's reason without the copy of the address it appends (which may hold a secret).
QString urlProblem(const QUrl &url)
{
    QString reason = url.errorString();
    const qsizetype source = reason.indexOf(QLatin1String("; source was"));
    if (source != -1)
        reason.truncate(source);
    return reason;
}

DatabaseAddress parseUrl(const QString &text)
{
    DatabaseAddress address;
    // Only the refusal text of take is wanted, so the password itself is not handed over.
    if (urlHasPassword(text))
        return failed(take(address, QStringLiteral("password"), QString()));
    // Strict mode rejects a malformed address where Qt's tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return failed(
            QCoreApplication::translate("DatabaseAddress", "This is not a valid address: %1")
                .arg(urlProblem(url)));
    if (!url.fragment().isEmpty())
        return failed(
            QCoreApplication::translate("DatabaseAddress", "The address may not end in a # part."));
    QString problem;
    if (!url.password().isEmpty())
        problem = take(address, QStringLiteral("password"), url.password());
    if (problem.isEmpty() && !url.userName().isEmpty())
        problem = take(address, QStringLiteral("user"), url.userName(QUrl::FullyDecoded));
    if (problem.isEmpty() && !url.host().isEmpty())
        problem = take(address, QStringLiteral("host"), url.host(QUrl::FullyDecoded));
    // port() gives -1 when the URL names none, which is also the value Port starts with.
    if (problem.isEmpty() && url.port() != -1)
        address.Port = url.port();
    // The first slash only separates host and database: /forms gives forms, and a lone slash
    // leaves the name empty.
    QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    if (problem.isEmpty() && !path.isEmpty())
        problem = take(address, QStringLiteral("dbname"), path);
    // Read last, so ?dbname=other replaces a name taken from the path.
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (!problem.isEmpty())
            break;
        problem = take(address, key, value);
    }
    if (!problem.isEmpty())
        return failed(problem);
    address.Valid = true;
    return address;
}

// libpq's own form: keyword = value pairs separated by spaces, values optionally in single
// quotes, a backslash taking the next character as it is.
DatabaseAddress parsePairs(const QString &text)
{
    DatabaseAddress address;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpace = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    // Each round reads one pair and leaves i just behind it: in "host=db port=5433" the first
    // round stops at the space after db. Only spaces may remain when the loop ends.
    while (true) {
        skipSpace();
        if (i >= n)
            break;
        const qsizetype keyStart = i;
        while (i < n && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_')))
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        skipSpace();
        // Catches a lone word such as dbserver, where the text ends before any equals sign, and a
        // pair that does not start with a letter, digit or underscore.
        if (key.isEmpty() || i >= n || text.at(i) != QLatin1Char('='))
            return failed(QCoreApplication::translate(
                "DatabaseAddress", "Write the address as postgresql://user@host/database, or as "
                                   "keyword=value pairs such as host=server dbname=forms."));
        ++i;
        // Allows "host = db". It also means that an empty value in front of another pair must be
        // written as '', or the next pair would be read as the value.
        skipSpace();
        QString value;
        if (i < n && text.at(i) == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = text.at(i++);
                // The character after a backslash is taken unread, so 'a\'b' gives a'b and the
                // inner quote does not close the value.
                if (c == QLatin1Char('\\') && i < n) {
                    value += text.at(i++);
                } else if (c == QLatin1Char('\'')) {
                    closed = true;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                return failed(
                    QCoreApplication::translate("DatabaseAddress",
                                                "A quoted value of \"%1\" has no closing quote.")
                        .arg(key));
        } else {
            while (i < n && !text.at(i).isSpace()) {
                const QChar c = text.at(i++);
                if (c == QLatin1Char('\\') && i < n)
                    value += text.at(i++);
                else
                    value += c;
            }
        }
        if (const QString problem = take(address, key, value); !problem.isEmpty())
            return failed(problem);
    }
    address.Valid = true;
    return address;
}

QString quoted(QString value)
{
    // Backslashes come first; done second, this would also double the ones added in front of
    // quotes. The value a'b ends up as 'a\'b'.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

} // namespace

DatabaseAddress DatabaseAddress::Parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return failed(QCoreApplication::translate("DatabaseAddress", "No server is given."));
    if (trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
        trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return parseUrl(trimmed);
    if (trimmed.contains(QLatin1String("://")))
        return failed(QCoreApplication::translate(
            "DatabaseAddress", "Only PostgreSQL servers are supported; the address starts with "
                               "postgresql://."));
    return parsePairs(trimmed);
}

QString DatabaseAddress::ConnectOptions() const
{
    QStringList parts;
    // sslmode require and connect_timeout 5 give sslmode='require';connect_timeout='5'. The
    // semicolon can separate them because take refuses values that hold one.
    for (const auto &[key, value] : Options)
        parts << key + QLatin1Char('=') + quoted(value);
    return parts.join(QLatin1Char(';'));
}

QString DatabaseAddress::Description() const
{
    // An empty Host is shown as localhost. Host db, port 5433 and database forms give
    // db:5433/forms; the user name is left out.
    QString text = Host.isEmpty() ? QStringLiteral("localhost") : Host;
    if (Port != -1)
        text += QLatin1Char(':') + QString::number(Port);
    if (!DatabaseName.isEmpty())
        text += QLatin1Char('/') + DatabaseName;
    return text;
}
