/*
 * Gives compile-time constants for the strings that key the window registry, so a misspelt
 * constant fails to compile where a misspelt literal would only miss at run time. The same text
 * serves twice in FormRgst.cpp: it finds the maker in the table, and FormFind compares it with the
 * objectName of the open windows. A constant here does not mean that a maker is registered: for a
 * name without one, FormOpen calls the miss hook, if set, and returns null, and FormOpenModal
 * returns -1.
 */
#pragma once
// The name of every window of the program, for the window openers (FormMakerSet, FormOpen,
// FormOpenModal, FormFind). A window of one area opens a window of another by its name here, never
// by including it:  FormOpen(FormName::frmCnfgAnlz).
// The list is whole: an area adds no name, it registers a maker for one of these.
#include <QLatin1String>

namespace FormName {
// FormOpen gives this text as objectName only to a window that has none. A window that sets its
// own must use the same text, or FormFind misses it and the next FormOpen makes a second one.
inline constexpr QLatin1String frmAcma("frmAcma");
inline constexpr QLatin1String frmAnalysis("frmAnalysis");
inline constexpr QLatin1String frmArbi("frmArbi");
inline constexpr QLatin1String frmAudt("frmAudt");
inline constexpr QLatin1String frmAudtAnlz("frmAudtAnlz");
// FormBindName in FormRgst.cpp spells this one again as a literal, as it does frmCnfgMetr,
// frmMtrd, frmOvrl and frmRkiv: change the text here alone and FormBind still looks up the old
// one.
inline constexpr QLatin1String frmAudtDetl("frmAudtDetl");
inline constexpr QLatin1String frmBmap("frmBmap");
inline constexpr QLatin1String frmBmap_Mod("frmBmap_Mod");
inline constexpr QLatin1String frmCkAl("frmCkAl");
inline constexpr QLatin1String frmCnfgAnlz("frmCnfgAnlz");
inline constexpr QLatin1String frmCnfgMetr("frmCnfgMetr");
inline constexpr QLatin1String frmCnfgPrvr("frmCnfgPrvr");
inline constexpr QLatin1String frmCnfgRkiv("frmCnfgRkiv");
inline constexpr QLatin1String frmCnfgSite("frmCnfgSite");
inline constexpr QLatin1String frmCrvg("frmCrvg");
inline constexpr QLatin1String frmCtpw("frmCtpw");
inline constexpr QLatin1String frmDfme("frmDfme");
inline constexpr QLatin1String frmDictDspl("frmDictDspl");
inline constexpr QLatin1String frmDmtr("frmDmtr");
inline constexpr QLatin1String frmEnum("frmEnum");
inline constexpr QLatin1String frmEvlg("frmEvlg");
inline constexpr QLatin1String frmFlow("frmFlow");
inline constexpr QLatin1String frmIdntMetr("frmIdntMetr");
inline constexpr QLatin1String frmIdntPrvr("frmIdntPrvr");
inline constexpr QLatin1String frmIscl("frmIscl");
inline constexpr QLatin1String frmLogf("frmLogf");
// Also the name of a class: the FormName:: prefix keeps the two apart.
inline constexpr QLatin1String frmMain_MDI("frmMain_MDI");
inline constexpr QLatin1String frmMbusMstr("frmMbusMstr");
inline constexpr QLatin1String frmMchg("frmMchg");
inline constexpr QLatin1String frmMtrd("frmMtrd");
inline constexpr QLatin1String frmOvrl("frmOvrl");
inline constexpr QLatin1String frmPlcG("frmPlcG");
inline constexpr QLatin1String frmPlcTagGn("frmPlcTagGn");
inline constexpr QLatin1String frmPortLocl("frmPortLocl");
inline constexpr QLatin1String frmPortRmot("frmPortRmot");
inline constexpr QLatin1String frmPrnt("frmPrnt");
inline constexpr QLatin1String frmPrvg("frmPrvg");
inline constexpr QLatin1String frmPswd("frmPswd");
inline constexpr QLatin1String frmPuls("frmPuls");
inline constexpr QLatin1String frmPvin("frmPvin");
inline constexpr QLatin1String frmRaSl("frmRaSl");
inline constexpr QLatin1String frmRkiv("frmRkiv");
inline constexpr QLatin1String frmRkivAddr("frmRkivAddr");
inline constexpr QLatin1String frmRkivPlot("frmRkivPlot");
inline constexpr QLatin1String frmRmap("frmRmap");
inline constexpr QLatin1String frmTPfc("frmTPfc");
inline constexpr QLatin1String frmTrak("frmTrak");
// The order is by character code, as FormMakerList sorts: capital R comes before small l, so the
// frmVRsl names stand ahead of frmVlmt.
inline constexpr QLatin1String frmVRslCalc("frmVRslCalc");
inline constexpr QLatin1String frmVRslPinp("frmVRslPinp");
inline constexpr QLatin1String frmVRslPuls("frmVRslPuls");
inline constexpr QLatin1String frmVRslRept("frmVRslRept");
inline constexpr QLatin1String frmVlmt("frmVlmt");

// Every name above, in that order.
inline constexpr QLatin1String All[] = {
    frmAcma, frmAnalysis, frmArbi, frmAudt, frmAudtAnlz, frmAudtDetl, frmBmap, frmBmap_Mod, frmCkAl,
    frmCnfgAnlz, frmCnfgMetr, frmCnfgPrvr, frmCnfgRkiv, frmCnfgSite, frmCrvg, frmCtpw, frmDfme, frmDictDspl,
    frmDmtr, frmEnum, frmEvlg, frmFlow, frmIdntMetr, frmIdntPrvr, frmIscl, frmLogf, frmMain_MDI, frmMbusMstr,
    frmMchg, frmMtrd, frmOvrl, frmPlcG, frmPlcTagGn, frmPortLocl, frmPortRmot, frmPrnt, frmPrvg, frmPswd,
    frmPuls, frmPvin, frmRaSl, frmRkiv, frmRkivAddr, frmRkivPlot, frmRmap, frmTPfc, frmTrak, frmVRslCalc,
    frmVRslPinp, frmVRslPuls, frmVRslRept, frmVlmt,
};
} // namespace FormName
