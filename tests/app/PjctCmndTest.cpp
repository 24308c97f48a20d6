// Project > Download Project and Upload Project through the main window's menu, offscreen, against
// the simulated module, with faults injected in the module.
#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

#include "app/PjctCmnd.h"
#include "project/PjctOper.h"
#include "tests/support/ApplTest.h"
#include "tests/support/PjctFull.h"
#include "tests/support/SimProg.h"

#include "forms/frmTrak.h"
#include "platform/LumoUtl.h"
#include "projfile/CnfgScript.h"
#include "regmap/RegBlk.h"
#include "tests/support/SeamRec.h"

#include <QFile>
#include <QTemporaryDir>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString DnldAsk = QStringLiteral("About to download the current project to the module.\r\nContinue?");
const QString UpldAsk = QStringLiteral(
    "About to upload project from the module.\r\nThis will replace your project currently loaded in memory.\r\n"
    "(To keep the old project on disk, be sure to save the upload under a different name.)\r\nContinue?");
const QString NameAsk = QStringLiteral(
    "Project \"Plant A\" to be downloaded\r\ndoes not match\r\nproject \"\" already in module.\r\n\r\nContinue ?");

class PjctCmnd : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        ASSERT_TRUE(rig.Init());
        PjctCmndBind();
        BoxHook();
    }
    // Records every message box and answers it from the script.
    void BoxHook()
    {
        MsgBoxHookSet([this](const MsgBoxCall &c) {
            boxes.append(c.sPrompt);
            cptn.append(MainWndw()->windowTitle());
            styl.append(c.nStyle);
            if (onBox)
                onBox(c.sPrompt);
            return answers.isEmpty() ? vbOK : answers.takeFirst();
        });
    }
    void TearDown() override
    {
        MsgBoxHookSet({});
        ApplTest::TearDown();
        rig.Term();
    }

    // A full project of the module's type, not changed since it was made.
    void Full(int32_t nFirm, SimPrvrWrit ePrvr = SimPrvrWrit::Take)
    {
        const int16_t t = PjctXferMdlT(nFirm);
        ASSERT_GE(t, 1);
        ASSERT_TRUE(rig.Start(t, ModSim::Rtu, ePrvr)) << rig.sim.Error().toStdString();
        PjctNew(t);
        PjctFullMake();
        PjctChngFlag = false;
        MainCptn(QString());
    }

    // Download with the two questions answered Yes (the project name question too).
    void Dnld()
    {
        answers = {vbYes, vbYes};
        ASSERT_TRUE(rig.Click("mnuPjctDnld"));
    }
    void Upld()
    {
        answers = {vbYes};
        ASSERT_TRUE(rig.Click("mnuPjctUpld"));
    }
    // Clicks Cancel on the progress window once the module has answered the read from nStrt (or
    // taken it, when it keeps silent).
    void CnclOnRqst(int nStrt)
    {
        auto *t = new QTimer(MainWndw());
        t->setInterval(1);
        QObject::connect(t, &QTimer::timeout, t, [this, t, nStrt] {
            const QList<ModSimTran> aLog = rig.sim.Log();
            if (!aLog.isEmpty() && aLog.back().nFctn == 3 && aLog.back().nStrt == nStrt && TrakForm()) {
                t->stop();
                TrakForm()->cmdCncl->click();
            }
        });
        t->start();
    }
    int Writes(int nStrt) const
    {
        int n = 0;
        for (const ModSimTran &t : rig.sim.Log())
            n += t.nFctn == 16 && t.nStrt == nStrt;
        return n;
    }
    QString Title(const QString &sTail) const
    {
        return QStringLiteral("QMX Manager  -  ") + MdlTCurr.Desc + QLatin1Char(' ') + PjctDspl + sTail;
    }

    SimProg rig;
    QStringList boxes;
    QStringList cptn;  // the main window's caption while each box was up
    QList<int> styl;
    QList<int> answers;
    std::function<void(const QString &)> onBox;
};

} // namespace

// Every message of a download that meets failed analysis and curve writes and ambiguous curves:
// the download goes on past each of them and lists the meters at the end.
TEST_F(PjctCmnd, DownloadListsFailedAnalysesAndCurves)
{
    Full(0x0207);
    // Meter 2 (a linear meter): stream 2 has no point set, stream 3's rates repeat; both are
    // skipped with a message that names the factor kind of the stream's option bit 8.
    MetrCnfg[1].Strm[1].Crvg = {};
    MetrCnfg[1].Strm[2].Crvg[1].Rate = MetrCnfg[1].Strm[2].Crvg[0].Rate;
    // Analyses of meters 7 and 5 fail (slot 1, shared by streams 1 and 2: one write each), and
    // the curve of meter 4 stream 1.
    rig.sim.FaltSet(16, AnlzAddr(7, 1), ModSimFalt::Excp(2));
    rig.sim.FaltSet(16, AnlzAddr(5, 2), ModSimFalt::Excp(4));
    rig.sim.FaltSet(16, StrmAddr(4, 1) + 30, ModSimFalt::Excp(2));
    Dnld();

    const QStringList want = {
        DnldAsk,
        NameAsk,
        QStringLiteral("K-factor linearization curve for meter 2 stream 2 is ambiguous.\r\n\r\nCannot download it."),
        QStringLiteral("Meter factor linearization curve for meter 2 stream 3 is ambiguous.\r\n\r\nCannot download it."),
        QStringLiteral("Download is finished.\r\n\r\nFailed to download some analyses for these meters:\r\n5 7"
                       "\r\n\r\nFailed to download some linearization curves for these meters:\r\n4"),
    };
    EXPECT_EQ(boxes, want);
    EXPECT_EQ(styl.mid(2), (QList<int>{vbOKOnly, vbOKOnly, vbOKOnly}));
    EXPECT_EQ(Writes(AnlzAddr(7, 1)), 1);
    EXPECT_EQ(Writes(AnlzAddr(2, 1)), 1);
    // Meter 3 treats its analysis as a process input: none of its slots is written.
    for (int16_t k = 1; k <= 4; ++k)
        EXPECT_EQ(Writes(AnlzAddr(3, k)), 0) << k;
    EXPECT_EQ(Writes(StrmAddr(2, 2) + 30), 0);
    EXPECT_EQ(Writes(StrmAddr(2, 1) + 30), 1);
    EXPECT_EQ(Writes(StrmAddr(2, 4) + 30), 1);
    // Every write went out: the prover's three groups and the site came after the meters.
    EXPECT_EQ(Writes(65000), 1);
    EXPECT_EQ(Writes(65200), 1);
    EXPECT_EQ(rig.pSite->nWrit, 1);
    EXPECT_EQ(MainWndw()->windowTitle(), Title(QString()));
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_TRUE(MainWndw()->isEnabled());
    EXPECT_EQ(BusyCnt, 0);
    // The module was polled again: its images hold what was written.
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPoll);
    EXPECT_EQ(SiteImage.PjctName, QStringLiteral("Plant A"));
}

// A transfer that fails closes the progress window, then says why and what; the command stops
// there and leaves the caption as it found it.
struct DnldFalt {
    const char *pName;
    int nStrt, nExcp;
    const char *pWhat;
};
class PjctCmndDnldFalt : public PjctCmnd, public ::testing::WithParamInterface<DnldFalt> {};

TEST_P(PjctCmndDnldFalt, StopsWithTwoMessages)
{
    const DnldFalt &c = GetParam();
    Full(0x0207);
    PjctChng();  // changed and not saved: the save question answered No
    const QString sBefr = MainWndw()->windowTitle();
    ASSERT_TRUE(sBefr.endsWith(QStringLiteral(" (changed)")));
    rig.sim.FaltSet(16, c.nStrt, ModSimFalt::Excp(c.nExcp));
    answers = {vbYes, vbNo, vbYes};
    ASSERT_TRUE(rig.Click("mnuPjctDnld"));
    ASSERT_EQ(boxes.size(), 5) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes[1], QStringLiteral("You have not saved the file.  Do you want to save it?"));
    EXPECT_EQ(styl[1], vbYesNoCancel);
    EXPECT_EQ(cptn[2], Title(QStringLiteral(" (changed) (downloading)")));
    EXPECT_EQ(boxes[3], QStringLiteral("Comm error: ") + MbusErrText(int16_t(c.nExcp)));
    EXPECT_EQ(styl[3], vbExclamation | vbOKOnly);
    EXPECT_EQ(boxes[4], QString::fromLatin1(c.pWhat));
    EXPECT_EQ(styl[4], vbOKOnly);
    EXPECT_EQ(MainWndw()->windowTitle(), sBefr);
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_TRUE(MainWndw()->isEnabled());
    EXPECT_EQ(BusyCnt, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Each, PjctCmndDnldFalt,
    ::testing::Values(DnldFalt{"Meter6", 8000 + 2000 * 5 + 10, 2, "Failed to download meter 6 configuration to module"},
                      DnldFalt{"Prover", 65100, 2, "Failed to download prover configuration to module"},
                      DnldFalt{"Site", 100, 4, "Failed to download site configuration to module"}),
    [](const ::testing::TestParamInfo<DnldFalt> &i) { return std::string(i.param.pName); });

// Yes to the save question runs Save As; a Save As that is cancelled still lets the download go
// on, since the download sends what is in memory.
TEST_F(PjctCmnd, DownloadGoesOnAfterACancelledSaveAs)
{
    Full(0x0207);
    CnfgBind();
    PjctChng();
    FileDlgRec dlg;
    BoxHook();  // the recorder took the message boxes as well
    dlg.Answer(QString());
    answers = {vbYes, vbYes, vbYes};
    ASSERT_TRUE(rig.Click("mnuPjctDnld"));
    EXPECT_EQ(dlg.calls.size(), 1);
    EXPECT_EQ(boxes.last(), QStringLiteral("Download is finished."));
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_EQ(MainWndw()->windowTitle(), Title(QStringLiteral(" (changed)")));
}

// When the module cannot be polled again after the download, the connection manager's message is
// the last word: no "Download is finished.", and the main window is usable again.
TEST_F(PjctCmnd, DownloadWithoutTheFinalPollSaysNoMore)
{
    Full(0x0207);
    rig.sim.WritHookAdd([](ModSim &sim, const ModSimTran &t) {
        if (t.nFctn == 16 && t.nStrt == 100)
            sim.FaltSet(3, 100, ModSimFalt::Excp(4));
    });
    Dnld();
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_EQ(boxes.last(), QStringLiteral("Comm error: ") + MbusErrText(4));
    EXPECT_FALSE(boxes.contains(QStringLiteral("Download is finished.")));
    EXPECT_EQ(rig.pSite->nWrit, 1);
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_TRUE(MainWndw()->isEnabled());
    EXPECT_EQ(MainWndw()->windowTitle(), Title(QString()));
    EXPECT_EQ(BusyCnt, 0);
}

// A module that refuses prover writes with exception 1 has taken them: the download finishes.
TEST_F(PjctCmnd, DownloadTakesProverExceptionOneAsWritten)
{
    Full(0x0207, SimPrvrWrit::Xcp1);
    Dnld();
    EXPECT_EQ(boxes.last(), QStringLiteral("Download is finished."));
    EXPECT_EQ(rig.pSite->nWrit, 1);
}

// Before 2.07 neither command touches the prover; on a single-stream module the messages name no
// stream.
TEST_F(PjctCmnd, OlderFirmwareHasNoProverStep)
{
    Full(0x0205);
    Dnld();
    EXPECT_EQ(boxes.last(), QStringLiteral("Download is finished."));
    rig.sim.LogClr();
    Upld();
    EXPECT_EQ(boxes.last(), QStringLiteral("Upload is finished"));
    for (const ModSimTran &r : rig.sim.Log())
        EXPECT_LT(r.nStrt, 65000) << r.nFctn << " " << r.nStrt;
}

TEST_F(PjctCmnd, SingleStreamMessagesNameNoStream)
{
    const int16_t t = MdlTFind(1756, 161, 0x0207);
    ASSERT_GE(t, 1);
    ASSERT_TRUE(rig.Start(t));
    PjctNew(t);
    PjctFullMake();
    MetrCnfg[1].Strm[0].Crvg = {};
    rig.sim.FaltSet(16, AnlzAddr(6, 1), ModSimFalt::Excp(2));
    PjctChngFlag = false;
    Dnld();
    ASSERT_GE(boxes.size(), 2);
    EXPECT_EQ(boxes[boxes.size() - 2],
              QStringLiteral("Meter factor linearization curve for meter 2 is ambiguous.\r\n\r\nCannot download it."));
    EXPECT_EQ(boxes.last(), QStringLiteral("Download is finished.\r\n\r\nFailed to download analyses for these meters:\r\n6"));
}

// Cancel during meter 5 of an upload: the project keeps what came, marked incomplete, and no
// message says the upload finished.
TEST_F(PjctCmnd, UploadCancelledLeavesTheProjectIncomplete)
{
    Full(0x0207);
    Dnld();
    PjctNew(PjctXferMdlT(0x0207));
    MainCptn(QString());
    boxes.clear();
    cptn.clear();
    styl.clear();
    // Cancel while the module holds meter 5's second read.
    const int nMetr5 = 8000 + 2000 * 4;
    rig.sim.FaltSet(3, nMetr5 + 130, ModSimFalt::Gate());
    GateAct cncl(rig.sim, [] { TrakForm()->cmdCncl->click(); }, [] { return TrakForm() != nullptr; });
    rig.sim.LogClr();
    Upld();
    EXPECT_TRUE(cncl.bDone);
    // The upload ended with the transaction under way when Cancel came: meter 5's first read or
    // its second, nothing after.
    ASSERT_FALSE(rig.sim.Log().isEmpty());
    const int nLast = rig.sim.Log().back().nStrt;
    EXPECT_TRUE(nLast == nMetr5 || nLast == nMetr5 + 130) << nLast;
    EXPECT_EQ(boxes, QStringList{UpldAsk});
    EXPECT_TRUE(UpldIncm);
    EXPECT_EQ(MainWndw()->windowTitle(), Title(QStringLiteral(" (upload was incomplete)")));
    EXPECT_EQ(SiteCnfg.PjctName, QStringLiteral("Plant A"));
    EXPECT_EQ(PrvrCnfg.Tag, QStringLiteral("PRV-1"));
    EXPECT_EQ(MetrCnfg[3].Tag, QStringLiteral("FT-104"));
    EXPECT_NE(MetrCnfg[5].Tag, QStringLiteral("FT-106"));
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_TRUE(MainWndw()->isEnabled());
    EXPECT_EQ(BusyCnt, 0);
}

// Cancel while the module keeps silent: the upload ends with the transaction under way, with no
// message about the time-out the user no longer waits for.
TEST_F(PjctCmnd, CancelDuringATimeOutEndsTheUploadWithThatTransaction)
{
    Full(0x0207);
    Dnld();
    PjctNew(PjctXferMdlT(0x0207));
    MainCptn(QString());
    boxes.clear();
    const int nMetr5 = 8000 + 2000 * 4;
    rig.sim.FaltSet(3, nMetr5, ModSimFalt::Slnt());
    rig.sim.FaltSet(3, nMetr5 + 130, ModSimFalt::Slnt());
    rig.sim.LogClr();
    CnclOnRqst(nMetr5);
    Upld();
    ASSERT_FALSE(rig.sim.Log().isEmpty());
    EXPECT_EQ(rig.sim.Log().back().nStrt, nMetr5);
    EXPECT_EQ(boxes, QStringList{UpldAsk});
    EXPECT_EQ(MainWndw()->windowTitle(), Title(QStringLiteral(" (upload was incomplete)")));
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_EQ(BusyCnt, 0);
}

// Upload failures: the site leaves the caption and the incomplete flag as they were; anything
// later marks the project incomplete.
struct UpldFalt {
    const char *pName;
    int nStrt;
    const char *pWhat;
    bool bIncm;
};
class PjctCmndUpldFalt : public PjctCmnd, public ::testing::WithParamInterface<UpldFalt> {};

TEST_P(PjctCmndUpldFalt, StopsWithTwoMessages)
{
    const UpldFalt &c = GetParam();
    Full(0x0207);
    Dnld();
    PjctNew(PjctXferMdlT(0x0207));
    MainCptn(QString());
    const QString sBefr = MainWndw()->windowTitle();
    rig.sim.FaltSet(3, c.nStrt, ModSimFalt::Excp(2));
    boxes.clear();
    cptn.clear();
    styl.clear();
    Upld();
    EXPECT_EQ(boxes, (QStringList{UpldAsk, QStringLiteral("Comm error: ") + MbusErrText(2), QString::fromLatin1(c.pWhat)}));
    EXPECT_EQ(UpldIncm, c.bIncm);
    EXPECT_EQ(MainWndw()->windowTitle(), c.bIncm ? Title(QStringLiteral(" (upload was incomplete)")) : sBefr);
    EXPECT_EQ(TrakForm(), nullptr);
    EXPECT_EQ(BusyCnt, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Each, PjctCmndUpldFalt,
    ::testing::Values(UpldFalt{"Site", 100, "Failed to upload site configuration from module", false},
                      UpldFalt{"Prover", 65100, "Failed to upload prover configuration from module", true},
                      UpldFalt{"Meter5", 8000 + 2000 * 4 + 130, "Failed to upload meter 5 configuration from module", true}),
    [](const ::testing::TestParamInfo<UpldFalt> &i) { return std::string(i.param.pName); });

// A changed project asks the main window's save question first; Cancel stops before any
// transaction, No goes on and the finished upload leaves the project changed.
TEST_F(PjctCmnd, UploadAsksToSaveAChangedProjectFirst)
{
    Full(0x0207);
    PjctChng();
    answers = {vbYes, vbCancel};
    ASSERT_TRUE(rig.Click("mnuPjctUpld"));
    EXPECT_EQ(boxes, (QStringList{UpldAsk, QStringLiteral("Project has been changed - save it first?")}));
    EXPECT_TRUE(rig.sim.Log().isEmpty());

    boxes.clear();
    cptn.clear();
    styl.clear();
    answers = {vbYes, vbNo};
    ASSERT_TRUE(rig.Click("mnuPjctUpld"));
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[2], QStringLiteral("Upload is finished"));
    EXPECT_EQ(cptn[2].toStdString(), Title(QStringLiteral(" (changed) (uploading)")).toStdString());
    EXPECT_TRUE(PjctChngFlag);
    EXPECT_FALSE(UpldIncm);
    EXPECT_EQ(MainWndw()->windowTitle(), Title(QStringLiteral(" (changed)")));
    EXPECT_EQ(BusyCnt, 0);
}

// Anything but Yes to the first question stops before the link is touched.
TEST_F(PjctCmnd, NoToTheFirstQuestionStops)
{
    Full(0x0207);
    for (const char *pItem : {"mnuPjctDnld", "mnuPjctUpld"}) {
        answers = {vbNo};
        ASSERT_TRUE(rig.Click(pItem));
    }
    EXPECT_EQ(boxes, (QStringList{DnldAsk, UpldAsk}));
    EXPECT_TRUE(rig.sim.Log().isEmpty());
    EXPECT_EQ(PortLocl.CnctLvl, CnctLvlPort);
}

namespace {
QStringList FileLines(const QString &sPath)
{
    QFile f(sPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
}
} // namespace

// A full project on a 2.07 and on a 2.05 module goes into the module and comes back into a new
// project, both saved through File > Save As: the two files are equal byte for byte. What the
// module does not hold is kept out of the original so that nothing needs excusing:
//   - the remap table, which neither command moves (the project has none);
//   - an analysis slot that no stream uses, which neither command moves (left empty);
//   - on 2.05, the device identifications, nominal K-factors and product descriptions (2.07),
//     the slot assignment (2.06) and the prover (2.07), which the project leaves at their defaults
//     and the file does not carry for that firmware;
//   - the change time, which the upload stamps anew: the clock is held still for the test.
class PjctCmndRndt : public PjctCmnd, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PjctCmndRndt, SavesTheSameFile)
{
    const int32_t nFirm = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LumoDttmSysFix(0x1234567);
    Full(nFirm);
    CnfgBind();
    FileDlgRec dlg;
    BoxHook();  // the recorder took the message boxes as well
    dlg.Answer(dir.filePath(QStringLiteral("orig.qmx")));
    ASSERT_TRUE(rig.Click("mnuFileSvas"));
    Dnld();
    ASSERT_EQ(boxes.last(), QStringLiteral("Download is finished."));

    PjctNew(PjctXferMdlT(nFirm));
    MainCptn(QString());
    Upld();
    ASSERT_EQ(boxes.last(), QStringLiteral("Upload is finished"));
    dlg.Answer(dir.filePath(QStringLiteral("upld.qmx")));
    ASSERT_TRUE(rig.Click("mnuFileSvas"));
    ASSERT_EQ(dlg.calls.size(), 2);
    LumoDttmSysFix(0);

    const QStringList a = FileLines(dir.filePath(QStringLiteral("orig.qmx")));
    const QStringList b = FileLines(dir.filePath(QStringLiteral("upld.qmx")));
    ASSERT_GT(a.size(), 100);
    QStringList diff;
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const QString x = a.value(i), y = b.value(i);
        if (x != y)
            diff.append(x + QStringLiteral("  |  ") + y);
    }
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Firmware, PjctCmndRndt, ::testing::Values(0x0207, 0x0205),
                         [](const ::testing::TestParamInfo<int32_t> &i) { return i.param == 0x0207 ? "V207" : "V205"; });
