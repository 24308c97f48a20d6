/*
 * Shows message boxes and file dialogs modally and hands the user's answer back to the caller. A
 * hook, once set, takes the place of the real dialog, so a run without a user can supply the
 * answers. Separately, an event filter on the application widens dialogs whose title would be cut
 * off; message boxes also reserve that width in their own layout, using the same measurement.
 */
#include "platform/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace {
// Empty until set, and setting an empty function brings the real dialogs back.
MsgBoxHook MsgHook;
FileDlgHook FileHook;
} // namespace

void MsgBoxHookSet(MsgBoxHook h) { MsgHook = std::move(h); }
void FileDlgHookSet(FileDlgHook h) { FileHook = std::move(h); }

// The platform library's category: every message box's text, for a run without a screen to read
// it (off by default; on with QT_LOGGING_RULES="qmx.platform.info=true").
Q_LOGGING_CATEGORY(lcPlatform, "qmx.platform", QtWarningMsg)

int WndwTitlWdth(const QWidget *pWndw, const QString &sTitle)
{
    // The title is measured in bold, plus five times the bar height with 24 as its floor: a bar of
    // 30 adds 150 pixels, and a null window, which has no style to ask, adds 120.
    QFont f = pWndw ? pWndw->font() : QApplication::font();
    f.setBold(true);
    const int nBar = pWndw ? pWndw->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pWndw) : 0;
    return QFontMetrics(f).horizontalAdvance(sTitle) + 5 * std::max(nBar, 24);
}

namespace {
void DlgTitlFit(QDialog *d)
{
    const int nNeed = WndwTitlWdth(d, d->windowTitle());
    if (d->width() >= nNeed)
        return;
    // Equal limits mean a fixed width, which a plain resize could not exceed, so the limits
    // themselves have to move. Otherwise the dialog's own maximum still caps the new width.
    if (d->minimumWidth() == d->maximumWidth())
        d->setFixedWidth(nNeed);
    else
        d->resize(std::min(nNeed, d->maximumWidth()), d->height());
}

class DlgTitlFltr : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The filter sits on the application and sees the events of all its objects, so the cheap
        // type test comes first.
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *d = qobject_cast<QDialog *>(o);
            // After the dialog's own show handler, which sizes a message box.
            if (d && d->isWindow())
                QTimer::singleShot(0, d, [p = QPointer<QDialog>(d)] {
                    if (p)
                        DlgTitlFit(p);
                });
        }
        // The event is only observed; returning true would keep the dialog from handling its own
        // show.
        return false;
    }
};
} // namespace

void DlgTitlFitInstall()
{
    // The application owns the filter, and the pointer clears itself when the application goes.
    // Repeated calls therefore install one filter, and a later application object gets a new one.
    static QPointer<DlgTitlFltr> pFltr;
    if (!pFltr && qApp) {
        pFltr = new DlgTitlFltr(qApp);
        qApp->installEventFilter(pFltr);
    }
}

int MsgBox(const QString &sPrompt, int nStyle, const QString &sTitle)
{
    // Logged ahead of the hook, so hooked runs leave the text in the log too.
    qCInfo(lcPlatform).noquote() << sPrompt;
    if (MsgHook)
        return MsgHook({sPrompt, nStyle, sTitle});

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(sTitle.isEmpty() ? QApplication::applicationName() : sTitle);
    // Without this Qt guesses the format, and a prompt containing tags could be rendered as rich
    // text.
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
    // The order matters: the default button is picked by its index in this list, and the last
    // entry is the final fallback answer.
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
    // A default beyond the list, such as the third of two buttons, is left for Qt to choose.
    if (nDflt < btns.size())
        box.setDefaultButton(btns[nDflt].std);
    // The box sizes itself to its text; a row as wide as the title keeps the title whole.
    if (auto *pGrid = qobject_cast<QGridLayout *>(box.layout()))
        pGrid->addItem(new QSpacerItem(WndwTitlWdth(&box, box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                       pGrid->rowCount(), 0, 1, pGrid->columnCount());
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const Btn &b : btns)
        if (b.std == pressed)
            return b.answer;
    // Closing the box answers Cancel where there is one, else the only button.
    for (const Btn &b : btns)
        if (b.answer == vbCancel)
            return vbCancel;
    // The list has at least one entry, because unknown button styles fall to a lone OK.
    return btns.back().answer;
}

QString FileDlg(const FileDlgReq &r)
{
    if (FileHook)
        return FileHook(r);
    // With no name given, the dialog opens on the folder with nothing preselected. Cancelling
    // yields a null string.
    const QString sStart = r.sName.isEmpty() ? r.sFldr : r.sFldr + QLatin1Char('/') + r.sName;
    return r.bSave ? QFileDialog::getSaveFileName(QApplication::activeWindow(), r.sTitle, sStart, r.sFilter)
                   : QFileDialog::getOpenFileName(QApplication::activeWindow(), r.sTitle, sStart, r.sFilter);
}
