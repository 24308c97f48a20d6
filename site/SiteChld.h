#pragma once
// What the area's child windows (site, remap, prover) share: the link settings applied again each
// time the window is activated, the detach from the serial control and the menu lock's release
// when it closes, and the note line that explains the control with the focus.
#include "model/ApplGlob.h"

#include <QHash>
#include <QWidget>
#include <optional>

class QLabel;

class SiteChld : public QWidget {
    Q_OBJECT
public:
    // bLock: the window keeps the commands that replace the project disabled while it is open.
    SiteChld(const char *pName, const QString &sCptn, bool bLock, QWidget *pParent = nullptr);
    ~SiteChld() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    // The note a control shows in lblNote while it has the focus.
    void NoteSet(QWidget *p, const QString &sNote);
    // True once the window is closing.
    bool Unld() const { return m_bUnld; }

    QLabel *lblNote = nullptr;

private:
    void FormActv();
    void FormUnld();

    QHash<QObject *, QString> m_aNote;
    std::optional<MenuLockGard> m_lock;
    bool m_bUnld = false;
};
