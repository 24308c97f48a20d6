// The hyperlink control: attach rules, hover and underline modes, visited state, what a click
// may open, the error texts, the tooltip's area and fitting to the text.
#include "about/CLinkStatic.h"
#include "about/TvAboutUtil.h"
#include "tests/about/AboutTestUtil.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QUrl>

namespace {

// Records the boxes shown and the addresses handed to the desktop, which answers bOpen.
struct LinkSeams {
    QStringList texts, cptns;
    QList<QUrl> urls;
    // Read again at each open, so a test can change the answer between two clicks.
    bool bOpen = true;
    LinkSeams()
    {
        // Both hooks capture this, so the object must not move while they are set.
        TvAboutHookSet([this](const QString &t, const QString &c) { texts << t; cptns << c; },
                       [this](const QUrl &u) { urls << u; return bOpen; });
    }
    // Removes the hooks before the members they write to are destroyed.
    ~LinkSeams() { TvAboutHookSet({}, {}); }
};

// Delivers the event straight to the widget, without moving the real pointer. sendEvent returns
// after the handler has run, so the new state can be checked on the next line.
void Enter(QWidget *p)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(p, &e);
}

void Leave(QWidget *p)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(p, &e);
}

TEST(LinkStatic, AttachFillsTheEmptySide)
{
    struct Case { QString sText, sTrgt, sTextExp, sTrgtExp; };
    const Case cases[] = {
        {QString(), QStringLiteral("https://a.example"), QStringLiteral("https://a.example"),
         QStringLiteral("https://a.example")},
        {QStringLiteral("Site"), QString(), QStringLiteral("Site"), QStringLiteral("Site")},
        {QStringLiteral("Site"), QStringLiteral("https://a.example"), QStringLiteral("Site"),
         QStringLiteral("https://a.example")},
    };
    for (const Case &c : cases) {
        QWidget w;
        // Declared after its parent, the link is destroyed first and detaches itself; in the
        // reverse order the parent would delete an object on the stack.
        CLinkStatic l(&w);
        l.setText(c.sText);
        l.SetTarget(c.sTrgt);
        // Text and target are set before this call, which fills whichever of the two is empty from
        // the other.
        l.Attach();
        EXPECT_EQ(l.text(), c.sTextExp);
        EXPECT_EQ(l.Target(), c.sTrgtExp);
        EXPECT_EQ(l.TextColour(), QColor(0, 0, 238));
        EXPECT_EQ(l.cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST(LinkStatic, HoverByUnderlineMode)
{
    // Underlined while hovered, after leaving: mode -1 only while hovered, 1 always, 0 never.
    struct Case { int nMode; bool bUndrIn, bUndrOut; };
    // Mode -1 gives underline on entering and none after leaving, while modes 1 and 0 don't react
    // to the pointer at all.
    const Case cases[] = {{-1, true, false}, {1, true, true}, {0, false, false}};
    for (const Case &c : cases) {
        QWidget w;
        CLinkStatic l(&w);
        l.setText(QStringLiteral("Site"));
        l.Attach();
        l.SetUnderlineMode(c.nMode);
        // Checked before any hover, where only mode 1 may be underlined.
        EXPECT_EQ(l.font().underline(), c.nMode == 1) << c.nMode;
        Enter(&l);
        EXPECT_TRUE(l.Hovering());
        EXPECT_EQ(l.font().underline(), c.bUndrIn) << c.nMode;
        EXPECT_EQ(l.TextColour(), QColor(255, 0, 0));
        // The label's text is drawn with this palette role, so the colour has to reach it and not
        // just the getter.
        EXPECT_EQ(l.palette().color(QPalette::WindowText), QColor(255, 0, 0));
        Leave(&l);
        EXPECT_FALSE(l.Hovering());
        EXPECT_EQ(l.font().underline(), c.bUndrOut) << c.nMode;
        EXPECT_EQ(l.TextColour(), QColor(0, 0, 238));
    }
}

TEST(LinkStatic, ClickMarksVisitedAndAFailedOpenClearsIt)
{
    LinkSeams seams;
    QWidget w;
    CLinkStatic l(&w);
    l.setText(QStringLiteral("Site"));
    l.SetTarget(QStringLiteral("https://www.tavrel.example/x"));
    l.Attach();
    // Puts the link in the hover state first, so that the check after the click proves the click
    // ended it.
    Enter(&l);
    QTest::mouseClick(&l, Qt::LeftButton, {}, QPoint(2, 2));
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(seams.urls.size(), 1);
    EXPECT_EQ(seams.urls[0], QUrl(QStringLiteral("https://www.tavrel.example/x")));
    EXPECT_TRUE(l.Visited());
    EXPECT_FALSE(l.Hovering());
    EXPECT_EQ(l.TextColour(), QColor(85, 26, 139));
    EXPECT_TRUE(seams.texts.isEmpty());

    seams.bOpen = false;
    // Starts from the visited state left by the first click, so a failed open has to take that
    // state back and not merely leave it unset.
    l.Click();
    EXPECT_FALSE(l.Visited());
    EXPECT_EQ(l.TextColour(), QColor(0, 0, 238));
    EXPECT_EQ(seams.texts, QStringList{QStringLiteral(
                               "Unable to open hyperlink:\n\nThere is no application associated\n"
                               "with the given filename extension.")});
    EXPECT_EQ(seams.cptns, QStringList{QStringLiteral("TvAbout")});
}

TEST(LinkStatic, OnlyWebAndMailAddressesAreOpened)
{
    // Anything else is refused before the desktop sees it: a target never runs a command.
    struct Case { const char *pTrgt; int nExp; const char *pUrl; };
    const Case cases[] = {
        {"https://www.tavrel.example", CLinkStatic::OpenOk, "https://www.tavrel.example"},
        {"http://www.tavrel.example/a b", CLinkStatic::OpenOk, "http://www.tavrel.example/a%20b"},
        {"www.tavrel.example", CLinkStatic::OpenOk, "http://www.tavrel.example"},
        {"mailto:support@tavrel.example", CLinkStatic::OpenOk, "mailto:support@tavrel.example"},
        {"file:///etc/passwd", CLinkStatic::OpenDenied, nullptr},
        {"/usr/bin/xterm", CLinkStatic::OpenDenied, nullptr},
        {"javascript:alert(1)", CLinkStatic::OpenDenied, nullptr},
        {"smb://host/share", CLinkStatic::OpenDenied, nullptr},
        {"  ", CLinkStatic::OpenNotFound, nullptr},
        {"", CLinkStatic::OpenNotFound, nullptr},
    };
    for (const Case &c : cases) {
        // A fresh recorder for each case keeps addresses from an earlier case out of the count.
        LinkSeams seams;
        EXPECT_EQ(CLinkStatic::OpenTarget(QString::fromUtf8(c.pTrgt)), c.nExp) << c.pTrgt;
        if (c.pUrl) {
            ASSERT_EQ(seams.urls.size(), 1) << c.pTrgt;
            // The fully encoded form is compared because the default text form of a QUrl may show
            // %20 as a plain space.
            EXPECT_EQ(seams.urls[0].toString(QUrl::FullyEncoded), QLatin1String(c.pUrl)) << c.pTrgt;
        } else {
            // The code returned is not enough: a refused target must also never have reached the
            // desktop hook.
            EXPECT_TRUE(seams.urls.isEmpty()) << c.pTrgt;
        }
    }
}

TEST(LinkStatic, OpenErrorTexts)
{
    struct Case { int nCode; const char *pText; };
    // Line breaks and the trailing blank are part of the expected texts. Codes without a text of
    // their own, such as 33 and -4, get the general one with the number in it.
    const Case cases[] = {
        {0, "The operating system is out\nof memory or resources."},
        {2, "The specified file was not found."},
        {5, "The operating system denied\naccess to the specified file."},
        {26, "A sharing violation occurred. "},
        {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
        {32, "The specified dynamic-link library was not found."},
        {33, "Unknown Error (33) occurred."},
        {-4, "Unknown Error (-4) occurred."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CLinkStatic::OpenErrorText(c.nCode), QString::fromUtf8(c.pText)) << c.nCode;
}

TEST(LinkStatic, TooltipOnlyOverTheAreaAtAttach)
{
    QWidget w;
    w.resize(600, 200);
    CLinkStatic l(&w);
    l.setText(QStringLiteral("ab"));
    // The area has to be set before Attach, which fits the control and fixes the tooltip's area.
    l.setGeometry(10, 10, 100, 20);
    l.Attach();
    const QRect rcTip = l.TipRect();
    // A longer text widens the control; the tooltip keeps its first area.
    l.setText(QStringLiteral("a much longer link text than before"));
    l.SetTarget(QStringLiteral("https://www.tavrel.example"));
    // Makes sure the control really grew; otherwise an unchanged tooltip area would prove nothing.
    EXPECT_GT(l.width(), rcTip.width());
    EXPECT_EQ(l.TipRect(), rcTip);
    w.show();
    // The tooltip is shared by the whole application, so one left from elsewhere would spoil the
    // check for an empty text.
    QToolTip::hideText();

    // Five pixels beyond the right edge of the first area, at a height where only the horizontal
    // position matters.
    const QPoint ptOut(rcTip.right() + 5, 2);
    QHelpEvent eOut(QEvent::ToolTip, ptOut, l.mapToGlobal(ptOut));
    QApplication::sendEvent(&l, &eOut);
    EXPECT_EQ(QToolTip::text(), QString());
    // Tried after the outside point, because a tooltip shown here first would still be up for the
    // empty check.
    const QPoint ptIn(2, 2);
    QHelpEvent eIn(QEvent::ToolTip, ptIn, l.mapToGlobal(ptIn));
    QApplication::sendEvent(&l, &eIn);
    // The tooltip carries the target, not the link's visible text.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("https://www.tavrel.example"));
    QToolTip::hideText();
}

TEST(LinkStatic, FitToTextKeepsTheAlignedEdge)
{
    struct Case { Qt::Alignment a; const char *pKept; };
    const Case cases[] = {{Qt::AlignLeft | Qt::AlignTop, "left"},
                          {Qt::AlignRight | Qt::AlignTop, "right"},
                          {Qt::AlignHCenter | Qt::AlignVCenter, "centre"}};
    for (const Case &c : cases) {
        QWidget w;
        CLinkStatic l(&w);
        l.setText(QStringLiteral("abc"));
        l.setAlignment(c.a);
        const QRect rcOld(100, 50, 200, 40);
        l.setGeometry(rcOld);
        l.Attach();
        QFont fnt = l.font();
        // The expected size is measured with the underlined font, even though the link is not
        // underlined until the pointer enters.
        fnt.setUnderline(true);
        const QSize sz = QFontMetrics(fnt).size(Qt::TextSingleLine, QStringLiteral("abc"));
        EXPECT_EQ(l.size(), sz) << c.pKept;
        const QString sKept = QLatin1String(c.pKept);
        if (sKept == QLatin1String("left")) {
            EXPECT_EQ(l.pos(), rcOld.topLeft());
        } else if (sKept == QLatin1String("right")) {
            // The old right edge was 100 + 200 = 300 and stays put while the left edge moves in.
            EXPECT_EQ(l.x() + l.width(), 300);
            EXPECT_EQ(l.y(), 50);
        } else {
            // Half of the spare room goes on each side: a text 40 wide would start at 100 + (200 -
            // 40) / 2 = 180.
            EXPECT_EQ(l.x(), 100 + (200 - sz.width()) / 2);
            EXPECT_EQ(l.y(), 50 + (40 - sz.height()) / 2);
        }
        // Fitting switched off leaves the size as it is.
        l.SetFitToText(false);
        // A much longer text would need more width, so an unchanged size shows that fitting is
        // really off.
        l.setText(QStringLiteral("abcdefghijklmnop"));
        l.SetTarget(QStringLiteral("https://x.example"));
        EXPECT_EQ(l.size(), sz) << c.pKept;
    }
}

} // namespace
