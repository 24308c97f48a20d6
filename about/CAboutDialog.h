#pragma once
// The about box: banner, title, the caller's icon and version lines, an optional link, the
// company block, the legal text and the library's own version line, stacked to fit.
#include "about/TvAbout.h"

#include <QDialog>

class QLabel;
class QPushButton;
class CLinkStatic;

class TVABOUT_EXPORT CAboutDialog : public QDialog {
    Q_OBJECT
public:
    CAboutDialog();

    // The caller's records, read during set-up and layout; never kept after the call.
    const TvAboutInfo *m_pInfo = nullptr;
    const TvAboutLink *m_pLink = nullptr;

    QString m_sCmpy, m_sLgal;
    bool m_bBeta = false;

    void LoadDefaultTexts();
    // Set-up: runs once, before the box is shown.
    void OnInitDialog();
    int exec() override;

    static QString DfltYear();
    static QString DfltCmpy();
    static QString DfltLgal(const QString &sYear);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    void Layo();
    void BetaColours();

    QLabel *m_pIcon, *m_pVrsn, *m_pTitl, *m_pLgal, *m_pCmpy, *m_pLine2, *m_pLine3, *m_pLibVrsn, *m_pBanr;
    QPushButton *m_pOK;
    CLinkStatic *m_pLinkCtl;
    bool m_bInit = false;
    bool m_bInLayo = false;
};
