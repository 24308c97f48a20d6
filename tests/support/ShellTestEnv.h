#pragma once
// A main window over a small module-type table: type 0 on platform 0, three types of platform
// "1746" (firmware 2.07, 2.05, 2.06) and one of platform "QNTM" (PLC tags offered).
#include "forms/FormUtil.h"
#include "forms/frmMain_MDI.h"
#include "forms/frmTrak.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MdlType.h"
#include "model/MsysInfo.h"
#include "model/PjctData.h"
#include "project/PjctOper.h"
#include "start/ApplInit.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline constexpr char ShellProcType[] =
    "Generic & Module,1,1,519,16,4,\"\",\"Generic Module\",QMX\n"
    "\"Alpha 2.07\",1746,81,519,8,1,1746,\"Alpha Desc\",KDR46-QMX\n"
    "\"Alpha 2.05\",1746,82,517,8,1,1746,\"Alpha 205 Desc\",KDR46-QMX\n"
    "\"Alpha 2.06\",1746,83,518,8,2,1746,\"Alpha 206 Desc\",KDR46-QMX\n"
    "\"Zeta 2.07\",9999,1,519,16,4,QNTM,\"Zeta Desc\",ZNL-QMX\n";
// Rows of the table above.
enum { TypeGnrc, TypeA207, TypeA205, TypeA206, TypeZeta };

// A window that shows or edits the project: it holds the menu locks while it is loaded.
class LockForm : public QWidget {
public:
    LockForm() { MenuLock(1); }
    ~LockForm() override { MenuLock(-1); }
};

class ShellTest : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        const QString sPath = m_dir.filePath(QStringLiteral("ProcType.dat"));
        QFile f(sPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ShellProcType);
        f.close();
        MsysInit();
        DnsUInit();
        PtfmInit();
        ASSERT_TRUE(MdlTLoad(sPath));
        BanrHook = [this](QWidget *) {
            ++m_nBanr;
            return true;
        };
        MainWndwBind();
        PjctNew(TypeGnrc);
        CommReset();
        MainWndw()->show();
    }

    void TearDown() override
    {
        ApplTest::TearDown();
        for (const QString &s : m_forms)
            FormMakerSet(s, nullptr);
    }

    static frmMain_MDI *Main() { return MainWndwLoaded(); }
    static QAction *Act(const QString &sName)
    {
        QAction *p = Main() ? Main()->findChild<QAction *>(sName) : nullptr;
        EXPECT_NE(p, nullptr) << sName.toStdString();
        return p;
    }
    static bool On(const char *sName)
    {
        QAction *p = Act(QString::fromLatin1(sName));
        return p && p->isEnabled();
    }
    static QString Cptn() { return Main()->windowTitle(); }

    // Registers a maker for the window; the made windows are counted.
    template <class T = QWidget>
    void Maker(const QString &sName)
    {
        m_forms.append(sName);
        FormMakerSet(sName, [this] {
            ++m_nMade;
            return new T;
        });
    }

    QTemporaryDir m_dir;
    MsgBoxRec m_box;
    int m_nBanr = 0;
    int m_nMade = 0;
    QStringList m_forms;
};
