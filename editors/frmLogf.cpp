/*
 * Asks for a folder, a name and a file type, then writes a prepared log as plain text or as CSV,
 * either appended or as a replacement. LogfShow puts both forms of the text and the calling window
 * into shared variables before it runs the dialog, and FileWrit picks one of the two. Type, drive
 * and folder choices all go through FldrSet, which keeps the lists, the path label and the drive
 * box in step. The dialog is accepted only after a successful write.
 */
#include "editors/frmLogf.h"

#include "forms/CtrlKit.h"
#include "forms/EntryUtil.h"
#include "forms/FormUtil.h"
#include "model/ApplGlob.h"
#include "platform/FileSave.h"
#include "platform/MsgBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {
constexpr int Tw = 15;

// List type: file list pattern and name box, entry by entry; entry 1 alone writes the CSV.
const char *const FtypText[3] = {"All files (*.*)", "Excel files (*.csv)", "Text files (*.log)"};
const char *const FtypPtrn[3] = {"*.*", "*.csv", "*.log"};

QPushButton *BoldButn(const QString &sText, const QString &sName, QWidget *pPrnt)
{
    auto *b = CtrlMake<QPushButton>(pPrnt, sName, sText);
    CtrlBold(b);
    // Without this, QDialog could make one of the buttons its default, and Enter in a list or box
    // would press it.
    b->setAutoDefault(false);
    return b;
}
} // namespace

bool LogfShow(QWidget *pForm, const QString &sText, const QString &sCsv)
{
    LogfText = sText;
    LogfCsv = sCsv;
    LogfForm = pForm;
    if (pForm)
        pForm->setCursor(Qt::WaitCursor);
    // The window is looked at again once the dialog is over.
    const QPointer<QWidget> p(pForm);
    bool bDone;
    {
        frmLogf dlg(pForm ? pForm->window() : nullptr);
        bDone = DlgExec(dlg) == QDialog::Accepted;
    }
    // The dialog ran an event loop in which the calling window may have been destroyed; the
    // guarded pointer is then null and the steps below are skipped.
    pForm = p;
    if (pForm) {
        pForm->unsetCursor();
        pForm->activateWindow();
        pForm->setFocus();
    }
    return bDone;
}

frmLogf::frmLogf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogf"));
    setWindowTitle(QStringLiteral("Log As"));
    setModal(true);

    auto *lblFnam = CtrlMake<QLabel>(this, QStringLiteral("lblFnam"), QStringLiteral("File &Name"));
    txtFnam = CtrlMake<QLineEdit>(this, QStringLiteral("txtFnam"));
    lblFnam->setBuddy(txtFnam);
    flsFsel = CtrlMake<QListWidget>(this, QStringLiteral("flsFsel"));
    auto *lblFtyp = CtrlMake<QLabel>(this, QStringLiteral("lblFtyp"), QStringLiteral("List Type of &File"));
    cboFtyp = CtrlMake<QComboBox>(this, QStringLiteral("cboFtyp"));
    lblFtyp->setBuddy(cboFtyp);
    // Holds each file of the folder whatever the type filter, so cmdLogf_Click also finds existing
    // names that flsFsel does not show.
    flsFall = CtrlMake<QListWidget>(this, QStringLiteral("flsFall"));
    flsFall->hide();

    auto *lblFdir = CtrlMake<QLabel>(this, QStringLiteral("lblFdir"), QStringLiteral("&Directories:"));
    lblPath = CtrlMake<QLabel>(this, QStringLiteral("lblPath"));
    lblPath->setFixedWidth(3360 / Tw);
    dirFdir = CtrlMake<QListWidget>(this, QStringLiteral("dirFdir"));
    lblFdir->setBuddy(dirFdir);
    auto *lblFdrv = CtrlMake<QLabel>(this, QStringLiteral("lblFdrv"), QStringLiteral("Dri&ves"));
    drvFdrv = CtrlMake<QComboBox>(this, QStringLiteral("drvFdrv"));
    lblFdrv->setBuddy(drvFdrv);

    pnlFmat = CtrlMake<QGroupBox>(this, QStringLiteral("pnlFmat"), QStringLiteral("Format"));
    optText = CtrlMake<QRadioButton>(pnlFmat, QStringLiteral("optText"), QStringLiteral("Text"));
    optXcel = CtrlMake<QRadioButton>(pnlFmat, QStringLiteral("optXcel"), QStringLiteral("CSV"));
    auto *fmat = new QVBoxLayout(pnlFmat);
    fmat->addWidget(optText);
    fmat->addWidget(optXcel);
    optText->setChecked(true);
    // The buttons stay hidden but still carry the choice: cboFtyp_Click sets them, and
    // cmdLogf_Click and FileWrit read them.
    pnlFmat->hide();
    ckbApnd = CtrlMake<QCheckBox>(this, QStringLiteral("ckbApnd"), QStringLiteral("&Append"));
    ckbApnd->setChecked(true);
    cmdLogf = BoldButn(QStringLiteral("&OK"), QStringLiteral("cmdLogf"), this);
    cmdCncl = BoldButn(QStringLiteral("&Cancel"), QStringLiteral("cmdCncl"), this);

    const int nLstW = 2400 / Tw, nLstH = 1590 / Tw;
    for (QWidget *w : {static_cast<QWidget *>(txtFnam), static_cast<QWidget *>(flsFsel),
                       static_cast<QWidget *>(cboFtyp), static_cast<QWidget *>(dirFdir),
                       static_cast<QWidget *>(drvFdrv)})
        w->setFixedWidth(nLstW);
    flsFsel->setFixedHeight(nLstH);
    dirFdir->setFixedHeight(nLstH);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblFnam, 0, 0);
    grid->addWidget(txtFnam, 1, 0);
    grid->addWidget(flsFsel, 2, 0);
    grid->addWidget(lblFtyp, 3, 0);
    grid->addWidget(cboFtyp, 4, 0);
    grid->addWidget(lblFdir, 0, 1);
    grid->addWidget(lblPath, 1, 1, 1, 2);
    grid->addWidget(dirFdir, 2, 1);
    grid->addWidget(lblFdrv, 3, 1);
    grid->addWidget(drvFdrv, 4, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(pnlFmat);
    side->addWidget(ckbApnd);
    side->addStretch(1);
    side->addWidget(cmdLogf);
    side->addWidget(cmdCncl);
    grid->addLayout(side, 2, 2, 3, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    // The activated signals are emitted for user actions only, so filling the boxes in FormLoad
    // triggers none of these handlers; FormLoad calls cboFtyp_Click itself.
    BindMake();
    FormLoad();
}

// What the lists, the boxes and the buttons do.
void frmLogf::BindMake()
{
    connect(cboFtyp, &QComboBox::activated, this, [this] { cboFtyp_Click(); });
    connect(drvFdrv, &QComboBox::activated, this, [this] { drvFdrv_Change(); });
    connect(dirFdir, &QListWidget::itemActivated, this, [this](QListWidgetItem *p) { dirFdir_Open(p); });
    connect(flsFsel, &QListWidget::itemClicked, this, [this](QListWidgetItem *p) { txtFnam->setText(p->text()); });
    connect(flsFsel, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *p) {
        txtFnam->setText(p->text());
        cmdLogf_Click();
    });
    connect(cmdLogf, &QPushButton::clicked, this, [this] { cmdLogf_Click(); });
    connect(cmdCncl, &QPushButton::clicked, this, &QDialog::reject);
    FieldBind(txtFnam, {});
}

void frmLogf::FormLoad()
{
    FormInit(this);
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            drvFdrv->addItem(v.rootPath());
    // Must be set before cboFtyp_Click, which lists m_fldr; it is also what FldrSet falls back on.
    m_fldr = QDir::currentPath();
    for (const char *s : FtypText)
        cboFtyp->addItem(QString::fromLatin1(s));
    cboFtyp->setCurrentIndex(2);
    cboFtyp_Click();
    adjustSize();
    FormPlace(this, 0, 0);
}

void frmLogf::cboFtyp_Click()
{
    const int n = cboFtyp->currentIndex();
    if (n >= 0) {
        // The bare pattern, such as *.log, goes into the name box; FileWrit refuses it until a
        // real name takes its place.
        txtFnam->setText(QString::fromLatin1(FtypPtrn[n]));
        (n == 1 ? optXcel : optText)->setChecked(true);
    }
    FldrSet(m_fldr);
}

void frmLogf::drvFdrv_Change()
{
    // If the drive cannot be read, FldrSet stays in the old folder and sets the drive box back to
    // match it.
    FldrSet(drvFdrv->currentText());
}

void frmLogf::dirFdir_Open(QListWidgetItem *pItem)
{
    // From /data/logs the entry .. gives /data/logs/.., which cleanPath shortens to /data.
    FldrSet(QDir::cleanPath(QDir(m_fldr).filePath(pItem->data(Qt::UserRole).toString())));
}

void frmLogf::FldrSet(const QString &sFldr)
{
    QDir d(sFldr);
    // A folder that cannot be listed is not entered: the lists keep showing the last good one.
    if (!d.exists() || !d.isReadable()) {
        // A failed refresh of the current folder gives no message; only a newly chosen folder is
        // reported.
        if (sFldr != m_fldr)
            MsgBox(QStringLiteral("The folder ") + sFldr + QStringLiteral(" cannot be read."), vbExclamation);
        d = QDir(m_fldr);
    }
    m_fldr = d.absolutePath();
    lblPath->setText(m_fldr);

    dirFdir->clear();
    if (!d.isRoot()) {
        auto *p = new QListWidgetItem(QStringLiteral(".."), dirFdir);
        p->setData(Qt::UserRole, QStringLiteral(".."));
    }
    for (const QString &s : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *p = new QListWidgetItem(s, dirFdir);
        p->setData(Qt::UserRole, s);
    }

    const QStringList all = d.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    flsFall->clear();
    flsFall->addItems(all);
    flsFsel->clear();
    const int n = cboFtyp->currentIndex();
    // "*.*" lists every file, with a full stop in its name or not.
    if (n <= 0)
        flsFsel->addItems(all);
    else
        flsFsel->addItems(d.entryList({QString::fromLatin1(FtypPtrn[n])}, QDir::Files, QDir::Name | QDir::IgnoreCase));

    // The drive list shows the volume that holds the folder.
    int nBest = -1, nLen = -1;
    for (int i = 0; i < drvFdrv->count(); ++i) {
        const QString r = drvFdrv->itemText(i);
        // The slash is added before the comparison so that /home does not match /homework. Of the
        // volumes that match, the longest root wins: for /home/data, /home with 5 characters beats
        // / with 1.
        const bool bIn = m_fldr == r || m_fldr.startsWith(r.endsWith(u'/') ? r : r + u'/');
        if (bIn && r.size() > nLen) {
            nBest = i;
            nLen = int(r.size());
        }
    }
    // Setting the index in code emits no activated signal, so this does not call FldrSet again.
    // With no match, -1 leaves the box without a choice.
    drvFdrv->setCurrentIndex(nBest);
}

void frmLogf::cmdLogf_Click()
{
    const bool bCsv = optXcel->isChecked();
    QString sName = txtFnam->text();
    // The place of the first full stop counted from 1, or 0 when there is none. So run becomes
    // run.log, run. (p = 4, length 4) also becomes run.log, and run.txt stays as typed.
    const int p = int(sName.indexOf(u'.')) + 1;
    const QString sExtn = bCsv ? QStringLiteral("csv") : QStringLiteral("log");
    if (p == 0)
        sName += u'.' + sExtn;
    if (p == sName.size())
        sName += sExtn;

    // Appending keeps the old content, so only a replacement is asked about. The names come from
    // the last FldrSet, and case is ignored in the comparison; answering No leaves the dialog
    // open.
    if (!ckbApnd->isChecked()) {
        for (int i = 0; i < flsFall->count(); ++i)
            if (flsFall->item(i)->text().compare(sName, Qt::CaseInsensitive) == 0) {
                if (MsgBox(sName + QStringLiteral(" already exists.  Do you want to overwrite it?"), vbYesNo) != vbYes)
                    return;
                break;
            }
    }

    // A root such as / already ends in a slash, so none is added.
    const QString sPath = m_fldr.endsWith(u'/') ? m_fldr + sName : m_fldr + u'/' + sName;
    QString sErr;
    const bool bOk = [&] {
        // The guard object is destroyed when the lambda returns, ahead of the message box for a
        // failed write.
        BusyGard busy;
        return FileWrit(sPath, sErr);
    }();
    if (!bOk) {
        MsgBox(QStringLiteral("Data has not been logged to ") + sPath + QStringLiteral(".") + CRLF + sErr, vbExclamation);
        // The dialog stays open, so another name or folder can be tried.
        return;
    }
    if (LogfForm)
        if (auto *l = LogfForm->findChild<QLabel *>(QStringLiteral("lblNote"))) {
            // Plain text keeps Qt from reading characters in the path as markup.
            l->setTextFormat(Qt::PlainText);
            l->setText(QStringLiteral("Data has been logged to ") + sPath);
        }
    LogfDone = true;
    accept();
}

// The whole text and a closing line end, or nothing: a replaced file is swapped in only once the
// new one is complete, and an append that fails is taken back, the file left as it was.
bool frmLogf::FileWrit(const QString &sPath, QString &sErr)
{
    if (QFileInfo(sPath).fileName().contains(QRegularExpression(QStringLiteral("[*?]")))) {
        sErr = QStringLiteral("A file name cannot hold \"*\" or \"?\".");
        return false;
    }
    // The format buttons decide the content, not the extension: run.csv typed under the *.log type
    // still receives the text form. The closing line end lets the next append start on a fresh
    // line.
    const QByteArray data = ((optXcel->isChecked() ? LogfCsv : LogfText) + CRLF).toUtf8();
    return ckbApnd->isChecked() ? FileApnd(sPath, data, &sErr) : FileSave(sPath, data, &sErr);
}
