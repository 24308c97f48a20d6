#pragma once
// The meter monitor's detail windows: each shows part of the current meter's polled values, follows
// the monitor's refreshes through Form_Rfsh and clears its open flag when it closes. Flow Rates,
// Pulse Counts, Volume Correction Factors and Temperature & Pressure Factors only show; the
// process-input and accumulator windows (frmPvin, frmAcma) also send one command each.
#include "forms/FormIntf.h"
#include <QWidget>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Registers every detail window by name; the meter monitor opens them by name.
void MtrdDetlFormReg();

class MonrDetl : public QWidget, public FormIntf {
    Q_OBJECT
public:
    MonrDetl(const QString &sName, const QString &sCptn, int16_t nPlcX, int16_t nPlcY);
    ~MonrDetl() override;

    void Form_Rfsh(bool bFmat) override { Rfsh(bFmat); }

protected:
    virtual void Rfsh(bool bFmat) = 0;
    // Close, or Esc.
    virtual void ClosClck() { close(); }
    // Ends the set-up: the first refresh, then the window's place.
    void Load();
    // A row: the frame pnl<sfx> with its label and value box (a second box for two columns).
    QLineEdit *Row(QVBoxLayout *pLayo, const QString &sSfx, const QString &sLabl, QLineEdit **ppSecd = nullptr);
    QLineEdit *Box(QWidget *pPrnt, const QString &sName);
    void closeEvent(QCloseEvent *e) override;
    virtual void FormActv();

    QVBoxLayout *m_pRows = nullptr;
    QPushButton *cmdClos = nullptr;
    bool m_bActv = false;
    bool m_bLink = false; // the window writes to the module: the link's settings and status line
    int16_t m_nPlcX, m_nPlcY;
};

class frmFlow : public MonrDetl {
    Q_OBJECT
public:
    frmFlow();
    // The value class of each shown row.
    const std::array<int16_t, 6> &Rows() const { return m_aCval; }
    int RowCount() const { return m_nRows; }
    int LayoCount() const { return m_nLayo; }

protected:
    void Rfsh(bool bFmat) override;

private:
    std::array<QFrame *, 6> pnlRate{};
    std::array<QLabel *, 6> lblRate{};
    std::array<QLineEdit *, 6> txtRate{};
    std::array<int16_t, 6> m_aCval{};
    int m_nRows = 0;
    int16_t m_nMetr = 0;
    int m_nLayo = 0;
};

class frmPuls : public MonrDetl {
    Q_OBJECT
public:
    frmPuls();

protected:
    void Rfsh(bool bFmat) override;

private:
    std::array<QLineEdit *, 4> m_aBox{};
};

class frmCtpw : public MonrDetl {
    Q_OBJECT
public:
    frmCtpw();

protected:
    void Rfsh(bool bFmat) override;

private:
    std::array<QFrame *, 8> m_aPnl{};
    std::array<QLabel *, 8> m_aLbl{};
    std::array<QLineEdit *, 8> m_aBox{};
};

class frmTPfc : public MonrDetl {
    Q_OBJECT
public:
    frmTPfc();

protected:
    void Rfsh(bool bFmat) override;

private:
    std::array<QLineEdit *, 2> txtFctr{}, txtBase{};
};
