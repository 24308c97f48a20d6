#pragma once
// Window tests of the readers: controls by name, golden files, the log dialog answered with a
// real file, and a recording printer.
#include "editors/frmLogf.h"
#include "model/ApplGlob.h"
#include "platform/LumoUtl.h"
#include "platform/PrntSink.h"
#include "tests/support/PrntSinkFwd.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Compares with tests/fixtures/<sub>/<name>; QMX_GOLDEN_WRITE=1 writes it instead.
inline void Golden(const QByteArray &data, const QString &sSub, const QString &sName)
{
    const QString sPath = QStringLiteral(QMX_FIXTURES "/") + sSub + u'/' + sName;
    QFile f(sPath);
    if (qEnvironmentVariableIsSet("QMX_GOLDEN_WRITE")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << sPath.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()).toStdString(), QString::fromUtf8(data).toStdString()) << sName.toStdString();
}

inline QByteArray FileData(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Answers the next log dialog: writes the CSV (or text) file sName in the current folder, or
// cancels when sName is empty.
inline void LogfAnsw(const QString &sName, bool bCsv)
{
    ModalDo(QStringLiteral("frmLogf"), [sName, bCsv](QWidget *w) {
        if (sName.isEmpty()) {
            Ctl<QPushButton>(w, QStringLiteral("cmdCncl"))->click();
            return;
        }
        Ctl<QRadioButton>(w, bCsv ? QStringLiteral("optXcel") : QStringLiteral("optText"))->setChecked(true);
        Ctl<QLineEdit>(w, QStringLiteral("txtFnam"))->setText(sName);
        Ctl<QPushButton>(w, QStringLiteral("cmdLogf"))->click();
    });
}

// The locale of a report: "." with "," or "," with ";", a fixed clock, US English dates.
class RptPin {
public:
    explicit RptPin(bool bComma)
    {
        m_appl = Appl;
        Appl.DcmlSymb = bComma ? QStringLiteral(",") : QStringLiteral(".");
        Appl.ListSep = bComma ? QStringLiteral(";") : QStringLiteral(",");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        LumoDttmSysFix(LumoDttmPak("2010-03-15.14:05:09"));
        m_cwd = QDir::currentPath();
        QDir::setCurrent(tmp.path());
    }
    ~RptPin()
    {
        QDir::setCurrent(m_cwd);
        LumoDttmSysFix(0);
        Appl = m_appl;
        PrntSinkHookSet(nullptr);
    }
    QString Path(const QString &s) const { return tmp.path() + u'/' + s; }
    // Print jobs go to a recording sink; nFailAt >= 0 makes it fail there.
    void PrntRec(int nFailAt = -1)
    {
        PrntSinkHookSet([this, nFailAt] {
            rec = std::make_unique<PrntSinkRec>();
            rec->FailAt = nFailAt;
            return std::unique_ptr<PrntSink>(std::make_unique<PrntSinkFwd>(*rec));
        });
    }
    QTemporaryDir tmp;
    std::unique_ptr<PrntSinkRec> rec;

private:
    ApplGlobRec m_appl;
    QString m_cwd;
};
