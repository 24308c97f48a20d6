#pragma once
// Writing files whole or not at all, and reading them within bounds. Every file the program writes
// (projects, logs and CSV files, tag files, reports) goes through here, so that a full disk or a
// folder that refuses the file leaves what was there before and the user is told the system's
// reason ("No space left on device"), never a truncated or empty file reported as written.
#include <QByteArray>
#include <QString>
#include <cstdint>

// Replaces (or creates) the file at sPath, a name the user chose, with data. The data goes to a new
// file in the same folder that is written, flushed to the disk and closed, each step checked; only
// then does it take the old file's place. After any failure the old file is untouched, the new one
// is gone and pErr (when given) holds the system's reason. A link is followed: its target is
// replaced. A file the user made read-only is refused ("Permission denied") and kept as it is; so
// is anything that is not a plain file (a named pipe, socket, device or folder, at the name or where
// its link leads), with a text that says what it is ("Not a plain file: it is a named pipe.").
bool FileSave(const QString &sPath, const QByteArray &data, QString *pErr = nullptr);

// FileSave for a file the program names by itself (the load error log, tag files, a report named
// after the project): it is only ever a plain file in the folder sPath names. A link, or anything
// else that is not a plain file, in its place is left alone and refused with a text that says so.
bool FileSaveOwn(const QString &sPath, const QByteArray &data, QString *pErr = nullptr);

// Appends data to the file at sPath, creating it when missing. When any part cannot be written the
// file is cut back to what it held before (a file created here is removed) and pErr holds the
// system's reason. A read-only file is refused as by FileSave; so is anything that is not a plain
// file: a named pipe or a socket could hold the program until someone reads it, and what went to
// any of them could not be cut back.
bool FileApnd(const QString &sPath, const QByteArray &data, QString *pErr = nullptr);

// Reads the whole of the file at sPath into data. Only a plain file is read, and only when it holds
// at most nMax bytes: a named pipe or a device is refused before anything is read from it, so that
// it can neither block the program nor fill its memory.
bool FileLoad(const QString &sPath, int64_t nMax, QByteArray &data, QString *pErr = nullptr);

// The name of the temporary files a save writes before they take the target's place; one left by a
// save that was killed is removed by the next save into its folder.
inline constexpr char FileTempPfix[] = ".qmxsave.";

// Test seam: a disk with nRoom bytes left for the writes above, counted over all files from now
// on; a write beyond them fails as on a full disk. Negative: the real disk only.
void FileRoomSet(int64_t nRoom);
// Test seam: false gives every save a named temporary file from the start, as on a file system
// without unnamed ones.
void FileTmpfSet(bool bUse);
