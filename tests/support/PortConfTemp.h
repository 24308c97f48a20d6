#pragma once
// Points COM numbers at test devices: a comports.conf of its own that the serial master reads
// while this object lives.
#include "platform/MbusCtrl.h"

#include <QString>
#include <QTemporaryFile>

class PortConfTemp {
public:
    PortConfTemp()
    {
        m_f.open();
        MbusCtrl::PortConfSet(m_f.fileName());
    }
    ~PortConfTemp() { MbusCtrl::PortConfSet(QString()); }
    // Lines such as "COM3=/dev/pts/4".
    void Set(const QString &sText)
    {
        m_f.resize(0);
        m_f.seek(0);
        m_f.write(sText.toUtf8());
        m_f.flush();
    }

private:
    QTemporaryFile m_f;
};
