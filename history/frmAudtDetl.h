#pragma once
// The scan details window (every value of one audit scan as label and value pairs, in the
// sequence the meter's kind calls for) and the analysis window (the scan's 24 molar fractions).
#include "forms/FormIntf.h"
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SpinBtn;

struct AudtScan;
// An item's value in a scan, as text.
using AudtDetlValu = std::function<QString(const AudtScan &)>;
// The items of the current meter: label and value (none for "Analysis").
QList<std::pair<QString, AudtDetlValu>> AudtDetlItems();

class frmAudtAnlz;

class frmAudtDetl : public QWidget, public FormIntf {
    Q_OBJECT
public:
    static constexpr int PairMax = 60;
    explicit frmAudtDetl(QWidget *pParent = nullptr);
    ~frmAudtDetl() override;
    // The window that opened the details: disabled while they are open.
    void OwnrSet(QWidget *pOwnr);
    void Form_Rfsh(bool bFmat) override;
    void AudtDetlAdd(const QString &sLabl, bool bHigh);
    void AudtDetlValu(const QString &sText);
    void AudtDetlStep(int nStep);
    void AnlzShow();
    // Shows the pairs in use and sizes the window: up to 39 pairs take two columns; from 40 on the
    // third column keeps its width, even while it stands empty.
    void AudtDetlFit();

    int16_t gnOvfl = 0;
    int nLabl = 0;
    int nValu = 0;
    int nAnlz = -1;
    QLineEdit *txtMtag, *txtAscn;
    SpinBtn *spnAscn;
    QPushButton *cmdClos;
    std::array<QWidget *, PairMax> pnlItem{};
    std::array<QLineEdit *, PairMax> txtItem{};
    std::array<QLabel *, PairMax> lblItem{};
    QPointer<frmAudtAnlz> Anlz;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void AscnLost();
    QGridLayout *m_pGrid = nullptr;
    QPointer<QWidget> m_pOwnr;
};

class frmAudtAnlz : public QWidget {
    Q_OBJECT
public:
    explicit frmAudtAnlz(QWidget *pParent = nullptr);
    std::array<QLineEdit *, 24> txtCmpt{};
    QPushButton *cmdDone;
};
