#include "tests/support/SeamRec.h"

#include "forms/FormUtil.h"

#include <gtest/gtest.h>

void SeamDfltInstall()
{
    // A box or dialog no test expected would wait for a user forever: fail the test instead.
    MsgBoxHookSet([](const MsgBoxCall &c) {
        ADD_FAILURE() << "unexpected message box: " << c.sPrompt.toStdString();
        return int(vbCancel);
    });
    FileDlgHookSet([](const FileDlgReq &r) {
        ADD_FAILURE() << "unexpected file dialog: " << r.sTitle.toStdString();
        return QString();
    });
    // A window opened by a name nobody registered would leave its caller silently without it.
    FormMissHook = [](const QString &sName) { ADD_FAILURE() << "no window registered as " << sName.toStdString(); };
}

MsgBoxRec::MsgBoxRec()
{
    MsgBoxHookSet([this](const MsgBoxCall &c) {
        calls.append(c);
        return m_answers.isEmpty() ? nDflt : m_answers.takeFirst();
    });
}

MsgBoxRec::~MsgBoxRec() { SeamDfltInstall(); }

QStringList MsgBoxRec::Prompts() const
{
    QStringList l;
    for (const MsgBoxCall &c : calls)
        l << c.sPrompt;
    return l;
}

FileDlgRec::FileDlgRec()
{
    FileDlgHookSet([this](const FileDlgReq &r) {
        calls.append(r);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    });
}

FileDlgRec::~FileDlgRec() { SeamDfltInstall(); }
