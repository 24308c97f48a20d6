#pragma once
// Start-up state for the project file tests: the installed tables, a pinned locale and clock,
// module types found by their codes, and helpers to write and read scripts in a scratch folder.
#include "CnfgRead.h"
#include "CnfgScript.h"
#include "CnfgText.h"
#include "QtPrint.h"

#include "ApplGlob.h"
#include "LoclFacts.h"
#include "LumoUtl.h"
#include "MdlType.h"
#include "PjctData.h"

#include <QDir>
#include <QFile>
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

class CnfgTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    static uint32_t FixdTime() { return LumoDttmPak("2026-03-14.15:09:26"); }

    void SetUp() override
    {
        LoclOverrideSet({QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), 1033});
        const QString sCwd = QDir::currentPath();
        ASSERT_TRUE(ApplInit());
        QDir::setCurrent(sCwd);
        LumoDttmSysFix(FixdTime());
        LoadLogPathSet(QString());
    }
    void TearDown() override
    {
        LumoDttmSysFix(0);
        LoclOverrideClr();
        LoadLogPathSet(QString());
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
        QString s;
        for (const QString &x : l)
            s += x + CRLF;
        return CnfgEncode(s);
    }

    // Reads a script given as bytes, with its log beside it; returns the reader's result.
    int16_t ReadBytes(const QByteArray &b, const QString &sName = QStringLiteral("t"))
    {
        const QString sPath = Scratch(sName);
        EXPECT_TRUE(FileWrit(sPath + QStringLiteral(".qmx"), b));
        LoadLogPathSet(sPath + QStringLiteral(".log"));
        return CnfgRead(sPath + QStringLiteral(".qmx"));
    }
    QString Log(const QString &sName = QStringLiteral("t")) const
    {
        return CnfgDecode(FileBytes(Scratch(sName) + QStringLiteral(".log")));
    }
};
