#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

// A private-profile file that could not be written; the message is
// "Unable to write to <full path>".
class EIniFileError : public std::runtime_error {
public:
    explicit EIniFileError(const QString& message, const QString& missingFolder = {})
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_missingFolder(missingFolder)
    {
    }
    QString Message() const { return m_message; }
    // The folder, missing or not writable, where the copy kept during a
    // write in place could not be made, when that was why; else empty.
    QString MissingFolder() const { return m_missingFolder; }

private:
    QString m_message;
    QString m_missingFolder;
};

// A private-profile (INI) file held in memory: "[Section]" lines and
// "key=value" lines, UTF-8. Section and key names match ignoring letter case;
// blanks around names and values are not part of them; the first section and
// the first key of a name count. Writes change only the line of their key
// (or add lines) and keep every other line byte for byte, so that comments,
// odd lines and line endings survive.
class TIniFile {
public:
    // Reads the file (ReadWholeFile); a missing or unreadable file reads as empty.
    explicit TIniFile(const QString& path);

    QString FileName() const { return m_path; }
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Replaces the key's value, adding the key at the end of its section, or
    // the section at the end of the file, when missing. Line breaks in the
    // value become blanks: a value is one line.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Replaces the file with the lines in memory so that a kill or a full disk
    // leaves the old file or the new one whole (WriteWholeFile); a new file is
    // its owner's only. Throws EIniFileError.
    void UpdateFile() const;

private:
    int FindSection(const QString& section) const;         // header line, or -1
    int SectionEnd(int headerLine) const;                  // first line after the section
    int FindKey(int headerLine, const QString& key) const; // key line, or -1
    void InsertLine(int at, const QString& text);

    QString m_path;
    QList<QByteArray> m_lines; // without "\n"; a "\r" before it stays in the line
    bool m_bom = false;
    bool m_finalNewline = true;
    bool m_crlf = false;
    bool m_unreadable = false; // exists but could not be read: never overwrite it
};

// The two routines that the settings use, one call each, on a file path.
// A missing file, section or key reads as the default.
QString ReadProfileString(const QString& path, const QString& section, const QString& key, const QString& defaultValue);
// Creates the file, section or key when missing; throws EIniFileError.
void WriteProfileString(const QString& path, const QString& section, const QString& key, const QString& value);
