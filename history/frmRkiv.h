#pragma once
// The Meter Archive window: reads archive records of the current meter, one grid column per age,
// shows the cumulative alarm and status words as bit lists, hands arbitrary values to the value
// interpretation window and the table to the chart, and logs or prints it all.
#include "history/HistCtrl.h"
#include "history/RkivRead.h"
#include "history/RkivRpt.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <climits>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class frmBmap;
class MbusCtrl;

void RkivFormReg();

class frmRkiv : public HistForm, public RkivView {
    Q_OBJECT
public:
    explicit frmRkiv(QWidget *pParent = nullptr);
    ~frmRkiv() override;

    void Form_SlctMetr() override;
    void RkivClear();
    void RkivAddRmovEnbl(int32_t nFrst, int32_t nLast);
    void RkivAddRmovRfsh();
    void RkivAlrmShow(int32_t nWord);
    void RkivStatShow(int32_t nWord);
    void RkivMetrStep(int nDelta);
    void RkivFromStep(int nDelta);
    void RkivToStep(int nDelta);

    // RkivView
    void RkivLayoShow() override;
    void RkivColmIns(int16_t p) override;
    void RkivColmShow(int16_t c) override;
    void RkivColmFrom(int16_t nFrst) override;
    void RkivRangeShow(const QString &sCptn) override;

    int16_t RkivAgeFrom = 0;
    int16_t RkivAgeTo = 0;
    RkivRptRec Rpt;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormActv() override;
    void FileClck(int nIndx);
    void AgeCheck();
    void AgeLost(bool bLast);
    void MetrLost();
    void GridClck(int r, int c);
    void CmdCnct();
    void CmdUpdC();
    void CmdUpdA();
    void CmdRead();
    void CmdRmov();
    void CmdCler();
    void CmdLogf();
    void CmdPrnt();
    void CmdPlot();
    void CmdClos();
    bool CmdGate(QWidget *pBtn, bool bBusy);
    void NoteShow(const QString &s);
    void CellPut(int r, int c, const RkivCell &cell, bool bHead);
    void ColmLook(int c, bool bArch);
    // What a read changes in the table reaches the grid once the read's events are handled: the
    // next request goes out first, and the grid fills while it is on the line. A command ends
    // with the grid in step (GridSync).
    void GridDue(int nShft, int nColm);
    void GridSync();
    void GridColmShow(int c);
    void GridFrom(int nFrst);
    RkivRptName Names() const;
    MbusCtrl *Ocx() const;

    int m_nGridShft = INT_MAX;        // columns from here on moved or changed in number
    std::vector<int> m_aGridColm;     // single columns whose records changed
    bool m_bGridPost = false;

public:
    QLineEdit *txtSnam, *txtPjct, *txtMtag, *txtMetr, *txtRkr0, *txtRkr1;
    SpinBtn *spnMetr, *spnRkr0, *spnRkr1;
    QLabel *lblDsbl, *lblRkrc, *lblMbusStat, *lblMbusTime, *lblNote;
    QGroupBox *pnlMetr, *pnlRkrc, *pnlMbus;
    std::array<QRadioButton *, 2> optRkFi{};
    QPushButton *cmdRead, *cmdRmov, *cmdCnct, *cmdUpdC, *cmdUpdA, *cmdCler, *cmdLogf, *cmdPrnt, *cmdPlot, *cmdClos;
    QTableWidget *grdRkiv;
    QPointer<frmBmap> loBmapRkAl, loBmapRkSt;

private:
    QString RkivNotePrfx;
    // The constructor's parts, in the order it builds the window.
    void PnlMetrMake();
    void PnlRkrcMake();
    void GridMake();
    void LayoMake();
    void FormLoad();
    void BindMake();
    void HintMake();
};
