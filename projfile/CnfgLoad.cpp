// File > Load, File > Save and File > Save As.
#include "project/PjctOper.h"
#include "projfile/CnfgRead.h"
#include "projfile/CnfgScript.h"

#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "model/ApplGlob.h"
#include "model/ApplNtfy.h"
#include "model/LinkState.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/MsgBox.h"
#include "projfile/frmPrnt.h"

#include <QDir>
#include <QFileInfo>

// The threshold is warning, so the info lines written by load and save appear only when logging
// rules enable this category.
Q_LOGGING_CATEGORY(lcProjfile, "qmx.projfile", QtWarningMsg)

namespace {
QString DlgFilter()
{
    return CnfgFileType + QStringLiteral(" (*.") + CnfgFileExtn + QStringLiteral(" *.") + CnfgFileExtn.toUpper() +
           QLatin1Char(')');
}

// The dialogs' default extension: a name typed without one gets ".QMX".
QString DfltExtn(const QString &sFile)
{
    QString sDrive, sFldr, sName, sExtn;
    PathSplt(sFile, sDrive, sFldr, sName, sExtn);
    const QString sRest = sFile.mid(sFldr.size());
    // PathSplt leaves the name empty when it finds no extension, so an empty name with text after
    // the folder means one is missing. "/a/plant" gains the extension, while "/a/" is returned as
    // it is.
    if (sName.isEmpty() && !sRest.isEmpty())
        return sFile + QLatin1Char('.') + CnfgFileExtn.toUpper();
    return sFile;
}

void CptnShow(const QString &sText)
{
    emit ApplNtfy()->CptnChng(sText);
}

QString CptnPfix(const QString &sPath)
{
    // Takes the path as an argument because PjctDspl does not yet hold the new file while a load
    // is being reported.
    return ApplName + QStringLiteral("  -  ") + MdlTCurr.Desc + QLatin1Char(' ') + sPath;
}

// Error numbers as the user has known them for these failures.
int FileErrNmbr(const QString &sFile)
{
    // Looks at the file after the failure, so the number describes its state now; a readable
    // regular file leaves only the device error.
    const QFileInfo fi(sFile);
    if (!fi.exists())
        return 53; // file not found
    if (!fi.isReadable() || !fi.isFile())
        return 75; // path/file access error: also a folder, a named pipe or a device
    return 57;     // device I/O error
}
} // namespace

void PathSplt(const QString &sFile, QString &sDrive, QString &sFldr, QString &sName, QString &sExtn)
{
    sDrive.clear();
    // Without a slash the index is -1, which makes the folder empty and the rest the whole text.
    // "/a/b.v2.qmx" splits into "/a/", "b.v2" and ".qmx".
    const qsizetype nSlsh = sFile.lastIndexOf(QLatin1Char('/'));
    sFldr = sFile.left(nSlsh + 1);
    const QString sRest = sFile.mid(nSlsh + 1);
    // A leading dot is part of the name, so the search starts at the second character.
    const qsizetype nDot = sRest.size() > 1 ? sRest.lastIndexOf(QLatin1Char('.')) : -1;
    if (nDot < 1) {
        // The folder stays filled in even when name and extension are empty; DfltExtn relies on
        // that to find the rest of the path.
        sName.clear();
        sExtn.clear();
        return;
    }
    sName = sRest.left(nDot);
    sExtn = sRest.mid(nDot);
}

QString PathNoExtn(const QString &sFile)
{
    QString sDrive, sFldr, sName, sExtn;
    PathSplt(sFile, sDrive, sFldr, sName, sExtn);
    // Empty for a name without an extension, so callers run DfltExtn first and treat an empty
    // result as nothing to do.
    return sName.isEmpty() ? QString() : sDrive + sFldr + sName;
}

void CnfgBind()
{
    MainCmd.PjctLoad = CnfgLoad;
    MainCmd.PjctSaveAs = CnfgSvas;
    FormMakerSet(FormName::frmPrnt, [] { return new frmPrnt(MainWndwLoaded()); });
    // The commands are set before the menu is refreshed; without a main window the refresh is
    // skipped.
    if (frmMain_MDI *w = MainWndwLoaded())
        w->MenuRfsh();
}

void CnfgLoad()
{
    FileDlgReq req;
    req.bSave = false;
    req.sTitle = QStringLiteral("Load");
    req.sFldr = QDir::currentPath();
    req.sFilter = DlgFilter();
    const QString sChsn = FileDlg(req);
    if (sChsn.isEmpty())
        return;
    const QString sFile = DfltExtn(sChsn);
    const QString sPath = PathNoExtn(sFile);
    if (sPath.isEmpty())
        return;
    // However the load ends, the listeners hear of it once.
    struct DoneTell {
        // Being in the destructor, the signal goes out on each return below, after the message
        // boxes. The returns above, such as a cancelled dialog, send nothing.
        ~DoneTell() { emit ApplNtfy()->PjctLoadDone(); }
    } tell;

    // The project file is the path with the program's extension; a chosen file that already has
    // it in another case is read as chosen.
    QString sRead = sPath + QLatin1Char('.') + CnfgFileExtn;
    if (sFile.endsWith(QLatin1Char('.') + CnfgFileExtn, Qt::CaseInsensitive))
        sRead = sFile;
    QString sErr;
    CnfgRdr rdr;
    const int16_t nRslt = [&] {
        // The guard lives only inside this lambda, so the busy state ends before a message box
        // waits for the user.
        BusyGard busy;
        CptnShow(ApplName + QStringLiteral("  -  ") + sPath + QStringLiteral(" (loading)"));
        rdr.LoadLogPathSet(sPath + QStringLiteral(".log"));
        return CnfgRead(rdr, sRead, &sErr);
    }();
    qCInfo(lcProjfile).noquote() << "load" << sRead << "ended"
                                 << (nRslt == CnfgReadOk     ? QStringLiteral("well")
                                     : nRslt == CnfgReadCncl ? QStringLiteral("cancelled")
                                     : nRslt == CnfgReadErrs ? QStringLiteral("with data errors")
                                     : nRslt == CnfgReadMdlT ? QStringLiteral("without a module type")
                                                             : QStringLiteral("unread: ") + sErr);

    if (nRslt == CnfgReadFail) {
        rdr.LoadClos();
        MsgBox(QStringLiteral("Error %1 loading file:").arg(FileErrNmbr(sRead)) + LF + sRead + QStringLiteral(": ") +
                   sErr,
               vbOKOnly);
        // A failed read ends in a new project of type 0 rather than the earlier one. PjctNew also
        // clears PjctPath, so the unreadable file does not become the project's path.
        PjctNew(0);
        MainCptn(QString());
        CommReset();
        return;
    }
    switch (nRslt) {
    case CnfgReadCncl: {
        const QString sWord = Appl.UsEnglish ? QStringLiteral("canceled") : QStringLiteral("cancelled");
        CptnShow(CptnPfix(sPath) + QStringLiteral(" (project load ") + sWord + QLatin1Char(')'));
        MsgBox(QStringLiteral("Project load was ") + sWord + QLatin1Char('.'), vbOKOnly);
        break;
    }
    case CnfgReadErrs:
        CptnShow(CptnPfix(sPath) + QStringLiteral(" (errors)"));
        MsgBox(QStringLiteral("Data errors in loaded file!") + LF + LF + QStringLiteral("CHECK PROJECT !") + LF + LF +
                   QStringLiteral("See error log file:") + LF + rdr.LoadLogPath() +
                   (rdr.LoadLogErr().isEmpty()
                        ? QString()
                        : LF + QStringLiteral("(not written: ") + rdr.LoadLogErr() + QLatin1Char(')')),
               vbOKOnly);
        break;
    case CnfgReadMdlT:
        CptnShow(CptnPfix(sPath) + QStringLiteral(" (unknown module type)"));
        MsgBox(QStringLiteral("Cannot determine project file module type.") + LF + LF +
                   QStringLiteral("Project not loaded."),
               vbOKOnly);
        // Replaces the temporary caption. Returning here skips the path assignment and CommReset
        // below, unlike the cancelled and data-error cases.
        MainCptn(QString());
        return;
    default:
        break;
    }
    // Cancelled loads and loads with data errors arrive here too and take on the new path. It is
    // stored without extension, because CnfgSave and CnfgSvas append one.
    PjctPath = sPath;
    PjctDspl = sPath;
    MainCptn(QString());
    CommReset();
}

bool CnfgSave(const QString &sPath)
{
    bool bOk = false;
    QString sErr;
    const QString sFile = sPath + QLatin1Char('.') + CnfgFileExtn;
    {
        // The inner block ends the busy state before any failure message is shown.
        BusyGard busy;
        CnfgWrit(sFile, true, &bOk, &sErr);
    }
    qCInfo(lcProjfile).noquote() << "save" << sFile << (bOk ? QStringLiteral("done") : QStringLiteral("failed: ") + sErr);
    if (!bOk) {
        // The file is replaced only once it was written whole, so the previous one is still there.
        MsgBox(QStringLiteral("Unable to save file.") + LF + LF + sFile + LF + sErr + LF + LF +
                   QStringLiteral("The previous file is unchanged."),
               vbOKOnly);
        return false;
    }
    // Cleared only after a successful write, so a failed save leaves the project marked as
    // changed. The caption is left to the caller.
    PjctChngFlag = false;
    return true;
}

bool CnfgSvas()
{
    FileDlgReq req;
    req.bSave = true;
    req.sTitle = QStringLiteral("Save As");
    req.sFilter = DlgFilter();
    if (!PjctPath.isEmpty()) {
        const QFileInfo fi(PjctPath + QLatin1Char('.') + CnfgFileExtn);
        req.sFldr = fi.absolutePath();
        req.sName = fi.fileName();
    } else {
        req.sFldr = QDir::currentPath();
        req.sName = MdlTCurr.Mnam + QLatin1Char('.') + CnfgFileExtn;
    }
    const QString sChsn = FileDlg(req);
    if (sChsn.isEmpty())
        return false;
    const QString sFile = DfltExtn(sChsn);
    const QString sPath = PathNoExtn(sFile);
    if (sPath.isEmpty())
        return false;
    // The dialog asked about the name chosen; the file written may be another one.
    const QString sWrit = sPath + QLatin1Char('.') + CnfgFileExtn;
    // Typing "plant" or choosing "plant.txt" can lead to an existing file the dialog never asked
    // about. When both names are equal the second question is skipped, and No is the default
    // button.
    if (sWrit != sChsn && QFileInfo::exists(sWrit) &&
        MsgBox(sWrit + QStringLiteral(" already exists.") + LF + QStringLiteral("Do you want to replace it?"),
               vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Save As")) != vbYes)
        return false;
    if (!CnfgSave(sPath))
        return false;
    // Path and caption move to the new file only after the write succeeded; a failed save keeps
    // the project tied to its previous path.
    PjctPath = sPath;
    PjctDspl = sPath;
    MainCptn(QString());
    return true;
}
