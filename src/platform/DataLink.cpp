/*
 * Reads and writes the data link file that names the database engine and how to reach it.
 * ReadDataLink decodes the file, skips header, comment and blank lines, and hands the first other
 * line to ParseConnectionString, which splits it with SplitPairs and checks it for its engine.
 * Every failure to read or parse is thrown as an EStoreOpenError with a reason code. WriteDataLink
 * writes the same layout, quoting values so that SplitPairs reads them back unchanged.
 */
#include "DataLink.h"

#include "EDatabaseError.h"
#include "EStoreOpenError.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

QString DecodeLinkFile(const QByteArray& raw)
{
    // Windows writes data link files in UTF-16 with a byte order mark.
    if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
        // The byte order mark chooses the order: FF FE little-endian, FE FF big-endian; its two
        // bytes are dropped before decoding.
        const bool little = raw.startsWith("\xFF\xFE");
        auto decoder = QStringDecoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(raw.mid(2));
    }
    // Without a UTF-16 mark the bytes are taken as UTF-8; a leading UTF-8 mark decodes to U+FEFF
    // and is removed.
    QString text = QString::fromUtf8(raw);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Splits "A=1;B=\"x;y\"" into pairs; values may be quoted with " or '.
QList<QPair<QString, QString>> SplitPairs(const QString& text)
{
    // One pair per round, the key running up to the next '='. For A=1;B="x;y" the first value
    // stops at ';', giving ("A","1"); the second is quoted, so its ';' stays, giving ("B","x;y").
    QList<QPair<QString, QString>> pairs;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        int eq = text.indexOf(QLatin1Char('='), i);
        // Trailing text without an '=' is dropped.
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        // Only spaces are skipped, so a value quoted after spaces still counts as quoted.
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    // A doubled quote inside stands for one quote character: "a""b" gives a"b, the
                    // form WriteDataLink writes.
                    if (i + 1 < n && text[i + 1] == quote) { // doubled quote
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Anything after the closing quote up to the next ';' is discarded; an unclosed quote
            // runs to the end of the text.
            int semi = text.indexOf(QLatin1Char(';'), i);
            i = semi < 0 ? n : semi + 1;
        } else {
            int semi = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, (semi < 0 ? n : semi) - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // Pairs with an empty key are dropped; duplicates are all kept, so the last one wins in
        // ParseConnectionString.
        if (!key.isEmpty())
            pairs.append({key, value});
    }
    return pairs;
}

// The port is wrong. What the field holds is not repeated: it may be the
// password typed in the wrong field. file names the data link file, when known.
EStoreOpenError InvalidPort(const QString& file)
{
    // The file name follows "file" after a blank when given; it is also the error's Subject.
    const QString named = file.isEmpty() ? QString() : QLatin1Char(' ') + file;
    return EStoreOpenError(
        EStoreOpenError::TReason::InvalidPort,
        QStringLiteral("The port in the data link file%1 is not a number from 1 to 65535.").arg(named), file);
}

} // namespace

TDataLink ParseConnectionString(const QString& text, const QString& baseDir)
{
    TDataLink link;
    QString provider;
    // Keys match ignoring case, several names each; unknown keys are ignored. Without a Port key
    // the port stays 5432.
    for (const auto& [key, value] : SplitPairs(text)) {
        const QString k = key.toLower();
        if (k == QLatin1String("provider"))
            provider = value;
        else if (k == QLatin1String("data source") || k == QLatin1String("database")
                 || k == QLatin1String("initial catalog"))
            link.database = value;
        else if (k == QLatin1String("host") || k == QLatin1String("server"))
            link.host = value;
        else if (k == QLatin1String("port")) {
            bool ok = false;
            link.port = value.toInt(&ok);
            // "0", "70000" and non-numbers throw without a file name; ReadDataLink adds it.
            if (!ok || link.port <= 0 || link.port > 65535)
                throw InvalidPort({});
        } else if (k == QLatin1String("user id") || k == QLatin1String("user"))
            link.user = value;
        else if (k == QLatin1String("password"))
            link.password = value;
    }
    const QString p = provider.toLower();
    // The Qt driver names are accepted as synonyms, ignoring case.
    if (p == QLatin1String("sqlite") || p == QLatin1String("qsqlite")) {
        link.engine = TDataLink::Engine::SQLite;
        if (link.database.isEmpty())
            throw EStoreOpenError(EStoreOpenError::TReason::NoDataSource,
                                  QStringLiteral("The data link file names no database file (Data Source)."));
        // Resolved against baseDir, not the working folder: "store.db" with baseDir "/data"
        // becomes "/data/store.db".
        if (QDir::isRelativePath(link.database))
            link.database = QDir(baseDir).absoluteFilePath(link.database);
    } else if (p == QLatin1String("postgresql") || p == QLatin1String("qpsql")) {
        link.engine = TDataLink::Engine::PostgreSQL;
        if (link.database.isEmpty())
            throw EStoreOpenError(EStoreOpenError::TReason::NoDatabase,
                                  QStringLiteral("The data link file names no database (Database)."));
        // No host means localhost.
        if (link.host.isEmpty())
            link.host = QStringLiteral("localhost");
    } else if (provider.isEmpty()) {
        throw EStoreOpenError(EStoreOpenError::TReason::NoProvider,
                              QStringLiteral("The data link file names no engine (Provider)."));
    } else {
        throw EStoreOpenError(EStoreOpenError::TReason::UnknownProvider,
                              QStringLiteral("Unknown database engine in the data link file: %1").arg(provider),
                              provider);
    }
    return link;
}

TDataLink ReadDataLink(const QString& path, const QString& baseDir)
{
    QFile file(path);
    const QString shown = QDir::toNativeSeparators(path);
    // Checked before opening, so a missing file gets its own reason rather than an unreadable one.
    if (!file.exists())
        throw EStoreOpenError(EStoreOpenError::TReason::LinkFileMissing,
                              QStringLiteral("The data link file %1 does not exist.").arg(shown), shown);
    if (!file.open(QIODevice::ReadOnly))
        throw EStoreOpenError(EStoreOpenError::TReason::LinkFileUnreadable,
                              QStringLiteral("Cannot read the data link file %1: %2").arg(shown, file.errorString()),
                              shown, file.errorString());
    const QString text = DecodeLinkFile(file.readAll());
    // The connection string is the first line that is not a section header
    // or a comment.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('[')) || line.startsWith(QLatin1Char(';')))
            continue;
        try {
            return ParseConnectionString(line, baseDir);
        } catch (const EStoreOpenError& e) {
            // The port error is thrown again, now naming the file; other errors pass unchanged.
            if (e.Reason() == EStoreOpenError::TReason::InvalidPort)
                throw InvalidPort(shown);
            throw;
        }
    }
    // Reached when every line is blank, a header or a comment.
    throw EStoreOpenError(EStoreOpenError::TReason::LinkFileEmpty,
                          QStringLiteral("The data link file %1 holds no connection string.").arg(shown), shown);
}

void WriteDataLink(const QString& path, const TDataLink& link)
{
    auto quoted = [](const QString& v) {
        // A value stays bare unless it holds ';' or '"' or has blanks at either end, which
        // SplitPairs would trim; otherwise inner quotes are doubled and the whole is quoted: a;"b
        // becomes "a;""b".
        if (!v.contains(QLatin1Char(';')) && !v.contains(QLatin1Char('"')) && v.trimmed() == v)
            return v;
        QString q = v;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QStringLiteral("\"%1\"").arg(q);
    };
    QString line;
    if (link.engine == TDataLink::Engine::SQLite) {
        line = QStringLiteral("Provider=SQLite;Data Source=%1").arg(quoted(link.database));
    } else {
        line = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4;Password=%5")
                   .arg(quoted(link.host))
                   .arg(link.port)
                   .arg(quoted(link.database), quoted(link.user), quoted(link.password));
    }
    // It may hold a password in clear: its owner's only.
    const QByteArray content = "[oledb]\n; Everything after this line is a connection string\n" + line.toUtf8() + "\n";
    // A failed write is an EDatabaseError, not an EStoreOpenError.
    if (!WriteWholeFile(path, content, OwnerOnly))
        throw EDatabaseError(QStringLiteral("Unable to write to %1").arg(path));
}
