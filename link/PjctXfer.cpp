/*
 * Runs the project-wide download and upload as a chain of group transfers, asking between steps
 * whether to stop. The download goes meter by meter, each meter's parts right after its
 * configuration, then the prover and the site; the upload begins with the site, since that can
 * change how many meters follow. A failed group ends either chain, while failed meter parts are
 * gathered in bit masks and passed over. Both work on global project state, and the upload also
 * keeps the flag that marks the project incomplete.
 */
#include "link/PjctXfer.h"

#include "link/MetrPart.h"
#include "link/MetrXfer.h"
#include "link/PrvrXfer.h"
#include "link/SiteXfer.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"

namespace {

// The prover travels with the project from firmware 2.07 on.
bool PrvrGate()
{
    return FirmVrsn >= 0x0207;
}

// Clamped to 0..MetrMax: a count of 0 or less skips the meter loops, a larger one ends at MetrMax.
int16_t MetrCnt()
{
    return int16_t(qBound<int>(0, MdlTCurr.Mtrs, MetrMax));
}

struct Prgs {
    const PjctXferPrgs &p;
    void Step(const QString &s) const
    {
        if (p.Step)
            p.Step(s);
    }
    bool Stop() const { return p.Stop && p.Stop(); }
};

PjctXferRslt Fail(PjctXferPart ePart, int16_t m = 0)
{
    PjctXferRslt r;
    r.Stat = PjctXferRslt::Fail;
    r.Part = ePart;
    r.Metr = m;
    return r;
}

PjctXferRslt Stop()
{
    PjctXferRslt r;
    r.Stat = PjctXferRslt::Stop;
    return r;
}

} // namespace

PjctXferRslt PjctDnld(QWidget *frmForm, MbusCtrl *pOcx, const PjctXferPrgs &prgs)
{
    const Prgs g{prgs};
    uint32_t nAnlzFail = 0;
    uint32_t nCrvgFail = 0;
    const int16_t nMtrs = MetrCnt();
    for (int16_t m = 1; m <= nMtrs; ++m) {
        g.Step(QStringLiteral("Downloading meter %1 configuration ...").arg(m));
        if (!MetrDnld(m, frmForm, pOcx))
            return Fail(PjctXferPart::Metr, m);
        if (g.Stop())
            return Stop();
        MetrPartFail fail;
        const bool bGoOn = MetrPartDnld(m, frmForm, pOcx, fail, [&g] { return g.Stop(); });
        // Bit m, not m - 1, stands for meter m: failures at meters 1 and 3 give 2 + 8 = 10, and
        // bit 0 stays clear.
        if (fail.Anlz)
            nAnlzFail |= 1u << m;
        if (fail.Mfac | fail.Kfac)
            nCrvgFail |= 1u << m;
        // False is taken as a stop request; failed parts are told through fail and do not end the
        // loop.
        if (!bGoOn)
            return Stop();
    }

    if (PrvrGate()) {
        if (g.Stop())
            return Stop();
        g.Step(QStringLiteral("Downloading prover configuration ..."));
        if (!PrvrDnld(frmForm, pOcx))
            return Fail(PjctXferPart::Prvr);
    }

    g.Step(QStringLiteral("Downloading site configuration ..."));
    if (!SiteDnld(frmForm, pOcx))
        return Fail(PjctXferPart::Site);
    if (g.Stop())
        return Stop();

    PjctXferRslt r;
    r.AnlzFail = nAnlzFail;
    r.CrvgFail = nCrvgFail;
    return r;
}

PjctXferRslt PjctUpld(QWidget *frmForm, MbusCtrl *pOcx, const PjctXferPrgs &prgs)
{
    const Prgs g{prgs};
    g.Step(QStringLiteral("Uploading site configuration ..."));
    if (!SiteUpld(frmForm, pOcx))
        return Fail(PjctXferPart::Site);
    // Reached once the site is in: a failed site upload has returned above and leaves both flags
    // as they were.
    LoadIncm = false;
    UpldIncm = false;

    // From here on the project holds part of the module's configuration: stopping leaves it
    // marked incomplete.
    const auto Incm = [](PjctXferRslt r) {
        UpldIncm = true;
        r.Incm = true;
        return r;
    };
    if (g.Stop())
        return Incm(Stop());

    if (PrvrGate()) {
        g.Step(QStringLiteral("Uploading prover configuration ..."));
        if (!PrvrUpld(frmForm, pOcx))
            return Incm(Fail(PjctXferPart::Prvr));
        if (g.Stop())
            return Incm(Stop());
    }

    // The site upload may have given a project of no particular type the module's type.
    const int16_t nMtrs = MetrCnt();
    for (int16_t m = 1; m <= nMtrs; ++m) {
        g.Step(QStringLiteral("Uploading meter %1 configuration ...").arg(m));
        if (!MetrUpld(m, frmForm, pOcx))
            return Incm(Fail(PjctXferPart::Metr, m));
        if (g.Stop())
            return Incm(Stop());
    }
    return {};
}
