#include "plctags/frmPlcTagGn.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormName.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "model/LogCat.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "model/PlcgTabl.h"
#include "platform/FileSave.h"
#include "platform/MsgBox.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cstdlib>

Q_LOGGING_CATEGORY(lcPlctags, "qmx.plctags", QtWarningMsg)

namespace {

constexpr int Twip = 15;
// The site block that holds the time-of-day clock.
constexpr int16_t SiteBlokTday = 6;

const QString CrLf = QStringLiteral("\r\n");

QLabel *Labl(QWidget *pOwnr, const char *pName, const QString &sText, Qt::Alignment a)
{
    auto *p = CtrlMake<QLabel>(pOwnr, QLatin1String(pName), sText);
    p->setAlignment(a | Qt::AlignVCenter);
    return p;
}

QLineEdit *Rdon(QWidget *pOwnr, const char *pName, int nWdth, Qt::Alignment a)
{
    auto *p = CtrlMake<QLineEdit>(pOwnr, QLatin1String(pName));
    p->setReadOnly(true);
    p->setAlignment(a);
    p->setFixedWidth(nWdth);
    return p;
}

QPushButton *Bttn(QWidget *pOwnr, const char *pName, const QString &sText)
{
    auto *p = CtrlMake<QPushButton>(pOwnr, QLatin1String(pName), sText);
    CtrlBold(p);
    p->setAutoDefault(false);
    return p;
}

// A row of a right-aligned caption and its boxes, in a frame without border.
QWidget *Row(QWidget *pOwnr, const char *pName, QLabel *pCptn, std::initializer_list<QWidget *> aCtrl)
{
    auto *p = CtrlMake<QWidget>(pOwnr, QLatin1String(pName));
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    pCptn->setParent(p);
    h->addWidget(pCptn);
    for (QWidget *c : aCtrl) {
        c->setParent(p);
        h->addWidget(c);
    }
    h->addStretch(1);
    return p;
}

} // namespace

QntmPjct QntmPjctFill()
{
    QntmPjct p;
    p.FirmVrsn = MdlTCurr.FirmVrsn;
    p.Strs = MdlTCurr.Strs;
    p.Mtrs = std::min<int>(MdlTCurr.Mtrs, QntmMetrCont);
    std::copy(SiteCnfg.PlcAddr.begin(), SiteCnfg.PlcAddr.end(), p.SitePlc.begin());
    std::copy(PrvrCnfg.PlcAddr.begin(), PrvrCnfg.PlcAddr.end(), p.PrvrPlc.begin());
    for (int m = 0; m < QntmMetrCont && m < MetrMax; ++m) {
        const MetrCnfgRec &r = MetrCnfg[m];
        QntmMetr &q = p.Metr[size_t(m)];
        q.ePrdG = r.Clss.PrdGrup;
        q.eDvce = qint16(r.Clss.ClssWord & 1);
        q.ePrmI = qint16((r.Clss.ClssWord >> 4) & 1);
        std::copy(r.PlcAddr.begin(), r.PlcAddr.end(), q.PlcAddr.begin());
    }
    return p;
}

bool TagPfixVald(const QString &sPfix)
{
    if (sPfix.size() > PlcgPfixLen)
        return false;
    for (const QChar c : sPfix) {
        const char16_t u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

frmPlcTagGn::frmPlcTagGn(QWidget *pParent) : QWidget(pParent)
{
    m_lock.emplace();
    setObjectName(FormName::frmPlcTagGn);
    setWindowTitle(QStringLiteral("PLC Tag Generation"));
    setAttribute(Qt::WA_DeleteOnClose);

    const QFontMetrics fm = fontMetrics();
    auto *lblQclk = Labl(this, "lblQclk", QStringLiteral("Quantum time-of-day location"), Qt::AlignRight);
    auto *lblPfix = Labl(this, "lblPfix", QStringLiteral("Tag prefix (optional)"), Qt::AlignRight);
    const int nCptn = std::max(fm.horizontalAdvance(lblQclk->text()), fm.horizontalAdvance(lblPfix->text())) + 8;
    lblQclk->setFixedWidth(nCptn);
    lblPfix->setFixedWidth(nCptn);
    txtAddr = Rdon(this, "txtAddr", fm.horizontalAdvance(QStringLiteral("0000000")) + 12, Qt::AlignRight);
    txtSize = Rdon(this, "txtSize", fm.horizontalAdvance(QStringLiteral("0000")) + 12, Qt::AlignRight);
    txtPfix = Rdon(this, "txtPfix", fm.horizontalAdvance(QStringLiteral("WWWW")) + 12, Qt::AlignLeft);
    auto *lblSize = Labl(this, "lblSize", QStringLiteral("(size)"), Qt::AlignLeft);
    QWidget *pnlQclk = Row(this, "pnlQclk", lblQclk, {txtAddr, txtSize, lblSize});
    QWidget *pnlPfix = Row(this, "pnlPfix", lblPfix, {txtPfix});

    lblDrc0 = Labl(this, "lblDrc0", QString(), Qt::AlignHCenter);
    lblDrc1 = Labl(this, "lblDrc1", QString(), Qt::AlignHCenter);
    lblFile = Labl(this, "lblFile", QString(), Qt::AlignHCenter);
    // A long folder wraps at its separators rather than widening the window.
    lblDrc1->setWordWrap(true);
    lblFile->setWordWrap(true);
    for (QLabel *p : {lblDrc0, lblDrc1, lblFile})
        p->setMinimumHeight(fm.height());

    lblNote = Labl(this, "lblNote", QString(), Qt::AlignLeft);
    lblNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblNote->setWordWrap(true);
    lblNote->setFrameShape(QFrame::Box);
    lblNote->setMinimumHeight(2 * fm.lineSpacing() + 6);
    cmdGnrt = Bttn(this, "cmdGnrt", QStringLiteral("&Generate Tags"));
    cmdDone = Bttn(this, "cmdDone", QStringLiteral("&Done"));

    // Kept for the look of the template columns; the widths themselves are measured without a
    // screen (RdfTagWdth) so that every machine writes the same figures.
    lblTest = Labl(this, "lblTest", QString(), Qt::AlignLeft);
    QFont ft(QStringLiteral("Liberation Sans"));
    ft.setPointSizeF(9.75);
    ft.setBold(true);
    lblTest->setFont(ft);
    lblTest->hide();

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(pnlQclk);
    lay->addWidget(pnlPfix);
    lay->addWidget(lblDrc0);
    lay->addWidget(lblDrc1);
    lay->addWidget(lblFile);
    auto *bot = new QHBoxLayout;
    bot->addWidget(lblNote, 1);
    bot->addWidget(cmdGnrt, 0, Qt::AlignBottom);
    bot->addWidget(cmdDone, 0, Qt::AlignBottom);
    lay->addLayout(bot);
    // A fixed window that still grows to show a long folder whole.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    lblDrc1->setMinimumWidth(6900 / Twip - 2 * lay->contentsMargins().left());

    // Load.
    FormInit(this);
    for (QWidget *p : {static_cast<QWidget *>(txtAddr), static_cast<QWidget *>(txtSize), static_cast<QWidget *>(txtPfix)})
        StylRdon(p);
    m_sPfix = SiteCnfg.TagPfix;
    txtAddr->setText(QString::number(SiteCnfg.PlcAddr[SiteBlokTday]));
    txtSize->setText(QString::number(std::abs(PlcASiteSize(SiteBlokTday))));
    txtPfix->setText(m_sPfix);
    txtAddr->setCursorPosition(0);
    txtPfix->setCursorPosition(0);

    cmdGnrt->installEventFilter(this);
    cmdDone->installEventFilter(this);
    connect(cmdGnrt, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdGnrt))
            MakeQntmCncp();
    });
    connect(cmdDone, &QPushButton::clicked, this, [this] {
        if (!FocusTest(cmdDone))
            close();
    });
    FormPlace(this, 0, 0);
}

frmPlcTagGn::~frmPlcTagGn() = default;

// The menus are let go as the window unloads, while the main window is still whole.
void frmPlcTagGn::closeEvent(QCloseEvent *e)
{
    m_lock.reset();
    QWidget::closeEvent(e);
}

bool frmPlcTagGn::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == cmdGnrt)
            lblNote->setText(QStringLiteral("Generate tag files to folder \"") + PjctPath + QStringLiteral(".PLC\"."));
        else if (o == cmdDone)
            lblNote->clear();
    }
    return QWidget::eventFilter(o, e);
}

void frmPlcTagGn::keyPressEvent(QKeyEvent *e)
{
    // Enter acts on the focused button, else on Generate; Esc is Done.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        auto *p = qobject_cast<QPushButton *>(focusWidget());
        (p ? p : cmdGnrt)->click();
        return;
    }
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdDone->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void frmPlcTagGn::FileFail(const QString &sName, const QString &sWhy)
{
    lblFile->setText(QStringLiteral("Cannot create ") + sName + QStringLiteral(" !") +
                     (sWhy.isEmpty() ? QString() : QLatin1Char(' ') + sWhy));
}

std::unique_ptr<TagFileBuf> frmPlcTagGn::TagFileOpen(const QString &sFldr, const QString &sName)
{
    const QString sPath = sFldr + QLatin1Char('/') + (m_sPfix.isEmpty() ? QString() : m_sPfix + QLatin1Char('_')) + sName;
    // A link in the folder would carry the file elsewhere.
    const QFileInfo fi(sPath);
    auto f = std::make_unique<TagFileBuf>();
    f->Path = sPath;
    if (fi.isSymLink() || fi.isDir() || !QFileInfo(sFldr).isDir() || !f->open(QIODevice::WriteOnly)) {
        FileFail(sName);
        return nullptr;
    }
    lblFile->setText(QStringLiteral("Generating ") + sName + QStringLiteral(" ..."));
    return f;
}

bool frmPlcTagGn::TagFileClos(TagFileBuf &f, const QString &sName)
{
    f.close();
    QString sErr;
    if (FileSaveOwn(f.Path, f.data(), &sErr)) {
        qCInfo(lcPlctags).noquote() << "tag file written:" << f.Path;
        return true;
    }
    qCInfo(lcPlctags).noquote() << "tag file not written:" << f.Path << sErr;
    FileFail(sName, sErr);
    return false;
}

// The files the folder holds (not hidden, not folders) go, after the user agrees. False when the
// user declines or one cannot be deleted.
bool frmPlcTagGn::OldFileDelt(const QString &sFldr)
{
    QStringList aName;
    for (const QFileInfo &fi : QDir(sFldr).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (!fi.fileName().startsWith(QLatin1Char('.')) && !fi.isDir())
            aName.append(fi.fileName());
    if (aName.isEmpty())
        return true;
    const QString sAsk = QStringLiteral("All files now in folder ") + sFldr + QStringLiteral(" will be deleted!") + CrLf +
                         CrLf + QStringLiteral("Continue?");
    if (MsgBox(sAsk, vbYesNo + vbQuestion + vbDefaultButton2, QStringLiteral("Delete Old Files")) != vbYes)
        return false;
    for (const QString &sName : aName)
        if (!QFile::remove(sFldr + QLatin1Char('/') + sName)) {
            lblFile->setText(QStringLiteral("Cannot delete ") + sName + QStringLiteral(" !"));
            return false;
        }
    return true;
}

void frmPlcTagGn::MakeQntmCncp()
{
    if (PjctPath.isEmpty() || PjctChngFlag)
        return;
    // The window grows to show the folder and the status whole, however they end.
    const auto fit = qScopeGuard([this] {
        layout()->activate();
        if (auto *pSub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            pSub->adjustSize();
    });
    // The prefix becomes part of every file name: nothing may lead it out of the folder.
    if (!TagPfixVald(m_sPfix)) {
        lblFile->setText(QStringLiteral("Tag prefix must be up to 3 letters or digits."));
        return;
    }
    const QString sName = PjctPath + QStringLiteral(".PLC");
    const QFileInfo fi(sName);
    // Old files are deleted from the folder: only a real folder of the project's own may be it,
    // never a link that leads to another one, nor a folder whose links lead out of it.
    if (fi.isSymLink()) {
        lblFile->setText(sName + QStringLiteral(" is a link to ") + fi.symLinkTarget() +
                         QStringLiteral(": tags are only generated into a folder of the project's own."));
        return;
    }
    if (fi.exists() ? !fi.isDir() : !QDir().mkdir(sName)) {
        lblFile->setText(QStringLiteral("Cannot create ") + sName + QStringLiteral(" !"));
        return;
    }
    for (const QFileInfo &e : QDir(sName).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (e.isSymLink()) {
            lblFile->setText(QStringLiteral("Folder ") + sName + QStringLiteral(" holds the link ") + e.fileName() +
                             QStringLiteral(": tags are only generated into a folder without links."));
            return;
        }
    // The folder as it really is, for the question and for every file deleted and written.
    const QString sFldr = QFileInfo(sName).canonicalFilePath();
    lblDrc0->setText(QStringLiteral("Tags generated in:"));
    lblDrc1->setText(sFldr);
    lblFile->clear();
    if (!OldFileDelt(sFldr))
        return;

    // The dictionary lives for this command only.
    DictStore d;
    d.TagPfix = m_sPfix;
    const QntmPjct p = QntmPjctFill();
    MakeQntmDict(d, p);
    QString sFail;
    for (const QntmFile &t : QntmFileList(d, p.Mtrs)) {
        bool bOk = false;
        if (std::unique_ptr<TagFileBuf> f = TagFileOpen(sFldr, t.name)) {
            t.writ(*f);
            bOk = TagFileClos(*f, t.name);
        }
        if (!bOk && sFail.isEmpty())
            sFail = lblFile->text();
    }
    // A failure stays shown: the command did not do all it was asked.
    lblFile->setText(sFail.isEmpty() ? QStringLiteral("Tag generation complete.") : sFail);
}

void PlcTagFormReg()
{
    FormMakerSet(FormName::frmPlcTagGn, [] { return new frmPlcTagGn; });
}
