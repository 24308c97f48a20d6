/*
 * Turns a label into a link that colours and underlines itself, shows its target as a tooltip and
 * opens it on a click. Attach() has to come first: it captures the fonts, fits the size and sets
 * m_bAttached, which the mouse and tooltip handling tests. Mouse events drive m_bHovr;
 * TextColour() chooses from that, m_bVstd and the owner's colour, and ColourApply() puts the
 * choice into the palette. A click goes through OpenTarget(), whose code decides between the
 * visited mark and an error box.
 */
#include "about/CLinkStatic.h"

#include "about/TvAboutUtil.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QUrl>

CLinkStatic::CLinkStatic(QWidget *pPrnt) : QLabel(pPrnt)
{
    setTextFormat(Qt::PlainText);
}

void CLinkStatic::Attach()
{
    // Set first because FitToText() below does nothing on a link that is not attached.
    m_bAttached = true;
    // Text and target stand in for each other: when one is empty, the other serves as both.
    if (m_sTrgt.isEmpty())
        m_sTrgt = text();
    if (text().isEmpty())
        setText(m_sTrgt);
    m_fntNorm = font();
    m_fntNorm.setUnderline(false);
    m_fntUndr = m_fntNorm;
    m_fntUndr.setUnderline(true);
    FitToText();
    setCursor(Qt::PointingHandCursor);
    // A mode set before attaching is replaced here, so a fixed mode has to be chosen afterwards.
    SetUnderlineMode(-1);
    setMouseTracking(true);
    // The tooltip covers the area the control has now; later size changes leave it alone.
    m_rcTip = rect();
    ColourApply();
}

void CLinkStatic::SetTarget(const QString &sTrgt)
{
    m_sTrgt = sTrgt;
    if (m_bAttached)
        FitToText();
}

void CLinkStatic::MarkVisited(bool bVstd)
{
    m_bVstd = bVstd;
    if (m_bAttached)
        ColourApply();
}

void CLinkStatic::SetUnderlineMode(int nMode)
{
    if (nMode == m_nUndrMode)
        return;
    if (m_bAttached) {
        setFont(nMode == 1 ? m_fntUndr : m_fntNorm);
        update();
    }
    m_nUndrMode = nMode;
}

void CLinkStatic::SetFitToText(bool bFit)
{
    m_bFit = bFit;
    FitToText();
}

void CLinkStatic::FitToText()
{
    if (!m_bAttached || !m_bFit)
        return;
    const QRect rcOld = geometry();
    // Measured in the underlined font because hovering can switch to it. The lines below add the
    // room taken by frame and margins.
    const QSize szText = QFontMetrics(m_fntUndr).size(Qt::TextSingleLine, text());
    const int nH = szText.height() + (height() - contentsRect().height());
    const int nW = szText.width() + (width() - contentsRect().width());
    // The text keeps its aligned edge or centre. A control at x 60, 150 wide, that needs 90 moves
    // to 120 when right-aligned, to 90 when centred, and stays at 60 when left-aligned.
    const Qt::Alignment a = alignment();
    int y = rcOld.top();
    if (a & Qt::AlignVCenter)
        y += (rcOld.height() - nH) / 2;
    int x = rcOld.left();
    if (a & Qt::AlignHCenter)
        x += (rcOld.width() - nW) / 2;
    else if (a & Qt::AlignRight)
        x = rcOld.left() + rcOld.width() - nW;
    setGeometry(x, y, nW, nH);
}

QColor CLinkStatic::TextColour() const
{
    // A valid owner colour wins in every state; after it hover beats visited, and visited beats
    // the plain link colour.
    if (m_clrOwnr.isValid())
        return m_clrOwnr;
    return m_bHovr ? m_clrHovr : m_bVstd ? m_clrVstd : m_clrLink;
}

void CLinkStatic::SetOwnerColour(const QColor &clr)
{
    m_clrOwnr = clr;
    ColourApply();
}

void CLinkStatic::ColourApply()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, TextColour());
    setPalette(pal);
    update();
}

void CLinkStatic::HoverBegin()
{
    if (m_bHovr)
        return;
    m_bHovr = true;
    // Mode 1 is underlined already and mode 0 must stay plain.
    if (m_nUndrMode == -1)
        setFont(m_fntUndr);
    ColourApply();
}

void CLinkStatic::HoverEnd()
{
    if (!m_bHovr)
        return;
    m_bHovr = false;
    if (m_nUndrMode != 1)
        setFont(m_fntNorm);
    ColourApply();
}

// The pointer's leaving is an event here, so no timer has to watch for it.
void CLinkStatic::enterEvent(QEnterEvent *e)
{
    if (m_bAttached)
        HoverBegin();
    QLabel::enterEvent(e);
}

void CLinkStatic::mouseMoveEvent(QMouseEvent *e)
{
    // Moves count as well as entering, because Click() clears the hover state while the pointer
    // may still be inside.
    if (m_bAttached)
        HoverBegin();
    QLabel::mouseMoveEvent(e);
}

void CLinkStatic::leaveEvent(QEvent *e)
{
    if (m_bAttached)
        HoverEnd();
    QLabel::leaveEvent(e);
}

void CLinkStatic::mouseReleaseEvent(QMouseEvent *e)
{
    QLabel::mouseReleaseEvent(e);
    if (m_bAttached && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Click();
}

bool CLinkStatic::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *pHelp = static_cast<QHelpEvent *>(e);
        // The area is passed on so that Qt hides the tip once the pointer leaves it.
        if (m_bAttached && m_rcTip.contains(pHelp->pos()) && !m_sTrgt.isEmpty())
            QToolTip::showText(pHelp->globalPos(), m_sTrgt, this, m_rcTip);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(e);
}

void CLinkStatic::Click()
{
    // Cleared before the colour is applied, or TextColour() would pick the hover colour over the
    // visited one.
    m_bHovr = false;
    const int r = OpenTarget(m_sTrgt);
    // Codes above 32 are success: 33 marks the link visited, while 31 also takes away the mark of
    // an earlier click.
    m_bVstd = r > 32;
    if (m_bVstd) {
        MarkVisited(true);
    } else {
        ColourApply();
        QApplication::beep();
        ShowOpenError(r);
    }
}

int CLinkStatic::OpenTarget(const QString &sTrgt)
{
    // Only web and mail addresses are opened: a target is never run as a program or a command,
    // and local files are not handed to whatever the desktop associates with them.
    const QString s = sTrgt.trimmed();
    if (s.isEmpty())
        return OpenNotFound;
    // A bare host name gets http here; an absolute local path becomes a file URL and so ends in
    // OpenDenied.
    const QUrl url = QUrl::fromUserInput(s);
    if (!url.isValid())
        return OpenNotFound;
    const QString sSchm = url.scheme().toLower();
    if (sSchm != QLatin1String("http") && sSchm != QLatin1String("https") && sSchm != QLatin1String("mailto"))
        return OpenDenied;
    return TvOpenUrl(url) ? OpenOk : OpenNoAssoc;
}

QString CLinkStatic::OpenErrorText(int nCode)
{
    // OpenTarget() itself fails with 2, 5 or 31; the other cases serve callers with codes of their
    // own. An unlisted 7 gives "Unknown Error (7) occurred."
    switch (nCode) {
    case 0: return QStringLiteral("The operating system is out\nof memory or resources.");
    case 2: return QStringLiteral("The specified file was not found.");
    case 3: return QStringLiteral("The specified path was not found.");
    case 5: return QStringLiteral("The operating system denied\naccess to the specified file.");
    case 8: return QStringLiteral("There was not enough memory to complete the operation.");
    case 11: return QStringLiteral("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return QStringLiteral("A sharing violation occurred. ");
    case 27: return QStringLiteral("The filename association is\nincomplete or invalid.");
    case 28: return QStringLiteral("The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return QStringLiteral("The DDE transaction failed.");
    case 30:
        return QStringLiteral("The DDE transaction could not\nbe completed because other DDE transactions\n"
                              "were being processed.");
    case 31: return QStringLiteral("There is no application associated\nwith the given filename extension.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("Unknown Error (%1) occurred.").arg(nCode);
    }
}

void CLinkStatic::ShowOpenError(int nCode)
{
    TvMsgBox(this, QStringLiteral("Unable to open hyperlink:\n\n") + OpenErrorText(nCode), QStringLiteral("TvAbout"),
             true);
}
