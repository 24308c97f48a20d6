#pragma once
// Shared set-up of the monitor tests: the program's tables from the installed data files, a pinned
// locale and clock, a project of a chosen module type, and meters of chosen kinds in the module's
// images.
#include "ApplGlob.h"
#include "LinkState.h"
#include "LoclFacts.h"
#include "LumoUtl.h"
#include "MdlType.h"
#include "MetrClss.h"
#include "MetrSync.h"
#include "MsysInfo.h"
#include "PjctData.h"
#include "PrntPage.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Classification words: bit 0 linear, 1 US, 2 relative density, 3 API, 4 flow-rate or frequency
// input.
enum : int16_t { ClssLinr = 0x01, ClssUs = 0x02, ClssRd = 0x04, ClssApi = 0x08, ClssIntg = 0x10 };

class MonrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool bInit = false;
        if (!bInit) {
            AppFldrOvrd = QStringLiteral(QMX_BIN_DIR "/");
            ASSERT_TRUE(ApplInit());
            bInit = true;
        }
        LoclPin(QStringLiteral(","), QStringLiteral("."), true);
        LumoDttmSysFix(LumoDttmPak("2010-03-15.14:05:09"));
    }
    void TearDown() override
    {
        LumoDttmSysFix(0);
        LoclPin(QStringLiteral(","), QStringLiteral("."), true);
    }

    // The separators the reports use, and the language of their spellings.
    static void LoclPin(const QString &sListSep, const QString &sDcml, bool bUs)
    {
        Appl.ListSep = sListSep;
        Appl.DcmlSymb = sDcml;
        Appl.UsEnglish = bUs;
        Appl.LangId = bUs ? 1033 : 2057;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MsysInit();
    }

    // A new project of the module type with these codes and firmware, as identified on line.
    static void PjctOf(int16_t nCode1, int16_t nCode2, int32_t nVrsn)
    {
        const int16_t t = MdlTFind(nCode1, nCode2, nVrsn);
        ASSERT_NE(t, 0);
        PjctNew(t);
        OnlnDataClr();
        for (int m = 1; m <= MetrMax; ++m) {
            MetrOnln[m - 1] = MetrOnlnRec{};
            MetrOnlnCopy(m);
        }
        SiteImage.MdlTIndx = t;
        SiteImage.SiteName = QStringLiteral("North Terminal");
        SiteImage.PjctName = QStringLiteral("Station 7");
    }

    // Meter m as the module reports it: its classification, product group, tag and enable bit.
    static void MetrKind(int m, int16_t nClss, int16_t nGrup, const QString &sTag, bool bEnab = true)
    {
        MetrOnlnRec &o = MetrOnln[m - 1];
        o.Clss.ClssWord = nClss;
        o.Clss.PrdGrup = nGrup;
        ClassDcod(o.Clss);
        UnitDflt(o.Unit, MdlTCurr.MdlTIndx, o.Clss);
        o.Tag = sTag;
        o.CtrlOpts = bEnab ? 0x8000 : 0;
        o.PollFlag = -1;
    }

    // Compares with a golden file in tests/fixtures/Monr; QMX_GOLDEN_WRITE=1 writes it instead.
    static void Golden(const QString &sText, const char *pName)
    {
        const QString sPath = QStringLiteral(QMX_FIXTURES "/Monr/") + QLatin1String(pName);
        if (qEnvironmentVariableIsSet("QMX_GOLDEN_WRITE")) {
            QFile f(sPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sText.toUtf8());
            return;
        }
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << pName;
        EXPECT_EQ(sText, QString::fromUtf8(f.readAll())) << pName;
    }
};
