#pragma once
// Writing files whole or not at all. Every file the program writes (projects, logs and CSV files,
// tag files, reports) goes through here, so that a full disk or a folder that refuses the file
// leaves what was there before and the user is told the system's reason ("No space left on
// device"), never a truncated or empty file reported as written.
#include <QByteArray>
#include <QString>
#include <cstdint>

// Replaces (or creates) the file at sPath with data. The data goes to a new file in the same folder
// that is written, flushed to the disk and closed, each step checked; only then does it take the
// old file's place. After any failure the old file is untouched, the new one is removed and pErr
// (when given) holds the system's reason. A link is followed: its target is replaced.
bool FileSave(const QString &sPath, const QByteArray &data, QString *pErr = nullptr);

// Appends data to the file at sPath, creating it when missing. When any part cannot be written the
// file is cut back to what it held before (a file created here is removed) and pErr holds the
// system's reason.
bool FileApnd(const QString &sPath, const QByteArray &data, QString *pErr = nullptr);

// Test seam: a disk with nRoom bytes left for the writes above, counted over all files from now
// on; a write beyond them fails as on a full disk. Negative: the real disk only.
void FileRoomSet(int64_t nRoom);
