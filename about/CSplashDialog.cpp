/*
 * Shows a splash window that paints its own background, picture and texts. exec() first runs
 * OnInitDialog(), which reads the record, picks the normal or beta behaviour, starts the timer and
 * grows the window to the picture. A normal splash ends through timerEvent() or mousePressEvent(),
 * a beta one through its buttons. PictRect(), TitlRect() and LowrRect() work out the places afresh
 * at each paint, from the window size, the buttons and m_pInfo, so the record must outlive exec().
 */
#include "about/CSplashDialog.h"

#include "about/TvAboutUtil.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

static const QString BetaText =
    QStringLiteral("This is a Beta version of this program. Not for production use and without warranty.\n");

CSplashDialog::CSplashDialog() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("CSplashDialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    QFont fnt(QStringLiteral("Verdana"));
    fnt.setPointSize(10);
    setFont(fnt);
    auto dlu = [&fnt](int x, int y, int w, int h) { return TvDluRect(fnt, x, y, w, h); };

    m_pPict = new QLabel(this);
    m_pPict->setObjectName(QStringLiteral("3100"));
    m_pPict->setGeometry(dlu(0, 0, 160, 120));
    // This label stays hidden; the visible picture is drawn by paintEvent().
    m_pPict->hide();
    m_pOK = new QPushButton(QStringLiteral("OK"), this);
    m_pOK->setObjectName(QStringLiteral("1"));
    m_pOK->setGeometry(dlu(11, 98, 34, 14));
    m_pOK->setDefault(true);
    connect(m_pOK, &QPushButton::clicked, this, &QDialog::accept);
    m_pCncl = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCncl->setObjectName(QStringLiteral("2"));
    m_pCncl->setGeometry(dlu(55, 98, 34, 14));
    connect(m_pCncl, &QPushButton::clicked, this, &CSplashDialog::reject);

    resize(dlu(0, 0, 160, 120).size());
    // Centred at the starting size; FitToPicture() later grows the window about this same centre.
    if (const QScreen *pScrn = QGuiApplication::primaryScreen())
        move(pScrn->availableGeometry().center() - rect().center());
}

void CSplashDialog::OnInitDialog()
{
    if (m_bInit)
        return;
    m_bInit = true;
    // Remembering the size lets resizeEvent() skip a first event that brings no change, so the
    // buttons keep their starting places.
    m_szPlaced = size();
    if (const TvSplashInfo *p = m_pInfo) {
        m_bBeta = TvFlagByte(p->Beta);
        if (p->Pict)
            m_pict = *static_cast<const QPixmap *>(p->Pict);
    }
    if (m_pict.isNull())
        m_pict = QPixmap(QStringLiteral(":/TvAbout/Splash.png"));

    m_pOK->setVisible(m_bBeta);
    m_pCncl->setVisible(m_bBeta);
    // The beta period closes nothing, since timerEvent() accepts just for a normal splash.
    m_nTimerPrd = m_bBeta ? 400 : 3000;
    m_sLowr = m_bBeta ? BetaText : QString();

    m_sTitl.clear();
    if (const TvSplashInfo *p = m_pInfo) {
        if (p->Titl)
            m_sTitl = TvText(p->Titl);
        if (p->Vrsn)
            m_sLowr += QStringLiteral("Version: %1").arg(TvText(p->Vrsn));
        const uint32_t c = p->BackClr;
        // Red is in the lowest byte: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
        m_clrBack = QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
    } else {
        m_clrBack = QColor(0, 0, 0);
        m_sTitl = QStringLiteral("Error No Data");
    }

    // A coarse timer may fire 5 % early; the splash must stay its full time.
    m_nTimer = s_bTimerFail ? 0 : startTimer(m_nTimerPrd, Qt::PreciseTimer);
    // Without a timer the splash is not opened: m_bEnded makes exec() return the Accepted result
    // set here.
    if (m_nTimer == 0) {
        TvMsgBox(this, QStringLiteral("could not Start Splash Timmer"), QStringLiteral("Tavrel"), false);
        setResult(QDialog::Accepted);
        m_bEnded = true;
        return;
    }
    FitToPicture();
}

void CSplashDialog::FitToPicture()
{
    if (m_pict.isNull())
        return;
    m_pPict->setPixmap(m_pict);
    m_pPict->resize(m_pict.size());
    const int nW = qMax(width(), m_pict.width());
    const int nH = qMax(height(), m_pict.height());
    if (nW == width() && nH == height())
        return;
    // Grow about the window's centre.
    const QRect g = geometry();
    // Left plus left plus width avoids QRect::right(), which is one pixel short. A window at x
    // 100, 200 wide, has its centre at 200; grown to 300 it starts at 50.
    const int cx = (g.left() + g.left() + g.width()) / 2;
    const int cy = (g.top() + g.top() + g.height()) / 2;
    setGeometry(cx - nW / 2, cy - nH / 2, nW, nH);
    // Called directly because a window not yet shown gets its resize event later.
    ButnPlace();
}

int CSplashDialog::exec()
{
    OnInitDialog();
    if (m_bEnded)
        return result();
    return QDialog::exec();
}

void CSplashDialog::reject()
{
    // Cancel and Esc end only a beta splash.
    if (m_bBeta)
        QDialog::reject();
}

void CSplashDialog::timerEvent(QTimerEvent *e)
{
    if (m_nTimer != 0 && e->timerId() == m_nTimer && !m_bBeta)
        accept();
    QDialog::timerEvent(e);
}

void CSplashDialog::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && !m_bBeta) {
        accept();
        return;
    }
    QDialog::mousePressEvent(e);
}

void CSplashDialog::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    if (m_bInit && size() != m_szPlaced)
        ButnPlace();
}

void CSplashDialog::ButnPlace()
{
    m_szPlaced = size();
    const int w = m_pOK->width(), h = m_pOK->height();
    // Half a button height serves as margin and gap. Buttons 50 by 20 in a window 200 high stand
    // at y 170, OK at x 10 and Cancel at x 70.
    const int y = height() - h - h / 2;
    m_pOK->setGeometry(h / 2, y, w, h);
    m_pCncl->setGeometry(w + 2 * (h / 2), y, w, h);
}

QRect CSplashDialog::PictRect() const
{
    const int Wc = width(), Hc = height();
    const int Wp = m_pict.width(), Hp = m_pict.height();
    // A null picture has no size; stopping here avoids a division by zero below.
    if (Wp <= 0 || Hp <= 0)
        return QRect();
    // The direction with more spare pixels is left partly uncovered. A 200 by 200 picture in a 400
    // by 300 window is scaled to 300 by 300 and set against the right edge; in the other branch it
    // sits at the bottom.
    if (Wc - Wp > Hc - Hp) {
        const int w = TvMulDiv(Wp, Hc, Hp);
        return QRect(Wc - w, 0, w, Hc);
    }
    const int h = TvMulDiv(Hp, Wc, Wp);
    return QRect(0, Hc - h, Wc, h);
}

QRect CSplashDialog::TitlRect() const
{
    // Without a record there are no percentages; the error title goes near the top left.
    const int nTop = m_pInfo ? m_pInfo->TitlTop : 10;
    const int nLeft = m_pInfo ? m_pInfo->TitlLeft : 10;
    // Percentages of the client area: 25 from the left in a width of 400 gives x 100.
    const QPoint pt(TvMulDiv(width(), nLeft, 100), TvMulDiv(height(), nTop, 100));
    return QRect(pt, QFontMetrics(font()).size(Qt::TextSingleLine, m_sTitl));
}

QRect CSplashDialog::LowrRect() const
{
    const int Hc = height();
    const int nLeft = m_pCncl->height() / 2;
    // The division comes first and drops the remainder, so heights 300 and 310 both give 137.
    const int nTop = 9 * (Hc / 20) + 2;
    // The corner points are inclusive, hence the two -1. The buttons bound the text even when they
    // are hidden.
    return QRect(QPoint(nLeft, nTop), QPoint(m_pCncl->x() + m_pCncl->width() - 1, m_pCncl->y() - 1));
}

void CSplashDialog::paintEvent(QPaintEvent *)
{
    QPainter pnt(this);
    // The whole area is filled first because the picture may leave a strip uncovered.
    pnt.fillRect(rect(), m_clrBack);
    if (!m_pict.isNull()) {
        m_pPict->setPixmap(m_pict);
        pnt.drawPixmap(PictRect(), m_pict);
    }
    pnt.setPen(QColor(255, 255, 255));
    pnt.drawText(TitlRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_sTitl);
    // The beta text wraps because the warning is long; a normal splash has one centred line, still
    // in the title's white.
    if (m_bBeta) {
        pnt.setPen(QColor(255, 0, 0));
        pnt.drawText(LowrRect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_sLowr);
    } else {
        pnt.drawText(LowrRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_sLowr);
    }
}
