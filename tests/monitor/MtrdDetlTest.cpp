#include "MonrTestEnv.h"
#include "MtrdDetl.h"
#include "frmAcma.h"
#include "frmCkAl.h"
#include "frmMtrd.h"
#include "frmPvin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {
QString Text(QWidget *w, const QString &sName)
{
    if (auto *p = w->findChild<QLabel *>(sName))
        return p->text();
    auto *p = Ctl<QLineEdit>(w, sName);
    return p ? p->text() : QString();
}

bool Shown(QWidget *w, const QString &sName)
{
    QWidget *p = Ctl<QWidget>(w, sName);
    return p && p->isVisibleTo(w);
}

void CloseAll(QWidget *w)
{
    w->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class DetlForm : public MonrTest {
protected:
    void SetUp() override
    {
        MonrTest::SetUp();
        MainOpen();
        MtrdDetlFormReg();
        CkAlFormReg();
    }
};
} // namespace

TEST_F(DetlForm, ProcessInputRowsFollowTheMeterKind)
{
    struct Case {
        int32_t nFirm;
        int16_t nClss, nGrup;
        QStringList aLabl;
        int nBit3Row;
    };
    const Case cases[] = {
        {0x204, ClssLinr, 0, {"Temperature", "Pressure"}, -1},
        {0x207, ClssUs, 2, {"Temperature", "Pressure", "Differential pressure", "Density", "Water content"}, 3},
        {0x204, ClssLinr, 2, {"Temperature", "Pressure", "Density", "Water content"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.aLabl.join(",").toStdString());
        PjctOf(1756, 164, c.nFirm);
        MetrKind(1, c.nClss, c.nGrup, QStringLiteral("FT-1"));
        OnlnData[0].Vald = -1;
        auto *w = qobject_cast<frmPvin *>(FormOpen(FormName::frmPvin));
        ASSERT_NE(w, nullptr);
        QStringList a;
        for (int i = 0; i < 5; ++i)
            if (Shown(w, QStringLiteral("lblPvbl(%1)").arg(i)))
                a << Text(w, QStringLiteral("lblPvbl(%1)").arg(i));
        EXPECT_EQ(a, c.aLabl);
        if (c.nClss & ClssUs) {
            EXPECT_EQ(Text(w, "lblUnit(2)"), "(hw)");
        }
        if (c.nBit3Row >= 0) {
            Click(Ctl<QCheckBox>(w, QStringLiteral("chkCalb(%1)").arg(c.nBit3Row)));
            EXPECT_EQ(w->WorkWord(), 0x08u);
            EXPECT_EQ(Ctl<QPushButton>(w, "cmdClos")->text(), "&Reset");
            Click(Ctl<QCheckBox>(w, QStringLiteral("chkCalb(%1)").arg(c.nBit3Row)));
            EXPECT_EQ(Ctl<QPushButton>(w, "cmdClos")->text(), "&Close");
            EXPECT_FALSE(Ctl<QPushButton>(w, "cmdAply")->isEnabled());
        }
        CloseAll(w);
    }
}

TEST_F(DetlForm, RawTemperatureFollowsThePlatform)
{
    for (const auto &[nCode1, nCode2, sWant] : {std::tuple{1746, 81, "-10"}, std::tuple{1756, 161, "65526"}}) {
        PjctOf(int16_t(nCode1), int16_t(nCode2), 0x207);
        MetrKind(1, 0, 0, QStringLiteral("FT-1"));
        MetrOnln[0].Iscl[0].RawFmat = 0;
        OnlnData[0].Vald = -1;
        OnlnData[0].PinpRaw[0] = 0x0000FFF6;
        auto *w = FormOpen(FormName::frmPvin);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(Text(w, "txtPvin(0)"), QLatin1String(sWant));
        CloseAll(w);
    }
}

TEST_F(DetlForm, AccumulatorRowsAndResettables)
{
    PjctOf(1756, 161, 0x207);
    MetrKind(1, 0, 0, QStringLiteral("FT-1"));
    MetrOnln[0].RaslSlct = {0, 0, 0, 0};
    MetrKind(2, 0, 6, QStringLiteral("FT-2"));
    MetrOnln[1].RaslSlct = {4, 0, 3, 0};
    OnlnData[1].Vald = -1;
    OnlnData[1].Acum[3] = {4000000000u, 0.125f};
    auto *w = qobject_cast<frmAcma *>(FormOpen(FormName::frmAcma));
    ASSERT_NE(w, nullptr);
    const auto Labls = [w] {
        QStringList a;
        for (const frmAcma::Item &r : w->Rows())
            a << r.Labl.section(u' ', 0, r.Rset ? 1 : 0);
        return a;
    };
    EXPECT_EQ(Labls(), (QStringList{"Gross", "Net", "Energy", "Mass"}));
    EXPECT_FALSE(Shown(w, "cmdAply"));
    EXPECT_FALSE(Shown(w, "pnlStrm"));
    MetrSlct(2, false);
    w->Form_Rfsh(false);
    EXPECT_EQ(Labls(), (QStringList{"Gross", "Gross", "Net", "Mass", "Water", "(1) Gross", "(3) Net"}));
    EXPECT_TRUE(Shown(w, "cmdAply"));
    EXPECT_EQ(Text(w, "txtTotl(0)"), "4000000000");
    EXPECT_EQ(Text(w, "txtRsdu(0)"), "0.1250000");
    CloseAll(w);
}

TEST_F(DetlForm, ValueWindowsFollowTheMeter)
{
    PjctOf(1756, 164, 0x205);
    MetrKind(1, 0, 4, QStringLiteral("FT-1"));
    MetrKind(2, 0, 2, QStringLiteral("FT-2"));
    MetrKind(3, 0, 5, QStringLiteral("FT-3"));
    for (int m = 1; m <= 3; ++m)
        OnlnData[m - 1].Vald = -1;
    OnlnData[0].CurrPuls = 3000000000u;
    auto *f = qobject_cast<frmFlow *>(FormOpen(FormName::frmFlow));
    ASSERT_NE(f, nullptr);
    QStringList a;
    for (int i = 0; i < f->RowCount(); ++i)
        a << Text(f, QStringLiteral("lblRate(%1)").arg(i));
    EXPECT_EQ(a, (QStringList{"Gross (m3/h)", "Gross clean oil (m3/h)", "Net (m3/h)", "Mass (kg/h)", "Water (m3/h)"}));
    const int n = f->LayoCount();
    f->Form_Rfsh(false);
    EXPECT_EQ(f->LayoCount(), n);
    auto *p = FormOpen(FormName::frmPuls);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Text(p, "txtPlsC"), "3000000000");

    const auto Rows = [](QWidget *w) {
        QStringList r;
        for (const char *s : {"Alfa", "CtlC", "CplA", "CplB", "CplF", "CplC", "CtpC", "CswF"})
            if (Shown(w, QStringLiteral("pnl%1").arg(QLatin1String(s))))
                r << QLatin1String(s);
        return r;
    };
    auto *v = FormOpen(FormName::frmCtpw);
    ASSERT_NE(v, nullptr);
    MetrSlct(2, false);
    FormCall(v, "Form_Rfsh", 0);
    EXPECT_EQ(Rows(v), (QStringList{"Alfa", "CtlC", "CplF", "CplC", "CtpC", "CswF"}));
    MetrSlct(3, false);
    FormCall(v, "Form_Rfsh", 0);
    EXPECT_EQ(Rows(v), (QStringList{"CtlC", "CplA", "CplB", "CplF", "CplC", "CtpC", "CswF"}));
    FirmVrsn = 0x204;
    FormCall(v, "Form_Rfsh", 0);
    EXPECT_EQ(Rows(v), (QStringList{"CtlC", "CplA", "CplB", "CplF", "CplC", "CswF"}));
}

TEST_F(DetlForm, ChecksumGridBeforeAnyConnection)
{
    PjctOf(1746, 41, 0x206);
    auto *w = qobject_cast<frmCkAl *>(FormOpen(FormName::frmCkAl));
    ASSERT_NE(w, nullptr);
    auto *g = Ctl<QTableWidget>(w, "grdCkAl");
    EXPECT_EQ(g->rowCount(), 6);
    EXPECT_EQ(g->item(1, 0)->text(), "Site");
    EXPECT_EQ(g->item(5, 0)->text(), "Meter 4");
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c <= 16; ++c)
            EXPECT_TRUE(g->item(r, c)->text().isEmpty());
    EXPECT_FALSE(Ctl<QPushButton>(w, "cmdCler")->isEnabled());
    EXPECT_EQ(w->SiteDesc()[8], "[reserved]");
    EXPECT_EQ(w->SiteDesc()[9], "[reserved]");
    EXPECT_EQ(w->MetrDesc()[4], "[reserved]");
    g->setCurrentCell(4, 13);
    EXPECT_EQ(Text(w, "lblNote"), "Meter archive detail, hourly");
    EXPECT_FALSE(g->item(0, 3)->flags() & Qt::ItemIsSelectable);
}
