#pragma once
// Checksum alarms: the site's and every meter's checksum-alarm word as a grid of bits, re-read on
// Poll, cleared in the module on Clear while the module reports an alarm.
#include "model/ApplGlob.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;
class MbusCtrl;

void CkAlFormReg();

class frmCkAl : public QWidget {
    Q_OBJECT
public:
    explicit frmCkAl(QWidget *pParent = nullptr);
    ~frmCkAl() override;

    void CkAlShow();
    void CkAlGridRow(int nRow, uint32_t nWord);
    // Bit descriptions of the site word and of a meter word.
    const QStringList &SiteDesc() const { return m_aSite; }
    const QStringList &MetrDesc() const { return m_aMetr; }

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void FormActv();
    void Unload();
    void CellNote();
    void cmdPoll_Click();
    void cmdCler_Click();

    QStringList m_aSite, m_aMetr;
    bool m_bClsd = false;
    // The commands that replace the project stay locked while the window is loaded.
    std::optional<MenuLockGard> m_lock;
    MbusCtrl *m_pOcx = nullptr;
    QTableWidget *grdCkAl = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *cmdCler = nullptr;
    QPushButton *cmdPoll = nullptr;
    QPushButton *cmdDone = nullptr;
};
