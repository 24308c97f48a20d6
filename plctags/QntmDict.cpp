#include "QntmDict.h"
#include "TagFile.h"

#include <algorithm>

namespace {

struct Mkr {
    DictStore &d;
    const QntmPjct &p;
    int slot = 1;
    int WORD = 0, INT = 0, UINT = 0, UDT2 = 0, DINT = 0, UDT4 = 0, REAL = 0;

    int Keep(int n)
    {
        if (slot < QntmIndxSize)
            d.QntmIndx[slot++] = qint16(n);
        return n;
    }
    void Memb(int s, int type, const char *name, int cont = 0)
    {
        d.NodeElmt(s, type, cont, QString::fromLatin1(name));
    }
    void Rsvd(int s, int k, int type = 0)
    {
        for (int i = 0; i < k; ++i)
            d.NodeElmt(s, type ? type : UINT, 0, QString());
    }
    int Strc(const char *name, bool hide = false)
    {
        const int s = Keep(d.NodeStrc(QString::fromLatin1(name)));
        if (hide)
            d.NodeAttrSet(s, AttrHide);
        return s;
    }
    QVector<int> Alia(int s, const QStringList &path)
    {
        QVector<int> a;
        for (const QString &x : path)
            a.append(Keep(d.NodeAlia(s, x)));
        return a;
    }
};

QStringList Dots(std::initializer_list<const char *> name)
{
    QStringList l;
    for (const char *n : name)
        l.append(QLatin1Char('.') + QString::fromLatin1(n));
    return l;
}

} // namespace

bool MakeQntmDict(DictStore &d, const QntmPjct &p)
{
    d.ClerQntmDict();
    Mkr m {d, p};
    d.QntmIndx[0] = qint16(d.NodeGlbl());
    m.WORD = m.Keep(d.NodeAtom(1, 2, "WORD"));
    m.INT = m.Keep(d.NodeAtom(1, 3, "INT"));
    m.UINT = m.Keep(d.NodeAtom(1, 4, "UINT"));
    m.UDT2 = m.Keep(d.NodeAtom(2, 2, "UDINT"));
    m.DINT = m.Keep(d.NodeAtom(2, 3, "DINT"));
    m.UDT4 = m.Keep(d.NodeAtom(2, 4, "UDINT"));
    m.REAL = m.Keep(d.NodeAtom(2, 5, "REAL"));
    const int U = m.UINT, W = m.WORD, R = m.REAL, D = m.UDT4;
    const bool f205 = p.FirmVrsn >= 0x205, f206 = p.FirmVrsn >= 0x206, f207 = p.FirmVrsn >= 0x207;

    const int tod = m.Strc("TODCLK");
    m.Memb(tod, W, "Controls");
    for (const char *n : {"DayOfWeek", "Month", "Day", "Year", "Hour", "Minute", "Second"})
        m.Memb(tod, U, n);
    const int strm = m.Keep(d.NodeArry(U, 0, p.Strs, "ARRAY_UINT_STRM"));

    const int so = m.Strc("SUPERVISORY_OUTPUT", true);
    for (const char *n : {"SGLsy_SetWallclock", "SGLsy_GetWallclock", "SGLsy_ModbusGateway",
                          "SGLsy_ModbusPassthru", "SGLsy_ModbusMaster"})
        m.Memb(so, U, n);
    m.Rsvd(so, 5);
    for (const char *n : {"CTLsy_PassthruAck", "CTLsy_PassthruSwap", "CTLsy_ProveOutputValid"})
        m.Memb(so, U, n);
    m.Rsvd(so, 7);
    m.Memb(so, U, "SGLfc_PurgeEventLog");
    m.Memb(so, U, "SGLfc_ClearCksmAlarms");
    m.Rsvd(so, 14);
    m.Memb(so, U, "SGLmt_EnableMeter", 16);
    QStringList soPath = Dots({"SGLsy_SetWallclock", "SGLsy_GetWallclock", "SGLsy_ModbusGateway",
                               "SGLsy_ModbusPassthru", "SGLsy_ModbusMaster", "CTLsy_PassthruAck",
                               "CTLsy_PassthruSwap", "CTLsy_ProveOutputValid", "SGLfc_PurgeEventLog",
                               "SGLfc_ClearCksmAlarms"});
    for (int k = 1; k <= 16; ++k)
        soPath.append(QStringLiteral(".SGLmt_EnableMeter[") + NumbTwoDgit(k - 1) + QLatin1Char(']'));
    const QVector<int> soAlia = m.Alia(so, soPath);

    const int si = m.Strc("SUPERVISORY_INPUT", true);
    for (const char *n : {"ERRsy_ClockSetFail", "ERRsy_EventLogFull", "ERRsy_MbMasterLogic"})
        m.Memb(si, U, n);
    m.Rsvd(si, 7);
    for (const char *n : {"STAsy_ClockNotSet", "STAsy_MetersInAlarm", "STAsy_PassthruPending",
                          "STAsy_ProveEnabled"})
        m.Memb(si, U, n);
    m.Rsvd(si, 6);
    m.Memb(si, U, "STAfc_QmxReleased");
    m.Memb(si, U, "STAfc_ChecksumAlarm");
    m.Rsvd(si, 2);
    for (const char *n : {"STAfc_PlcOffline", "STAfc_MeasCfgChanged", "STAfc_PowerUp", "STAfc_ColdStart"})
        m.Memb(si, U, n);
    m.Rsvd(si, 1);
    m.Memb(si, U, "VersionCompat");
    m.Memb(si, f205 ? W : U, "STAmt_MeterStatus", 16);
    for (const char *n : {"ScanCount", "PassthruRegSize", "PassthruRegAddress", "PassthruRegCount"})
        m.Memb(si, U, n);
    QStringList siPath = Dots({"ERRsy_ClockSetFail", "ERRsy_EventLogFull", "ERRsy_MbMasterLogic",
                               "STAsy_ClockNotSet", "STAsy_MetersInAlarm", "STAsy_PassthruPending",
                               "STAsy_ProveEnabled", "STAfc_QmxReleased", "STAfc_ChecksumAlarm",
                               "STAfc_PlcOffline", "STAfc_MeasCfgChanged", "STAfc_PowerUp",
                               "STAfc_ColdStart", "VersionCompat"});
    for (int k = 1; k <= 16; ++k)
        siPath.append(QStringLiteral(".STAmt_MeterStatus[") + NumbTwoDgit(k - 1) + QLatin1Char(']'));
    siPath += Dots({"ScanCount", "PassthruRegSize", "PassthruRegAddress", "PassthruRegCount"});
    const QVector<int> siAlia = m.Alia(si, siPath);

    const int wc = m.Strc("WALLCLK");
    for (const char *n : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
        m.Memb(wc, U, n);
    const int gw = m.Strc("MODBUS_GATEWAY");
    for (const char *n : {"Slave_RegBank_RdWt", "RegisterAddress", "RegisterCount", "ModbusExceptionCode"})
        m.Memb(gw, U, n);
    m.Memb(gw, W, "Data", 125);
    const int pt = m.Strc("MODBUS_PASSTHRU");
    for (const char *n : {"TransactionPending", "WordOrBit", "RegisterAddress", "RegisterCount"})
        m.Memb(pt, U, n);
    m.Memb(pt, W, "Data", 126);
    const int ms = m.Strc("MODBUS_MASTER");
    for (const char *n : {"SlaveAddress", "RdWt_RegBank", "Size_Swap", "RegisterAddress", "ItemCount"})
        m.Memb(ms, U, n);
    m.Memb(ms, m.INT, "ErrorCode");
    m.Memb(ms, W, "Data", 124);

    int po = 0, pi = 0;
    if (f207) {
        po = m.Strc("METER_PROVING_OUTPUT");
        m.Memb(po, U, "CTLvr_InputPresent");
        m.Rsvd(po, 2);
        m.Memb(po, W, "ProverSequencing");
        for (const char *n : {"Temperature", "OutletTemperature", "SwitchBarTemperature", "Pressure",
                              "OutletPressure", "Density"})
            m.Memb(po, R, n);
        m.Rsvd(po, 1);
        for (const char *n : {"SGLvr_EnableProve", "SGLvr_AcceptProve", "SGLvr_RejectProve",
                              "SGLvr_RunStart", "SGLvr_RunComplete", "SGLvr_RunCancel", "SGLvr_RunDelete"})
            m.Memb(po, U, n);
        m.Rsvd(po, 1);
        m.Memb(po, U, "SGLvr_PassComplete");
        m.Rsvd(po, 2);
        m.Memb(po, U, "SGLvr_PauseProve");
        m.Rsvd(po, 1);
        m.Memb(po, U, "SGLvr_AbortProve");
        m.Rsvd(po, 1);
        m.Memb(po, U, "CTLvr_AutoAccept");
        m.Memb(po, U, "CTLvr_AutoContinue");
        m.Rsvd(po, 11);
        for (const char *n : {"CTLvr_MfToAllStreams", "CTLvr_MfToCurve", "CTLvr_ApplyMf", "RequestedMeter"})
            m.Memb(po, U, n);
        m.Rsvd(po, 2);
        m.Memb(po, U, "RequestedCurvePoint");
        m.Memb(po, D, "MeterPulseCount");
        m.Memb(po, D, "MMeterPulseCount");
        m.Memb(po, U, "RunsToSelect_future", 8);

        pi = m.Strc("METER_PROVING_INPUT");
        m.Memb(pi, U, "ProverType");
        m.Memb(pi, W, "ProverOptions");
        for (const char *n : {"RunsPerProveTotal", "RunsPerProveSelected", "MaxRuns", "PassesPerRun",
                              "STAvr_ProveAccepted", "STAvr_FactorApplied", "STAvr_AplAllCurvePts",
                              "STAvr_AplAllStreams", "STAvr_RjctCommand", "STAvr_RjctEmptyProve",
                              "STAvr_RjctZeroDivide"})
            m.Memb(pi, U, n);
        m.Rsvd(pi, 1);
        for (const char *n : {"STAvr_Proving", "STAvr_Running", "STAvr_Paused", "STAvr_RunCancel",
                              "STAvr_RunTimeout"})
            m.Memb(pi, U, n);
        m.Rsvd(pi, 1);
        m.Memb(pi, U, "STAvr_RjctAbort");
        m.Rsvd(pi, 1);
        m.Memb(pi, W, "ProveControlsEcho");
        m.Memb(pi, U, "RequestedMeterEcho");
        m.Rsvd(pi, 1);
        for (const char *n : {"ReqCurvePointEcho", "ErrorCode", "RunsAttempted", "RunsCompleted", "RunsSelected"})
            m.Memb(pi, U, n);
        for (int k = 1; k <= 8; ++k)
            m.Memb(pi, U, QStringLiteral("Run%1Selected").arg(k).toLatin1().constData());
        m.Memb(pi, R, "NewMeterFactor");
        m.Memb(pi, R, "ChangeInFactor");
    }

    // METER_VAR by group: word 0 water content for liquids; word 5 by meter type; word 7 density
    // for liquids; word 9 pulse frequency for the pulse-counting types.
    std::array<int, 8> var {};
    for (int g = 0; g < 8; ++g) {
        const int s = m.Strc(("METER_VAR" + IdntMetrMgrp(0, qint16(g))).toLatin1().constData());
        const bool liq = g >= 4;
        const int mt = g % 4;
        if (liq)
            m.Memb(s, U, "WaterContent");
        else
            m.Rsvd(s, 1);
        m.Memb(s, R, "Temperature");
        m.Memb(s, R, "Pressure");
        if (mt == 0)
            m.Memb(s, R, "DifferentialPressure");
        else if (mt == 1)
            m.Memb(s, D, "PulseCount");
        else if (mt == 2)
            m.Memb(s, R, "FlowRate");
        else
            m.Rsvd(s, 1, D);
        if (liq)
            m.Memb(s, R, "Density");
        else
            m.Rsvd(s, 1, R);
        if (mt == 1 || mt == 3)
            m.Memb(s, R, "PulseFrequency");
        else
            m.Rsvd(s, 1, R);
        var[g] = s;
    }
    const int varU = m.Keep(d.NodeUnio("METER_VAR"));
    for (int g = 0; g < 8; ++g)
        d.NodeElmt(varU, var[g], 0, QStringLiteral("MeterVar") + IdntMetrPvin(1, qint16(g)));

    static const char *const anlz[] = {"C1", "N2", "CO2", "C2", "C3", "H2O", "H2S", "H2",
                                       "CO", "O2", "iC4", "nC4", "iC5", "nC5", "C6", "C7",
                                       "C8", "C9", "C10", "He", "Ar", "neoC5", "Ux", "Uy"};
    const int alo = m.Strc("STREAM_ANALYSIS_LO");
    for (const char *n : anlz)
        m.Memb(alo, U, n);
    const int ahi = m.Strc("STREAM_ANALYSIS_HI");
    for (const char *n : anlz)
        m.Memb(ahi, R, n);
    const int sig = m.Strc("METER_SIGNALS");
    for (int k = 1; k <= 4; ++k)
        m.Memb(sig, U, QStringLiteral("SelectStream%1").arg(k).toLatin1().constData());
    for (int k = 1; k <= 4; ++k)
        m.Memb(sig, U, QStringLiteral("ResetAccumulator%1").arg(k).toLatin1().constData());
    m.Memb(sig, U, "WriteDailyArchive");
    m.Memb(sig, U, "WriteHourlyArchive");
    m.Rsvd(sig, 6);
    const int fch = m.Strc("METER_RKIVFETCH");
    m.Memb(fch, W, "CMD_Fetch");
    m.Memb(fch, U, "Age");
    m.Memb(fch, U, "File");

    const int out = m.Strc("METER_OUTPUT");
    m.Memb(out, U, "SGL_Disable");
    m.Memb(out, varU, "ProcessInput");
    m.Memb(out, alo, "AnalysisLo");
    m.Memb(out, sig, "MeterSignals");
    if (f205)
        m.Memb(out, m.INT, "CTL_AnalysisLoStream");
    else
        m.Memb(out, U, "CTL_AnalysisPresent");
    m.Memb(out, fch, "ArchiveFetch");
    QStringList outPath {QStringLiteral(".SGL_Disable")};
    for (int g = 0; g < 8; ++g)
        outPath.append(QStringLiteral(".ProcessInput.MeterVar") + IdntMetrPvin(1, qint16(g)));
    outPath += Dots({"AnalysisLo", "MeterSignals", "CTL_AnalysisLoStream", "ArchiveFetch"});
    const QVector<int> outAlia = m.Alia(out, outPath);

    std::array<int, 2> res {};
    for (int f = 0; f < 2; ++f) {
        const int s = m.Strc(("METER_RESULTS" + IdntMetrFlui(0, qint16(f))).toLatin1().constData());
        m.Memb(s, U, "Alarms");
        m.Memb(s, D, "AccumNetVolume");
        m.Memb(s, R, "FlowRateNetVolume");
        if (f == 0) {
            m.Memb(s, R, "FlowRateGrossVolume");
            m.Memb(s, R, "Supercompressibility");
            m.Memb(s, R, "Cprime");
        } else {
            m.Memb(s, D, "AccumGrossVolume");
            m.Memb(s, D, "AccumGrossStdVolume");
            m.Memb(s, D, "AccumMass");
        }
        res[f] = s;
    }
    const int resU = m.Keep(d.NodeUnio("METER_RESULTS"));
    for (int f = 0; f < 2; ++f)
        d.NodeElmt(resU, res[f], 0, QStringLiteral("MeterResults") + IdntMetrBprV(1, qint16(f)));
    const int rtn = m.Strc("METER_RTNANLZ");
    m.Memb(rtn, U, "RtndItem", 24);
    const int inp = m.Strc("METER_INPUT");
    m.Memb(inp, U, "ScanCountInpt");
    m.Memb(inp, U, "ScanCountCalc");
    m.Memb(inp, W, "MeterAlarms");
    m.Memb(inp, resU, "MeterResults");
    m.Memb(inp, rtn, "AnalysisReturn");
    QStringList inpPath = Dots({"ScanCountInpt", "ScanCountCalc", "MeterAlarms"});
    for (int f = 0; f < 2; ++f)
        inpPath.append(QStringLiteral(".MeterResults.MeterResults") + IdntMetrBprV(1, qint16(f)));
    inpPath.append(QStringLiteral(".AnalysisReturn"));
    const QVector<int> inpAlia = m.Alia(inp, inpPath);

    // Archive records: a common head, then by group (type letter R, U or D; "-" reserved UINT).
    static const char *const rkdTail[8] = {
        "R DifferentialPressure|U RelativeDensity|U CompressibilityBase|U CompressibilityFlowing|"
        "U Supercompressiblity|U VelocityOfApproach|U ExpansionFactor|U CoeffOfDischarge|-",
        "R K_Factor|R MeterFactor|U RelativeDensity|U CompressibilityBase|U CompressibilityFlowing|"
        "U Supercompressiblity|D PulseCount",
        "R FlowRateIn|U RelativeDensity|U CompressibilityBase|U CompressibilityFlowing|"
        "U Supercompressiblity|-|-|-|-",
        "R K_Factor|R MeterFactor|U RelativeDensity|U CompressibilityBase|U CompressibilityFlowing|"
        "U Supercompressiblity|R PulseFrequency",
        "R DifferentialPressure|R FlowingDensity|U CorrectedDensity|U CTL|U CPL|U VelocityOfApproach|"
        "U ExpansionFactor|U CoeffOfDischarge",
        "R K_Factor|R MeterFactor|R FlowingDensity|U WaterContent|U CorrectedDensity|U CTL|U CPL",
        "R FlowRateIn|R FlowingDensity|U CorrectedDensity|U CTL|U CPL|-|-|-",
        "R K_Factor|R MeterFactor|R FlowingDensity|U WaterContent|U CorrectedDensity|R PulseFrequency",
    };
    std::array<int, 8> rkd {};
    for (int g = 0; g < 8; ++g) {
        const int s = m.Strc(("METER_RKD" + IdntMetrMgrp(0, qint16(g))).toLatin1().constData());
        m.Memb(s, m.UDT2, "ClosingTimestamp");
        m.Memb(s, U, "FlowingPeriod");
        m.Memb(s, W, "MeterAlarms");
        m.Memb(s, W, "MeterStatus");
        m.Memb(s, U, "EventCounter");
        m.Memb(s, D, "FlowingSeconds");
        m.Memb(s, m.UDT2, "OpeningTimestamp");
        m.Memb(s, D, "AccumTotalizer");
        for (const char *n : {"AccumResidue", "FlowRate", "Temperature", "Pressure"})
            m.Memb(s, R, n);
        for (const QString &item : QString::fromLatin1(rkdTail[g]).split(QLatin1Char('|'))) {
            if (item == QLatin1String("-")) {
                m.Rsvd(s, 1);
                continue;
            }
            const int t = item[0] == QLatin1Char('R') ? R : item[0] == QLatin1Char('D') ? D : U;
            d.NodeElmt(s, t, 0, item.mid(2));
        }
        rkd[g] = s;
    }
    const int rkdU = m.Keep(d.NodeUnio("METER_RKD"));
    for (int g = 0; g < 8; ++g)
        d.NodeElmt(rkdU, rkd[g], 0, QStringLiteral("MeterArchive") + IdntMetrRkvd(1, qint16(g)));
    const int rkv = m.Strc("METER_RKV");
    m.Memb(rkv, U, "FetchError");
    m.Rsvd(rkv, 1);
    m.Memb(rkv, rkdU, "MeterArchive");
    QStringList rkvPath {QStringLiteral(".FetchError")};
    for (int g = 0; g < 8; ++g)
        rkvPath.append(QStringLiteral(".MeterArchive.MeterArchive") + IdntMetrRkvd(1, qint16(g)));
    const QVector<int> rkvAlia = m.Alia(rkv, rkvPath);

    QVector<int> cfgAlia(2, 0), hiAlia(2, 0);
    int cfg = 0, hi = 0;
    if (f206) {
        cfg = m.Strc("METER_ANALYSIS_CFG", true);
        m.Memb(cfg, strm, "AnalysisPrecision");
        if (p.Strs < 4)
            m.Rsvd(cfg, 1, d.NodeArry(U, 0, 4 - p.Strs, QString()));
        m.Memb(cfg, strm, "AnalysisByStream");
        if (p.Strs < 4)
            m.Rsvd(cfg, 1, d.NodeArry(U, 0, 4 - p.Strs, QString()));
        cfgAlia = m.Alia(cfg, Dots({"AnalysisPrecision", "AnalysisByStream"}));
        hi = m.Strc("METER_ANALYSIS_HI", true);
        m.Memb(hi, m.INT, "AnalysisHiStream");
        m.Rsvd(hi, 1);
        m.Memb(hi, ahi, "AnalysisHi");
        hiAlia = m.Alia(hi, Dots({"AnalysisHiStream", "AnalysisHi"}));
    }

    // Variables.
    m.Keep(d.NodeDatm(tod, p.SitePlc[6], 0, "TimeOfDay"));
    const int sov = m.Keep(d.NodeDatm(so, p.SitePlc[0], 0, "SupervisoryOutput"));
    static const char *const soName[] = {"CMD_SetWallclock", "CMD_GetWallclock", "CMD_ModbusGateway",
                                         "CMD_ModbusPassthru", "CMD_ModbusMaster", "CTL_PassthruAck",
                                         "CTL_PassthruSwap", "CTL_ProveOutputValid", "CMD_PurgeEventLog",
                                         "CMD_ClearCksmAlarms"};
    for (int k = 0; k < 10; ++k)
        m.Keep(d.NodeDatmAlia(soAlia[k], sov, soName[k]));
    for (int k = 1; k <= 16; ++k)
        d.QntmMetrIndx[k][MtCmdEnable] = qint16(m.Keep(
            d.NodeDatmAlia(soAlia[9 + k], sov, QStringLiteral("Mtr") + NumbTwoDgit(k) + QStringLiteral("_CMD_Enable"))));
    const int siv = m.Keep(d.NodeDatm(si, p.SitePlc[1], 0, "SupervisoryInput"));
    static const char *const siName[] = {"ERR_ClockSetFail", "ERR_EventLogFull", "ERR_MbMasterLogic",
                                         "STA_ClockNotSet", "STA_MetersInAlarm", "STA_PassthruPending",
                                         "STA_ProveEnabled", "STA_QmxReleased", "STA_ChecksumAlarm",
                                         "STA_PlcOffline", "STA_MeasCfgChanged", "STA_PowerUp",
                                         "STA_ColdStart", "VersionCompat"};
    for (int k = 0; k < 14; ++k)
        m.Keep(d.NodeDatmAlia(siAlia[k], siv, siName[k]));
    for (int k = 1; k <= 16; ++k)
        d.QntmMetrIndx[k][MtStatus] = qint16(m.Keep(
            d.NodeDatmAlia(siAlia[13 + k], siv, QStringLiteral("Mtr") + NumbTwoDgit(k) + QStringLiteral("_Status"))));
    static const char *const siTail[] = {"ScanCount", "PassthruRegSize", "PassthruRegAddress", "PassthruRegCount"};
    for (int k = 0; k < 4; ++k)
        m.Keep(d.NodeDatmAlia(siAlia[30 + k], siv, siTail[k]));
    m.Keep(d.NodeDatm(wc, p.SitePlc[2], 0, "Wallclock"));
    m.Keep(d.NodeDatm(gw, p.SitePlc[3], 0, "ModbusGateway"));
    m.Keep(d.NodeDatm(pt, p.SitePlc[4], 0, "ModbusPassthru"));
    m.Keep(d.NodeDatm(ms, p.SitePlc[5], 0, "ModbusMaster"));
    if (f207) {
        m.Keep(d.NodeDatm(po, p.PrvrPlc[0], 0, "MeterProvingOutput"));
        m.Keep(d.NodeDatm(pi, p.PrvrPlc[1], 0, "MeterProvingInput"));
    }

    for (int n = 1; n <= std::min(p.Mtrs, int(QntmMetrCont)); ++n) {
        const QntmMetr &mt = p.Metr[n - 1];
        auto &row = d.QntmMetrIndx[n];
        const QString P = QStringLiteral("Mtr") + NumbTwoDgit(n) + QLatin1Char('_');
        const int g = IndxMetrMgrp(mt.eDvce, mt.ePrmI, mt.ePrdG);
        const int f = IndxMetrBprV(mt.ePrdG);
        const int ov = row[MtOutput] = qint16(d.NodeDatm(out, mt.PlcAddr[0], 0, P + "Output"));
        row[MtCmdDisable] = qint16(d.NodeDatmAlia(outAlia[0], ov, P + "CMD_Disable"));
        row[MtVariables] = qint16(d.NodeDatmAlia(outAlia[1 + g], ov, P + "Variables"));
        row[MtAnalysisLo] = qint16(d.NodeDatmAlia(outAlia[9], ov, P + "AnalysisLo"));
        row[MtSignals] = qint16(d.NodeDatmAlia(outAlia[10], ov, P + "Signals"));
        row[MtAnalysisLoStream] = qint16(d.NodeDatmAlia(outAlia[11], ov, P + "AnalysisLoStream"));
        row[MtArchiveFetch] = qint16(d.NodeDatmAlia(outAlia[12], ov, P + "ArchiveFetch"));
        const int iv = row[MtInput] = qint16(d.NodeDatm(inp, mt.PlcAddr[1], 0, P + "Input"));
        row[MtScanCountInput] = qint16(d.NodeDatmAlia(inpAlia[0], iv, P + "ScanCountInput"));
        row[MtScanCountCalc] = qint16(d.NodeDatmAlia(inpAlia[1], iv, P + "ScanCountCalc"));
        row[MtAlarms] = qint16(d.NodeDatmAlia(inpAlia[2], iv, P + "Alarms"));
        row[MtResults] = qint16(d.NodeDatmAlia(inpAlia[3 + f], iv, P + "Results"));
        row[MtAnalysisReturn] = qint16(d.NodeDatmAlia(inpAlia[5], iv, P + "AnalysisReturn"));
        const int rv = row[MtArchiveBlok] = qint16(d.NodeDatm(rkv, mt.PlcAddr[2], 0, P + "ArchiveData"));
        row[MtArchiveFetchError] = qint16(d.NodeDatmAlia(rkvAlia[0], rv, P + "ArchiveFetchError"));
        row[MtArchiveData] = qint16(d.NodeDatmAlia(rkvAlia[1 + g], rv, P + "ArchiveData"));
        if (f206) {
            const int cv = row[MtAnalysisCfg] = qint16(d.NodeDatm(cfg, mt.PlcAddr[3], 0, P + "AnalysisCfg"));
            row[MtAnalysisPrecision] = qint16(d.NodeDatmAlia(cfgAlia[0], cv, P + "AnalysisPrecision"));
            row[MtAnalysisByStream] = qint16(d.NodeDatmAlia(cfgAlia[1], cv, P + "AnalysisByStream"));
            const int hv = row[MtAnalysisHigh] = qint16(d.NodeDatm(hi, mt.PlcAddr[4], 0, P + "AnalysisHigh"));
            row[MtAnalysisHiStream] = qint16(d.NodeDatmAlia(hiAlia[0], hv, P + "AnalysisHiStream"));
            row[MtAnalysisHi] = qint16(d.NodeDatmAlia(hiAlia[1], hv, P + "AnalysisHi"));
        }
    }
    return true;
}

int QntmDatm(const DictStore &d, const QString &name, bool hidn)
{
    const QString full = d.TagPfixName(name);
    for (int i = 1; i <= d.NodeCont(); ++i)
        if (d.At(i).Clas == Datm && d.At(i).Idnt == full && d.Hidden(i) == hidn)
            return i;
    return 0;
}

namespace {

// A template's entry sequence; "|" stands for a blank entry, other words are variable names.
QVector<int> Seq(const DictStore &d, const QString &text)
{
    QVector<int> seq;
    for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        seq.append(w == QLatin1String("|") ? RdfSeqBlnk : QntmDatm(d, w));
    return seq;
}

bool Decl(const DictStore &d, const char *name)
{
    const QString n = QString::fromLatin1(name);
    return QntmDatm(d, n) != 0 || QntmDatm(d, n, true) != 0;
}

} // namespace

QVector<QntmFile> QntmFileList(const DictStore &d, int mtrs)
{
    QVector<QntmFile> list;
    list.append({QStringLiteral("Dtyp.DTY"), [&d](QIODevice &f) { DtypWrit(f, d); }});
    list.append({QStringLiteral("Tags.TXT"), [&d](QIODevice &f) { TagsWrit(f, d); }});
    auto tmpl = [&](const char *name, const QVector<int> &seq) {
        list.append({QString::fromLatin1(name), [&d, seq](QIODevice &f) { RdfWrit(f, d, seq); }});
    };
    if (Decl(d, "SupervisoryOutput") || Decl(d, "SupervisoryInput"))
        tmpl("Spvy.RDF", Seq(d, "| CMD_PurgeEventLog CMD_ClearCksmAlarms | ERR_EventLogFull "
                                "STA_MetersInAlarm | STA_QmxReleased STA_ChecksumAlarm STA_PlcOffline "
                                "STA_MeasCfgChanged STA_PowerUp STA_ColdStart | VersionCompat | ScanCount"));
    if (Decl(d, "Wallclock") || Decl(d, "TimeOfDay")) {
        QVector<int> seq;
        if (Decl(d, "Wallclock"))
            seq += Seq(d, "| CMD_SetWallclock CMD_GetWallclock | ERR_ClockSetFail STA_ClockNotSet | Wallclock");
        if (Decl(d, "TimeOfDay"))
            seq += Seq(d, "| TimeOfDay");
        tmpl("Wclk.RDF", seq);
    }
    if (Decl(d, "ModbusGateway"))
        tmpl("Gtwy.RDF", Seq(d, "| CMD_ModbusGateway | ModbusGateway"));
    if (Decl(d, "ModbusPassthru"))
        tmpl("Pthr.RDF", Seq(d, "| CMD_ModbusPassthru CTL_PassthruAck CTL_PassthruSwap | "
                                "STA_PassthruPending PassthruRegSize PassthruRegAddress PassthruRegCount | "
                                "ModbusPassthru"));
    if (Decl(d, "ModbusMaster"))
        tmpl("Mstr.RDF", Seq(d, "| CMD_ModbusMaster | ERR_MbMasterLogic | ModbusMaster"));
    if (Decl(d, "MeterProvingOutput") || Decl(d, "MeterProvingInput")) {
        QVector<int> seq;
        if (Decl(d, "MeterProvingOutput"))
            seq += Seq(d, "| CTL_ProveOutputValid | MeterProvingOutput");
        if (Decl(d, "MeterProvingInput"))
            seq += Seq(d, "| STA_ProveEnabled | MeterProvingInput");
        tmpl("Prvg.RDF", seq);
    }
    for (int m = 1; m <= std::min(mtrs, int(QntmMetrCont)); ++m) {
        const auto &r = d.QntmMetrIndx[m];
        const bool out = r[MtOutput], inp = r[MtInput], rkv = r[MtArchiveBlok], cfg = r[MtAnalysisCfg],
                   hi = r[MtAnalysisHigh];
        if (!(out || inp || rkv || cfg || hi))
            continue;
        const int B = RdfSeqBlnk;
        QVector<int> seq {r[MtStatus]};
        if (out)
            seq += {B, r[MtCmdEnable], r[MtCmdDisable]};
        if (inp)
            seq += {B, r[MtScanCountInput], r[MtScanCountCalc]};
        if (out)
            seq += {B, r[MtVariables]};
        if (inp)
            seq += {B, r[MtAlarms], B, r[MtResults]};
        if (cfg)
            seq += {B, r[MtAnalysisPrecision], r[MtAnalysisByStream]};
        if (out)
            seq += {B, r[MtAnalysisLoStream], r[MtAnalysisLo]};
        if (hi)
            seq += {B, r[MtAnalysisHiStream], r[MtAnalysisHi]};
        if (out)
            seq += {B, r[MtSignals]};
        if (inp)
            seq += {B, r[MtAnalysisReturn]};
        if (rkv)
            seq += {B, r[MtArchiveFetch], B, r[MtArchiveFetchError], B, r[MtArchiveData]};
        list.append({QStringLiteral("Mt") + NumbTwoDgit(m) + QStringLiteral(".RDF"),
                     [&d, seq](QIODevice &f) { RdfWrit(f, d, seq); }});
    }
    const int w = QntmDatm(d, "Wallclock"), t = QntmDatm(d, "TimeOfDay");
    if (w && t && Decl(d, "SupervisoryOutput") && Decl(d, "SupervisoryInput")) {
        const int s = QntmDatm(d, "STA_PowerUp"), c = QntmDatm(d, "CMD_SetWallclock");
        list.append({QStringLiteral("StCk.ST"), [&d, w, t, s, c](QIODevice &f) { StckWrit(f, d, w, t, s, c); }});
    }
    return list;
}
