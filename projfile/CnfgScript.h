#pragma once
// The project as a configuration script file: the writer, and the File menu's Load, Save and
// Save As commands built on it and on the reader (CnfgRead.h).
#include <QString>
#include <QStringList>
#include <cstdint>

// The file type as the dialogs name it, and the extension every project file gets.
inline const QString CnfgFileType = QStringLiteral("Config Script");
inline const QString CnfgFileExtn = QStringLiteral("qmx");

// Builds the text of the whole project (with the remap section when bRmap is set) into lLine,
// one entry per line without its CR LF. Returns the number of lines built.
int16_t CnfgBuild(QStringList &lLine, bool bRmap);
// The lines CnfgBuild built as the file holds them: each ended by CR LF, in the file's code page.
QByteArray CnfgBytes(const QStringList &lLine);
// Builds the project and, when sPath is not empty, writes it there. The file is written beside
// the target and renamed over it only when every byte was written: a failure leaves the previous
// file whole. *pOk (when given) tells whether the file was written; *pErr describes a failure.
int16_t CnfgWrit(const QString &sPath, bool bRmap, bool *pOk = nullptr, QString *pErr = nullptr);

// A chosen file name taken apart: folder (ending in "/"), name without its last extension, and
// that extension with its dot. A leading dot belongs to the name. Linux paths have no drive; the
// drive is always empty.
void PathSplt(const QString &sFile, QString &sDrive, QString &sFldr, QString &sName, QString &sExtn);
// The project path (without extension) of a chosen file name: folder and name.
QString PathNoExtn(const QString &sFile);

// Hands Load and Save As to the main window's File menu (start-up calls it once).
void CnfgBind();

// File > Load.
void CnfgLoad();
// File > Save and File > Save As: true when the project was saved.
bool CnfgSvas();
// Writes the project to sPath + ".qmx"; true when written. Shows "Unable to save file." else.
bool CnfgSave(const QString &sPath);
