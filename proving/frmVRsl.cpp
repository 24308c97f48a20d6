/*
 * Builds and refreshes four windows that show the results of a prove: a report, the process input,
 * the pulse counts and the calculations. They share one base class, which supplies the Close
 * button, the rows of cells, the fitting of column widths and the unload step, and they take their
 * figures from the global PrvgData. Each constructor makes its widgets first, then runs FormInit,
 * a full Form_Rfsh(true) and FormPlace. A refresh with true also sets captions, units and the
 * visible rows and columns, while one with false rewrites just the changing values and relies on
 * an earlier full refresh. The report view hands its own refreshes on to the other three.
 */
#include "proving/frmVRsl.h"

#include "forms/CtrlFit.h"
#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "link/PrvgRead.h"
#include "model/ApplGlob.h"
#include "model/LinkState.h"
#include "model/MsysInfo.h"
#include "platform/MsgBox.h"
#include "proving/PrntPrvg.h"
#include "proving/PrvgLogc.h"
#include "proving/PrvgView.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// Widths and gaps in the column tables are divided by this to get pixels, so 1020 becomes 68 and
// 360 becomes 24. The division is on integers and drops any remainder.
constexpr int Twip = 15;

// A display box of the report view: grey and read-only.
QLineEdit *BoxMake(QWidget *pPrnt, const QString &sName)
{
    auto *p = CtrlMake<QLineEdit>(pPrnt, sName);
    p->setReadOnly(true);
    // A read-only line edit would still take the focus by default. Without this, Tab would stop at
    // every box of the report before reaching the buttons.
    p->setFocusPolicy(Qt::NoFocus);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Base, WinColr(0xE0E0E0));
    p->setPalette(pal);
    p->setMinimumWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMMMMMMMM")));
    return p;
}

// Room for a text of up to nChrs characters as the module sends it (names, identification).
void BoxChrs(QLineEdit *p, int nChrs)
{
    // The sample is a run of the letter n, a glyph of middling width, so the room is an estimate
    // for ordinary text and not for a name in wide capitals. A count of 0, the default in the
    // report's Pair, passes an empty sample.
    BoxFit(p, {QString(nChrs, QLatin1Char('n'))});
}

// The shown run rows: the runs per prove, at most the eight the records hold.
int RunRows() { return PrvgRunsTotl(PrvgData); }

} // namespace

// ---- Common -------------------------------------------------------------------------------------

void PrvgCellRow::ColmShow(size_t c, bool bShow) const
{
    // An index past the end of the row is ignored, so rows with fewer cells can be passed the same
    // column number. The gap goes with its cell, because otherwise a hidden column would leave a
    // blank strip between its neighbours.
    if (c < Cell.size()) {
        Cell[c]->setVisible(bShow);
        Gap[c]->setVisible(bShow);
    }
}

// The base makes the Close button but no layout. Each derived constructor has to put cmdClos into
// its own layout, or the button stays unplaced at the window's corner.
frmVRslBase::frmVRslBase(const char *pName, const char *pCptn, int nView, QWidget *pParent)
    : QWidget(pParent), m_nView(nView)
{
    setObjectName(QLatin1String(pName));
    setWindowTitle(QLatin1String(pCptn));
    cmdClos = CtrlMake<QPushButton>(this, QStringLiteral("cmdClos"), QStringLiteral("Cl&ose"));
    connect(cmdClos, &QPushButton::clicked, this, &QWidget::close);
    FormActvBind(this, [this] { FormActv(); });
}

void frmVRslBase::FormActv()
{
    // The first activation only: the focus goes to Close.
    if (!m_bActvOnce) {
        // Later activations leave the focus where the user put it. closeEvent clears the flag, so
        // a window that is shown again after closing starts on the Close button once more.
        m_bActvOnce = true;
        cmdClos->setFocus();
    }
}

void frmVRslBase::closeEvent(QCloseEvent *e)
{
    // The flag is set before FormUnld runs, so a second close event, even one raised from inside
    // FormUnld, does not unload twice. The event still goes on to QWidget in both cases.
    if (!m_bClsd) {
        m_bClsd = true;
        m_bActvOnce = false;
        FormUnld();
    }
    QWidget::closeEvent(e);
}

void frmVRslBase::FormFit()
{
    // Inner layouts first, so that the window takes the size of what is shown now.
    const QList<QWidget *> aChld = findChildren<QWidget *>();
    // findChildren lists a widget ahead of its own descendants, so walking the list backwards
    // reaches the innermost layouts first. An outer layout activated too early would compute its
    // size from inner hints that still count rows or columns just hidden.
    for (auto it = aChld.crbegin(); it != aChld.crend(); ++it)
        if ((*it)->layout())
            (*it)->layout()->activate();
    if (layout())
        layout()->activate();
    // This has to come last, since it takes the size hint that the layouts above have just brought
    // up to date.
    adjustSize();
}

// The rows passed in must come from the same column list, because the first row alone supplies the
// font, the starting width and the column count for all of them. An empty row list or a column out
// of range changes nothing.
void frmVRslBase::ColmFit(const std::vector<const PrvgCellRow *> &aRow, size_t c, const QStringList &aText)
{
    // A column is as wide as the widest text it may show, in every row alike.
    if (aRow.empty() || c >= aRow.front()->Cell.size())
        return;
    const QFontMetrics fm = aRow.front()->Cell[c]->fontMetrics();
    // Starting from the present width means that a call can widen a column but not narrow it.
    // Several calls for one column therefore add up to the widest text of them all, which the
    // process input view uses for its density column.
    int w = aRow.front()->Cell[c]->width();
    for (const QString &t : aText)
        w = std::max(w, fm.horizontalAdvance(t) + 8);
    for (const PrvgCellRow *r : aRow)
        if (c < r->Cell.size())
            r->Cell[c]->setFixedWidth(w);
}

std::vector<const PrvgCellRow *> frmVRslBase::RowsAll(const PrvgCellRow &a, const PrvgCellRow *b,
                                                      const std::array<PrvgCellRow, 9> &aRow)
{
    // The result holds pointers to the caller's rows, not copies, so it must not outlive them. The
    // caption row goes in first because ColmFit measures with the front row.
    std::vector<const PrvgCellRow *> v{&a};
    if (b)
        v.push_back(b);
    for (const PrvgCellRow &r : aRow)
        v.push_back(&r);
    return v;
}

std::array<PrvgCellRow, 9> frmVRslBase::RowsMake(QWidget *pPrnt, QBoxLayout *l, const std::vector<PrvgColm> &aColm)
{
    // Runs 1 to 8, then the average a little apart; the first column is the run's label.
    std::array<PrvgCellRow, 9> a;
    // A row's index here is also its index in PrvgData.Run: 1 to 8 are the runs and 0 is the
    // average. The average is made last so that the layout puts it at the bottom, but it stays at
    // index 0 of the array, and the refresh loops depend on that.
    for (int r = 1; r <= 8; ++r) {
        a[size_t(r)] = RowMake(pPrnt, CtrlIndx(QStringLiteral("pnlRDta"), r), aColm, QString::number(r), false);
        l->addWidget(a[size_t(r)].Row);
    }
    // 120 / 15 gives 8 pixels between run 8 and the average. The space belongs to the layout and
    // not to a row, so it remains when run rows are hidden.
    l->addSpacing(120 / Twip);
    a[0] = RowMake(pPrnt, CtrlIndx(QStringLiteral("pnlRDta"), 0), aColm, QStringLiteral("0"), false);
    l->addWidget(a[0].Row);
    for (int r = 0; r <= 8; ++r) {
        // Column 0 is a label, not a value, so the sunken frame and right alignment that RowMake
        // gave it are undone. No refresh writes to this column, which is why its text can be set
        // once here.
        QLabel *p = a[size_t(r)].Cell[0];
        p->setText(r == 0 ? QStringLiteral("AVG") : QString::number(r));
        p->setFrameShape(QFrame::NoFrame);
        p->setAlignment(Qt::AlignCenter);
    }
    return a;
}

// Builds one line of the table as cell, gap, cell, gap, so that Cell[c] and Gap[c] belong to the
// same column in captions and data rows alike. With an index the object names take the form
// dspDens(3); an empty index leaves the plain name, as the caption rows use it.
PrvgCellRow frmVRslBase::RowMake(QWidget *pPrnt, const QString &sName, const std::vector<PrvgColm> &aColm,
                                 const QString &sIndx, bool bCptn)
{
    PrvgCellRow r;
    r.Row = CtrlMake<QWidget>(pPrnt, sName);
    auto *l = new QHBoxLayout(r.Row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const PrvgColm &c : aColm) {
        QLabel *p = CtrlMake<QLabel>(r.Row, sIndx.isEmpty() ? c.Name : c.Name + QLatin1Char('(') + sIndx + QLatin1Char(')'),
                             QString());
        // The nominal width is a minimum: if the font needs more for a signed number with four
        // decimals, the cell grows to that plus 4 pixels.
        const int w = std::max(c.Wdth / Twip, p->fontMetrics().horizontalAdvance(QStringLiteral("-0000.0000 ")) + 4);
        // Only columns over 40 pixels get the number width. The run label at 360 becomes 24 + 8 =
        // 32 pixels, and a column of 600 is exactly 40, so it also takes the narrow path and
        // starts at 48 until ColmFit widens it.
        p->setFixedWidth(c.Wdth / Twip > 40 ? w : c.Wdth / Twip + 8);
        p->setAlignment(bCptn ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
        if (!bCptn) {
            p->setFrameShape(QFrame::Panel);
            p->setFrameShadow(QFrame::Sunken);
        }
        auto *g = CtrlMake<QWidget>(r.Row, QString());
        // The last column has a gap of 0 but still gets a gap widget, because the code indexes Gap
        // with the same column numbers as Cell.
        g->setFixedWidth(c.Gap / Twip);
        l->addWidget(p);
        l->addWidget(g);
        r.Cell.push_back(p);
        r.Gap.push_back(g);
    }
    // The stretch takes up spare width on the right. Without it the spare room could spread
    // between the cells and the columns of different rows would no longer line up.
    l->addStretch();
    return r;
}

// ---- Report view --------------------------------------------------------------------------------

frmVRslRept::frmVRslRept(QWidget *pParent)
    : frmVRslBase("frmVRslRept", "Meter Proving Report", PrvgViewRept, pParent)
{
    // Label and box pairs, in rows of a frame's column.
    // A text box gets room for the characters its text may have.
    const auto Pair = [this](QGridLayout *l, int nRow, int nCol, const QString &sName, const QString &sText,
                             int nChrs = 0) {
        // The label's name is the box's name with its first three letters exchanged, so
        // txtGnrlOprt gets lblGnrlOprt. The label is returned for those captions whose unit is
        // filled in later by Form_Rfsh.
        QLabel *p = CtrlMake<QLabel>(this, QStringLiteral("lbl") + sName.mid(3), sText);
        l->addWidget(p, nRow, nCol);
        QLineEdit *e = BoxMake(this, sName);
        BoxChrs(e, nChrs);
        l->addWidget(e, nRow, nCol + 1);
        return p;
    };
    pnlGnrl = CtrlMake<QGroupBox>(this, "pnlGnrl", " General ");
    {
        auto *l = new QGridLayout(pnlGnrl);
        Pair(l, 0, 0, QStringLiteral("txtGnrlOprt"), QStringLiteral("Operator"), 32);
        Pair(l, 1, 0, QStringLiteral("txtGnrlLocn"), QStringLiteral("Location"), 32);
        Pair(l, 2, 0, QStringLiteral("txtGnrlPdsc"), QStringLiteral("Product"), 10);
        Pair(l, 0, 2, QStringLiteral("txtGnrlTstp"), QStringLiteral("Date & time"));
        Pair(l, 1, 2, QStringLiteral("txtGnrlRptN"), QStringLiteral("Report number"));
    }
    // The line meter and the master meter share this grid and differ in the name prefix alone.
    // Form_Rfsh builds the same names from prefix and suffix to find the boxes, so a suffix
    // changed here must be changed there too. The returned label is the flow rate caption, which
    // needs its unit.
    const auto Metr = [&](QGroupBox *g, const QString &p) {
        auto *l = new QGridLayout(g);
        Pair(l, 0, 0, p + QStringLiteral("Kind"), QStringLiteral("General Type"), 10);
        Pair(l, 1, 0, p + QStringLiteral("Makr"), QStringLiteral("Manufacturer"), 20);
        Pair(l, 2, 0, p + QStringLiteral("Modl"), QStringLiteral("Model"), 10);
        Pair(l, 3, 0, p + QStringLiteral("SrlN"), QStringLiteral("Serial number"), 10);
        Pair(l, 4, 0, p + QStringLiteral("Size"), QStringLiteral("Size"), 10);
        Pair(l, 0, 2, p + QStringLiteral("Mtr1"), QStringLiteral("Meter number"));
        Pair(l, 1, 2, p + QStringLiteral("Stm1"), QStringLiteral("Stream number"));
        Pair(l, 2, 2, p + QStringLiteral("NKfc"), QStringLiteral("Nominal K-factor"));
        QLabel *r = Pair(l, 3, 2, p + QStringLiteral("RatG"), QStringLiteral("Flow rate (u_Vl/u_Pd)"));
        Pair(l, 4, 2, p + QStringLiteral("TCmp"), QStringLiteral("Temperature-compensated"));
        return r;
    };
    pnlMetr = CtrlMake<QGroupBox>(this, "pnlMetr", " Meter Data ");
    lblMetrRatG = Metr(pnlMetr, QStringLiteral("txtMetr"));
    pnlMmtr = CtrlMake<QGroupBox>(this, "pnlMmtr", " Master Meter Data ");
    lblMmtrRatG = Metr(pnlMmtr, QStringLiteral("txtMmtr"));
    pnlPrvr = CtrlMake<QGroupBox>(this, "pnlPrvr", " Prover Data ");
    {
        auto *l = new QGridLayout(pnlPrvr);
        Pair(l, 0, 0, QStringLiteral("txtPrvrKind"), QStringLiteral("General Type"), 10);
        Pair(l, 1, 0, QStringLiteral("txtPrvrMakr"), QStringLiteral("Manufacturer"), 20);
        Pair(l, 2, 0, QStringLiteral("txtPrvrModl"), QStringLiteral("Model"), 10);
        Pair(l, 3, 0, QStringLiteral("txtPrvrSrlN"), QStringLiteral("Serial number"), 10);
        Pair(l, 4, 0, QStringLiteral("txtPrvrMtrl"), QStringLiteral("Material"), 10);
        lblPrvrPvDi = Pair(l, 0, 2, QStringLiteral("txtPrvrPvDi"), QStringLiteral("Inside diameter (u_Ln)"));
        lblPrvrPvTh = Pair(l, 1, 2, QStringLiteral("txtPrvrPvTh"), QStringLiteral("Wall thickness (u_Ln)"));
        lblPrvrPvCv = Pair(l, 2, 2, QStringLiteral("txtPrvrPvCv"), QStringLiteral("Calibrated volume (u_Vl)"));
        pnlPrvrCbTs = CtrlMake<QWidget>(this, QStringLiteral("pnlPrvrCbTs"));
        auto *c = new QHBoxLayout(pnlPrvrCbTs);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblPrvrCbTs"), QStringLiteral("Last calibrated")));
        c->addWidget(BoxMake(this, QStringLiteral("txtPrvrCbTs")));
        l->addWidget(pnlPrvrCbTs, 3, 2, 1, 2);
    }
    lblTstp = CtrlMake<QLabel>(this, QStringLiteral("lblTstp"), QString());
    auto *btns = new QHBoxLayout;
    const auto Btn = [&](const char *sName, const char *sText, int nView) {
        auto *p = CtrlMake<QPushButton>(this, QLatin1String(sName), QLatin1String(sText));
        btns->addWidget(p);
        // A negative view number makes a button without a view to open, and the caller then
        // connects its own action, as Print does. The view number is captured by value, since the
        // parameter is gone by the time of the click.
        if (nView >= 0)
            connect(p, &QPushButton::clicked, this, [nView] { PrvgViewOpen(nView); });
        return p;
    };
    Btn("cmdPuls", "Meter &Pulses", PrvgViewPuls);
    Btn("cmdPinp", "Process &Input", PrvgViewPinp);
    Btn("cmdCalc", "&Calculations", PrvgViewCalc);
    QPushButton *cmdPrnt = Btn("cmdPrnt", "P&rint", -1);
    connect(cmdPrnt, &QPushButton::clicked, this, [] {
        // The print routine reports by text: an empty string means there is nothing to tell the
        // user, and anything else is shown as a warning.
        const QString sErr = PrntPrvgRept();
        if (!sErr.isEmpty())
            MsgBox(sErr, vbExclamation);
    });
    btns->addStretch();
    btns->addWidget(cmdClos);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pnlGnrl);
    lay->addWidget(pnlMetr);
    lay->addWidget(pnlPrvr);
    lay->addWidget(pnlMmtr);
    lay->addWidget(lblTstp);
    lay->addLayout(btns);

    FormInit(this);
    m_bActvOnce = false;
    // The full refresh needs all the boxes and frames to exist, so it follows the building code.
    // It also decides between the prover and master meter frames before the window is placed.
    Form_Rfsh(true);
    FormPlace(this, 0, 0);
}

void frmVRslRept::Put(const char *pName, const QString &sText)
{
    // Boxes are found by object name, and a name that matches none is skipped silently. A misspelt
    // name therefore shows up as a box that stays empty, not as an error.
    if (auto *p = findChild<QLineEdit *>(QLatin1String(pName)))
        p->setText(sText);
}

void frmVRslRept::Form_Rfsh(bool bFmat)
{
    const PrvgDataRec &d = PrvgData;
    // Type 4 means that the prove runs against a master meter instead of a prover. It decides
    // which of the two frames is shown and how the second setup record is read.
    const bool bMmtr = PrvrTypeOnln == 4;
    // Record 0 describes the meter being proved. Record 1 describes its counterpart: the master
    // meter for type 4, otherwise the prover, whose device texts and reference temperature are
    // taken from it.
    const PrvgMsupRec &line = d.Msup[0], &scnd = d.Msup[1];
    if (bFmat) {
        lblMetrRatG->setText(QStringLiteral("Flow rate (") + line.Unit.UnitText[8] + QLatin1Char(')'));
        pnlPrvr->setVisible(!bMmtr);
        pnlMmtr->setVisible(bMmtr);
        if (bMmtr) {
            pnlMetr->setTitle(QStringLiteral(" Line Meter Data "));
            lblMmtrRatG->setText(QStringLiteral("Flow rate (") + scnd.Unit.UnitText[8] + QLatin1Char(')'));
        } else {
            pnlPrvrCbTs->hide();
            pnlMetr->setTitle(QStringLiteral(" Meter Data "));
            const int16_t u = d.Pcfg.UnitSyst;
            lblPrvrPvDi->setText(QStringLiteral("Inside diameter (") + PrvgLngtUnit(u) + QLatin1Char(')'));
            lblPrvrPvTh->setText(QStringLiteral("Wall thickness (") + PrvgLngtUnit(u) + QLatin1Char(')'));
            // The caption joins three sources: the temperature from the second setup record, its
            // unit from the prover's unit system, and the volume unit from SizeText. It has to be
            // rebuilt whenever the setup may have changed, hence its place in the formatting part.
            lblPrvrPvCv->setText(QStringLiteral("Calibrated volume at ") + PrvgFlot(scnd.Flot20) + PrvgTempUnit(u)
                                 + QStringLiteral(" (") + d.Pcfg.SizeText + QLatin1Char(')'));
        }
        Put("txtGnrlOprt", d.Acpt.Oprt);
        // The location comes from the site settings, while the other entries of this frame come
        // from the record of the prove. It thus shows the site as it is set now.
        Put("txtGnrlLocn", SiteImage.SiteName);
        Put("txtGnrlPdsc", d.Acpt.Prod);
        Put("txtGnrlTstp", PrvgTstpText(d));
        Put("txtGnrlRptN", QString::number(d.Acpt.RprtNmbr));
        const auto Metr = [this](const PrvgMsupRec &m, const char *p) {
            // Joins prefix and suffix, so txtMetr and Kind give txtMetrKind. The temporary byte
            // array lives until the call to Put has ended, which is long enough because Put uses
            // the pointer only during the call.
            const auto N = [p](const char *s) { return QByteArray(p) + s; };
            Put(N("Kind"), m.Dvid.Kind);
            Put(N("Makr"), m.Dvid.Makr);
            Put(N("Modl"), m.Dvid.Modl);
            Put(N("SrlN"), m.Dvid.Srln);
            Put(N("Size"), m.Dvid.SizeMtrl);
            Put(N("Mtr1"), QString::number(m.MetrNmbr));
            Put(N("Stm1"), QString::number(m.StrmNmbr));
            Put(N("NKfc"), m.Text25);
            // The option bit has the negative sense: when 0x400 is set the box says No, and a
            // clear bit means Yes.
            Put(N("TCmp"), m.Opts & 0x400 ? QStringLiteral("No") : QStringLiteral("Yes"));
        };
        Metr(line, "txtMetr");
        if (bMmtr) {
            Metr(scnd, "txtMmtr");
        } else {
            Put("txtPrvrKind", scnd.Dvid.Kind);
            Put("txtPrvrMakr", scnd.Dvid.Makr);
            Put("txtPrvrModl", scnd.Dvid.Modl);
            Put("txtPrvrSrlN", scnd.Dvid.Srln);
            Put("txtPrvrMtrl", scnd.Dvid.SizeMtrl);
            Put("txtPrvrPvDi", PrvgFlot(d.Pcfg.InsdDiam));
            Put("txtPrvrPvTh", PrvgFlot(d.Pcfg.WallThck));
            Put("txtPrvrPvCv", PrvgFlot(d.Pcfg.BaseVlum));
        }
    }
    const QLocale loc;
    // This is the clock time of the refresh and changes each time, unlike the date and time in the
    // General frame, which belong to the prove itself.
    const QDateTime dt = QDateTime::currentDateTime();
    lblTstp->setText(loc.toString(dt.date(), QLocale::ShortFormat) + QLatin1Char(' ')
                     + loc.toString(dt.time(), QLocale::LongFormat));
    if (bMmtr)
        Put("txtMmtrRatG", PrvgFlot(d.Run[0].Rdng[PrvgRdngPrvrRate]));
    // The flow rates come from run 0, the average, and lie outside the formatting part so that a
    // plain refresh updates them as well.
    Put("txtMetrRatG", PrvgFlot(d.Run[0].Rdng[PrvgRdngMetrRate]));
    // The detail views follow the report with the same bFmat, so their captions and visible
    // columns change together with it. The constructor's own refresh passes through here too.
    for (int v : {PrvgViewPinp, PrvgViewPuls, PrvgViewCalc})
        PrvgViewRfshOne(v, bFmat);
}

void frmVRslRept::FormUnld()
{
    // Closing the report takes the process input view with it. The pulse and calculation views get
    // no such call from here.
    PrvgViewClos(PrvgViewPinp);
}

// ---- Process input --------------------------------------------------------------------------------

frmVRslPinp::frmVRslPinp(QWidget *pParent)
    : frmVRslBase("frmVRslPinp", "Meter Proving Process Input", PrvgViewPinp, pParent)
{
    lpnRDta = CtrlMake<QWidget>(this, QStringLiteral("lpnRDta"));
    auto *l = new QVBoxLayout(lpnRDta);
    l->setSpacing(0);
    // Four captions span the seven columns below them. The nominal widths already add up: 2100 is
    // two columns of 1020 with a gap of 60, and 3180 is three columns with two such gaps. Once the
    // columns have been fitted to their texts, Span replaces these widths with measured ones.
    m_cp1 = RowMake(lpnRDta, QStringLiteral("cp1RDta"),
                    {{QStringLiteral("cptRun1"), 360, 180}, {QStringLiteral("cptDens"), 1020, 150},
                     {QStringLiteral("cptPres"), 2100, 150}, {QStringLiteral("cptTemp"), 3180, 0}},
                    QString(), true);
    const std::vector<PrvgColm> aColm = {{QStringLiteral("dspRun"), 360, 180},  {QStringLiteral("dspDens"), 1020, 150},
                                         {QStringLiteral("dspPrsM"), 1020, 60}, {QStringLiteral("dspPrsP"), 1020, 150},
                                         {QStringLiteral("dspTmpM"), 1020, 60}, {QStringLiteral("dspTmpP"), 1020, 60},
                                         {QStringLiteral("dspTmpB"), 1020, 0}};
    // The second caption row copies the data columns for their widths and gaps and replaces just
    // the names. The names and the texts below are matched by position, so both lists must keep
    // the order and length of aColm.
    std::vector<PrvgColm> aCpt2 = aColm;
    const char *const aCpt2Name[] = {"cptVRun", "cp2Dens", "cptVPrM", "cptVPrP", "cptVTpM", "cptVTmp", "cptVTpB"};
    for (size_t c = 0; c < aCpt2.size(); ++c)
        aCpt2[c].Name = QLatin1String(aCpt2Name[c]);
    m_cp2 = RowMake(lpnRDta, QStringLiteral("cp2RDta"), aCpt2, QString(), true);
    const char *const aCpt2Text[] = {"Run", "", "Meter", "Prover", "Meter", "Prover", "Switch Bar"};
    for (size_t c = 0; c < m_cp2.Cell.size(); ++c)
        m_cp2.Cell[c]->setText(QLatin1String(aCpt2Text[c]));
    l->addWidget(m_cp1.Row);
    l->addWidget(m_cp2.Row);
    m_aRow = RowsMake(lpnRDta, l, aColm);
    {
        const auto aAll = RowsAll(m_cp2, nullptr, m_aRow);
        for (size_t c = 0; c < m_cp2.Cell.size(); ++c)
            ColmFit(aAll, c, {m_cp2.Cell[c]->text(), QStringLiteral("AVG")});
        // The density caption and its unit can change with a refresh, so room is reserved now for
        // both wordings and for the units in DnsUInfo. The column then keeps its width whichever
        // of them is shown.
        QStringList aDens{QStringLiteral("Density base"), QStringLiteral("Density obs")};
        for (const DnsUInfoRec &u : DnsUInfo)
            aDens << QLatin1Char('(') + u.Unit + QLatin1Char(')');
        ColmFit(aAll, 1, aDens);
    }
    // The spanning captions stand over their columns.
    const auto Span = [&](size_t a, size_t b) {
        int w = 0;
        // Gaps inside the span count, but not the one after column b, because the spanning caption
        // has its own gap there. With cells of 68 and a gap of 4, columns 2 to 3 give 68 + 4 + 68
        // = 140.
        for (size_t c = a; c <= b; ++c)
            w += m_cp2.Cell[c]->width() + (c < b ? m_cp2.Gap[c]->width() : 0);
        return w;
    };
    // These calls must follow the ColmFit calls above, since Span reads the final cell widths.
    m_cp1.Cell[1]->setFixedWidth(Span(1, 1));
    m_cp1.Cell[2]->setFixedWidth(Span(2, 3));
    m_cp1.Cell[3]->setFixedWidth(Span(4, 6));
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lpnRDta);
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdClos);
    lay->addLayout(b);
    // The window is held at its layout's size hint, so it follows when rows or columns are hidden
    // and the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    FormInit(this);
    Form_Rfsh(true);
    FormPlace(this, -10, -10);
}

void frmVRslPinp::Form_Rfsh(bool bFmat)
{
    const PrvgDataRec &d = PrvgData;
    const bool bSbar = PrvgPopt(PrvgPoptSbar), bMetrDens = PrvgPopt(PrvgPoptMetrDens);
    const int nRows = RunRows(), nDone = PrvgRunsDone(d);
    // The density follows option 2 on every refresh, its caption with it.
    const uint32_t nOpts = bMetrDens ? d.Msup[0].Opts : d.Msup[1].Opts;
    // The option word belongs to whichever side supplies the density, the meter or the other
    // device. Bit 0x100 set gives the caption for an observed density, clear the one for a base
    // density.
    m_cp1.Cell[1]->setText(QStringLiteral("Density ") + (nOpts & 0x100 ? QStringLiteral("obs") : QStringLiteral("base")));
    if (bFmat) {
        // The unit system of the line meter labels both the meter and the prover columns, as each
        // caption spans the two.
        const int16_t u = d.Msup[0].Clss.UnitSyst;
        m_cp1.Cell[2]->setText(QStringLiteral("Pressure (") + PrvgPresUnit(u) + QLatin1Char(')'));
        m_cp1.Cell[3]->setText(QStringLiteral("Temperature (") + PrvgTempUnit(u) + QLatin1Char(')'));
        m_cp2.Cell[1]->setText(QLatin1Char('(') + PrvgDensUnit(d.Msup[0].Clss.DnsUnit) + QLatin1Char(')'));
        // With five runs per prove, rows 6 to 8 are hidden. The average row is outside the loop
        // and stays visible.
        for (int r = 1; r <= 8; ++r)
            m_aRow[size_t(r)].Row->setVisible(r <= nRows);
        // Without a switch bar its column goes, and the gap before it.
        const int w = m_cp2.Cell[6]->width() + m_cp2.Gap[5]->width();
        // The temperature caption is measured again because its span loses a column when there is
        // no switch bar. At nominal widths it is 68 + 4 + 68 = 140 pixels without it, and 4 + 68
        // more, so 212, with it.
        m_cp1.Cell[3]->setFixedWidth(m_cp2.Cell[4]->width() + m_cp2.Gap[4]->width() + m_cp2.Cell[5]->width()
                                     + (bSbar ? w : 0));
        for (const PrvgCellRow *row : {&m_cp2, &m_aRow[0], &m_aRow[1], &m_aRow[2], &m_aRow[3], &m_aRow[4], &m_aRow[5],
                                       &m_aRow[6], &m_aRow[7], &m_aRow[8]}) {
            row->Cell[6]->setVisible(bSbar);
            // The gap before the column is hidden instead of the one after it, which is why
            // ColmShow does not serve here: that would leave gap 5 trailing behind the prover
            // temperature.
            row->Gap[5]->setVisible(bSbar);
        }
        FormFit();
    }
    // Row 0 passes the test even when no run is complete, so the average is filled from the start.
    // With five rows and two completed runs, rows 0 to 2 show values and rows 3 to 5 are blank.
    for (int r = 0; r <= nRows; ++r) {
        const PrvgCellRow &row = m_aRow[size_t(r)];
        const bool bFill = r <= nDone;
        const auto &g = d.Run[size_t(r)].Rdng;
        // Rows not yet reached are written with an empty text and not skipped, so that values left
        // over from an earlier prove disappear when a new one begins.
        const auto Put = [&](size_t c, float f) { row.Cell[c]->setText(bFill ? PrvgFlot(f) : QString()); };
        Put(1, bMetrDens ? g[PrvgRdngMetrDens] : g[PrvgRdngPrvrDens]);
        Put(2, g[PrvgRdngMetrPres]);
        Put(3, g[PrvgRdngPrvrPres]);
        Put(4, g[PrvgRdngMetrTemp]);
        Put(5, g[PrvgRdngPrvrTemp]);
        if (bSbar)
            Put(6, g[PrvgRdngSbarTemp]);
        else
            row.Cell[6]->clear();
    }
}

// ---- Pulse counts -------------------------------------------------------------------------------

frmVRslPuls::frmVRslPuls(QWidget *pParent)
    : frmVRslBase("frmVRslPuls", "Meter Proving Pulse Counts", PrvgViewPuls, pParent)
{
    // One column set for each kind of pulse table: two legs with their round trip, master against
    // line meter, and a single count. All three panels are built at once and a refresh shows one
    // of them, so a change of prover type needs no new widgets.
    const std::vector<PrvgColm> aColm[3] = {
        {{QStringLiteral("dspRun"), 360, 180}, {QStringLiteral("dspFwrd"), 1200, 180},
         {QStringLiteral("dspDiff"), 600, 180}, {QStringLiteral("dspRvrs"), 1200, 180},
         {QStringLiteral("dspRndT"), 1200, 0}},
        {{QStringLiteral("dspRun"), 360, 180}, {QStringLiteral("dspMstr"), 1200, 180},
         {QStringLiteral("dspLine"), 1200, 0}},
        {{QStringLiteral("dspRun"), 360, 180}, {QStringLiteral("dspPuls"), 1200, 0}},
    };
    const char *const aPnl[3] = {"pnlBdir", "pnlMmtr", "pnlShrt"};
    const QStringList aCptn[3] = {{"Run", "Forward Leg", "(Diff)", "Reverse leg", "Round Trip"},
                                  {"Run", "Master Meter", "Line Meter"},
                                  {"Run", "Pulses"}};
    auto *lay = new QVBoxLayout(this);
    for (int p = 0; p < 3; ++p) {
        Pnl &n = m_aPnl[size_t(p)];
        n.Pnl = CtrlMake<QWidget>(this, QLatin1String(aPnl[p]));
        auto *l = new QVBoxLayout(n.Pnl);
        l->setSpacing(0);
        l->setContentsMargins(0, 0, 0, 0);
        std::vector<PrvgColm> aCpt = aColm[p];
        // The first three letters turn from dsp to cpt, so dspFwrd becomes cptFwrd. Between the
        // panels names do repeat, such as dspRun(1), so cells are reached through m_aPnl and not
        // by a search for the name.
        for (PrvgColm &c : aCpt)
            c.Name.replace(0, 3, QStringLiteral("cpt"));
        n.Cptn = RowMake(n.Pnl, QStringLiteral("cptRDta"), aCpt, QString(), true);
        for (size_t c = 0; c < n.Cptn.Cell.size(); ++c)
            n.Cptn.Cell[c]->setText(aCptn[p][int(c)]);
        l->addWidget(n.Cptn.Row);
        n.Row = RowsMake(n.Pnl, l, aColm[p]);
        const auto aAll = RowsAll(n.Cptn, nullptr, n.Row);
        // The columns of figures are fitted to a long sample count with four decimals, so the
        // table does not change its width as counts come in.
        for (size_t c = 0; c < n.Cptn.Cell.size(); ++c)
            ColmFit(aAll, c, {n.Cptn.Cell[c]->text(), c == 0 ? QStringLiteral("AVG") : QStringLiteral("0000000.0000")});
        // The heading of the single count depends on the prover type and is set at refresh, so the
        // longer of its two wordings is allowed for here.
        if (p == 2)
            ColmFit(aAll, 1, {QStringLiteral("Avg pulses/pass")});
        lay->addWidget(n.Pnl);
    }
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(cmdClos);
    lay->addLayout(b);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    FormInit(this);
    Form_Rfsh(true);
    FormPlace(this, -10, 10);
}

void frmVRslPuls::Form_Rfsh(bool bFmat)
{
    const PrvgDataRec &d = PrvgData;
    const int16_t t = PrvrTypeOnln;
    // A prover type outside the four gets the short panel, headed as a pipe's.
    const int nPnl = t == 2 ? 0 : t == 4 ? 1 : 2;
    const int nRows = RunRows(), nDone = PrvgRunsDone(d);
    if (bFmat) {
        // The choice is kept for later plain refreshes. They write to the panel that is on show,
        // even if the online prover type has changed since the last full refresh.
        m_nPnl = nPnl;
        for (int p = 0; p < 3; ++p)
            m_aPnl[size_t(p)].Pnl->setVisible(p == nPnl);
        const Pnl &n = m_aPnl[size_t(nPnl)];
        for (int r = 1; r <= 8; ++r)
            n.Row[size_t(r)].Row->setVisible(r <= nRows);
        // Type 3 reports an average over several passes, and the heading says so. Any other type
        // that lands on this panel gets the plain heading.
        if (nPnl == 2)
            n.Cptn.Cell[1]->setText(t == 3 ? QStringLiteral("Avg pulses/pass") : QStringLiteral("Pulses"));
        FormFit();
    }
    const Pnl &n = m_aPnl[size_t(m_nPnl)];
    for (int r = 0; r <= nRows; ++r) {
        const PrvgCellRow &row = n.Row[size_t(r)];
        const bool bFill = r <= nDone;
        const auto &p = d.Run[size_t(r)].Puls;
        const auto Put = [&](size_t c, float f) { row.Cell[c]->setText(bFill ? PulsFmat(r, f) : QString()); };
        if (m_nPnl == 0) {
            // For the two-leg table entry 1 is the forward leg, entry 2 the reverse leg and entry
            // 0 the round trip. The difference is computed here without its sign: 5000.25 forward
            // and 4999.75 in reverse give 0.5. The average row has no difference, so that cell is
            // cleared.
            Put(1, p[1]);
            if (r > 0)
                Put(2, std::fabs(p[2] - p[1]));
            else
                row.Cell[2]->clear();
            Put(3, p[2]);
            Put(4, p[0]);
        } else if (m_nPnl == 1) {
            // The columns run against the order of the array: entry 1 is the master meter's count
            // and stands first, entry 0 is the line meter's.
            Put(1, p[1]);
            Put(2, p[0]);
        } else {
            Put(1, p[0]);
        }
    }
}

// ---- Calculations -------------------------------------------------------------------------------

namespace {

// These numbers are positions in the column table, the fitting texts and the captions, and they
// index the cells of a row. A new column must be inserted at the same place in all of those lists
// and before ColCount, which sizes the arrays.
enum CalcColm { ColRun, ColDens, ColCtsP, ColCpsP, ColCtlP, ColCplP, ColMfMm, ColGsvP, ColCtlM, ColCplM, ColIsvM,
                ColImfM, ColCount };

} // namespace

frmVRslCalc::frmVRslCalc(QWidget *pParent)
    : frmVRslBase("frmVRslCalc", "Meter Proving Calculations", PrvgViewCalc, pParent)
{
    const std::vector<PrvgColm> aColm = {
        {QStringLiteral("dspRun"), 360, 180},   {QStringLiteral("dspDnsB"), 1020, 120},
        {QStringLiteral("dspCtsP"), 1020, 60},  {QStringLiteral("dspCpsP"), 1020, 60},
        {QStringLiteral("dspCtlP"), 1020, 60},  {QStringLiteral("dspCplP"), 1020, 60},
        {QStringLiteral("dspMfMm"), 1020, 60},  {QStringLiteral("dspGsvP"), 1020, 120},
        {QStringLiteral("dspCtlM"), 1020, 60},  {QStringLiteral("dspCplM"), 1020, 60},
        {QStringLiteral("dspIsvM"), 1020, 120}, {QStringLiteral("dspImfM"), 1020, 0}};
    lpnRDta = CtrlMake<QWidget>(this, QStringLiteral("lpnRDta"));
    auto *l = new QVBoxLayout(lpnRDta);
    l->setSpacing(0);
    std::vector<PrvgColm> aCptn = aColm, aUnit = aColm;
    for (PrvgColm &c : aCptn)
        c.Name.replace(0, 3, QStringLiteral("cpt"));
    for (PrvgColm &c : aUnit)
        c.Name.replace(0, 3, QStringLiteral("unt"));
    // The indexes 101 and 102 keep the names of the two caption rows apart from the data rows,
    // which use pnlRDta with 0 to 8.
    m_cptn = RowMake(lpnRDta, CtrlIndx(QStringLiteral("pnlRDta"), 101), aCptn, QString(), true);
    m_unit = RowMake(lpnRDta, CtrlIndx(QStringLiteral("pnlRDta"), 102), aUnit, QString(), true);
    l->addWidget(m_cptn.Row);
    l->addWidget(m_unit.Row);
    m_aRow = RowsMake(lpnRDta, l, aColm);
    {
        const auto aAll = RowsAll(m_cptn, &m_unit, m_aRow);
        QStringList aDens{QStringLiteral("Density base")};
        for (const DnsUInfoRec &u : DnsUInfo)
            aDens << QLatin1Char('(') + u.Unit + QLatin1Char(')');
        const QStringList aText[] = {{QStringLiteral("Run"), QStringLiteral("AVG")},
                                     aDens,
                                     {QStringLiteral("CTSp")},
                                     {QStringLiteral("CPSp")},
                                     {QStringLiteral("CTLmm")},
                                     {QStringLiteral("CPLmm")},
                                     {QStringLiteral("MFmm")},
                                     {QStringLiteral("Prover GSV"), QStringLiteral("Mmtr GSV")},
                                     {QStringLiteral("CTLm")},
                                     {QStringLiteral("CPLm")},
                                     {QStringLiteral("Meter ISV")},
                                     {QStringLiteral("IMF")}};
        // The loop runs over the list of texts, whose entries are matched to columns by position.
        // Where a caption can vary, the longer forms are listed, such as CTLmm although a prover
        // shows CTLp.
        for (size_t c = 0; c < std::size(aText); ++c)
            ColmFit(aAll, c, aText[c]);
    }
    const auto Dspl = [this](const char *sName) {
        QLabel *p = CtrlMake<QLabel>(this, QLatin1String(sName), QString());
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum leaves room for a sign and six decimals, so the boxes keep their width while
        // they are still empty.
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(QStringLiteral("-0.000000")) + 8);
        return p;
    };
    dspChngMFac = Dspl("dspChngMFac");
    dspChngChgA = Dspl("dspChngChgA");
    dspChngChgF = Dspl("dspChngChgF");
    dspRptb = Dspl("dspRptb");
    pnlChng = CtrlMake<QWidget>(this, QStringLiteral("pnlChng"));
    {
        auto *g = new QGridLayout(pnlChng);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblChngMFac"), QStringLiteral("Previous meter factor")), 0, 0);
        g->addWidget(dspChngMFac, 0, 1);
        g->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblChngChgA"), QStringLiteral("Change in factor (absolute)")), 1, 0);
        g->addWidget(dspChngChgA, 1, 1);
        g->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblChngChgF"), QStringLiteral("Change in factor (%)")), 2, 0);
        g->addWidget(dspChngChgF, 2, 1);
        pnlChngTstp = CtrlMake<QWidget>(this, QStringLiteral("pnlChngTstp"));
        auto *t = new QHBoxLayout(pnlChngTstp);
        t->setContentsMargins(0, 0, 0, 0);
        t->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblChngTstp"), QStringLiteral("Last proved")));
        g->addWidget(pnlChngTstp, 3, 0, 1, 2);
    }
    pnlRptb = CtrlMake<QWidget>(this, QStringLiteral("pnlRptb"));
    {
        auto *h = new QHBoxLayout(pnlRptb);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(CtrlMake<QLabel>(this, QStringLiteral("lblRptb"), QStringLiteral("Repeatability (%)")));
        h->addWidget(dspRptb);
    }
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lpnRDta);
    auto *b = new QHBoxLayout;
    b->addWidget(pnlChng);
    b->addStretch();
    auto *r = new QVBoxLayout;
    r->addWidget(pnlRptb);
    r->addStretch();
    r->addWidget(cmdClos, 0, Qt::AlignRight);
    b->addLayout(r);
    lay->addLayout(b);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    FormInit(this);
    Form_Rfsh(true);
    FormPlace(this, 10, 0);
}

void frmVRslCalc::Form_Rfsh(bool bFmat)
{
    const PrvgDataRec &d = PrvgData;
    // The type is read from the record of the prove here, whereas the report and pulse views go by
    // PrvrTypeOnln.
    const bool bMmtr = d.Pcfg.Type == 4, bMass = PrvgPopt(PrvgPoptMass), bPerRun = PrvgPopt(PrvgPoptPerRun);
    // Without the per-run method the factor is worked out once from the averages, so no run rows
    // are shown and the loop below handles row 0 alone.
    const int nRows = bPerRun ? RunRows() : 0, nDone = PrvgRunsDone(d);
    std::array<bool, ColCount> aShow{};
    aShow.fill(true);
    aShow[ColRun] = bPerRun;
    // CTSp and CPSp apply to a prover's own volume and have no meaning against a master meter,
    // which brings its own factor in the MFmm column instead. A mass prove drops the four CTL and
    // CPL columns on both sides.
    aShow[ColCtsP] = aShow[ColCpsP] = !bMmtr;
    aShow[ColCtlP] = aShow[ColCplP] = aShow[ColCtlM] = aShow[ColCplM] = !bMass;
    aShow[ColMfMm] = bMmtr;
    if (bFmat) {
        const QString p = bMmtr ? QStringLiteral("mm") : QStringLiteral("p");
        const QString aCptn[ColCount] = {QString(), QStringLiteral("Density base"), QStringLiteral("CTSp"),
                                         QStringLiteral("CPSp"), QStringLiteral("CTL") + p, QStringLiteral("CPL") + p,
                                         QStringLiteral("MFmm"),
                                         (bMmtr ? QStringLiteral("Mmtr") : QStringLiteral("Prover")) + QStringLiteral(" GSV"),
                                         QStringLiteral("CTLm"), QStringLiteral("CPLm"), QStringLiteral("Meter ISV"),
                                         QStringLiteral("IMF")};
        const QString sVlm = QLatin1Char('(') + d.Msup[0].Unit.UnitText[9] + QLatin1Char(')');
        for (int c = 0; c < ColCount; ++c) {
            m_cptn.Cell[size_t(c)]->setText(aCptn[c]);
            m_unit.Cell[size_t(c)]->setText(QString());
        }
        // The run heading goes into the lower caption row, directly above the run numbers, and its
        // upper cell stays empty. The loop before this clears the unit row, so the units have to
        // be set after it.
        m_unit.Cell[ColRun]->setText(QStringLiteral("Run"));
        m_unit.Cell[ColDens]->setText(QLatin1Char('(') + PrvgDensUnit(d.Msup[0].Clss.DnsUnit) + QLatin1Char(')'));
        m_unit.Cell[ColGsvP]->setText(sVlm);
        m_unit.Cell[ColIsvM]->setText(sVlm);
        for (int c = 0; c < ColCount; ++c) {
            m_cptn.ColmShow(size_t(c), aShow[size_t(c)]);
            m_unit.ColmShow(size_t(c), aShow[size_t(c)]);
            for (int r = 1; r <= 8; ++r)
                m_aRow[size_t(r)].ColmShow(size_t(c), aShow[size_t(c)]);
            // The average row keeps its place for each column; with the per-run method only the
            // factor shows in it.
            m_aRow[0].ColmShow(size_t(c), aShow[size_t(c)]);
            // This must follow ColmShow, which would otherwise switch the cell back on. It acts on
            // the cell alone and leaves the gap as ColmShow set it.
            m_aRow[0].Cell[size_t(c)]->setVisible(aShow[size_t(c)] && (!bPerRun || c == ColImfM || c == ColRun));
        }
        for (int r = 1; r <= 8; ++r)
            m_aRow[size_t(r)].Row->setVisible(r <= nRows);
        pnlChngTstp->hide();
        FormFit();
    }
    pnlChngTstp->hide();
    const QString sDens = PrvgDensPtrn(d.Msup[0].Clss.DnsUnit);
    for (int r = bPerRun ? 0 : 0; r <= nRows; ++r) {
        const PrvgCellRow &row = m_aRow[size_t(r)];
        // With the per-run method the average row is not filled, because its intermediate values
        // are not part of that calculation. For five rows and three completed runs, rows 1 to 3
        // are filled, rows 4 and 5 are blank and row 0 gets nothing but its factor.
        const bool bFill = r <= nDone && (r > 0 || !bPerRun);
        const auto &v = d.Run[size_t(r)].Calc;
        const auto Put = [&](int c, const QString &s) { row.Cell[size_t(c)]->setText(bFill ? s : QString()); };
        const auto Fmat = [](float f, const char *p) { return PrvgFmat(f, p); };
        Put(ColDens, NumFmat(double(v[PrvgCalcDensRefr]), sDens));
        Put(ColCtsP, Fmat(v[PrvgCalcCtsPrvr], "0.00000"));
        Put(ColCpsP, Fmat(v[PrvgCalcCpsPrvr], "0.00000"));
        Put(ColCtlP, Fmat(v[PrvgCalcCtlPrvr], "0.00000"));
        Put(ColCplP, Fmat(v[PrvgCalcCplPrvr], "0.00000"));
        Put(ColMfMm, Fmat(v[PrvgCalcMmtrIntp], "0.00000"));
        // The pattern is derived from the volume itself, so each row chooses its own number of
        // decimals. The correction factors keep a fixed five decimals.
        Put(ColGsvP, NumFmat(double(v[PrvgCalcPrvrGsv]), DgtsFmat(v[PrvgCalcPrvrGsv], 6)));
        Put(ColCtlM, Fmat(v[PrvgCalcCtlMetr], "0.00000"));
        Put(ColCplM, Fmat(v[PrvgCalcCplMetr], "0.00000"));
        Put(ColIsvM, NumFmat(double(v[PrvgCalcMetrIsv]), DgtsFmat(v[PrvgCalcMetrIsv], 6)));
        // The factor bypasses Put on purpose of its own condition: it has to appear in the average
        // row under the per-run method too, where bFill is false.
        row.Cell[ColImfM]->setText(r <= nDone ? Fmat(v[PrvgCalcNewMfac], "0.00000") : QString());
    }
    const PrvgGlblRec &g = d.Glbl;
    // The earlier factor comes from the average record, under another index than the new factor in
    // the table. These four boxes are written on each refresh, however many runs are complete.
    dspChngMFac->setText(PrvgFmat(d.Run[0].Calc[PrvgCalcMetrMfac], "0.00000"));
    dspChngChgA->setText(PrvgFmat(g.MfChng, "0.00000"));
    // The module's values are fractions and the labels are in percent, so 0.00025 is shown as
    // 0.025. The same holds for the repeatability, while the absolute change above is shown
    // unscaled.
    dspChngChgF->setText(PrvgFmat(g.MfChngFrac * 100.0f, "0.000"));
    dspRptb->setText(PrvgFmat(g.Rptb * 100.0f, "0.000"));
}
