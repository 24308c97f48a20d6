#pragma once
// The molar analysis that one stream of a meter uses: the fractions of the analysis slot the stream
// is assigned to, in that slot's precision, checked for normalization, read from and written to
// the module, and copied from another meter and stream. A child window; it keeps the meter and
// stream that were current when it opened.
#include "model/PjctData.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class SpinBtn;

class frmAnalysis : public QWidget {
    Q_OBJECT
public:
    explicit frmAnalysis(QWidget *parent = nullptr);
    ~frmAnalysis() override;

    void AnlzRfsh();
    // 1 Yes, -1 No, 0 when normalized, nothing selected or no prompt.
    int NormChek(const QString &sPrmt, bool bYesDflt);
    void CpAzSet(int16_t nMetr, int16_t nStrm);
    int16_t Slot() const { return m_nSlot; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void MolfBind(int i);
    void CpBind(QLineEdit *e, bool bStrm);
    void CpStep(bool bStrm, int nStep);
    void cmdRead_Click();
    void cmdWrit_Click();
    void cmdCpAz_Click();
    void cmdDone_Click();
    bool CmptMtch(const QString &sWhat, const QString &sHow);
    QString StrmPart() const;

    int16_t m_nMetr = 1;
    int16_t m_nStrm = 1;
    int16_t m_nSlot = 1;
    bool m_bHigh = false;
    AnlzPakd m_pak;
    int16_t m_nCpMt = 1;
    int16_t m_nCpSm = 1;
    QPointer<QWidget> m_ownr;

    std::array<QLineEdit *, CmptCount> txtMolf{};
    std::array<QLabel *, CmptCount> lblMolf_N{};
    std::array<QLabel *, CmptCount> lblMolf_T{};
    QLineEdit *txtCpMt = nullptr;
    QLineEdit *txtCpSm = nullptr;
    SpinBtn *spnCpMt = nullptr;
    SpinBtn *spnCpSm = nullptr;
    QWidget *pnlCpSm = nullptr;
    QPushButton *cmdCpAz = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrit = nullptr;
    QPushButton *cmdDone = nullptr;
    QLabel *lblMbusStat = nullptr;
    QLabel *lblMbusTime = nullptr;
    QLabel *lblNote = nullptr;
};
