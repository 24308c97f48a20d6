#pragma once
// A static text that acts as a web-style link: blue, red under the mouse, purple once visited,
// underlined while hovered, a hand cursor, the target as tooltip, and a click that opens the
// target with the desktop's URL handler.
#include "about/TvAbout.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>

class TVABOUT_EXPORT CLinkStatic : public QLabel {
    Q_OBJECT
public:
    explicit CLinkStatic(QWidget *pPrnt = nullptr);

    // The attach step, once the owner has placed the control and given it its text.
    void Attach();

    void SetTarget(const QString &sTrgt);
    void MarkVisited(bool bVstd);
    void SetUnderlineMode(int nMode);
    void SetFitToText(bool bFit);
    // What a click does.
    void Click();

    QString Target() const { return m_sTrgt; }
    bool Hovering() const { return m_bHovr; }
    bool Visited() const { return m_bVstd; }
    int UnderlineMode() const { return m_nUndrMode; }
    // The tooltip's area: the control's area when it was attached.
    QRect TipRect() const { return m_rcTip; }
    // The colour the text is drawn in now.
    QColor TextColour() const;
    // The owner may force one text colour (an invalid colour gives the link its own again).
    void SetOwnerColour(const QColor &clr);

    // The explanation shown for an open result that is not a success.
    static QString OpenErrorText(int nCode);
    // Open results: above 32 is success; the failures use the classic shell codes.
    enum : int { OpenOk = 33, OpenNotFound = 2, OpenDenied = 5, OpenNoAssoc = 31 };
    static int OpenTarget(const QString &sTrgt);

    QColor m_clrLink{0, 0, 238};
    QColor m_clrVstd{85, 26, 139};
    QColor m_clrHovr{255, 0, 0};

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void FitToText();
    void ShowOpenError(int nCode);
    void HoverBegin();
    void HoverEnd();
    void ColourApply();

    bool m_bAttached = false; // attached to its dialog: only then does it size and paint itself
    bool m_bHovr = false;
    bool m_bVstd = false;
    int m_nUndrMode = -1; // 1 always underlined, 0 never, -1 while hovered
    bool m_bFit = true;
    QString m_sTrgt;
    QFont m_fntUndr, m_fntNorm;
    QRect m_rcTip;
    QColor m_clrOwnr;
};
