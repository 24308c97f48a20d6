#include "MsgBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>

namespace {
MsgBoxHook MsgHook;
FileDlgHook FileHook;
} // namespace

void MsgBoxHookSet(MsgBoxHook h) { MsgHook = std::move(h); }
void FileDlgHookSet(FileDlgHook h) { FileHook = std::move(h); }

// The platform library's category: every message box's text, for a run without a screen to read
// it (off by default; on with QT_LOGGING_RULES="qmx.platform.info=true").
Q_LOGGING_CATEGORY(lcPlatform, "qmx.platform", QtWarningMsg)

int MsgBox(const QString &sPrompt, int nStyle, const QString &sTitle)
{
    qCInfo(lcPlatform).noquote() << sPrompt;
    if (MsgHook)
        return MsgHook({sPrompt, nStyle, sTitle});

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(sTitle.isEmpty() ? QApplication::applicationName() : sTitle);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(sPrompt).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    switch (nStyle & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    struct Btn { QMessageBox::StandardButton std; int answer; };
    QList<Btn> btns;
    switch (nStyle & 0x0F) {
    case vbOKCancel: btns = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
        btns = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        btns = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo: btns = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: btns = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: btns = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const Btn &b : btns)
        set |= b.std;
    box.setStandardButtons(set);
    const int nDflt = (nStyle & vbDefaultButton3) ? 2 : (nStyle & vbDefaultButton2) ? 1 : 0;
    if (nDflt < btns.size())
        box.setDefaultButton(btns[nDflt].std);
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const Btn &b : btns)
        if (b.std == pressed)
            return b.answer;
    // Closing the box answers Cancel where there is one, else the only button.
    for (const Btn &b : btns)
        if (b.answer == vbCancel)
            return vbCancel;
    return btns.back().answer;
}

QString FileDlg(const FileDlgReq &r)
{
    if (FileHook)
        return FileHook(r);
    const QString sStart = r.sName.isEmpty() ? r.sFldr : r.sFldr + QLatin1Char('/') + r.sName;
    return r.bSave ? QFileDialog::getSaveFileName(QApplication::activeWindow(), r.sTitle, sStart, r.sFilter)
                   : QFileDialog::getOpenFileName(QApplication::activeWindow(), r.sTitle, sStart, r.sFilter);
}
