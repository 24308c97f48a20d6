// The serial master and the access layer against the simulated module over a pseudo-terminal,
// in both framings.
#include "LinkState.h"
#include "MbusCtrl.h"
#include "MbusFram.h"
#include "MbusUtil.h"
#include "ModSim.h"

#include <QElapsedTimer>
#include <QCoreApplication>
#include <QTemporaryFile>
#include <QTimer>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int SimSlav = 17;

// Writes a comports.conf of its own for the control to read.
class PortConf
{
public:
    PortConf() { m_f.open(); MbusCtrl::PortConfSet(m_f.fileName()); }
    ~PortConf() { MbusCtrl::PortConfSet(QString()); }
    void Set(const QString &sText)
    {
        m_f.resize(0);
        m_f.write(sText.toUtf8());
        m_f.flush();
    }

private:
    QTemporaryFile m_f;
};

class MbusLink : public ::testing::TestWithParam<ModSim::Mode>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(GetParam(), SimSlav)) << m_sim.Error().toStdString();
        m_conf.Set(QStringLiteral("# test ports\nCOM3=%1\nCOM4=/dev/qmx-no-such-port\n").arg(m_sim.MstrDvce()));
        m_pOcx = std::make_unique<MbusCtrl>();
        ocxMbusSet(m_pOcx.get());
        m_port.ComIndx = 2;
        m_port.RspTmot = 1000;
        m_port.SlavAddr = SimSlav;
        m_port.Baud = 6;
        m_port.Mode = GetParam() == ModSim::Ascii ? 1 : 0;
        ASSERT_TRUE(MbusPortCnfg(Ocx(), m_port));
    }
    void TearDown() override
    {
        ocxMbusSet(nullptr);
        m_pOcx.reset();
        m_sim.Stop();
    }

    MbusCtrl *Ocx() { return m_pOcx.get(); }

    // One transaction the way the transfer routines run it.
    int Tran(int nFctn, int nStrt, int nQnty)
    {
        MbusTranSet(Ocx(), int16_t(nFctn), nStrt, int16_t(nQnty));
        Ocx()->Refresh();
        MbusWait(Ocx());
        return Ocx()->Result();
    }

    ModSim m_sim;
    PortConf m_conf;
    std::unique_ptr<MbusCtrl> m_pOcx;
    PortLoclRec m_port;
};

TEST_P(MbusLink, ReadsHoldingRegistersBackAndForth)
{
    m_sim.HoldSet(100, {0x4120, 0x0000, 0xFFFF, 0xFFFE});
    ASSERT_EQ(Tran(3, 100, 4), 0);
    EXPECT_FLOAT_EQ(MbusFlotGet(Ocx(), 0), 10.0f);
    EXPECT_EQ(MbusLongGet(Ocx(), 2), -2);
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Framing, MbusLink, ::testing::Values(ModSim::Rtu, ModSim::Ascii),
                         [](const auto &i) { return i.param == ModSim::Rtu ? "Rtu" : "Ascii"; });
