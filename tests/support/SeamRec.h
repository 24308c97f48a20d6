#pragma once
// Test doubles for the message-box and file-dialog seams: scripted answers, recorded calls.
// Each recorder installs itself for its lifetime.
#include "platform/MsgBox.h"

#include <QList>
#include <QStringList>

// Every test binary starts with these: an unexpected message box or file dialog fails the test
// and answers Cancel instead of waiting for a user. The recorders put them back when they end.
void SeamDfltInstall();

class MsgBoxRec {
public:
    MsgBoxRec();
    ~MsgBoxRec();
    // Answers handed out in order; when they run out, every box answers nDflt.
    void Answer(int nAnsw) { m_answers.append(nAnsw); }
    QList<MsgBoxCall> calls;
    QStringList Prompts() const;
    int nDflt = vbOK;

private:
    QList<int> m_answers;
};

class FileDlgRec {
public:
    FileDlgRec();
    ~FileDlgRec();
    void Answer(const QString &sPath) { m_answers.append(sPath); }
    QList<FileDlgReq> calls;

private:
    QStringList m_answers;
};
