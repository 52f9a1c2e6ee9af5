#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reading and writing the files the teacher keeps, so that a full disk, a
// special file or a file of the wrong kind never loses what was there.

// Replaces the file at `path` with `bytes`: written beside it under another
// name, every write and the flush to the disk checked, then renamed over it.
// An existing file keeps its permissions; a new one gets `newFileMode`
// (permission bits, e.g. 0600). On failure the old file is untouched and
// `reason` says why in Chinese, with the system's own words in brackets.
bool replaceFileContents(const QString &path, const QByteArray &bytes, QString *reason, int newFileMode = 0644);

// The contents of a regular file of at most `maxBytes`. Nothing, with
// `reason` in Chinese, for a missing file, a folder, a pipe, a device or a
// file that is larger; a pipe with no writer never holds the caller up.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 maxBytes, QString *reason);

// Whether `path` is a regular file (or a link to one) of at most `maxBytes`.
bool isSmallRegularFile(const QString &path, qint64 maxBytes);

// What a failed call of the system means for the teacher, in Chinese, with
// the system's own text in brackets.
QString systemErrorText(int error);

// Makes sure `path` is a folder of this user's that nobody else can enter
// (mode 0700), creating it when missing. False, with `reason` in Chinese,
// when something else is at that place: another user's folder, a link, a file.
bool ensurePrivateFolder(const QString &path, QString *reason);

// The user's numeric id, for names of private places.
QString userIdText();
