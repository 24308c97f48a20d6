#pragma once
// "Indirect Address Remapping": the project's virtual-slave remap table, ten rows at a time from
// a block of up to 100 registers of the holding or input bank, with searches for defined entries
// and the table's read from and write to the module.
#include "site/SiteChld.h"

#include <array>
#include <cstdint>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class SpinPair;
struct RmapEntr;

// An entry counts as defined for the searches when it has a description or any number.
bool RmapDefd(const RmapEntr &e);

class frmRmap : public SiteChld {
    Q_OBJECT
public:
    static constexpr int RowCount = 10;

    explicit frmRmap(QWidget *pParent = nullptr);

    struct RmapBankRec {
        QString Name;
        QChar Letr;
        int32_t Base, Lwst, Limt, Frst, End;
    };

    void SetBank(int b);
    // Moves the block start; true when the request lay within the bank.
    bool SetBlok(int32_t nRqst, bool bClmp, bool bForc);
    void DsplWndw();
    void DsplRow(int r);
    int Bank() const { return m_nBank; }
    int32_t Blok() const { return m_nBlok; }
    int HiltRowGet() const { return m_nHilt; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    int32_t RowAddr(int r) const;
    // Applies the write-enable rule to the entry of row r and shows both boxes; true when it
    // cleared the write enable.
    bool DsplFlag(RmapEntr &e, int r);
    void DsplAddr(const RmapEntr &e, int r);
    void HiltRow(int r);
    void Note(QObject *o);
    void BlokStep(int d);
    void txtBlok_Lost();
    void txtDscr_Lost(int r);
    void txtPsrA_Lost(int r);
    void ckbInRg_Click(int r);
    void ckbWenb_Click(int r);
    void Srch(bool bNext);
    void Xfer(bool bWrit);

    std::array<RmapBankRec, 2> m_aBank;
    std::array<QRadioButton *, 2> optBank{};
    QLineEdit *txtBlok = nullptr;
    SpinPair *spnBlok = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdNext = nullptr;
    QScrollBar *scbWndw = nullptr;
    QWidget *pnlRows = nullptr;
    std::array<QFrame *, RowCount> pnlRmap{};
    std::array<QLineEdit *, RowCount> txtDscr{};
    std::array<QLabel *, RowCount> lblPsrA{};
    std::array<QLineEdit *, RowCount> txtPsrA{};
    std::array<QCheckBox *, RowCount> ckbInRg{};
    std::array<QCheckBox *, RowCount> ckbWenb{};
    QLabel *lblMbusStat = nullptr;
    QLabel *lblMbusTime = nullptr;
    QPushButton *cmdRead = nullptr;
    QPushButton *cmdWrit = nullptr;
    QPushButton *cmdDone = nullptr;

    int m_nBank = 0;
    int32_t m_nBlok = 100;
    int m_nScrl = 0;
    int m_nHilt = -1;
    bool m_bScrlSupp = false;
    bool m_bFlagSupp = false;
    // Controls this window makes alike.
    QPushButton *BtnMake(const char *sName, const char *sText);
    // The constructor's parts, in the order it builds the window.
    QLayout *TopMake();
    void RowsMake();
    QGroupBox *MbusMake();
    void HndlBind();
    void RmapLoad();
};
