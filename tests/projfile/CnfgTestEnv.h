#pragma once
// Start-up state for the project file tests: the installed tables, a pinned locale and clock,
// module types found by their codes, and helpers to write and read scripts in a scratch folder.
#include "projfile/CnfgRead.h"
#include "projfile/CnfgScript.h"
#include "projfile/CnfgText.h"
#include "start/ApplInit.h"
#include "tests/projfile/QtPrint.h"

#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/LoclFacts.h"
#include "platform/LumoUtl.h"
#include "tests/support/ApplTest.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline QByteArray FileBytes(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool FileWrit(const QString &sPath, const QByteArray &b)
{
    QFile f(sPath);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(b) == b.size();
}

// Turns "\n" into the file's CR LF.
inline QByteArray Crlf(const QByteArray &b) { return QByteArray(b).replace("\n", "\r\n"); }

class CnfgTest : public ApplTest {
protected:
    QTemporaryDir dir;

    static uint32_t FixdTime() { return LumoDttmPak("2026-03-14.15:09:26"); }

    void SetUp() override
    {
        ApplTest::SetUp();
        LoclOverrideSet({QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), 1033});
        const QString sCwd = QDir::currentPath();
        ASSERT_TRUE(ApplInit());
        QDir::setCurrent(sCwd);
        LumoDttmSysFix(FixdTime());
    }
    void TearDown() override
    {
        LumoDttmSysFix(0);
        LoclOverrideClr();
        ApplTest::TearDown();
    }

    // The module type with these codes and firmware; fails the test when there is none.
    static int16_t TypeOf(int16_t nCod1, int16_t nCod2, int32_t nFirm)
    {
        const int16_t t = MdlTFind(nCod1, nCod2, nFirm);
        EXPECT_GT(t, 0) << nCod1 << "/" << nCod2 << "/" << nFirm << " missing from ProcType.dat";
        return t;
    }

    QString Scratch(const QString &sName) const { return dir.filePath(sName); }

    // The project as the writer makes it.
    static QByteArray Text()
    {
        QStringList l;
        CnfgBuild(l, true);
        return CnfgBytes(l);
    }

    // A fragment completed with the empty sections that a file of its module type always holds
    // (meters, their streams, the prover from 2.07, the remap table), so that a test of some
    // keys is not also a test of a cut file. They go before the remap section, or at the end.
    static QByteArray Whole(const QByteArray &b)
    {
        const QString s = CnfgDecode(b);
        const QRegularExpressionMatch f =
            QRegularExpression(QStringLiteral("FIRMWARE=\\s*(\\d+)\\s+(\\d+)\\s+(\\d+)"),
                               QRegularExpression::CaseInsensitiveOption).match(s);
        const int16_t t = f.hasMatch() ? MdlTFind(int16_t(f.captured(1).toInt()), int16_t(f.captured(2).toInt()),
                                                  f.captured(3).toInt())
                                       : int16_t(0);
        if (t <= 0)
            return b;
        const MdlTInfoRec &r = MdlTInfo[t];
        QString sAdd;
        const auto Need = [&](const QString &sHead) {
            if (!s.contains(sHead, Qt::CaseInsensitive))
                sAdd += sHead + CRLF;
        };
        for (int m = 1; m <= r.Mtrs; ++m) {
            const QString sNn = QString::number(m).rightJustified(2, QLatin1Char('0'));
            Need(QStringLiteral("[METER") + sNn + QLatin1Char(']'));
            for (int k = 1; k <= qMax<int>(1, r.Strs); ++k)
                Need(QStringLiteral("[MTR") + sNn + QStringLiteral("STRM") + QString::number(k) + QLatin1Char(']'));
        }
        if (r.FirmVrsn >= 0x207)
            Need(QStringLiteral("[PROVER]"));
        const qsizetype i = s.indexOf(QStringLiteral("[RMAP]"), 0, Qt::CaseInsensitive);
        if (i < 0)
            return CnfgEncode(s + (s.endsWith(CRLF) || s.isEmpty() ? QString() : CRLF) + sAdd + QStringLiteral("[RMAP]") + CRLF);
        return CnfgEncode(s.left(i) + sAdd + s.mid(i));
    }

    // Reads a script given as bytes, with its log beside it; returns the reader's result. A
    // fragment is read whole unless the test is about what is missing.
    int16_t ReadBytes(const QByteArray &b, const QString &sName = QStringLiteral("t"), bool bWhole = true)
    {
        const QString sPath = Scratch(sName);
        EXPECT_TRUE(FileWrit(sPath + QStringLiteral(".qmx"), bWhole ? Whole(b) : b));
        CnfgRdr rdr;
        rdr.LoadLogPathSet(sPath + QStringLiteral(".log"));
        return CnfgRead(rdr, sPath + QStringLiteral(".qmx"));
    }
    QString Log(const QString &sName = QStringLiteral("t")) const
    {
        return CnfgDecode(FileBytes(Scratch(sName) + QStringLiteral(".log")));
    }
};
