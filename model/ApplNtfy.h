#pragma once
// The program's events, told to any number of listeners. A lower library raises them; an area or a
// window that cares connects for as long as it lives: give the connection a context object (the
// window itself), so that it ends with the listener. ApplStateReset drops every connection.
//
//   QObject::connect(ApplNtfy(), &ApplNtfyObj::MetrSlctd, this, [this](int m) { ... });
#include <QObject>
#include <QString>

class ApplNtfyObj : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The link is about to be reset (CommReset): the link settings and the module's identity still
    // describe the link being dropped.
    void LinkRsetBgin();
    // The link settings, identity, images and proving results are back at the project's values.
    void LinkRsetDone();
    // A new project of a module type has replaced the old one (File > New, File > Reset, and the
    // first step of a load).
    void PjctNewDone();
    // A project file load has ended (complete or not); the project may differ throughout.
    void PjctLoadDone();
    // The current meter or stream changed (after the open windows were told by name).
    void MetrSlctd(int m);
    void StrmSlctd(int s);
    // Module type t became current (its properties are set).
    void MdlTSlctd(int t);
    // A menu lock changed: nItem is a MenuLockItem, bEnabled whether its item may be enabled.
    void MenuLockChng(int nItem, bool bEnabled);
    // The main window's caption.
    void CptnChng(const QString &sCptn);
    // The link puts a question of its own (the local port settings, the password) while the
    // command that needs the link waits: true as it opens, false once it is answered.
    void LinkAsks(bool bOn);
    // The user let the link go (Communications > Disconnect Module): nothing may climb it again
    // by itself, a monitor's Auto poll included.
    void LinkDscn();
};

// The one notifier of the program; it lives for the whole run.
ApplNtfyObj *ApplNtfy();
