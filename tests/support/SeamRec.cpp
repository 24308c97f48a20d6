#include "SeamRec.h"

MsgBoxRec::MsgBoxRec()
{
    MsgBoxHookSet([this](const MsgBoxCall &c) {
        calls.append(c);
        return m_answers.isEmpty() ? nDflt : m_answers.takeFirst();
    });
}

MsgBoxRec::~MsgBoxRec() { MsgBoxHookSet({}); }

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

FileDlgRec::~FileDlgRec() { FileDlgHookSet({}); }
