#pragma once
// The prove result views: the report view (who proved what, where and when, with the meter and
// prover identification and live flow rates) and the three detail views (process inputs, pulse
// counts, calculations), each a table of one row per run and a row for the prove average. They
// show only the prove records; the proving window refreshes the open ones after each poll.
#include "forms/FormIntf.h"
#include <QStringList>
#include <QWidget>
#include <array>
#include <vector>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A row of cells at the form's positions: each column's width and the gap after it, in twips.
// A hidden column takes its gap with it, so the columns after it move left.
struct PrvgColm {
    QString Name;   // the cell's name, or its prefix: the cell of row r is Name(r)
    int Wdth;
    int Gap;
};
struct PrvgCellRow {
    QWidget *Row = nullptr;
    std::vector<QLabel *> Cell;
    std::vector<QWidget *> Gap;
    void ColmShow(size_t c, bool bShow) const;
};

// What every result view shares: the common set-up, the first activation's focus on Close, and
// its own open flag cleared when it closes.
class frmVRslBase : public QWidget, public FormIntf {
    Q_OBJECT
public:
    frmVRslBase(const char *pName, const char *pCptn, int nView, QWidget *pParent);
    void Form_Rfsh(bool bFmat) override = 0;

protected:
    void closeEvent(QCloseEvent *e) override;
    virtual void FormUnld() {}
    void FormActv();
    // Sizes the window to what its layout shows.
    void FormFit();
    // Builds a row of cells named after aColm, with the index sIndx when it is not empty.
    PrvgCellRow RowMake(QWidget *pPrnt, const QString &sName, const std::vector<PrvgColm> &aColm,
                        const QString &sIndx, bool bCptn);
    // Widens column c of the rows to the widest of the texts.
    static void ColmFit(const std::vector<const PrvgCellRow *> &aRow, size_t c, const QStringList &aText);
    static std::vector<const PrvgCellRow *> RowsAll(const PrvgCellRow &a, const PrvgCellRow *b,
                                                    const std::array<PrvgCellRow, 9> &aRow);
    // The rows of runs 1 to 8 and of the average (0), added to l.
    std::array<PrvgCellRow, 9> RowsMake(QWidget *pPrnt, QBoxLayout *l, const std::vector<PrvgColm> &aColm);
    QPushButton *cmdClos = nullptr;
    int m_nView;
    bool m_bActvOnce = false;
    bool m_bClsd = false;
};

class frmVRslRept : public frmVRslBase {
    Q_OBJECT
public:
    explicit frmVRslRept(QWidget *pParent = nullptr);
    void Form_Rfsh(bool bFmat) override;

protected:
    void FormUnld() override;

private:
    void Put(const char *pName, const QString &sText);
    QGroupBox *pnlGnrl = nullptr, *pnlMetr = nullptr, *pnlPrvr = nullptr, *pnlMmtr = nullptr;
    QWidget *pnlPrvrCbTs = nullptr;
    QLabel *lblMetrRatG = nullptr, *lblMmtrRatG = nullptr, *lblPrvrPvDi = nullptr, *lblPrvrPvTh = nullptr,
           *lblPrvrPvCv = nullptr, *lblTstp = nullptr;
};

class frmVRslPinp : public frmVRslBase {
    Q_OBJECT
public:
    explicit frmVRslPinp(QWidget *pParent = nullptr);
    void Form_Rfsh(bool bFmat) override;

private:
    QWidget *lpnRDta = nullptr;
    PrvgCellRow m_cp1, m_cp2;
    std::array<PrvgCellRow, 9> m_aRow;
};

class frmVRslPuls : public frmVRslBase {
    Q_OBJECT
public:
    explicit frmVRslPuls(QWidget *pParent = nullptr);
    void Form_Rfsh(bool bFmat) override;

private:
    struct Pnl {
        QWidget *Pnl = nullptr;
        PrvgCellRow Cptn;
        std::array<PrvgCellRow, 9> Row;
    };
    std::array<Pnl, 3> m_aPnl;  // bidirectional, master meter, short
    int m_nPnl = 2;
};

class frmVRslCalc : public frmVRslBase {
    Q_OBJECT
public:
    explicit frmVRslCalc(QWidget *pParent = nullptr);
    void Form_Rfsh(bool bFmat) override;

private:
    QWidget *lpnRDta = nullptr;
    PrvgCellRow m_cptn, m_unit;
    std::array<PrvgCellRow, 9> m_aRow;
    QLabel *dspChngMFac = nullptr, *dspChngChgA = nullptr, *dspChngChgF = nullptr, *dspRptb = nullptr;
    QWidget *pnlRptb = nullptr, *pnlChng = nullptr, *pnlChngTstp = nullptr;
};
