#pragma once
// The meter configuration window: one meter of the project and one of its streams, always the
// program's current meter and stream. It edits the project's meter record in place, copies another
// meter over it, reads the meter from the module or writes it there, and opens the meter's dialogs
// from its button row.
#include "forms/FormIntf.h"
#include "model/ApplGlob.h"

#include <QHash>
#include <QList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class SpinBtn;
struct FieldHooks;
struct MetrCnfgRec;
struct RegShow;
struct StrmCnfg;
class frmCnfgMetr;

// Registers the window with the main window's openers (Project > Meter Configuration).
void MetrFormReg();

class frmCnfgMetr : public QWidget, public FormIntf {
    Q_OBJECT
public:
    explicit frmCnfgMetr(QWidget *pParent = nullptr);
    ~frmCnfgMetr() override;

    void Form_SlctMetr() override;
    void Form_SlctStrm() override;

    // Recomputes every visibility, caption and value of the window from the records.
    void MetrShow();
    // Words the K-factor field and the curve button of a linear meter by the stream's option bit 8.
    void KfacCapt();
    // "K-factor" or "Primary Input", as the last refresh set it.
    QString KfacName() const { return m_sKfacName; }

    // Opens the registered dialog sName of the button row modally (FormOpenModal), with the
    // hourglass on this window meanwhile; answers what FormOpenModal answers.
    int DlgShow(const QString &sName);
    // Opens the registered child window sName and waits, with this window disabled, until the
    // child enables it again as it closes (or is gone).
    void ChldShow(const QString &sName);

    // The note line.
    void NoteSet(const QString &sText);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void FormLoad();
    void FormActv();
    void FormUnld();
    void PrdGFill();
    void SlctBind(QLineEdit *pBox, SpinBtn *pSpin, std::function<int()> fnMax, std::function<int()> fnEsc,
                  std::function<void(int)> fnTake, std::function<void(int)> fnStep, std::function<QString()> fnNote);
    void MetrStep(int n);
    void StrmStep(int n);
    void CpMtStep(int n);
    void CpMtSet(int n);
    void CpMtClck();
    void ReadClck();
    void WritClck();
    void SiteClck();
    void DoneClck();
    // The dialog row, each run once the focus test passes (a field that refuses drops the click);
    // those that prepare or take back what their dialog edits are in MetrDlgs.cpp.
    void IdntClck();
    void DfmeClck();
    void RaSlClck();
    void IsclClck();
    void PlcGClck();
    void DmtrClck();
    void CfAzClck();
    void RkCfClck();
    void AnlzClck();
    void CrvgClck();
    void MopCClck();
    void MopAClck();
    void SoptClck();
    void NoteOnFocus(QWidget *pCtrl, std::function<QString()> fnNote);
    void FldBind(QLineEdit *pBox, FieldHooks h);

    // The fields (frmCnfgMetrFld.cpp).
    struct RowFld;
    void FldLoad();
    void ClssClck(int eKind, int16_t nValu);
    void PickBind(QLineEdit *pBox, int nSlot, int16_t q, std::function<QString()> fnNote);
    void PickRun(QLineEdit *pBox, int nSlot, int16_t q);
    bool PickFltr(QObject *o, QEvent *e);
    void PnlPuls();
    // A box bound to its register-table row, of the meter or of the current stream: its caption,
    // note, entry check, refusal and refresh come from the row, following the meter's units and
    // kind. RowBind makes the box alone (for a caption the window words itself); RowBox the box
    // with its caption, as a row of pLay; RowCapt gives the box made last its caption. A whole
    // number of the meter is found by its row (nTab: the tab that holds its box, brought back with
    // a refusal).
    QLineEdit *RowBind(const char *sName, float MetrCnfgRec::*p);
    QLineEdit *RowBind(const char *sName, float StrmCnfg::*p);
    QLineEdit *RowBind(const QString &sName, std::function<int32_t &()> fnRef, int nTab = -1);
    QWidget *RowBox(QLayout *pLay, const char *sName, float MetrCnfgRec::*p, const QString &sPanl = QString());
    QWidget *RowBox(QLayout *pLay, const char *sName, float StrmCnfg::*p, const QString &sPanl = QString());
    QLineEdit *RowAdd(const QString &sName, RowFld r);
    QWidget *RowCapt(QLayout *pLay, const QString &sPanl = QString());
    QString RowText(const RowFld &r);
    void RowLeave(const RowFld &r);
    void RowFldBind();
    void RowFldShow();

public:
    // Controls, by their form names.
    QFrame *fraMtSl = nullptr;
    QLabel *lblMtSl = nullptr;
    QGroupBox *pnlMtSl = nullptr;
    QLineEdit *txtMetr = nullptr;
    SpinBtn *spnMetr = nullptr;
    QFrame *pnlMetrEnab = nullptr;
    QLabel *lblMetrEnab = nullptr;
    QGroupBox *pnlCopy = nullptr;
    QLineEdit *txtCpMt = nullptr;
    SpinBtn *spnCpMt = nullptr;
    QPushButton *cmdCpMt = nullptr;
    QGroupBox *pnlMtag = nullptr;
    QLineEdit *txtMtag = nullptr;
    QGroupBox *pnlMcls = nullptr;
    QComboBox *cboPrdG = nullptr;
    QGroupBox *pnlDvce = nullptr;
    std::array<QRadioButton *, 2> optDvce{};
    QGroupBox *pnlMsys = nullptr;
    std::array<QRadioButton *, 2> optMsys{};
    QGroupBox *pnlDnsU = nullptr;
    std::array<QRadioButton *, 3> optDnsU{};
    QGroupBox *pnlPrmI = nullptr;
    std::array<QRadioButton *, 2> optPrmI{};
    QPushButton *cmdIdnt = nullptr;
    QGroupBox *pnlRfnc = nullptr;
    QGroupBox *pnlKfac = nullptr;
    QWidget *pnlKfMq = nullptr;
    QLineEdit *txtKfMq = nullptr;
    QWidget *pnlKfUn = nullptr;
    QLineEdit *txtKfUn = nullptr;
    QWidget *pnlKfPd = nullptr;
    QLineEdit *txtKfPd = nullptr;
    QGroupBox *pnlDfme_M = nullptr;
    QPushButton *cmdDfme = nullptr;
    QGroupBox *pnlRate_M = nullptr;
    QGroupBox *pnlPuls_M = nullptr;
    QWidget *pnlFqft = nullptr;
    QWidget *pnlFqat = nullptr;
    QWidget *pnlPlrv = nullptr;
    QPushButton *cmdIscl = nullptr;
    QPushButton *cmdCfAz = nullptr;
    QPushButton *cmdMopC = nullptr;
    QPushButton *cmdMopA = nullptr;
    QPushButton *cmdRkCf = nullptr;
    QPushButton *cmdRaSl = nullptr;
    QPushButton *cmdDmtr = nullptr;
    QPushButton *cmdPlcG = nullptr;
    QGroupBox *pnlAcFR = nullptr;
    QTabWidget *tabAcFR = nullptr;
    std::array<QGroupBox *, 3> pnlAc_P{};    // by tab
    std::array<QLineEdit *, 3> txtUntP{};    // by quantity
    std::array<QLineEdit *, 3> txtUntR{};
    std::array<QLineEdit *, 3> txtUntA{};
    QFrame *sprMtSm = nullptr;
    QFrame *fraSmSl = nullptr;
    QLabel *lblSmSl = nullptr;
    QGroupBox *pnlSmSl = nullptr;
    QLineEdit *txtStrm = nullptr;
    SpinBtn *spnStrm = nullptr;
    QFrame *pnlStrmEnab = nullptr;
    QLabel *lblStrmEnab = nullptr;
    QGroupBox *pnlDfme_S = nullptr;
    QGroupBox *pnlPuls_S = nullptr;
    QLabel *lblPsKf = nullptr;
    QPushButton *cmdCrvg = nullptr;
    QGroupBox *pnlGass_S = nullptr;
    QLabel *lblPsEg = nullptr;
    QLineEdit *txtPsEg = nullptr;
    QGroupBox *pnlLiqd_S = nullptr;
    QWidget *pnlPsBd = nullptr;
    QWidget *pnlPsSf = nullptr;
    QWidget *pnlPsAf = nullptr;
    QPushButton *cmdSopt = nullptr;
    QPushButton *cmdAnlz = nullptr;
    QGroupBox *pnlMbus = nullptr;
    QLabel *lblMbusStat = nullptr;
    QLabel *lblMbusTime = nullptr;
    QPushButton *cmdSite = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrit = nullptr;
    QPushButton *cmdDone = nullptr;
    QLabel *lblNote = nullptr;

    // Window state.
    int16_t CpMtNmbr = 1;
    std::array<int16_t, 9> PrdGIndx{};

private:
    QString m_sKfacName;
    int m_nTab = 0;           // the tab whose frame is enabled
    bool m_bUnld = false;
    // The commands that replace the project stay locked while the window is loaded.
    std::optional<MenuLockGard> m_lock;
    QList<QLineEdit *> m_aSlct;  // selector boxes: arrows step them
    QHash<QObject *, std::function<void(int)>> m_hStep;
    QHash<QObject *, std::function<QString()>> m_hNote;
    QHash<QObject *, std::function<void()>> m_hPick;
    // A box bound to its row (RowBind): a float (Ref) or a whole number (RefL) of the row's record.
    struct RowFld {
        QLineEdit *pBox = nullptr;
        QLabel *pCapt = nullptr;   // the caption the row words, if it made one
        const RegShow *pShow = nullptr;
        bool bZero = false;        // 0 is taken besides the limits
        std::function<std::pair<double, double>()> Lmt{}; // the entry's limits now
        std::function<float &()> Ref{};
        std::function<int32_t &()> RefL{};
        int nTab = -1;
    };
    // The boxes bound to their rows, in the order they were made.
    std::vector<RowFld> m_aRow;
    // Controls this window makes alike.
    QWidget *RowMake(QLayout *pLay, QLabel *pLabl, QLineEdit *pBox, const QString &sPanl = QString());
    QLineEdit *SlctMake(const char *sName);
    void SlctGrupMake(QGroupBox *g, QLineEdit *pBox, SpinBtn *pSpin, const char *sCapt);
    // The constructor's parts, in the order it builds the window.
    void HeadMake();
    void CopyMake();
    void ClssMake();
    void RfncMake();
    void PanlMake();
    void AcfrMake();
    void StrmHeadMake();
    void StrmPanlMake();
    void MbusMake();
    void LayoMake();
    // The parts of MetrShow, in the order it runs them.
    void MetrTextShow();
    // The parts of FormLoad, in the order it runs them.
    void CmndBind();
    // The parts of FldLoad, in the order it binds the fields.
    void FldClssBind();
    void FldLimtBind();
    void FldAcfrBind();
};
