#pragma once
// Shared set-up of the report tests: the program's tables from the installed data files, a pinned
// locale and clock, and a recording sink in place of the print dialog.
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "platform/LoclFacts.h"
#include "platform/LumoUtl.h"
#include "platform/MsgBox.h"
#include "platform/PrntSink.h"
#include "project/PjctOper.h"
#include "projfile/PrntPage.h"
#include "start/ApplInit.h"
#include "tests/support/ApplTest.h"
#include "tests/support/PrntSinkFwd.h"

#include <QFile>
#include <QLocale>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// Hands the calls of a job to a recording sink that the test keeps, so that what was printed can
// be read after the job has ended.
class PrntTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        static bool bInit = false;
        if (!bInit) {
            LoclOverrideSet(LoclOverride{QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), 1033});
            AppFldrOvrd = QStringLiteral(QMX_BIN_DIR "/");
            ASSERT_TRUE(ApplInit());
            bInit = true;
        }
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Appl.UsEnglish = true;
        // 2010-03-15 14:05:09
        LumoDttmSysFix(LumoDttmPak("2010-03-15.14:05:09"));
        PrntMakr = PrntMakrRec{};
        m_pRec = nullptr;
        m_nDlg = 0;
        PrntSinkHookSet([this]() -> std::unique_ptr<PrntSink> {
            ++m_nDlg;
            if (m_bCncl)
                return nullptr;
            m_rec = std::make_unique<PrntSinkRec>();
            m_rec->FailAt = m_nFailAt;
            m_pRec = m_rec.get();
            return std::make_unique<PrntSinkFwd>(*m_rec);
        });
        m_vMsg.clear();
        MsgBoxHookSet([this](const MsgBoxCall &c) {
            m_vMsg.push_back(c);
            return int(vbOK);
        });
    }
    void TearDown() override
    {
        PrntKill();
        PrntSinkHookSet(nullptr);
        MsgBoxHookSet(nullptr);
        LumoDttmSysFix(0);
        ApplTest::TearDown();
    }

    // A project of the first module type with these codes and firmware version.
    static void PjctOf(int16_t nCode1, int16_t nCode2, int32_t nVrsn)
    {
        const int16_t t = MdlTFind(nCode1, nCode2, nVrsn);
        ASSERT_NE(t, 0);
        PjctNew(t);
        SiteCnfg.SiteName = QStringLiteral("North Terminal");
        SiteCnfg.PjctName = QStringLiteral("Station 7");
    }

    // Starts a job on a recording sink, as a report does.
    PrntSinkRec &JobStart()
    {
        PrntDateSet();
        EXPECT_TRUE(PrntSlct(-1));
        return *m_pRec;
    }
    // Ends the job and gives the recorded text.
    QString JobText()
    {
        EXPECT_TRUE(PrntDone());
        return m_pRec ? m_pRec->Text() : QString();
    }

    // Compares with a golden file in tests/fixtures/Prnt; QMX_GOLDEN_WRITE=1 writes it instead.
    static void Golden(const QString &sText, const char *pName)
    {
        const QString sPath = QStringLiteral(QMX_FIXTURES "/Prnt/") + QLatin1String(pName);
        if (qEnvironmentVariableIsSet("QMX_GOLDEN_WRITE")) {
            QFile f(sPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(sText.toUtf8());
            return;
        }
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sPath.toStdString();
        EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), sText.toStdString()) << pName;
    }

    PrntSinkRec *m_pRec = nullptr;
    std::unique_ptr<PrntSinkRec> m_rec;
    int m_nDlg = 0;
    bool m_bCncl = false;
    int m_nFailAt = -1;
    std::vector<MsgBoxCall> m_vMsg;
};
