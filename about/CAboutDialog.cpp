/*
 * Builds a modal about box, fills it from the caller's records and stacks its controls under the
 * banner. The constructor makes the controls with placeholder texts; the owner then sets m_pInfo
 * and m_pLink and calls exec(), which runs OnInitDialog() before it opens the box. OnInitDialog()
 * starts from the built-in texts, overrides them from the record and has Layo() work out positions
 * and height. Later size changes return to Layo() through resizeEvent(), and it reads m_pLink
 * again, so that record must live until exec() returns.
 */
#include "about/CAboutDialog.h"

#include "about/CLinkStatic.h"
#include "about/TvAboutUtil.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <dlfcn.h>

QString CAboutDialog::DfltYear() { return QStringLiteral("1999-2010"); }

QString CAboutDialog::DfltCmpy()
{
    return QStringLiteral(" Tavrel Measurement Systems\n"
                          " 1200 Meridian Way, Suite 400\n"
                          " Houston, Texas 77002\n"
                          "\n"
                          " Phone:\t+1 713 555 0140\n"
                          " Fax:\t+1 713 555 0141\n"
                          " E-mail:\tsupport@tavrel.example\n"
                          " Web:\twww.tavrel.example\n");
}

QString CAboutDialog::DfltLgal(const QString &sYear)
{
    return QStringLiteral("Copyright (C) %1 Tavrel Measurement Systems. All rights reserved.\n").arg(sYear)
           + QStringLiteral("    Warning: this program is protected by copyright law and international treaties. "
                            "Unauthorized reproduction or distribution of this program, or any portion of it, "
                            "may result in severe civil and criminal penalties.");
}

// The control number becomes the object name. Plain text format keeps angle brackets in a caller's
// text from being read as markup.
static QLabel *AboutLabel(QWidget *pDlg, int nId, const QString &sText, const QRect &rc)
{
    auto *p = new QLabel(sText, pDlg);
    p->setObjectName(QString::number(nId));
    p->setTextFormat(Qt::PlainText);
    p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    p->setGeometry(rc);
    return p;
}

CAboutDialog::CAboutDialog() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("CAboutDialog"));
    setWindowTitle(QStringLiteral("About "));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QFont fnt(QStringLiteral("Verdana"));
    fnt.setPointSize(8);
    setFont(fnt);
    auto dlu = [&fnt](int x, int y, int w, int h) { return TvDluRect(fnt, x, y, w, h); };

    // In the template's order, which is also the tab order.
    m_pIcon = AboutLabel(this, 3006, QString(), dlu(10, 59, 20, 20));
    // QIcon may return a pixmap smaller than the size asked for, so the label takes its size from
    // the result.
    const QPixmap pixIcon = QIcon(QStringLiteral(":/TvAbout/AboutIcon.png")).pixmap(32, 32);
    m_pIcon->setPixmap(pixIcon);
    m_pIcon->resize(pixIcon.size());
    m_pVrsn = AboutLabel(this, 3001, QStringLiteral("Version"), dlu(52, 54, 127, 8));
    m_pTitl = AboutLabel(this, 3007, QStringLiteral("Applacation Name"), dlu(40, 42, 193, 15));
    m_pOK = new QPushButton(QStringLiteral("OK"), this);
    m_pOK->setObjectName(QStringLiteral("1"));
    m_pOK->setGeometry(dlu(183, 68, 50, 14));
    m_pOK->setDefault(true);
    connect(m_pOK, &QPushButton::clicked, this, &QDialog::accept);
    m_pLgal = AboutLabel(this, 3004, QStringLiteral("Disclaimer"), dlu(5, 171, 228, 52));
    m_pCmpy = AboutLabel(this, 3005, QStringLiteral("Company Info"), dlu(5, 96, 228, 68));
    for (QLabel *p : {m_pLgal, m_pCmpy}) {
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setWordWrap(true);
    }
    m_pLine2 = AboutLabel(this, 3002, QStringLiteral("Version"), dlu(52, 66, 127, 8));
    m_pLine3 = AboutLabel(this, 3003, QStringLiteral("Version"), dlu(52, 77, 127, 8));
    m_pLibVrsn = AboutLabel(this, 3000, QStringLiteral("Dialog Version"), dlu(91, 227, 142, 8));
    m_pLibVrsn->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_pLibVrsn->setEnabled(false);
    m_pBanr = AboutLabel(this, 3201, QString(), dlu(0, 0, 240, 40));
    const QPixmap pixBanr(QStringLiteral(":/TvAbout/Banner.png"));
    m_pBanr->setPixmap(pixBanr);
    // Sized in picture pixels: OnInitDialog() takes this width for the whole box, and Layo()
    // starts stacking at the lower edge.
    m_pBanr->setGeometry(0, 0, pixBanr.width(), pixBanr.height());
    m_pLinkCtl = new CLinkStatic(this);
    m_pLinkCtl->setObjectName(QStringLiteral("3008"));
    m_pLinkCtl->setText(QStringLiteral("Version"));
    m_pLinkCtl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pLinkCtl->setGeometry(dlu(52, 90, 127, 8));
    // Attach() measures the text set above and, as there is no target yet, takes the placeholder
    // as target until OnInitDialog() supplies one.
    m_pLinkCtl->Attach();

    resize(dlu(0, 0, 239, 239).size());
}

// The year goes into the built-in legal text and nowhere else, so a caller's own Lgal text later
// replaces it too.
void CAboutDialog::LoadDefaultTexts()
{
    QString sYear = DfltYear();
    if (m_pInfo && m_pInfo->Year && *m_pInfo->Year)
        sYear = TvText(m_pInfo->Year);
    m_sCmpy = DfltCmpy();
    m_sLgal = DfltLgal(sYear);
}

void CAboutDialog::OnInitDialog()
{
    if (m_bInit)
        return;
    m_bInit = true;
    LoadDefaultTexts();

    QFont fntTitl = m_pTitl->font();
    // The dialog font is set in points, where QFont::pixelSize() gives -1, so the real height
    // comes from QFontInfo: 12 pixels become 18.
    fntTitl.setPixelSize(TvMulDiv(QFontInfo(fntTitl).pixelSize(), 3, 2));
    m_pTitl->setFont(fntTitl);

    resize(m_pBanr->width(), height());
    Layo();

    if (const TvAboutInfo *p = m_pInfo) {
        m_bBeta = TvFlagByte(p->Beta);
        setWindowTitle(QStringLiteral("About %1").arg(TvText(p->Titl)));
        if (p->Lgal && *p->Lgal)
            m_sLgal = TvText(p->Lgal);
        if (p->Cmpy && *p->Cmpy)
            m_sCmpy = TvText(p->Cmpy);
        m_pLgal->setText(m_sLgal);
        m_pCmpy->setText(m_sCmpy);
        m_pTitl->setText(TvText(p->Titl));
        m_pVrsn->setText(TvText(p->Vrsn) + (m_bBeta ? QStringLiteral("  ** BETA ** ") : QString()));
        // The record holds an untyped pointer, which must really point to a QIcon; null leaves the
        // picture from the constructor.
        if (p->Icon) {
            const QPixmap pix = static_cast<const QIcon *>(p->Icon)->pixmap(32, 32);
            m_pIcon->setPixmap(pix);
            m_pIcon->resize(pix.size());
        }
        m_pLine2->setText(TvText(p->Line2));
        m_pLine3->setText(TvText(p->Line3));
        char szVrsn[256];
        void *hSelf = TvSelfModule();
        // If no version can be read, the placeholder text stays. The handle is closed after this
        // call because the version lookup uses it.
        if (hSelf && GetAppVersion(szVrsn, hSelf, sizeof szVrsn))
            m_pLibVrsn->setText(QStringLiteral("Tavrel About Version : ") + QString::fromUtf8(szVrsn));
        if (hSelf)
            dlclose(hSelf);
    }

    if (const TvAboutLink *p = m_pLink) {
        // The pointers are tested, not the lengths, so an empty text counts as given. Layo()
        // repeats this test, and the two must change together.
        if (p->Text && p->Trgt) {
            // The text goes first: setText() does not refit the link, but SetTarget() does,
            // measuring the text present at that moment.
            m_pLinkCtl->setText(TvText(p->Text));
            m_pLinkCtl->SetTarget(TvText(p->Trgt));
        } else {
            m_pLinkCtl->setText(QString());
            m_pLinkCtl->SetFitToText(true);
        }
    }
    if (m_bBeta)
        BetaColours();
    // A second pass is needed because the link may have changed its height, and the blocks below
    // hang on its lower edge.
    Layo();
    m_pOK->setFocus();
}

void CAboutDialog::BetaColours()
{
    // White on red throughout, the link included; the OK button keeps its own face.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 0, 0));
    pal.setColor(QPalette::WindowText, QColor(255, 255, 255));
    setPalette(pal);
    // The link has set WindowText in its own palette, so it would not inherit the dialog's white.
    m_pLinkCtl->SetOwnerColour(QColor(255, 255, 255));
}

int CAboutDialog::exec()
{
    // Set-up comes before centring because it settles the size. In an available area of 1920 by
    // 1040 at the origin, a box of 400 by 300 goes to 760, 370.
    OnInitDialog();
    if (const QScreen *pScrn = QGuiApplication::primaryScreen())
        move(pScrn->availableGeometry().center() - rect().center());
    return QDialog::exec();
}

void CAboutDialog::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    Layo();
}

// The first row below the widget, one more than QRect::bottom() gives: y 50 and height 20 make 70.
static int Bottom(const QWidget *p) { return p->y() + p->height(); }
static void Top(QWidget *p, int y) { p->move(p->x(), y); }

void CAboutDialog::Layo()
{
    // The resize() at the end can lead back here through resizeEvent(); the flag stops that inner
    // pass.
    if (m_bInLayo)
        return;
    m_bInLayo = true;
    // Client coordinates: the window frame and caption are the window manager's and not part of
    // the sums, so the box's client area is what is stacked.
    const QRect W = rect();
    // The legal block's left edge sets the margin on both sides, and a third of it is the gap: x
    // 12 in a box 360 wide gives L 12, g 4 and R 348.
    const int L = m_pLgal->x() - W.left();
    const int g = L / 3;
    const int R = W.left() + W.width() - L;

    const int y = Bottom(m_pBanr) + 2 * g;
    Top(m_pTitl, y);
    Top(m_pIcon, y + m_pTitl->height());
    Top(m_pVrsn, y + m_pTitl->height() + g);
    Top(m_pLine2, Bottom(m_pVrsn) + g);
    m_pOK->move(R - m_pOK->width(), m_pLine2->y());
    Top(m_pLine3, Bottom(m_pLine2) + g);
    QWidget *pLast = m_pLine3;

    if (!m_pLink) {
        m_pLinkCtl->hide();
    } else if (m_pLink->Text && m_pLink->Trgt) {
        // With a link line the OK button drops from the second line to the third.
        m_pOK->move(R - m_pOK->width(), m_pLine3->y());
        Top(m_pLinkCtl, Bottom(m_pLine3) + g);
        m_pLinkCtl->show();
        pLast = m_pLinkCtl;
    }

    m_pCmpy->setGeometry(m_pCmpy->x(), Bottom(pLast) + g, R - m_pCmpy->x(), m_pCmpy->height());
    m_pLgal->setGeometry(m_pLgal->x(), Bottom(m_pCmpy) + g, R - m_pLgal->x(), m_pLgal->height());
    m_pLibVrsn->move(R - m_pLibVrsn->width(), Bottom(m_pLgal) + g);

    // The sum does not use the current height, so another pass at the same width finds the same
    // value and the resizing settles.
    const int nH = Bottom(m_pLibVrsn) + g + (-W.top()) + g;
    if (nH != height())
        resize(width(), nH);
    m_bInLayo = false;
}
