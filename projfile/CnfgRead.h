#pragma once
// The configuration script reader: finding sections and keys, taking tokens, the typed readers
// that check every value, and the load error log.
#include <QString>
#include <cstdint>
#include <memory>

// Results of CnfgRead.
enum CnfgReadRslt : int16_t { CnfgReadOk = 0, CnfgReadCncl = 2, CnfgReadErrs = 3, CnfgReadMdlT = 4,
                              CnfgReadFail = -1 };

// Reads the file into the project. CnfgReadFail: the file could not be read or the pass-through
// key could not be converted (sErr describes it); the project may then be partly replaced. The
// reader carries the load's error log (its path set before, its outcome asked after); without
// one the load keeps no log.
class CnfgRdr;
int16_t CnfgRead(CnfgRdr &rdr, const QString &sPath, QString *pErr = nullptr);
int16_t CnfgRead(const QString &sPath, QString *pErr = nullptr);
// Reads a file's text held in memory as CnfgRead reads the file, without the progress window
// (tests and the fuzz harness): there is no file to fail and nothing to cancel.
int16_t CnfgReadText(CnfgRdr &rdr, const QByteArray &bText);

// ---- Reader mechanics, shared by the section readers ----

struct CnfgRdrState;

// One load's reader: the file's lines and their index, where the finders stand, the last token
// taken, the load's result and its error log. Each load has its own; every section reader and
// check takes it.
class CnfgRdr {
public:
    CnfgRdr();
    ~CnfgRdr();
    CnfgRdr(const CnfgRdr &) = delete;
    CnfgRdr &operator=(const CnfgRdr &) = delete;

    // The load error log beside the project file (path without extension + ".log"); empty: no log.
    void LoadLogPathSet(const QString &sPath);
    QString LoadLogPath() const;
    // The system's reason the load's error log could not be written, or empty.
    QString LoadLogErr() const;

    // Opens the file for the finders; false when it cannot be read.
    bool LoadOpen(const QString &sPath, QString *pErr);
    // Installs a text in place of a file (tests and the fuzz harness).
    void LoadOpenText(const QByteArray &bText);
    void LoadClos();
    // True when the load shows its steps in the progress window: a file opened by LoadOpen does,
    // a text installed by LoadOpenText does not.
    bool LoadShow() const;

    QString SectFind(const QString &sSect, const QString &sKey);
    // True when the file holds the section's header.
    bool SectExst(const QString &sSect);
    QString KeyNext(const QString &sKey);
    // The same for a keyword of the program's tables, with no string made for it.
    QString SectFind(const QString &sSect, QLatin1String sKey);
    QString KeyNext(QLatin1String sKey);
    QString LineFind(const QString &sTrgt);
    QString TokNext(QString &sValu);
    // Makes a whole value the last token (text keys), or hides the token from the next entry.
    void ToknSet(const QString &sTokn);
    void ToknHide();

    void LoadErrr(const QString &sMsg);
    // A section that the writer always writes for the file's module type is not there: the file
    // was cut short or edited, and what the section held falls back to defaults.
    void LoadSectMiss(const QString &sSect);
    int16_t LoadRslt() const;
    int LoadLineNmbr() const;

    bool ChekText(bool &bVald, QString &sFld, int nMax, const QString &sValu);
    bool ChekShrtRang(bool &bVald, int16_t &nFld, int16_t nLo, int16_t nHi);
    bool ChekLongRang(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi);
    bool ChekLongRnNz(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi);
    bool ChekFlotAny(bool &bVald, float &fFld);
    bool ChekFlotRang(bool &bVald, float &fFld, float fLo, float fHi);
    bool ChekFlotRnNz(bool &bVald, float &fFld, float fLo, float fHi);
    bool ChekFlotPstv(bool &bVald, float &fFld, float fDflt);
    bool ChekFlotNneg(bool &bVald, float &fFld);
    bool ChekBits(bool &bVald, int32_t &nFld, int32_t nMask);

    // An empty token (or value) leaves the field and logs nothing.
    void ReadText(bool &bVald, QString &sFld, int nMax, const QString &sValu);
    void ReadShrt(bool &bVald, int16_t &nFld, int16_t nLo, int16_t nHi, const QString &sTok);
    void ReadLong(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi, const QString &sTok);
    void ReadLongNz(bool &bVald, int32_t &nFld, int32_t nLo, int32_t nHi, const QString &sTok);
    void ReadFlotAny(bool &bVald, float &fFld, const QString &sTok);
    void ReadFlot(bool &bVald, float &fFld, float fLo, float fHi, const QString &sTok);
    void ReadFlotNz(bool &bVald, float &fFld, float fLo, float fHi, const QString &sTok);
    void ReadFlotPstv(bool &bVald, float &fFld, float fDflt, const QString &sTok);
    void ReadFlotNneg(bool &bVald, float &fFld, const QString &sTok);
    void ReadBits(bool &bVald, int32_t &nFld, int32_t nMask, const QString &sValu);

private:
    void Rjct(bool &bVald, const char *pMsg);
    bool LongTake(bool &bVald, int32_t &nFld, const QString &sTok);
    bool FlotTake(bool &bVald, float &fFld, const QString &sTok);
    // Marks the load as having data errors; true when the log is open to take the entry.
    bool LoadLogOpen();

    std::unique_ptr<CnfgRdrState> m;
};
