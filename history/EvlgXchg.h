#pragma once
// The guarded download of the module's event log: Poll reads the header and the wallclock,
// Download fetches the selected events (the ring itself before firmware 2.06, a download session
// from 2.06), Log or Print saves them, Commit marks them downloaded (or purges them), Abandon
// leaves the module's status as it was. The step decides which of these the window offers; the
// session timer mirrors the module's own session time-out.
#include "history/EvlgDcod.h"
#include "regmap/RegWord.h"

#include <QObject>
#include <QString>
#include <cstdint>

class MbusCtrl;
class QTimer;
class QWidget;

struct EvlgHeadRec {
    int16_t Cpct = 0;      // event slots in the ring
    int16_t WritSlot = 0;  // slot of the next event
    uint16_t NextWrit = 0; // one past the latest event on file
    uint16_t Oldt = 0;     // oldest event on file
    uint16_t NextDnld = 0; // earliest event not yet downloaded
    uint16_t Pend = 0;     // events recorded but not yet downloaded
    QString Wclk;          // the module's clock
};

enum EvlgStepCode : int16_t { EvlgStepNone = -1, EvlgStepStrt, EvlgStepPold, EvlgStepDnld, EvlgStepSavd,
                              EvlgStepTmot, EvlgStepEndd };

// The window's side: rows as they arrive, and every step entered.
class EvlgView {
public:
    virtual ~EvlgView() = default;
    virtual void EvlgRowAdd(const EvlgRow &row) = 0;
    // A download starts: the rows shown so far are remembered.
    virtual void EvlgRowMark() {}
    // The download failed: the grid and the report go back to the rows remembered, so that the
    // next download does not show its events twice.
    virtual void EvlgRowUndo() {}
    // A poll succeeded: the site and project names of the module's site block are shown.
    virtual void EvlgNameShow() {}
    // Called by every EvlgStepSet; bChng false when the step stayed the same (only the header
    // boxes then need showing again).
    virtual void EvlgStepShow(bool bChng) = 0;
};

class EvlgXchg : public QObject {
    Q_OBJECT
public:
    EvlgXchg(QWidget *pForm, EvlgView *pView);

    bool EvlgHeadRead();
    int32_t EvlgSlot(uint16_t nEvnt) const;
    // Before firmware 2.06, what in the header contradicts the ring it describes (the write slot
    // outside it, more events on file or waiting than it has slots, a ring beyond the event
    // registers); empty when nothing does.
    QString EvlgHeadFalt() const;
    void EvlgStepSet(int16_t nStep);
    void EvlgTmrArm(int nSecs);
    void TmrTick();
    uint16_t EvCnt() const { return uint16_t(EvEn - EvSt); }

    void Poll();
    void Dnld();
    void Cmit();
    void Abdn();

    EvlgHeadRec Head;
    uint16_t EvSt = 0;     // first event
    uint16_t EvEn = 0;     // last event + 1
    bool Manl = false;     // manual selection
    int16_t Ackn = 1;      // 1 Brief, 2 Verbose
    int16_t Step = EvlgStepNone;
    int TmrPerd = 0;       // seconds armed
    int TmrElps = 0;       // seconds elapsed
    QTimer *tmrSesn;

private:
    bool Gate(int16_t nLvl);
    bool Run(int16_t nFctn, int32_t nStrt, int16_t nQnty, const QString &sStat);
    // Writes the words to the holding registers from nStrt.
    bool Writ(int32_t nStrt, RegWordsC w, const QString &sStat);
    // The record at word nOfst of the image read, as a row.
    void RowTake(uint16_t nEvnt, RegWordsC w, int nOfst);
    bool DnldRing();
    bool DnldSesn();

    QWidget *m_pForm;
    EvlgView *m_pView;
};
