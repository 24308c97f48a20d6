// Meters, their streams, analyses, curves and archive layouts against the simulated module: round
// trips into a fresh project for every firmware step and the ZNL platform, the order and size of
// a meter download, the poll into the module image, and the analysis and archive layouts.
#include "link/AnlzXfer.h"
#include "link/MetrXfer.h"
#include "link/SiteXfer.h"
#include "project/PjctOper.h"
#include "tests/link/XferTestEnv.h"

#include "forms/FormIntf.h"
#include "model/IsclTabl.h"
#include "model/MetrClss.h"
#include "model/PlcgTabl.h"
#include "model/RkivTabl.h"
#include "model/UnitUtil.h"
#include "project/StrmData.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <cmath>

namespace {

using Tran = SimReq;

// Meter-block offsets the dictionary knows for meter m, in order.
QList<int16_t> DictOfsts(int m)
{
    QList<int16_t> a;
    // The result depends on the meter's class and slot precisions, so both must be final before
    // this is called. MetrFill keeps to that order.
    const MetrCnfgRec &c = MetrCnfg[m - 1];
    for (int16_t r = 0; r < 2000; ++r)
        if (DictFind(r, true, c.Clss.AplcMask, c.SlotPrcs) != 0)
            a.append(r);
    return a;
}

// Fills both forms of each selected component, whole ten-thousandths and float, so that they
// agree. A component outside the mask is zero in both, as an exact comparison after the round trip
// needs.
void SlotFill(AnlzSlot &slot, int32_t nMask, bool bHigh, int nSeed)
{
    for (int i = 0; i < CmptCount; ++i) {
        if (!(nMask & (1 << i))) {
            slot.MolFrac[i] = 0;
            slot.MolFlot[i] = 0.0f;
        } else if (bHigh) {
            // High precision starts from the float and rounds it to the whole number: with i = 4
            // and seed 3, 0.0864199 gives 864. The extra digits are what a low-precision transfer
            // would lose.
            slot.MolFlot[i] = 0.0123457f * float(i + nSeed);
            slot.MolFrac[i] = int32_t(std::nearbyint(double(slot.MolFlot[i]) * 10000.0));
        } else {
            // Low precision starts from the whole number, so the float is exactly what decoding it
            // gives: i = 0 and seed 11 make 407 and 0.0407.
            slot.MolFrac[i] = 37 * (i + nSeed);
            slot.MolFlot[i] = float(double(slot.MolFrac[i]) / 10000.0);
        }
    }
}

// A round trip fills a meter with MetrFill, copies it, downloads it, starts a fresh project,
// uploads, and compares through MetrSame. Kept works out what this firmware can bring back. The
// version and type must be known first, so a site read comes before MetrFill.
class MetrXfer : public XferTest {
protected:
    // Meter m configured unlike its defaults wherever the module of this firmware keeps it.
    void MetrFill(int16_t m, bool bLinr)
    {
        MetrCnfgRec &c = MetrCnfg[m - 1];
        const int32_t nFirm = FirmVrsn;
        // This makes a linear meter (device 1) with an emulsion product group, which brings the
        // curves and the meter's own water density into the test.
        if (bLinr) {
            c.Clss.ClssWord = 0x0001;
            c.Clss.PrdGrup = 4;
            ClassDcod(c.Clss);
            // The defaults follow the decoded class and must be loaded before the fields below, or
            // they would overwrite them.
            MetrDflt(m);
        }
        c.Tag = QStringLiteral("FT-%1 meter").arg(m);
        c.RefTemp = 15.5f;
        c.RefPres = 101.1f;
        c.CalcOpts = 0x8D05;
        c.CtrlOpts = 0x8100;
        c.Iscl[0] = {-40.0f, 120.0f, 15.0f, 1};
        c.Iscl[1] = {0.0f, 1000.0f, 350.0f, 0};
        c.Iscl[2] = {0.0f, 250.0f, 0.0f, -1};
        c.Iscl[3] = {600.0f, 1000.0f, 800.0f, 1};
        c.Iscl[4] = {0.0f, 100.0f, 0.0f, 0};
        // Bits 0 to 3, 5, 10, 13 and 23 are set: a run, some gaps and the last of the 24
        // components, so packing has to skip unselected ones.
        c.CmptSlct = 0x80242F;
        c.NormTolr = 25;
        c.PulsRovr = 99999999;
        c.RaslSlct = {1, 0, 7, 12};
        c.Unit.UnitCode = {3, 2, 4, 5, 1, 2, 3, 3, 6, 7};
        // Kept has no exception for these two fields, so they are changed only for firmware
        // expected to return them.
        if (nFirm >= 0x0201) {
            c.Unit.PrmQnty = 1;
            c.Unit.PrmPerd = 3;
        }
        // The unit texts follow from the codes, the module type and the device, so they are
        // refreshed after the codes are set. The final comparison covers the whole record.
        UnitTextRfsh(c.Unit, MdlTCurr.MdlTIndx, c.Clss.Devc);
        c.AcumRovr = {1000000, 2000000, 300000000};
        c.OrfcTemp = 20.0f;
        c.OrfcDiam = 101.6f;
        c.OrfcCoef = 1.6e-5f;
        c.TubeTemp = 21.0f;
        c.TubeDiam = 202.7f;
        c.TubeCoef = 1.1e-5f;
        c.FlowThrs = 0.5f;
        c.AlrmThrs = 0.25f;
        c.VconCoef = 0.9f;
        c.DmtrType = 2;
        for (int i = 0; i < 14; ++i)
            c.DmtrParm[i] = 0.5f * float(i) + float(m);
        c.Dvid = {QStringLiteral("Turbine"), QStringLiteral("Flow Instruments"), QStringLiteral("T-4"),
                  QStringLiteral("S%1").arg(m), QStringLiteral("4 in")};
        c.NomKfac = QStringLiteral("1234.5");
        // Block and meter are both visible in the address: block 3 of meter 2 gets 410001 + 300 +
        // 2 = 410303.
        for (int i = 0; i < MetrPlcBlokCount; ++i)
            c.PlcAddr[i] = 410001 + 100 * i + m;
        // References by the half the project names, the other half, a plain register and none.
        for (int i = 0; i < 24; ++i)
            c.BprtAz[i] = -1;
        c.BprtAz[0] = int16_t(SwapOfst);
        c.BprtAz[1] = int16_t(SwapOfst + 1);
        c.BprtAz[2] = 20;
        // Offset 0 is a real reference and differs from -1 for none. It sits in the last of the 24
        // entries to check the end of the list as well.
        c.BprtAz[23] = 0;
        // Used and empty entries alternate: 22, -1, 24, -1 and so on up to 32.
        for (int i = 0; i < 11; ++i)
            c.BprtPv[i] = int16_t(i % 2 ? -1 : 22 + i);

        const int n = MdlTCurr.Strs;
        if (nFirm >= 0x0206) {
            // Streams 1 and 2 share slot 1, stream 3 uses slot 4, stream 4 uses slot 3, and no
            // stream uses slot 2. A transfer that took the stream number for the slot number would
            // fail.
            if (n == 4) {
                c.SlotPrcs = {2, 0, 1, 1};
                c.StrmSlot = {1, 1, 4, 3};
            } else {
                c.SlotPrcs = {2, 0, 0, 0};
                c.StrmSlot = {1, 0, 0, 0};
            }
        }
        // Items the dictionary knows for this meter as now assigned; any other item is sent as none.
        const QList<int16_t> aOfst = DictOfsts(m);
        // The two archives get different record types, so their header and data lengths differ,
        // and an upload that mixed them up would show.
        for (int b = 0; b < 2; ++b) {
            RkivCnfg &r = c.Rkiv[b];
            r.RcrdType = int16_t(b == 0 ? 4 : 2);
            r.Opts = 0x8001 + b;
            r.Word[0] = int16_t(3 + b);
            r.Word[1] = int16_t(500 + b);
            const int h = RkTpHedrSize(r.RcrdType), d = RkTpDataSize(r.RcrdType);
            // Every word whose index divides by 5 is left without an item. The others step through
            // the known offsets by 7, and the modulo keeps the index inside a short list.
            for (int i = h; i < h + d; ++i)
                r.Word[i] = i % 5 == 0 ? int16_t(-1) : aOfst[(i * 7 + b) % aOfst.size()];
            // The two halves of a swapped pair take the first two items. This has to follow the
            // loop, which fills the same words.
            r.Word[h] = int16_t(SwapOfst);
            r.Word[h + 1] = int16_t(SwapOfst + 1);
        }

        // The seed differs by slot and meter, for example 32 for slot 3 of meter 2. Bit 1 of the
        // slot's precision selects the high-precision form.
        for (int k = 1; k <= 4; ++k)
            SlotFill(c.Anlz[k - 1], c.CmptSlct, c.SlotPrcs[k - 1] & 2, 10 * k + m);

        for (int s = 1; s <= n; ++s) {
            StrmCnfg &r = c.Strm[s - 1];
            // Bit 0x100 on stream 2 alone makes its curve a K-factor curve, so the option must
            // travel per stream.
            r.Opts = 0x8000 | (s == 2 ? 0x100 : 0);
            // The quarter step by meter keeps the scaled fields of meters 1 and 2 apart: stream 2
            // gives 2.25 and 2.5.
            const float f = float(s) + 0.25f * float(m);
            r.DfltRd = 0.6f * f;
            r.Visc = 0.01f * f;
            r.IsxExp = 1.3f;
            r.DfltFpv = 1.001f;
            r.DfltKfac = 100.0f * f;
            r.DfltEngy = 38.0f;
            r.DfltDens = 0.8f * f;
            r.DfltVapr = 5.0f;
            r.WtrDens = 998.5f;
            r.DfltCtl = 0.99f;
            r.DfltCpl = 1.01f;
            r.Shrk = 0.97f;
            r.Alfa = 0.0004f;
            for (int k = 0; k < CrvgPoinCount; ++k)
                r.Crvg[k] = {1.0f + 0.001f * float(k + s), 10.0f * float(k + 1)};
            r.PrdDesc = QStringLiteral("Product %1").arg(s);
        }
    }

    // What an upload of meter m into a fresh project whose defaults were dflt gives: the meter
    // sent, but the fresh project's value where the module keeps nothing of a field. Status
    // words and what no stream in use reaches are the upload's own.
    static MetrCnfgRec Kept(const MetrCnfgRec &want, const MetrCnfgRec &dflt, const MetrCnfgRec &got)
    {
        // The version comes from the site image, so the fresh project must have done its site read
        // before this is called.
        const uint32_t nFirm = SiteImage.FirmCode;
        MetrCnfgRec e = want;
        e.Vald = true;
        // A PLC address comes back only on a module type with that interface and for a block that
        // has a size there.
        for (int16_t i = 0; i < MetrPlcBlokCount; ++i)
            if (!MdlTCurr.PlcI || PlcAMetrSize(i) <= 0)
                e.PlcAddr[i] = dflt.PlcAddr[i];
        // Device identification and nominal K-factor are kept from 2.07 on, so an older module
        // leaves the fresh project's texts.
        if (nFirm < 0x0207) {
            e.Dvid = dflt.Dvid;
            e.NomKfac = dflt.NomKfac;
        }
        e.RkivStat = got.RkivStat;
        for (int b = 0; b < 2; ++b) {
            RkivCnfg &r = e.Rkiv[b];
            const int nHedr = RkTpHedrSize(r.RcrdType), nEnd = nHedr + RkTpDataSize(r.RcrdType);
            // Words 0 and 1 and the record's items come back; the rest of the header and the words
            // past the items do not. For type 2, with header 6 and data 14, words 0, 1 and 6 to 19
            // return. Before 2.01 no word does.
            for (int i = 0; i < RkivWordCount; ++i)
                if (nFirm < 0x0201 || (i >= 2 && (i < nHedr || i >= nEnd)))
                    r.Word[i] = dflt.Rkiv[b].Word[i];
            if (nFirm < 0x0201)
                r.RcrdType = dflt.Rkiv[b].RcrdType;
        }
        const bool bEmls = want.Clss.PrdGrup == 4 || want.Clss.PrdGrup == 6;
        // Collects the slots that some stream in use points to, since an upload reads analyses
        // through the streams.
        std::array<bool, 4> aSlot{};
        for (int s = 0; s < StrmMax; ++s) {
            StrmCnfg &r = e.Strm[s];
            const StrmCnfg &d = dflt.Strm[s];
            // Streams beyond the module's count are taken from the result itself, so they are not
            // checked.
            if (s >= MdlTCurr.Strs) {
                r = got.Strm[s];
                continue;
            }
            const int k = want.StrmSlot[s];
            // The range check protects the index into aSlot. A slot number outside 1 to 4 is
            // reported as a failure, and the comparison goes on.
            if (k >= 1 && k <= 4)
                aSlot[size_t(k - 1)] = true;
            else
                ADD_FAILURE() << "stream " << s + 1 << " slot " << k;
            r.Vald = true;
            r.CvalWord = 0;
            // There are three cases: before 2.03 the upload leaves the fresh project's value, an
            // emulsion group gets its own value back, and any other group gets the density of its
            // unit system, which the download sent in its place.
            r.WtrDens = nFirm < 0x0203 ? d.WtrDens : bEmls ? r.WtrDens : MsysInfo[want.Clss.UnitSyst].WtrDens;
            if (nFirm < 0x0203)
                r.Shrk = d.Shrk;
            if (nFirm < 0x0205)
                r.Alfa = d.Alfa;
            // Curves travel for linear meters alone, so any other meter ends up with the fresh
            // project's curve.
            if (want.Clss.Devc != 1)
                r.Crvg = d.Crvg;
            if (nFirm < 0x0207)
                r.PrdDesc = d.PrdDesc;
        }
        for (int k = 0; k < 4; ++k) {
            // With the stream map {1, 1, 4, 3} this applies to slot 2: no stream reaches it, so
            // its content is not compared.
            if (!aSlot[size_t(k)])
                e.Anlz[k] = got.Anlz[k];
            e.Anlz[k].Vald = got.Anlz[k].Vald;
        }
        return e;
    }

    // Compares streams and slots one by one first, so a failure names the part, and then the whole
    // record to cover the remaining fields.
    void MetrSame(int16_t m, const MetrCnfgRec &want, const MetrCnfgRec &dflt)
    {
        SCOPED_TRACE(testing::Message() << "meter " << m);
        const MetrCnfgRec &got = MetrCnfg[m - 1];
        const MetrCnfgRec e = Kept(want, dflt, got);
        for (int s = 0; s < StrmMax; ++s)
            EXPECT_TRUE(got.Strm[s] == e.Strm[s]) << "stream " << s + 1;
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(got.Anlz[k] == e.Anlz[k]) << "slot " << k + 1;
        EXPECT_TRUE(got == e);
    }
};

// Each case sends two meters, a plain one and a linear one, and reads them back into a project
// that knows nothing of them.
TEST_F(MetrXfer, DownloadThenUploadIntoAFreshProjectGivesTheSameMeters)
{
    struct Case { const char *pPtfm; int32_t nFirm; int nStrs; bool bPckd; };
    // The versions lie on both sides of the steps at which Kept changes its rules (2.01, 2.03,
    // 2.05, 2.06, 2.07), with both packing options, a one-stream type and a second platform.
    const Case aCase[] = {
        {"1756", 0x0200, 4, true}, {"1756", 0x0201, 4, true}, {"1756", 0x0203, 4, true},
        {"1756", 0x0205, 4, false}, {"1756", 0x0206, 4, true}, {"1756", 0x0206, 1, false},
        {"1756", 0x0207, 4, false}, {"1756", 0x0207, 4, true}, {"QNTM", 0x0207, 4, false},
        {"QNTM", 0x0205, 4, true},
    };
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.pPtfm << " " << std::hex << c.nFirm << " streams " << c.nStrs
                                        << (c.bPckd ? " packed" : " unpacked"));
        const int t = XferMdlT(QString::fromLatin1(c.pPtfm), c.nFirm, c.nStrs);
        Start(t);
        if (c.bPckd)
            SiteCnfg.Opts |= 0x1000;
        else
            SiteCnfg.Opts &= ~0x1000;
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        ASSERT_TRUE(SiteDnld(nullptr, Ocx()));
        // The site download carries the primary slave address, so the link is set up again with
        // it. The second site read then brings the image in line with the options just sent.
        Link(SiteCnfg.SlavPrim);
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        // Before 2.05 analyses are packed whatever the option says.
        EXPECT_EQ(SiteImage.AnlzPckd, c.bPckd || c.nFirm < 0x0205);
        MetrFill(1, false);
        MetrFill(2, true);
        // These must be copies, since the fresh project replaces the records they come from.
        const MetrCnfgRec aWant[2] = {MetrCnfg[0], MetrCnfg[1]};
        for (int16_t m = 1; m <= 2; ++m) {
            // A meter download moves neither analyses nor curves, so the loop below sends them
            // stream by stream.
            ASSERT_TRUE(MetrDnld(m, nullptr, Ocx()));
            for (int s = 1; s <= MdlTCurr.Strs; ++s) {
                // Streams that share a slot write it twice with the same content, which changes
                // nothing.
                const int k = MetrCnfg[m - 1].StrmSlot[s - 1];
                AnlzPakd pak;
                AnlzPack(pak, MetrCnfg[m - 1].Anlz[k - 1], MetrCnfg[m - 1].CmptSlct, MetrCnfg[m - 1].SlotPrcs[k - 1]);
                ASSERT_TRUE(AnlzWrit(pak, m, int16_t(k), nullptr, Ocx()));
                if (MetrCnfg[m - 1].Clss.Devc == 1) {
                    ASSERT_TRUE(CrvgWrit(m, int16_t(s), nullptr, Ocx()));
                }
            }
        }

        // From 2.01 the module marks the reference it holds by the other half; before, the
        // dictionary alone turns it back.
        EXPECT_EQ(Sim().Hold(MetrAddr(1) + 305), (SwapOfst ^ 1) | 0x8000 | (c.nFirm >= 0x0201 ? 0x2000 : 0));
        // Entry 2 is at 305 + 2. A plain register carries the 0x8000 mark but not 0x2000, and
        // keeps its own number, 20.
        EXPECT_EQ(Sim().Hold(MetrAddr(1) + 307), 20 | 0x8000);

        Fresh(t);
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        // The defaults have to be taken after the site read, which sets the module type, and
        // before the uploads, which overwrite them.
        const MetrCnfgRec aDflt[2] = {MetrCnfg[0], MetrCnfg[1]};
        // Clearing the log leaves the upload's requests alone for the length checks at the end.
        Sim().LogClr();
        for (int16_t m = 1; m <= 2; ++m)
            ASSERT_TRUE(MetrUpld(m, nullptr, Ocx()));
        for (int16_t m = 1; m <= 2; ++m)
            MetrSame(m, aWant[m - 1], aDflt[m - 1]);
        // A linear meter reads its streams with their curves, any other meter without.
        const QList<Tran> a = Trans();
        // The shorter read is the stream record of 30 registers. The longer one adds the 20 curve
        // registers that follow it, fetched in the same request.
        EXPECT_TRUE(a.contains(Tran{3, StrmAddr(1, 1), 30}));
        EXPECT_TRUE(a.contains(Tran{3, StrmAddr(2, 1), 50}));
    }
}

// The transactions of a meter download, in order, for the module of the case.
struct DnldCase {
    const char *pPtfm;
    int32_t nFirm;
    // Tells whether bit 15 of the control options is set. When it is clear, the download begins
    // with those options on their own.
    bool bEnbl;
    // Each entry is function, start register and count; function 16 writes.
    QList<Tran> aWant;
};

// The full request list is compared, so an extra, reordered or resized group fails as well as one
// that is left out.
TEST_F(MetrXfer, DownloadWritesItsGroupsInOrder)
{
    const QList<Tran> aRkiv201 = {{16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35}};
    // Stream records lie 50 registers apart from 8500. They take 26 registers up to 2.02, 28 at
    // 2.03 and 30 from 2.05 on, growing by one float at the steps where Kept starts to expect Shrk
    // and then Alfa. At 2.00 each archive is its options register alone.
    const QList<DnldCase> aCase = {
        {"1756", 0x0205, false, {{16, 8027, 1}, {16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8271, 29},
                                 {16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35},
                                 {16, 8500, 30}, {16, 8550, 30}, {16, 8600, 30}, {16, 8650, 30}}},
        {"1756", 0x0205, true, {{16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8271, 29},
                                {16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35},
                                {16, 8500, 30}, {16, 8550, 30}, {16, 8600, 30}, {16, 8650, 30}}},
        {"1756", 0x0207, true, {{16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8200, 60}, {16, 8271, 29},
                                {16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35},
                                {16, 8500, 30}, {16, 8550, 30}, {16, 8600, 30}, {16, 8650, 30}}},
        {"QNTM", 0x0206, true, {{16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8260, 40},
                                {16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35},
                                {16, 8500, 30}, {16, 8550, 30}, {16, 8600, 30}, {16, 8650, 30}}},
        {"1756", 0x0203, true, {{16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8271, 29},
                                {16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35},
                                {16, 8500, 28}, {16, 8550, 28}, {16, 8600, 28}, {16, 8650, 28}}},
        {"1756", 0x0200, true, {{16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8271, 29},
                                {16, 8341, 1}, {16, 8421, 1}, {16, 8305, 35},
                                {16, 8500, 26}, {16, 8550, 26}, {16, 8600, 26}, {16, 8650, 26}}},
        {"1746", 0x0202, true, {{16, 8010, 10}, {16, 8020, 60}, {16, 8130, 48}, {16, 8271, 29},
                                {16, 8340, 80}, {16, 8420, 80}, {16, 8305, 35}, {16, 8500, 26}}},
    };
    for (const DnldCase &c : aCase) {
        SCOPED_TRACE(testing::Message() << c.pPtfm << " " << std::hex << c.nFirm << (c.bEnbl ? " enabled" : " disabled"));
        Start(XferMdlT(QString::fromLatin1(c.pPtfm), c.nFirm));
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        // Set after Start and the site read so that they cannot replace it. 0x0100 leaves bit 15
        // clear.
        MetrCnfg[0].CtrlOpts = c.bEnbl ? 0x8000 : 0x0100;
        Sim().LogClr();
        ASSERT_TRUE(MetrDnld(1, nullptr, Ocx()));
        EXPECT_EQ(Trans(), c.aWant);
        if (!c.bEnbl) {
            // Register 8027 also lies inside the 60 registers written from 8020, so both writes
            // must carry the same options.
            EXPECT_EQ(Sim().Hold(8027), 0x0100);
        }
        // The slot word goes to modules that keep it, 0 to older ones.
        const MetrCnfgRec &metr = MetrCnfg[0];
        EXPECT_EQ(Sim().Hold(8133), c.nFirm >= 0x0206 ? ZpSaPack(metr.SlotPrcs, metr.StrmSlot) : 0);
    }
}

// An emulsion group (4 or 6) sends the stream's own water density. Any other group sends a
// constant that depends on the unit system and on the firmware step at 2.03.
TEST_F(MetrXfer, ProductGroupsOtherThanEmulsionsGetTheSystemsWaterDensity)
{
    struct Case { int32_t nFirm; int16_t nGrup; int16_t nSyst; float nWant; };
    // The two constants for system 0, 999.016 and 999.1, differ by firmware alone. The stream
    // holds 998.5 in every case, so seeing that number means the stream's value was sent.
    for (const Case c : {Case{0x0203, 0, 0, 999.016f}, {0x0202, 0, 0, 999.1f}, {0x0202, 0, 1, 0.999012f},
                         {0x0207, 4, 0, 998.5f}, {0x0201, 6, 0, 998.5f}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFirm << " group " << c.nGrup << " system " << c.nSyst);
        Start(XferMdlT(QStringLiteral("1771"), c.nFirm));
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        MetrCnfg[0].Clss.PrdGrup = c.nGrup;
        MetrCnfg[0].Clss.UnitSyst = c.nSyst;
        MetrCnfg[0].Strm[0].WtrDens = 998.5f;
        ASSERT_TRUE(MetrDnld(1, nullptr, Ocx()));
        // A float is held with its high word in the lower register. The bits are joined and copied
        // into a float, not converted as a number.
        const uint32_t nBits = uint32_t(Sim().Hold(StrmAddr(1, 1) + 20)) << 16 | Sim().Hold(StrmAddr(1, 1) + 21);
        float nGot;
        std::memcpy(&nGot, &nBits, sizeof nGot);
        EXPECT_EQ(nGot, c.nWant);
    }
}

// A failure must end the transfer at that group, pass on the error code, and leave the flags that
// mark a record as complete untouched.
TEST_F(MetrXfer, AFailedGroupStopsTheTransferAtOnce)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    // 8130 is the start of group 2, so the groups before it go through and group V and later ones
    // must not be sent.
    Sim().FaltSet(16, 8130, ModSimFalt::Excp(3));
    Sim().LogClr();
    EXPECT_FALSE(MetrDnld(1, nullptr, Ocx()));
    EXPECT_EQ(Ocx()->Result(), 3);
    EXPECT_EQ(Trans().size(), 4) << "control options, 1A, 1B and the failed group 2";

    // A failed upload keeps what was read before the failure, and the meter's valid flag.
    Sim().HoldSet(8010, {0x4142, 0x4300});
    // Group V comes after group 1 in the upload. The tag from group 1 is therefore stored, two
    // characters per register with the high byte first, while the record does not become valid.
    Sim().FaltSet(3, 8200, ModSimFalt::Excp(2));
    MetrCnfg[0].Vald = false;
    EXPECT_FALSE(MetrUpld(1, nullptr, Ocx()));
    EXPECT_EQ(MetrCnfg[0].Tag, QStringLiteral("ABC"));
    EXPECT_FALSE(MetrCnfg[0].Vald);

    MetrOnln[0].PollFlag = 0;
    // The poll reads its last meter group from 8304, one register before the download's 8305, to
    // include the check alarms.
    Sim().FaltSet(3, 8304, ModSimFalt::Excp(2));
    EXPECT_FALSE(MetrPoll(1, nullptr, Ocx()));
    EXPECT_EQ(MetrOnln[0].PollFlag, 0);
}

// The poll fills MetrOnln and leaves MetrCnfg alone, so meter 3 is first sent to the module and
// the image is then compared with the configuration it came from.
TEST_F(MetrXfer, PollFillsTheModuleImageOfEveryMeter)
{
    const int t = XferMdlT(QStringLiteral("1756"), 0x0207, 4);
    Start(t);
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    MetrFill(3, true);
    ASSERT_TRUE(MetrDnld(3, nullptr, Ocx()));
    // The high byte holds one bit per stream and the low byte the active stream counted from 0:
    // 0x0B is binary 1011, and 2 means stream 3.
    Sim().HoldSet(MetrAddr(3) + 1, 0x0B02);        // streams 1, 2 and 4; stream 3 active
    Sim().HoldSet(MetrAddr(3) + 9, 0x8001);
    Sim().HoldSet(MetrAddr(3) + 304, 0xC000);
    // These six registers are the first archive's header, which the poll reads in addition to its
    // configuration.
    Sim().HoldSet(MetrAddr(3) + 1940, {4, 40, 10, 100, 7, 8});
    Sim().HoldSet(StrmAddr(3, 2) + 1, 0x8003);     // value-class word with bit 15
    for (int m = 1; m <= MdlTCurr.Mtrs; ++m) {
        // Zeroing the flag first proves that this poll set it.
        MetrOnln[m - 1].PollFlag = 0;
        ASSERT_TRUE(MetrPoll(int16_t(m), nullptr, Ocx())) << m;
        EXPECT_EQ(MetrOnln[m - 1].PollFlag, -1);
    }
    const MetrOnlnRec &o = MetrOnln[2];
    const MetrCnfgRec &c = MetrCnfg[2];
    EXPECT_EQ(o.ActvStrm, 3);
    EXPECT_EQ(o.StrmBits, 0x0B);
    EXPECT_EQ(o.CalbWord, 0x8001u);
    EXPECT_EQ(o.Tag, c.Tag);
    EXPECT_EQ(o.Clss, c.Clss);
    EXPECT_EQ(o.CtrlOpts, c.CtrlOpts);
    EXPECT_EQ(o.Iscl, c.Iscl);
    EXPECT_EQ(o.CmptSlct, c.CmptSlct);
    EXPECT_EQ(o.SlotPrcs, c.SlotPrcs);
    EXPECT_EQ(o.StrmSlot, c.StrmSlot);
    EXPECT_EQ(o.RaslSlct, c.RaslSlct);
    EXPECT_EQ(o.Unit.UnitCode, c.Unit.UnitCode);
    EXPECT_EQ(o.DmtrType, c.DmtrType);
    EXPECT_EQ(o.CkAlWord, 0xC000u);
    EXPECT_EQ(o.Rkiv[0].RcrdType, c.Rkiv[0].RcrdType);
    // The comparison stops at the end of the record's items, 6 + 14 = 20 words for type 2.
    for (int i = 0; i < RkTpHedrSize(2) + RkTpDataSize(2); ++i)
        EXPECT_EQ(o.Rkiv[1].Word[i], c.Rkiv[1].Word[i]) << i;
    EXPECT_EQ(o.RkivStat[0].HedrWord, (std::array<int16_t, 6>{4, 40, 10, 100, 7, 8}));
    // The field is a signed 16-bit number, so the expected value needs the same cast: with bit 15
    // set, 0x8003 reads as -32765.
    EXPECT_EQ(o.Strm[1].CvalWord, int16_t(0x8003));
    EXPECT_EQ(o.Strm[1].Opts, c.Strm[1].Opts);
    EXPECT_EQ(o.Strm[3].PollFlag, -1);

    // A single-stream type has its one stream active whatever the register says.
    Start(XferMdlT(QStringLiteral("1756"), 0x0207, 1));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    // Decoded as for a multi-stream type, this word would give active stream 3 and bits 0x0B, so
    // the results below show that it was not used.
    Sim().HoldSet(MetrAddr(1) + 1, 0x0B02);
    ASSERT_TRUE(MetrPoll(1, nullptr, Ocx()));
    EXPECT_EQ(MetrOnln[0].ActvStrm, 1);
    EXPECT_EQ(MetrOnln[0].StrmBits, 1);
}

// Packed, the selected components follow one another; unpacked, each has a fixed place. Precision
// 2 doubles the registers per component.
TEST_F(MetrXfer, AnalysisLayoutsPackedAndUnpacked)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207, 4));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    const int32_t a = AnlzAddr(1, 2);
    struct Case { bool bPckd; int16_t nPrcs; int32_t nMask; int nQnty; };
    // With mask 0x1F and precision 2, five components need 10 registers packed, while unpacked all
    // 24 places need 48. One component at precision 1 takes 1 or 24. An empty mask needs none in
    // either layout.
    for (const Case c : {Case{true, 2, 0x1F, 10}, {false, 2, 0x1F, 48}, {false, 1, 0x8, 24}, {true, 1, 0x8, 1},
                         {true, 2, 0, 0}, {false, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.bPckd ? "packed" : "unpacked") << " precision " << c.nPrcs << " mask " << c.nMask);
        // The layout flag is set straight in the image, so one link can serve both layouts without
        // another site exchange.
        SiteImage.AnlzPckd = c.bPckd;
        AnlzSlot slot;
        SlotFill(slot, c.nMask, c.nPrcs == 2, 3);
        AnlzPakd pak;
        AnlzPack(pak, slot, c.nMask, c.nPrcs);
        // The filler differs from zero, so a register written as 0 can be told from one that was
        // not written.
        for (int i = 0; i < 48; ++i)
            Sim().HoldSet(a + i, 0xEEEE);
        Sim().LogClr();
        ASSERT_TRUE(AnlzWrit(pak, 1, 2, nullptr, Ocx()));
        AnlzPakd back;
        // Packing an empty slot gives the reader its mask and precision but no values, so whatever
        // matches pak afterwards came from the module.
        AnlzPack(back, AnlzSlot{}, c.nMask, c.nPrcs);
        ASSERT_TRUE(AnlzRead(back, 1, 2, nullptr, Ocx()));
        if (c.nQnty == 0) {
            EXPECT_TRUE(Sim().Log().isEmpty()) << "nothing selected, nothing moves";
            continue;
        }
        EXPECT_EQ(Trans(), (QList<Tran>{{16, a, c.nQnty}, {3, a, c.nQnty}}));
        EXPECT_EQ(back.FracInt, pak.FracInt);
        EXPECT_EQ(back.FracFlot, pak.FracFlot);
        // Component 3 with seed 3 holds 37 * 6 = 222, expected at a + 3 although it is the one
        // component selected.
        if (!c.bPckd && c.nPrcs == 1) {
            EXPECT_EQ(Sim().Hold(a + 3), pak.FracInt[3]) << "component 3 keeps its own register";
        }
        if (!c.bPckd && c.nPrcs == 2) {
            EXPECT_EQ(Sim().Hold(a + 5 * 2), 0) << "an unselected component is written as 0";
            // Component 4 takes registers a + 8 and a + 9, the high word first.
            EXPECT_EQ(Sim().Hold(a + 4 * 2), uint16_t(std::bit_cast<uint32_t>(pak.FracFlot[4]) >> 16));
        }
    }

    // What the module holds decodes by precision: 2500 is a quarter, a float is rounded to 1/10000.
    SiteImage.AnlzPckd = true;
    AnlzPakd low;
    AnlzPack(low, AnlzSlot{}, 0x1, 1);
    Sim().HoldSet(a, 2500);
    ASSERT_TRUE(AnlzRead(low, 1, 2, nullptr, Ocx()));
    EXPECT_EQ(low.FracInt[0], 2500);
    EXPECT_EQ(low.FracFlot[0], 0.25f);
    AnlzPakd high;
    AnlzPack(high, AnlzSlot{}, 0x1, 2);
    const uint32_t nBits = std::bit_cast<uint32_t>(0.12345678f);
    Sim().HoldSet(a, {uint16_t(nBits >> 16), uint16_t(nBits & 0xFFFF)});
    ASSERT_TRUE(AnlzRead(high, 1, 2, nullptr, Ocx()));
    // 0.12345678 is 1234.5678 ten-thousandths, so the result is 1235, where cutting off the
    // fraction would give 1234.
    EXPECT_EQ(high.FracInt[0], 1235);
}

TEST_F(MetrXfer, ArchiveItemsAsTheModuleHoldsThem)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207, 4));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    const int32_t a = MetrAddr(1) + 340;
    // Record type 2: header 6, data 14. Item 6 has no flags, item 7 a swapped point, item 8 a plain one.
    Sim().HoldSet(a, {0x0302, 0x8001, 5, 200});
    // Word i takes two registers from a + 2 * i, a flag word and an offset, so word 6 is at a +
    // 12. Word 7 holds 101 with the swap flag and is turned back to its other half, 100.
    Sim().HoldSet(a + 12, {0, 77, 16, 101, 1, 20});
    RkivCnfg r;
    // The filler shows which words the read leaves alone.
    r.Word.fill(9);
    ASSERT_TRUE(RkivCnfgRead(1, 0, r, nullptr, Ocx()));
    EXPECT_EQ(r.RcrdType, 2) << "the low byte";
    EXPECT_EQ(r.Opts, 0x8001);
    EXPECT_EQ(r.Word[0], 5);
    EXPECT_EQ(r.Word[1], 200);
    EXPECT_EQ(r.Word[6], -1);
    EXPECT_EQ(r.Word[7], 100);
    EXPECT_EQ(r.Word[8], 20);
    EXPECT_EQ(r.Word[5], 9) << "header words of the record keep their values";
    EXPECT_EQ(r.Word[20], 9) << "words past the record's items keep their values";

    // An item the dictionary does not know is sent as no item; record type 0 sends no items.
    MetrCnfg[0].Rkiv[0].RcrdType = 1;
    MetrCnfg[0].Rkiv[0].Word[2] = 1999;
    MetrCnfg[0].Rkiv[0].Word[3] = int16_t(SwapOfst);
    // The write looks up the swapped pair in the dictionary, so the pair has to be entered before
    // it.
    DictSwapAdd(SwapOfst);
    ASSERT_TRUE(RkivCnfgWrit(1, 0, MetrCnfg[0].Rkiv[0], nullptr, Ocx()));
    // The check holds only while the dictionary has no entry for offset 1999 with this meter's
    // class and precisions.
    if (DictFind(1999, true, MetrCnfg[0].Clss.AplcMask, MetrCnfg[0].SlotPrcs) == 0) {
        EXPECT_EQ(Sim().Hold(a + 4), 0);
    }
    EXPECT_EQ(Sim().Hold(a + 6) & DictFlagASwap, DictFlagASwap);
    // Type 1 items begin at word 2, so word 3 has its flags at a + 6 and its offset at a + 7. The
    // module gets the other half of the pair.
    EXPECT_EQ(Sim().Hold(a + 7), SwapOfst ^ 1);
    MetrCnfg[0].Rkiv[0].RcrdType = 0;
    ASSERT_TRUE(RkivCnfgWrit(1, 0, MetrCnfg[0].Rkiv[0], nullptr, Ocx()));
    // The earlier write left items here, so the zeros show that the whole item area is written and
    // not merely skipped.
    for (int i = 4; i < 80; ++i)
        ASSERT_EQ(Sim().Hold(a + i), 0) << i;
}

TEST_F(MetrXfer, BeforeFirmware201TheArchiveIsItsOptionsAlone)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0200, 4));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    // Archive 1 starts 80 registers after archive 0, and its options are its second register: 340
    // + 80 + 1 = 421.
    Sim().HoldSet(MetrAddr(1) + 421, 0x9002);
    RkivCnfg r;
    const RkivCnfg before = r;
    Sim().LogClr();
    ASSERT_TRUE(RkivCnfgRead(1, 1, r, nullptr, Ocx()));
    EXPECT_EQ(r.Opts, 0x9002);
    // Putting the old options back makes the whole-record comparison prove that nothing else was
    // changed.
    r.Opts = before.Opts;
    EXPECT_EQ(r, before);
    RkivFileStat stat;
    // The header read reports success without sending anything, so callers need no version check
    // of their own.
    ASSERT_TRUE(RkivHedrRead(1, 1, stat, nullptr, Ocx()));
    EXPECT_EQ(Trans(), (QList<Tran>{{3, MetrAddr(1) + 421, 1}})) << "no header read before 2.01";

    // A module of firmware 0.99, revision 0, has no archive configuration and no references.
    SiteImage.FirmCode = 0x0063;
    SiteImage.FirmRvsn = 0;
    Sim().LogClr();
    ASSERT_TRUE(MetrDnld(1, nullptr, Ocx()));
    // Offsets 300 to 499 hold the references at 305 and the archives at 340 and 420, so no write
    // may start there.
    for (const Tran &t : Trans())
        EXPECT_TRUE(t.nStrt < MetrAddr(1) + 300 || t.nStrt >= MetrAddr(1) + 500) << t.nStrt;
}

// A curve can be moved without its stream record, using the registers from offset 30 that a linear
// meter's upload reads along with the stream.
TEST_F(MetrXfer, CurvesMoveAloneBetweenStreamAndModule)
{
    Start(XferMdlT(QStringLiteral("1756"), 0x0207, 4));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    CrvgCnfg &crvg = MetrCnfg[0].Strm[2].Crvg;
    for (int k = 0; k < CrvgPoinCount; ++k)
        crvg[k] = {0.99f + 0.002f * float(k), 50.0f * float(k + 1)};
    // This is a copy and not a reference, because the curve is cleared before it is read back.
    const CrvgCnfg want = crvg;
    Sim().LogClr();
    ASSERT_TRUE(CrvgWrit(1, 3, nullptr, Ocx()));
    crvg = CrvgCnfg{};
    ASSERT_TRUE(CrvgRead(1, 3, nullptr, Ocx()));
    EXPECT_EQ(crvg, want);
    // Five points of two floats each take the 20 registers.
    EXPECT_EQ(Trans(), (QList<Tran>{{16, StrmAddr(1, 3) + 30, 20}, {3, StrmAddr(1, 3) + 30, 20}}));
}

// A client window that notes the status text each transaction starts with.
class StatWndw : public QWidget, public FormIntf {
    Q_OBJECT
public:
    // The window offers no access to the label other than its object name and its place as a
    // child, so the name has to match what the transfer looks for. The parent widget owns the
    // label.
    StatWndw() { m_pStat = new QLabel(this); m_pStat->setObjectName(QStringLiteral("lblMbusStat")); }
    // Called as a transaction starts, when the label already shows its text, so the list follows
    // the order of the requests.
    void ocxMbus_Execute() override { aText.append(m_pStat->text()); }
    QStringList aText;

private:
    QLabel *m_pStat;
};

// The wording depends on the module: slot numbers from 2.06, stream numbers before that, and
// neither on a one-stream type.
TEST_F(MetrXfer, EachTransactionShowsItsOwnStatusText)
{
    struct Case { int32_t nFirm; int nStrs; QStringList aUpld; };
    // In the first case slot 1 is read twice, as MetrFill gives it to streams 1 and 2, and streams
    // 3 and 4 read slots 4 and 3.
    const QList<Case> aCase = {
        {0x0207, 4, {"Reading meter 3 config group 1", "Reading meter 3 config group 2", "Reading meter 3 config group V",
                     "Reading meter 3 config group 3", "Reading meter 3 Daily archive config",
                     "Reading meter 3 Hourly archive config", "Reading meter 3 config group 4",
                     "Reading meter 3 stream 1 config", "Reading meter 3 slot 1 molar analysis",
                     "Reading meter 3 stream 2 config", "Reading meter 3 slot 1 molar analysis",
                     "Reading meter 3 stream 3 config", "Reading meter 3 slot 4 molar analysis",
                     "Reading meter 3 stream 4 config", "Reading meter 3 slot 3 molar analysis"}},
        {0x0205, 4, {"Reading meter 3 config group 1", "Reading meter 3 config group 2", "Reading meter 3 config group 3",
                     "Reading meter 3 Daily archive config", "Reading meter 3 Hourly archive config",
                     "Reading meter 3 config group 4",
                     "Reading meter 3 stream 1 config", "Reading meter 3 stream 1 molar analysis",
                     "Reading meter 3 stream 2 config", "Reading meter 3 stream 2 molar analysis",
                     "Reading meter 3 stream 3 config", "Reading meter 3 stream 3 molar analysis",
                     "Reading meter 3 stream 4 config", "Reading meter 3 stream 4 molar analysis"}},
        {0x0207, 1, {"Reading meter 3 config group 1", "Reading meter 3 config group 2", "Reading meter 3 config group V",
                     "Reading meter 3 config group 3", "Reading meter 3 Daily archive config",
                     "Reading meter 3 Hourly archive config", "Reading meter 3 config group 4",
                     "Reading meter 3 stream config", "Reading meter 3 molar analysis"}},
    };
    StatWndw w;
    for (const Case &c : aCase) {
        SCOPED_TRACE(testing::Message() << std::hex << c.nFirm << " streams " << c.nStrs);
        Start(XferMdlT(QStringLiteral("1756"), c.nFirm, c.nStrs));
        ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
        // The stream map set here has to reach the module before the upload, because the upload
        // follows the map it reads there.
        MetrFill(3, false);
        ASSERT_TRUE(MetrDnld(3, nullptr, Ocx()));
        // The window serves all the cases, so texts of the previous one are dropped first.
        w.aText.clear();
        ASSERT_TRUE(MetrUpld(3, &w, Ocx()));
        EXPECT_EQ(w.aText, c.aUpld);
    }

    // The single-stream module of the last case: poll, download, curve and site wordings.
    w.aText.clear();
    // Bit 0x100 selects the K-factor wording for the curve. With the options at 0, as at the end
    // of this test, the same transfer speaks of a meter factor.
    MetrCnfg[0].Strm[0].Opts = 0x100;
    ASSERT_TRUE(MetrPoll(1, &w, Ocx()));
    // With bit 15 clear, the download starts with the separate write of the control options, which
    // adds its own text to the list.
    MetrCnfg[0].CtrlOpts = 0;
    ASSERT_TRUE(MetrDnld(1, &w, Ocx()));
    ASSERT_TRUE(CrvgWrit(1, 1, &w, Ocx()));
    // Saved before the list is cleared for the site transfers, and compared further down.
    const QStringList aMetr = w.aText;
    w.aText.clear();
    ASSERT_EQ(SiteRead(&w, Ocx()), 0);
    ASSERT_TRUE(SiteDnld(&w, Ocx()));
    // The identification check before the site read shows texts of its own.
    EXPECT_EQ(w.aText.mid(w.aText.size() - 4),
              (QStringList{"Reading site configuration", "Reading site checksum alarms",
                           "Reading config-changed flags", "Writing site configuration"}));
    // The order is poll, download, curve. The poll reads each archive's header straight after its
    // configuration, and the download has no headers to write.
    const QStringList aWant = {
        "Polling meter 1 config group 1", "Polling meter 1 config group 2", "Polling meter 1 config group 3",
        "Polling meter 1 config group 4", "Reading meter 1 Daily archive config", "Reading meter 1 Daily archive header",
        "Reading meter 1 Hourly archive config", "Reading meter 1 Hourly archive header", "Polling meter 1 stream config",
        "Writing meter 1 control options", "Writing meter 1 config group 1A", "Writing meter 1 config group 1B",
        "Writing meter 1 config group 2", "Writing meter 1 config group V", "Writing meter 1 config group 3",
        "Writing meter 1 Daily archive config", "Writing meter 1 Hourly archive config", "Writing meter 1 config group 4",
        "Writing meter 1 stream config", "Writing meter 1 K-factor linearization curve"};
    EXPECT_EQ(aMetr, aWant);

    // A multi-stream type is started again, since only there does the curve text name the stream.
    Start(XferMdlT(QStringLiteral("1756"), 0x0207, 4));
    ASSERT_EQ(SiteRead(nullptr, Ocx()), 0);
    w.aText.clear();
    MetrCnfg[2].Strm[1].Opts = 0;
    ASSERT_TRUE(CrvgRead(3, 2, &w, Ocx()));
    EXPECT_EQ(w.aText, QStringList{"Reading meter 3 stream 2 meter factor linearization curve"});
}

} // namespace

#include "MetrXferTest.moc"
