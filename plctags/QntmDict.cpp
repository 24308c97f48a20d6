/*
 * Builds the tag dictionary of a project in a DictStore and lists the tag files to be written from
 * it. MakeQntmDict clears the store, then has a Mkr lay out the data types and place the
 * variables, with the firmware version deciding which blocks exist. The layouts leave node indexes
 * and alias lists in the Mkr, and the variable steps pick from those lists by position, so the
 * order of members in a layout and the numbers used later belong together. QntmFileList runs
 * afterwards, finds variables by name or in the meter rows, and answers file names with the
 * functions that write them.
 */
#include "plctags/QntmDict.h"
#include "plctags/TagFile.h"

#include <algorithm>

namespace {

// Puts a dot before each name, the form in which NodeAlia expects a structure member.
QStringList Dots(std::initializer_list<const char *> name)
{
    QStringList l;
    for (const char *n : name)
        l.append(QLatin1Char('.') + QString::fromLatin1(n));
    return l;
}

// Builds the dictionary in the order the PLC reads it: the types, the layouts of the site's and
// the prover's blocks and of a meter's blocks, then the variables. Every node that the tag files
// refer to is kept in QntmIndx in the order it is made.
struct Mkr {
    DictStore &d;
    const QntmPjct &p;
    // Starts at 1 because Atoms writes the global node into slot 0 directly.
    int slot = 1;
    int WORD = 0, INT = 0, UINT = 0, UDT2 = 0, DINT = 0, UDT4 = 0, REAL = 0;
    // Set by MakeQntmDict before the first layout, since member types, whole blocks and variables
    // depend on them.
    bool f205 = false, f206 = false, f207 = false;
    // The layouts, and the aliases that name their members.
    int tod = 0, strm = 0, so = 0, si = 0, wc = 0, gw = 0, pt = 0, ms = 0, po = 0, pi = 0;
    int varU = 0, ahi = 0, out = 0, inp = 0, rkv = 0, cfg = 0, hi = 0;
    QVector<int> soAlia {}, siAlia {}, outAlia {}, inpAlia {}, rkvAlia {};
    QVector<int> cfgAlia = QVector<int>(2, 0), hiAlia = QVector<int>(2, 0);

    // Records n in the next slot and hands it back, so it can wrap the call that makes the node. A
    // 0 for a node that was not made takes a slot too, so later nodes keep their places whether or
    // not a block has an address. Once the table is full, n is still answered but no longer
    // recorded.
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
    // Adds k unnamed members that hold space, one-word UINTs if type is 0. They move the offsets
    // of what follows, but no alias path can reach them, because NodeAlia skips empty names.
    void Rsvd(int s, int k, int type = 0)
    {
        for (int i = 0; i < k; ++i)
            d.NodeElmt(s, type ? type : UINT, 0, QString());
    }
    // The mark goes on before a variable of this type exists, because NodeElmt copies it when the
    // variable is made and does not look again.
    int Strc(const QString &name, bool hide = false)
    {
        const int s = Keep(d.NodeStrc(name));
        if (hide)
            d.NodeAttrSet(s, AttrHide);
        return s;
    }
    // Answers one index per path in the order of the paths, with 0 where a path does not fit, so
    // that fixed positions in the list stay valid.
    QVector<int> Alia(int s, const QStringList &path)
    {
        QVector<int> a;
        for (const QString &x : path)
            a.append(Keep(d.NodeAlia(s, x)));
        return a;
    }
    // A structure's members, each written once: "T Name" of type T (U UINT, W WORD, I INT, D the
    // 4-byte UDINT, T the 2-word UDINT time stamp, R REAL), "T Name[n]" an array of n, "-" or "-n"
    // n reserved UINTs; "|" between members. Answers the members' alias paths in order, an array
    // by element (".Name[00]" ...).
    QStringList Lay(int s, const QString &spec)
    {
        QStringList path;
        for (QString item : spec.split(QLatin1Char('|'))) {
            item = item.trimmed();
            if (item.startsWith(QLatin1Char('-'))) {
                // Reserved space adds no path, so positions in the alias lists count named members
                // and array elements alone.
                Rsvd(s, item.size() > 1 ? item.mid(1).toInt() : 1);
                continue;
            }
            const QChar c = item[0];
            const int type = c == QLatin1Char('U') ? UINT : c == QLatin1Char('W') ? WORD : c == QLatin1Char('I') ? INT
                           : c == QLatin1Char('D') ? UDT4 : c == QLatin1Char('T') ? UDT2 : REAL;
            QString name = item.mid(2);
            int cont = 0;
            if (const qsizetype b = name.indexOf(QLatin1Char('[')); b > 0) {
                // Reads what lies between the brackets: for Data[125] the length is 9 and b is 4,
                // so 9 - 4 - 2 = 3 characters give 125.
                cont = name.mid(b + 1, name.size() - b - 2).toInt();
                name.truncate(b);
            }
            d.NodeElmt(s, type, cont, name);
            if (cont == 0)
                path.append(QLatin1Char('.') + name);
            // An array gives one path per element and none for the whole: SGLmt_EnableMeter[16]
            // yields [00] to [15].
            for (int k = 0; k < cont; ++k)
                path.append(QLatin1Char('.') + name + QLatin1Char('[') + NumbTwoDgit(k) + QLatin1Char(']'));
        }
        return path;
    }

    void Atoms();
    void SiteLayo();
    void PrvrLayo();
    void MetrVarLayo();
    void MetrOutLayo();
    void MetrInpLayo();
    void MetrRkivLayo();
    void MetrAnlzLayo();
    void SiteDatm();
    void MetrDatm(int n);
};

// Makes the basic types that Lay and Memb refer to, so it has to run before the layouts. The first
// argument of NodeAtom is the size in words, from which the offsets are summed. UDT2 and UDT4 are
// both named UDINT and two words long, but they differ in the format number and so need a node
// each.
void Mkr::Atoms()
{
    d.QntmIndx[0] = qint16(d.NodeGlbl());
    WORD = Keep(d.NodeAtom(1, 2, "WORD"));
    INT = Keep(d.NodeAtom(1, 3, "INT"));
    UINT = Keep(d.NodeAtom(1, 4, "UINT"));
    UDT2 = Keep(d.NodeAtom(2, 2, "UDINT"));
    DINT = Keep(d.NodeAtom(2, 3, "DINT"));
    UDT4 = Keep(d.NodeAtom(2, 4, "UDINT"));
    REAL = Keep(d.NodeAtom(2, 5, "REAL"));
}

void Mkr::SiteLayo()
{
    tod = Strc(QStringLiteral("TODCLK"));
    Lay(tod, QStringLiteral("W Controls|U DayOfWeek|U Month|U Day|U Year|U Hour|U Minute|U Second"));
    // One word per stream, kept for MetrAnlzLayo, which uses it for two members.
    strm = Keep(d.NodeArry(UINT, 0, p.Strs, "ARRAY_UINT_STRM"));

    // The block is hidden, but variables placed on its members take the mark from the member's own
    // type and stay visible. soAlia has ten single members at 0 to 9 and the sixteen enables at 10
    // to 25. In the block the enables begin at word 36, after 5 named, 5 reserved, 3 named, 7
    // reserved, 2 named and 14 reserved words.
    so = Strc(QStringLiteral("SUPERVISORY_OUTPUT"), true);
    soAlia = Alia(so, Lay(so, QStringLiteral("U SGLsy_SetWallclock|U SGLsy_GetWallclock|U SGLsy_ModbusGateway|"
                                             "U SGLsy_ModbusPassthru|U SGLsy_ModbusMaster|-5|U CTLsy_PassthruAck|"
                                             "U CTLsy_PassthruSwap|U CTLsy_ProveOutputValid|-7|"
                                             "U SGLfc_PurgeEventLog|U SGLfc_ClearCksmAlarms|-14|"
                                             "U SGLmt_EnableMeter[16]")));

    // siAlia has fourteen single members at 0 to 13, the sixteen meter states at 14 to 29 and the
    // last four members at 30 to 33. From firmware 2.05 the meter states are WORD instead of UINT;
    // both are one word long, so the offsets do not change.
    si = Strc(QStringLiteral("SUPERVISORY_INPUT"), true);
    siAlia = Alia(si, Lay(si, QStringLiteral("U ERRsy_ClockSetFail|U ERRsy_EventLogFull|U ERRsy_MbMasterLogic|-7|"
                                             "U STAsy_ClockNotSet|U STAsy_MetersInAlarm|U STAsy_PassthruPending|"
                                             "U STAsy_ProveEnabled|-6|U STAfc_QmxReleased|U STAfc_ChecksumAlarm|-2|"
                                             "U STAfc_PlcOffline|U STAfc_MeasCfgChanged|U STAfc_PowerUp|"
                                             "U STAfc_ColdStart|-1|U VersionCompat|%1 STAmt_MeterStatus[16]|"
                                             "U ScanCount|U PassthruRegSize|U PassthruRegAddress|U PassthruRegCount")
                                  .arg(f205 ? QLatin1Char('W') : QLatin1Char('U'))));

    // This block and the next three get one variable each and no aliases, so the paths that Lay
    // answers are not used.
    wc = Strc(QStringLiteral("WALLCLK"));
    Lay(wc, QStringLiteral("U Year|U Month|U Day|U Hour|U Minute|U Second"));
    gw = Strc(QStringLiteral("MODBUS_GATEWAY"));
    Lay(gw, QStringLiteral("U Slave_RegBank_RdWt|U RegisterAddress|U RegisterCount|U ModbusExceptionCode|W Data[125]"));
    pt = Strc(QStringLiteral("MODBUS_PASSTHRU"));
    Lay(pt, QStringLiteral("U TransactionPending|U WordOrBit|U RegisterAddress|U RegisterCount|W Data[126]"));
    ms = Strc(QStringLiteral("MODBUS_MASTER"));
    Lay(ms, QStringLiteral("U SlaveAddress|U RdWt_RegBank|U Size_Swap|U RegisterAddress|U ItemCount|I ErrorCode|"
                           "W Data[124]"));
}

// Runs from firmware 2.07 on; before that po and pi stay 0 and SiteDatm leaves out their
// variables. The reserved items are part of the layout: without the -2 after CTLvr_InputPresent,
// ProverSequencing would move from word 3 to word 1 and the rest would follow. The output block
// comes to 64 words and the input block to 42.
void Mkr::PrvrLayo()
{
    po = Strc(QStringLiteral("METER_PROVING_OUTPUT"));
    Lay(po, QStringLiteral("U CTLvr_InputPresent|-2|W ProverSequencing|R Temperature|R OutletTemperature|"
                           "R SwitchBarTemperature|R Pressure|R OutletPressure|R Density|-1|U SGLvr_EnableProve|"
                           "U SGLvr_AcceptProve|U SGLvr_RejectProve|U SGLvr_RunStart|U SGLvr_RunComplete|"
                           "U SGLvr_RunCancel|U SGLvr_RunDelete|-1|U SGLvr_PassComplete|-2|U SGLvr_PauseProve|-1|"
                           "U SGLvr_AbortProve|-1|U CTLvr_AutoAccept|U CTLvr_AutoContinue|-11|"
                           "U CTLvr_MfToAllStreams|U CTLvr_MfToCurve|U CTLvr_ApplyMf|U RequestedMeter|-2|"
                           "U RequestedCurvePoint|D MeterPulseCount|D MMeterPulseCount|U RunsToSelect_future[8]"));
    pi = Strc(QStringLiteral("METER_PROVING_INPUT"));
    Lay(pi, QStringLiteral("U ProverType|W ProverOptions|U RunsPerProveTotal|U RunsPerProveSelected|U MaxRuns|"
                           "U PassesPerRun|U STAvr_ProveAccepted|U STAvr_FactorApplied|U STAvr_AplAllCurvePts|"
                           "U STAvr_AplAllStreams|U STAvr_RjctCommand|U STAvr_RjctEmptyProve|"
                           "U STAvr_RjctZeroDivide|-1|U STAvr_Proving|U STAvr_Running|U STAvr_Paused|"
                           "U STAvr_RunCancel|U STAvr_RunTimeout|-1|U STAvr_RjctAbort|-1|W ProveControlsEcho|"
                           "U RequestedMeterEcho|-1|U ReqCurvePointEcho|U ErrorCode|U RunsAttempted|"
                           "U RunsCompleted|U RunsSelected|U Run1Selected|U Run2Selected|U Run3Selected|"
                           "U Run4Selected|U Run5Selected|U Run6Selected|U Run7Selected|U Run8Selected|"
                           "R NewMeterFactor|R ChangeInFactor"));
}

// METER_VAR by group: word 0 water content for liquids; word 5 by meter type; word 7 density for
// liquids; word 9 pulse frequency for the pulse-counting types.
void Mkr::MetrVarLayo()
{
    std::array<int, 8> var {};
    for (int g = 0; g < 8; ++g) {
        // g is the number that IndxMetrMgrp gives, so 4 and above is liquid and g % 4 is the meter
        // type; group 5 is named METER_VAR_LIQ_PLSCNT.
        const int s = Strc("METER_VAR" + IdntMetrMgrp(0, qint16(g)));
        const bool liq = g >= 4;
        const int mt = g % 4;
        // Where a group lacks a member, a reserved one of the same length takes its place.
        // Temperature is therefore at word 1 in each group, and each of the eight layouts comes to
        // 11 words.
        if (liq)
            Memb(s, UINT, "WaterContent");
        else
            Rsvd(s, 1);
        Memb(s, REAL, "Temperature");
        Memb(s, REAL, "Pressure");
        if (mt == 0)
            Memb(s, REAL, "DifferentialPressure");
        else if (mt == 1)
            Memb(s, UDT4, "PulseCount");
        else if (mt == 2)
            Memb(s, REAL, "FlowRate");
        else
            Rsvd(s, 1, UDT4);
        if (liq)
            Memb(s, REAL, "Density");
        else
            Rsvd(s, 1, REAL);
        if (mt == 1 || mt == 3)
            Memb(s, REAL, "PulseFrequency");
        else
            Rsvd(s, 1, REAL);
        var[g] = s;
    }
    // Made after the eight structures, because NodeElmt copies their finished sizes. The union's
    // hidden mark passes on to METER_OUTPUT, which holds it as ProcessInput.
    varU = Keep(d.NodeUnio("METER_VAR"));
    for (int g = 0; g < 8; ++g)
        d.NodeElmt(varU, var[g], 0, QStringLiteral("MeterVar") + IdntMetrPvin(1, qint16(g)));
}

void Mkr::MetrOutLayo()
{
    // Both analysis layouts take their members from this list, so they keep the same order: 24
    // UINTs make 24 words and 24 REALs make 48.
    static const char *const anlz[] = {"C1", "N2", "CO2", "C2", "C3", "H2O", "H2S", "H2",
                                       "CO", "O2", "iC4", "nC4", "iC5", "nC5", "C6", "C7",
                                       "C8", "C9", "C10", "He", "Ar", "neoC5", "Ux", "Uy"};
    const int alo = Strc(QStringLiteral("STREAM_ANALYSIS_LO"));
    for (const char *n : anlz)
        Memb(alo, UINT, n);
    // Held in the Mkr for MetrAnlzLayo, which therefore has to run later.
    ahi = Strc(QStringLiteral("STREAM_ANALYSIS_HI"));
    for (const char *n : anlz)
        Memb(ahi, REAL, n);
    const int sig = Strc(QStringLiteral("METER_SIGNALS"));
    Lay(sig, QStringLiteral("U SelectStream1|U SelectStream2|U SelectStream3|U SelectStream4|U ResetAccumulator1|"
                            "U ResetAccumulator2|U ResetAccumulator3|U ResetAccumulator4|U WriteDailyArchive|"
                            "U WriteHourlyArchive|-6"));
    const int fch = Strc(QStringLiteral("METER_RKIVFETCH"));
    Lay(fch, QStringLiteral("W CMD_Fetch|U Age|U File"));

    // ProcessInput lies at word 1, AnalysisLo at 12, MeterSignals at 36, the CTL member at 52 and
    // ArchiveFetch at 53. Both forms of the CTL member are one word long, so the firmware version
    // does not move ArchiveFetch.
    out = Strc(QStringLiteral("METER_OUTPUT"));
    Memb(out, UINT, "SGL_Disable");
    Memb(out, varU, "ProcessInput");
    Memb(out, alo, "AnalysisLo");
    Memb(out, sig, "MeterSignals");
    if (f205)
        Memb(out, INT, "CTL_AnalysisLoStream");
    else
        Memb(out, UINT, "CTL_AnalysisPresent");
    Memb(out, fch, "ArchiveFetch");
    // The alias keeps its later name before firmware 2.05 too.
    QStringList outPath {QStringLiteral(".SGL_Disable")};
    for (int g = 0; g < 8; ++g)
        outPath.append(QStringLiteral(".ProcessInput.MeterVar") + IdntMetrPvin(1, qint16(g)));
    // outAlia has SGL_Disable at 0, the eight groups at 1 to 8 and these four at 9 to 12. Before
    // firmware 2.05 the structure has no CTL_AnalysisLoStream, so position 11 is 0 and MetrDatm
    // gets no variable for it, while ArchiveFetch stays at 12.
    outPath += Dots({"AnalysisLo", "MeterSignals", "CTL_AnalysisLoStream", "ArchiveFetch"});
    outAlia = Alia(out, outPath);
}

void Mkr::MetrInpLayo()
{
    std::array<int, 2> res {};
    for (int f = 0; f < 2; ++f) {
        // Gas and liquid have different members but the same length, one word and five two-word
        // values, so AnalysisReturn follows at word 14 of METER_INPUT for both.
        const int s = Strc("METER_RESULTS" + IdntMetrFlui(0, qint16(f)));
        Lay(s, f == 0 ? QStringLiteral("U Alarms|D AccumNetVolume|R FlowRateNetVolume|R FlowRateGrossVolume|"
                                       "R Supercompressibility|R Cprime")
                      : QStringLiteral("U Alarms|D AccumNetVolume|R FlowRateNetVolume|D AccumGrossVolume|"
                                       "D AccumGrossStdVolume|D AccumMass"));
        res[f] = s;
    }
    const int resU = Keep(d.NodeUnio("METER_RESULTS"));
    for (int f = 0; f < 2; ++f)
        d.NodeElmt(resU, res[f], 0, QStringLiteral("MeterResults") + IdntMetrBprV(1, qint16(f)));
    const int rtn = Strc(QStringLiteral("METER_RTNANLZ"));
    Lay(rtn, QStringLiteral("U RtndItem[24]"));
    inp = Strc(QStringLiteral("METER_INPUT"));
    // Lay answers the first three paths; the members added by Memb need theirs written out below.
    // inpAlia then has the scan counts and alarms at 0 to 2, the gas and liquid results at 3 and
    // 4, and AnalysisReturn at 5.
    QStringList inpPath = Lay(inp, QStringLiteral("U ScanCountInpt|U ScanCountCalc|W MeterAlarms"));
    Memb(inp, resU, "MeterResults");
    Memb(inp, rtn, "AnalysisReturn");
    for (int f = 0; f < 2; ++f)
        inpPath.append(QStringLiteral(".MeterResults.MeterResults") + IdntMetrBprV(1, qint16(f)));
    inpPath.append(QStringLiteral(".AnalysisReturn"));
    inpAlia = Alia(inp, inpPath);
}

void Mkr::MetrRkivLayo()
{
    // Archive records: a common head, then by group.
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
    // The common head is 20 words and each tail 10, with - filling up the shorter ones, so a
    // record is 30 words in each group. A longer tail would lengthen the union, and METER_RKV with
    // it.
    std::array<int, 8> rkd {};
    for (int g = 0; g < 8; ++g) {
        const int s = Strc("METER_RKD" + IdntMetrMgrp(0, qint16(g)));
        Lay(s, QStringLiteral("T ClosingTimestamp|U FlowingPeriod|W MeterAlarms|W MeterStatus|U EventCounter|"
                              "D FlowingSeconds|T OpeningTimestamp|D AccumTotalizer|R AccumResidue|R FlowRate|"
                              "R Temperature|R Pressure|")
                   + QString::fromLatin1(rkdTail[g]));
        rkd[g] = s;
    }
    const int rkdU = Keep(d.NodeUnio("METER_RKD"));
    for (int g = 0; g < 8; ++g)
        d.NodeElmt(rkdU, rkd[g], 0, QStringLiteral("MeterArchive") + IdntMetrRkvd(1, qint16(g)));
    rkv = Strc(QStringLiteral("METER_RKV"));
    Lay(rkv, QStringLiteral("U FetchError|-"));
    Memb(rkv, rkdU, "MeterArchive");
    // FetchError becomes position 0 and group g position 1 + g, which is how MetrDatm picks the
    // record layout.
    QStringList rkvPath {QStringLiteral(".FetchError")};
    for (int g = 0; g < 8; ++g)
        rkvPath.append(QStringLiteral(".MeterArchive.MeterArchive") + IdntMetrRkvd(1, qint16(g)));
    rkvAlia = Alia(rkv, rkvPath);
}

// Needs strm from SiteLayo and ahi from MetrOutLayo. Both structures are marked hidden here by
// hand, since neither holds a union that would pass the mark on.
void Mkr::MetrAnlzLayo()
{
    cfg = Strc(QStringLiteral("METER_ANALYSIS_CFG"), true);
    Memb(cfg, strm, "AnalysisPrecision");
    // With fewer than four streams one unnamed array fills up the rest, so that each list takes 4
    // words. For one stream that is 1 + 3, and AnalysisByStream starts at word 4. With four or
    // more there is no filler.
    if (p.Strs < 4)
        Rsvd(cfg, 1, d.NodeArry(UINT, 0, 4 - p.Strs, QString()));
    Memb(cfg, strm, "AnalysisByStream");
    if (p.Strs < 4)
        Rsvd(cfg, 1, d.NodeArry(UINT, 0, 4 - p.Strs, QString()));
    cfgAlia = Alia(cfg, Dots({"AnalysisPrecision", "AnalysisByStream"}));
    hi = Strc(QStringLiteral("METER_ANALYSIS_HI"), true);
    Lay(hi, QStringLiteral("I AnalysisHiStream|-"));
    Memb(hi, ahi, "AnalysisHi");
    hiAlia = Alia(hi, Dots({"AnalysisHiStream", "AnalysisHi"}));
}

// The variables of the site's and the prover's blocks.
void Mkr::SiteDatm()
{
    // A block with address 0 gets no variable, and NodeDatmAlia then makes none for its members
    // either; Keep stores the zeros in their slots.
    Keep(d.NodeDatm(tod, p.SitePlc[6], 0, "TimeOfDay"));
    const int sov = Keep(d.NodeDatm(so, p.SitePlc[0], 0, "SupervisoryOutput"));
    // These names follow the order of soAlia, not the member names: position 0 puts
    // CMD_SetWallclock on SGLsy_SetWallclock. A member added to the layout has to be matched here
    // and in the 9 + k below.
    static const char *const soName[] = {"CMD_SetWallclock", "CMD_GetWallclock", "CMD_ModbusGateway",
                                         "CMD_ModbusPassthru", "CMD_ModbusMaster", "CTL_PassthruAck",
                                         "CTL_PassthruSwap", "CTL_ProveOutputValid", "CMD_PurgeEventLog",
                                         "CMD_ClearCksmAlarms"};
    for (int k = 0; k < 10; ++k)
        Keep(d.NodeDatmAlia(soAlia[k], sov, soName[k]));
    // Meters count from 1 and elements from 0, so meter 1 takes soAlia[10], element [00], and
    // meter 16 takes soAlia[25]. Sixteen rows are filled whatever number of meters the project
    // has.
    for (int k = 1; k <= 16; ++k)
        d.QntmMetrIndx[k][MtCmdEnable] = qint16(Keep(
            d.NodeDatmAlia(soAlia[9 + k], sov, QStringLiteral("Mtr") + NumbTwoDgit(k) + QStringLiteral("_CMD_Enable"))));
    const int siv = Keep(d.NodeDatm(si, p.SitePlc[1], 0, "SupervisoryInput"));
    static const char *const siName[] = {"ERR_ClockSetFail", "ERR_EventLogFull", "ERR_MbMasterLogic",
                                         "STA_ClockNotSet", "STA_MetersInAlarm", "STA_PassthruPending",
                                         "STA_ProveEnabled", "STA_QmxReleased", "STA_ChecksumAlarm",
                                         "STA_PlcOffline", "STA_MeasCfgChanged", "STA_PowerUp",
                                         "STA_ColdStart", "VersionCompat"};
    for (int k = 0; k < 14; ++k)
        Keep(d.NodeDatmAlia(siAlia[k], siv, siName[k]));
    // Meter 3 takes siAlia[16], which is element [02] at word 32 of the block; with the block at
    // 1000, Mtr03_Status is at 1032.
    for (int k = 1; k <= 16; ++k)
        d.QntmMetrIndx[k][MtStatus] = qint16(Keep(
            d.NodeDatmAlia(siAlia[13 + k], siv, QStringLiteral("Mtr") + NumbTwoDgit(k) + QStringLiteral("_Status"))));
    static const char *const siTail[] = {"ScanCount", "PassthruRegSize", "PassthruRegAddress", "PassthruRegCount"};
    for (int k = 0; k < 4; ++k)
        Keep(d.NodeDatmAlia(siAlia[30 + k], siv, siTail[k]));
    Keep(d.NodeDatm(wc, p.SitePlc[2], 0, "Wallclock"));
    Keep(d.NodeDatm(gw, p.SitePlc[3], 0, "ModbusGateway"));
    Keep(d.NodeDatm(pt, p.SitePlc[4], 0, "ModbusPassthru"));
    Keep(d.NodeDatm(ms, p.SitePlc[5], 0, "ModbusMaster"));
    if (f207) {
        Keep(d.NodeDatm(po, p.PrvrPlc[0], 0, "MeterProvingOutput"));
        Keep(d.NodeDatm(pi, p.PrvrPlc[1], 0, "MeterProvingInput"));
    }
}

// The variables of meter n's blocks, in its row of QntmMetrIndx (not kept in QntmIndx).
void Mkr::MetrDatm(int n)
{
    // Metr counts from 0, while the rows and tag names count from 1: meter 3 reads Metr[2] and
    // fills row 3 with names that begin with Mtr03_.
    const QntmMetr &mt = p.Metr[n - 1];
    auto &row = d.QntmMetrIndx[n];
    const QString P = QStringLiteral("Mtr") + NumbTwoDgit(n) + QLatin1Char('_');
    // g and f select the union members that fit this meter. With eDvce 1, ePrmI 0 and ePrdG not 0,
    // g is 5 and f is 1, so Variables uses outAlia[6], Results inpAlia[4] and ArchiveData
    // rkvAlia[6].
    const int g = IndxMetrMgrp(mt.eDvce, mt.ePrmI, mt.ePrdG);
    const int f = IndxMetrBprV(mt.ePrdG);
    // If the block's address is 0, ov is 0 and so are the entries made from it, which QntmFileList
    // takes to mean that the meter has no such block. The same holds for iv, rv, cv and hv.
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
    // The block and the record inside it get the same name. The block is hidden through its union
    // and the record is not, so QntmDatm can tell them apart by hidn.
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

} // namespace

// The order of the steps matters: MetrOutLayo needs varU from MetrVarLayo, MetrAnlzLayo needs strm
// and ahi, and the variables need finished layouts. TagPfix has to be set in d before the call,
// because names take it in as they are made and clearing the store leaves it alone. A repeated
// call starts again from an empty dictionary.
bool MakeQntmDict(DictStore &d, const QntmPjct &p)
{
    d.ClerQntmDict();
    Mkr m {d, p};
    m.f205 = p.FirmVrsn >= 0x205;
    m.f206 = p.FirmVrsn >= 0x206;
    m.f207 = p.FirmVrsn >= 0x207;
    m.Atoms();
    m.SiteLayo();
    if (m.f207)
        m.PrvrLayo();
    m.MetrVarLayo();
    m.MetrOutLayo();
    m.MetrInpLayo();
    m.MetrRkivLayo();
    if (m.f206)
        m.MetrAnlzLayo();
    m.SiteDatm();
    // The row table has places for 16 meters, so further ones get no variables.
    for (int n = 1; n <= std::min(p.Mtrs, int(QntmMetrCont)); ++n)
        m.MetrDatm(n);
    return true;
}

// Answers the first variable whose full name and hidden state both match, or 0. The name is given
// without the prefix, so TagPfix must still be what it was when the dictionary was built.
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
    // A variable that is not found goes in as 0 and keeps its place in the sequence.
    for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        seq.append(w == QLatin1String("|") ? RdfSeqBlnk : QntmDatm(d, w));
    return seq;
}

// Tries both hidden states, since the blocks differ: SupervisoryOutput is hidden and ModbusGateway
// is not.
bool Decl(const DictStore &d, const char *name)
{
    const QString n = QString::fromLatin1(name);
    return QntmDatm(d, n) != 0 || QntmDatm(d, n, true) != 0;
}

} // namespace

// The sequences are worked out here and copied into the functions, but the store is held by
// reference. It has to outlive the list, and rebuilding it before the files are written would
// leave the copied indexes pointing at other nodes.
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
    // One of the two variables is enough for the file, and each brings its own entries.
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
        // The enable and status entries do not count, as they belong to the supervisory blocks; a
        // meter that has those alone gets no file.
        if (!(out || inp || rkv || cfg || hi))
            continue;
        const int B = RdfSeqBlnk;
        // Entries go by subject and not by block, so the same flag is tested several times and the
        // order of these tests is the order in the template.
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
        // ArchiveFetch lies in the output block but is listed with the archive, so it is 0 here
        // for a meter that has an archive block and no output block.
        if (rkv)
            seq += {B, r[MtArchiveFetch], B, r[MtArchiveFetchError], B, r[MtArchiveData]};
        list.append({QStringLiteral("Mt") + NumbTwoDgit(m) + QStringLiteral(".RDF"),
                     [&d, seq](QIODevice &f) { RdfWrit(f, d, seq); }});
    }
    // The clock program needs both clock variables and both supervisory blocks. STA_PowerUp lies
    // in the input block and CMD_SetWallclock in the output block, so s and c are not 0 once the
    // test has passed.
    const int w = QntmDatm(d, "Wallclock"), t = QntmDatm(d, "TimeOfDay");
    if (w && t && Decl(d, "SupervisoryOutput") && Decl(d, "SupervisoryInput")) {
        const int s = QntmDatm(d, "STA_PowerUp"), c = QntmDatm(d, "CMD_SetWallclock");
        list.append({QStringLiteral("StCk.ST"), [&d, w, t, s, c](QIODevice &f) { StckWrit(f, d, w, t, s, c); }});
    }
    return list;
}
