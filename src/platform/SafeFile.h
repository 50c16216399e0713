#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Small files that must never be seen half written (settings.ini, the data
// link file), and files that only their owner may read.

// Replaces the file's content so that a process killed at any moment leaves
// the old content or the new one whole. Where the folder lets us, the content
// goes to "<name>.tmp" beside the file, is flushed to disk and renamed over
// it. Where only the file itself is writable, it is rewritten in place, after
// a copy of the whole old content and of the write has been kept in the
// user's data folder; ReadWholeFile reads the old content from that copy for
// as long as the file holds what the cut-short write left, and no longer. A
// new file gets newFileMode, an existing one keeps its mode. Writers and
// readers of one folder take turns. Returns false, with the reason in *error,
// on failure; *missingFolder names the folder, missing or not writable, where
// the copy could not be kept, when that was the reason.
bool WriteWholeFile(const QString& path, const QByteArray& data, QFileDevice::Permissions newFileMode,
                    QString* error = nullptr, QString* missingFolder = nullptr);

enum class TReadResult { Missing, Read, Unreadable };
// Reads a file that WriteWholeFile writes: while it holds what a write in
// place cut short has left, the whole content from before that write. A kept
// copy that the file has moved on from goes.
TReadResult ReadWholeFile(const QString& path, QByteArray& data);

// Creates a new empty file readable and writable by its owner only; false
// when it exists already or cannot be made.
bool CreatePrivateFile(const QString& path, QString* error = nullptr);

// Whether something stands at path, not followed, that is not a folder of
// this account's own: a symbolic link (even to a folder), a file, or another
// account's folder.
bool IsForeignEntry(const QString& path);

// Makes a missing folder for its owner only; an existing one keeps its mode.
bool MakePrivateFolder(const QString& path, QString* error = nullptr);

// Readies a file for a writer that opens it truncating (and so keeps its
// mode): a new file is made empty, an existing one is turned, for its owner
// only, before anything is written into it.
bool MakePrivateForWriting(const QString& path, QString* error = nullptr);

// Read and write for the owner only: for files that hold secrets.
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
