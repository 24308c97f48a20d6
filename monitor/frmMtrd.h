#pragma once
// The meter monitor: the current meter polled once or in Auto, shown as the meter's kind and
// product ask, each good poll's report and CSV kept per meter for Print and Log; the boxes that
// open the detail windows and the alarm viewer. Its selector moves the program's current meter.
#include "editors/frmBmap.h"
#include "forms/FormIntf.h"
#include "model/ApplGlob.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <array>
#include <cstdint>

class MbusCtrl;
class MonrPoll;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// Registers the window by name, so that On-line > Meter Monitor opens it.
void MtrdFormReg();

class frmMtrd : public QWidget, public FormIntf {
    Q_OBJECT
public:
    explicit frmMtrd(QWidget *pParent = nullptr);
    ~frmMtrd() override;

    void Form_SlctMetr() override;
    void MtrdPoll();
    void MtrdMetrStep(int nStep);
    void MtrdShow(bool bFmat);

    // For the tests and whoever drives the window.
    MonrPoll *Poll() const { return m_poll; }
    bool TPfcMode() const { return m_bTPfc; }
    const BmapDefn &MtAlDefn() const { return m_alDefn; }
    frmBmap *AlrmView() const { return loBmapMtAl; }
    const QString &MtrdText(int m) const { return m_aText[size_t(m - 1)]; }
    const QString &MtrdCsv(int m) const { return m_aCsv[size_t(m - 1)]; }
    int LayoCount() const { return m_nLayo; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    QLineEdit *Item(QGroupBox *pPnl, const QString &sSfx, const QString &sCptn, QLineEdit **ppSecd = nullptr);
    QLabel *Labl(const char *pSfx) const;
    void FormActv();
    void Unload();
    void DetlOpen(const QString &sName);
    void MtAlOpen();
    void cmdPoll_Click();
    void cmdLogf_Click();
    void cmdPrnt_Click();
    void cmdClos_Click();

    bool m_bClsd = false;
    // The commands that replace the project stay locked while the window is loaded.
    std::optional<MenuLockGard> m_lock;
    bool m_bTPfc = false;
    int16_t m_nChngLast = 0;
    int m_nLayo = 0;
    BmapDefn m_alDefn;
    QPointer<frmBmap> loBmapMtAl;
    std::array<QString, 16> m_aText, m_aCsv;
    MbusCtrl *m_pOcx = nullptr;
    MonrPoll *m_poll = nullptr;

    QLineEdit *txtMetr = nullptr;
    QScrollBar *spnMetr = nullptr;
    QLineEdit *txtSnam = nullptr, *txtPjct = nullptr, *txtMtag = nullptr, *txtStmA = nullptr, *txtWclk = nullptr;
    QGroupBox *pnlStmA = nullptr;
    QGroupBox *pnlComn = nullptr, *pnlDfme = nullptr, *pnlLinr = nullptr, *pnlGass = nullptr, *pnlLiqd = nullptr;
    QPushButton *cmdLogf = nullptr, *cmdPrnt = nullptr, *cmdClos = nullptr;
    // The constructor's parts, in the order it builds the window.
    QGroupBox *MetrPnlMake();
    QGridLayout *NamePnlMake();
    void ValuPnlMake();
    QGroupBox *MbusPnlMake();
    void HndlBind();
    void MtrdLoad();
    // What MtrdShow shows anew when the meter's kind or the format changes.
    void MtrdLayoShow();
};
