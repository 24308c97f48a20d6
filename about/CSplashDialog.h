#pragma once
// The splash: a borderless window above the others with a picture scaled to fill it, a title
// at the caller's position and a version text. A normal splash closes by itself after 3 s or
// at a click; a beta splash shows a warning and OK and Cancel and waits for one of them.
#include "about/TvAbout.h"

#include <QColor>
#include <QDialog>
#include <QPixmap>

class QLabel;
class QPushButton;

class TVABOUT_EXPORT CSplashDialog : public QDialog {
    Q_OBJECT
public:
    CSplashDialog();

    const TvSplashInfo *m_pInfo = nullptr; // the caller's record, read again at every paint
    bool m_bBeta = false;
    QString m_sLowr;  // beta warning and version text
    QString m_sTitl;
    QColor m_clrBack;
    int m_nTimer = 0; // 0 when the timer could not be started
    int m_nTimerPrd = 0;
    QPixmap m_pict;

    void OnInitDialog();
    void FitToPicture();
    int exec() override;
    void reject() override;

    // Where the paint puts the picture, the title and the lower text.
    QRect PictRect() const;
    QRect TitlRect() const;
    QRect LowrRect() const;

    // Tests make the timer fail to see the dialog's answer to it.
    static inline bool s_bTimerFail = false;

protected:
    void timerEvent(QTimerEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ButnPlace();

    QLabel *m_pPict;
    QPushButton *m_pOK, *m_pCncl;
    bool m_bInit = false;
    bool m_bEnded = false;
    QSize m_szPlaced;
};
