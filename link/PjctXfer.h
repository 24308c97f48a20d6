#pragma once
// The two project-wide transfers: the whole project in memory into the connected module, and the
// module's configuration into the project. They run on behalf of a client window (or of none),
// tell each step as it starts, stop when asked between steps, and answer how they ended; the
// commands that ask, show the progress and report live above the link.
#include <QString>

#include <cstdint>
#include <functional>

class MbusCtrl;
class QWidget;

struct PjctXferPrgs {
    std::function<void(const QString &sStep)> Step;  // "Downloading meter 3 configuration ..."
    std::function<bool()> Stop;                       // asked between steps; true ends the transfer
};

// The group whose transfer failed.
enum class PjctXferPart : int16_t { None, Site, Prvr, Metr };

struct PjctXferRslt {
    enum End : int16_t { Done, Stop, Fail };
    End Stat = Done;
    PjctXferPart Part = PjctXferPart::None;  // on Fail: what failed, and for a meter which one
    int16_t Metr = 0;
    // Download: meters (bit m) whose analyses, or whose linearization curves, were not all
    // written; the download goes on past them.
    uint32_t AnlzFail = 0;
    uint32_t CrvgFail = 0;
    // Upload: the project holds part of the module's configuration and is marked incomplete.
    bool Incm = false;
};

// Meters, their analyses and curves, the prover (from firmware 2.07) and the site, in that order,
// from the project into the module.
PjctXferRslt PjctDnld(QWidget *frmForm, MbusCtrl *pOcx, const PjctXferPrgs &prgs);
// The module's site, prover (from firmware 2.07) and meters replace the project's.
PjctXferRslt PjctUpld(QWidget *frmForm, MbusCtrl *pOcx, const PjctXferPrgs &prgs);
