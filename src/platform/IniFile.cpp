/*
 * Keeps an INI file as its raw lines so that an edit changes only the lines it touches. The
 * constructor reads the file once and records whether it had a UTF-8 byte order mark, a final
 * newline and CRLF endings. FindSection, SectionEnd and FindKey locate lines by scanning;
 * WriteString edits the lines in memory until UpdateFile writes them all back. ReadProfileString
 * and WriteProfileString each do one read, or one read, edit and write.
 */
#include "IniFile.h"

#include "SafeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

QString LineText(const QByteArray& line)
{
    // Trimming also strips the '\r' kept in CRLF lines, so matching never sees a line ending.
    return QString::fromUtf8(line).trimmed();
}

// Whether the line opens a section, and which.
bool IsSectionLine(const QString& text, QString* name = nullptr)
{
    // Any line beginning with '[' opens a section; without ']' the rest of the line is the name:
    // "[Main" gives "Main".
    if (!text.startsWith(QLatin1Char('[')))
        return false;
    if (name) {
        const int close = text.indexOf(QLatin1Char(']'));
        *name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    }
    return true;
}

bool SameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool IsKeyLine(const QString& text, const QString& key, QString* value = nullptr)
{
    // The first '=' splits: "a=b=c" gives key a and value "b=c"; lines without '=' never match.
    const int eq = text.indexOf(QLatin1Char('='));
    if (eq < 0 || !SameName(text.left(eq).trimmed(), key))
        return false;
    if (value)
        *value = text.mid(eq + 1).trimmed();
    return true;
}

QString OneLine(QString text)
{
    // CRLF is replaced first so it becomes one blank, not two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString UnableToWrite(const QString& path)
{
    return QStringLiteral("Unable to write to %1").arg(QFileInfo(path).absoluteFilePath());
}

} // namespace

TIniFile::TIniFile(const QString& path)
    : m_path(path)
{
    QByteArray raw;
    switch (ReadWholeFile(path, raw)) {
    // A missing file holds no lines, and UpdateFile may create it; an unreadable one is marked so
    // that UpdateFile refuses.
    case TReadResult::Missing: return;
    case TReadResult::Unreadable: m_unreadable = true; return;
    case TReadResult::Read: break;
    }
    if (raw.isEmpty())
        return;
    if (raw.startsWith(Bom)) {
        m_bom = true;
        raw.remove(0, Bom.size());
    }
    // The final '\n' is taken off before splitting so that it yields no empty last line: "a\nb\n"
    // gives "a" and "b".
    m_finalNewline = raw.endsWith('\n');
    if (m_finalNewline)
        raw.chop(1);
    m_lines = raw.split('\n');
    // The line ending is judged from the first line only; added lines copy it.
    m_crlf = !m_lines.isEmpty() && m_lines.first().endsWith('\r');
}

int TIniFile::FindSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (IsSectionLine(LineText(m_lines[i]), &name) && SameName(name, section))
            return i;
    }
    return -1;
}

int TIniFile::SectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    // The last section ends at the line count.
    while (i < m_lines.size() && !IsSectionLine(LineText(m_lines[i])))
        ++i;
    return i;
}

int TIniFile::FindKey(int headerLine, const QString& key) const
{
    const int end = SectionEnd(headerLine);
    for (int i = headerLine + 1; i < end; ++i) {
        if (IsKeyLine(LineText(m_lines[i]), key))
            return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int header = FindSection(section);
    if (header < 0)
        return defaultValue;
    const int line = FindKey(header, key);
    QString value;
    // The found line is parsed again to take its value.
    if (line < 0 || !IsKeyLine(LineText(m_lines[line]), key, &value))
        return defaultValue;
    return value;
}

void TIniFile::InsertLine(int at, const QString& text)
{
    QByteArray bytes = text.toUtf8();
    if (m_crlf)
        bytes += '\r';
    m_lines.insert(at, bytes);
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks become blanks: "a\r\nb" is written as "a b".
    const QString line = key + QLatin1Char('=') + OneLine(value);
    const int header = FindSection(section);
    if (header < 0) {
        // A file that ended without a line break gets one before the new section.
        m_finalNewline = true;
        InsertLine(m_lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        InsertLine(m_lines.size(), line);
        return;
    }
    const int existing = FindKey(header, key);
    if (existing >= 0) {
        m_lines.removeAt(existing);
        InsertLine(existing, line);
        return;
    }
    // New keys go after the section's last line, before the blank lines
    // that set it apart from the next one.
    int at = SectionEnd(header);
    // For "[S]", "a=1", "", "[T]" the section ends at "[T]" and the blank is stepped over, so the
    // key goes after "a=1"; the loop stops right after the header when the section holds only
    // blanks.
    while (at > header + 1 && LineText(m_lines[at - 1]).isEmpty())
        --at;
    // A key added at the very end of the file gets a final newline.
    if (at == m_lines.size())
        m_finalNewline = true;
    InsertLine(at, line);
}

void TIniFile::UpdateFile() const
{
    // A file we could not read must not be replaced by what we hold of it.
    if (m_unreadable)
        throw EIniFileError(UnableToWrite(m_path));
    QByteArray raw = m_bom ? Bom : QByteArray();
    raw += m_lines.join('\n');
    // A file without lines gets no newline.
    if (m_finalNewline && !m_lines.isEmpty())
        raw += '\n';
    // A new settings file is its owner's, like the store's other files.
    QString missingFolder;
    if (!WriteWholeFile(m_path, raw, OwnerOnly, nullptr, &missingFolder))
        throw EIniFileError(UnableToWrite(m_path), missingFolder);
}

QString ReadProfileString(const QString& path, const QString& section, const QString& key, const QString& defaultValue)
{
    return TIniFile(path).ReadString(section, key, defaultValue);
}

void WriteProfileString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    TIniFile file(path);
    file.WriteString(section, key, value);
    file.UpdateFile();
}
