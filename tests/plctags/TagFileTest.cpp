// The tag file writers against golden files: a small prefixed dictionary with a hidden block, a
// union, alias variables and an anonymous array, written as type file, tag list, template and
// clock section.
#include "plctags/DictNode.h"
#include "plctags/TagFile.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray Fixture(const char *name)
{
    QFile f(QStringLiteral(QMX_FIXTURES "/plctags/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Runs a writer on a buffer in memory and returns its bytes, so line ends are compared just as
// written.
template <typename Fn> QByteArray Written(Fn fn)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    fn(b);
    return b.data();
}

// The fields keep the node indices that tests hand to the writers. They belong to the store built
// last, so a test that calls Build again must not reuse values copied before it.
struct TagFile : ::testing::Test {
    DictStore d;
    int uint = 0, sout = 0, sinp = 0, tday = 0, wclk = 0, gtwy = 0, setc = 0, powr = 0, blok = 0, mvar = 0;
    void SetUp() override { Build("Q7"); }
    void Build(const QString &pfix)
    {
        // Starting from an empty store lets a test build the dictionary again with another prefix.
        // The calls below depend on their order: a node is named by the index an earlier call
        // returned, so atoms come first, then types, then variables.
        d = DictStore();
        d.TagPfix = pfix;
        d.NodeGlbl();
        // The first argument is the size in words: 1 for WORD, INT and UINT, 2 for REAL.
        const int word = d.NodeAtom(1, 2, "WORD");
        const int intg = d.NodeAtom(1, 3, "INT");
        uint = d.NodeAtom(1, 4, "UINT");
        const int real = d.NodeAtom(2, 5, "REAL");
        const int tod = d.NodeStrc("TODCLK");
        d.NodeElmt(tod, word, 0, "Controls");
        for (const char *m : {"DayOfWeek", "Month", "Day", "Year", "Hour", "Minute", "Second"})
            d.NodeElmt(tod, uint, 0, m);
        d.NodeArry(uint, 0, 4, "ARRAY_UINT_STRM");
        const int so = d.NodeStrc("SUPERVISORY_OUTPUT");
        d.NodeAttrSet(so, AttrHide);
        d.NodeElmt(so, uint, 0, "SGLsy_SetWallclock");
        // An empty name makes a reserved member: it takes up its word, here word 1.
        d.NodeElmt(so, uint, 0, "");
        d.NodeElmt(so, uint, 3, "SGLmt_EnableMeter");
        const int aSet = d.NodeAlia(so, ".SGLsy_SetWallclock");
        // The path counts array elements from zero, so [02] is the third. SGLmt_EnableMeter starts
        // at word 2, which puts this alias at word 4 and Mtr03_CMD_Enable at 400001 + 4 = 400005.
        const int aEnb = d.NodeAlia(so, ".SGLmt_EnableMeter[02]");
        const int si = d.NodeStrc("SUPERVISORY_INPUT");
        d.NodeAttrSet(si, AttrHide);
        d.NodeElmt(si, uint, 0, "STAfc_PowerUp");
        const int aPow = d.NodeAlia(si, ".STAfc_PowerUp");
        const int wc = d.NodeStrc("WALLCLK");
        for (const char *m : {"Year", "Month", "Day", "Hour", "Minute", "Second"})
            d.NodeElmt(wc, uint, 0, m);
        const int gw = d.NodeStrc("MODBUS_GATEWAY");
        d.NodeElmt(gw, intg, 0, "ModbusExceptionCode");
        d.NodeElmt(gw, word, 3, "Data");
        const int va = d.NodeStrc("METER_VAR_A");
        d.NodeElmt(va, real, 0, "Temperature");
        d.NodeElmt(va, uint, 0, "");
        const int vb = d.NodeStrc("METER_VAR_B");
        d.NodeElmt(vb, uint, 2, "Pulses");
        const int un = d.NodeUnio("METER_VAR");
        d.NodeElmt(un, va, 0, "MeterVarA");
        d.NodeElmt(un, vb, 0, "MeterVarB");
        const int out = d.NodeStrc("METER_OUTPUT");
        d.NodeElmt(out, uint, 0, "SGL_Disable");
        d.NodeElmt(out, un, 0, "ProcessInput");
        // The path runs through the union to one of its members. SGL_Disable takes word 0 and the
        // union starts at word 1, so Mtr03_Variables lies at 401001 + 1 = 401002.
        const int aVar = d.NodeAlia(out, ".ProcessInput.MeterVarA");

        tday = d.NodeDatm(tod, 400501, 0, "TimeOfDay");
        sout = d.NodeDatm(so, 400001, 0, "SupervisoryOutput");
        // Ties an alias of the type to a variable of that type, so the variable has to exist
        // first. The address comes from both: 400001 plus offset 0.
        setc = d.NodeDatmAlia(aSet, sout, "CMD_SetWallclock");
        d.NodeDatmAlia(aEnb, sout, "Mtr03_CMD_Enable");
        sinp = d.NodeDatm(si, 400101, 0, "SupervisoryInput");
        powr = d.NodeDatmAlia(aPow, sinp, "STA_PowerUp");
        wclk = d.NodeDatm(wc, 400201, 0, "Wallclock");
        gtwy = d.NodeDatm(gw, 400301, 0, "ModbusGateway");
        blok = d.NodeDatm(out, 401001, 0, "Mtr03_Output");
        mvar = d.NodeDatmAlia(aVar, blok, "Mtr03_Variables");
        d.NodeDatm(uint, 400999, 2, "Anonymous");
    }
};

TEST_F(TagFile, TypeFileAndTagList)
{
    EXPECT_EQ(Written([&](QIODevice &f) { DtypWrit(f, d); }), Fixture("Dtyp.DTY"));
    EXPECT_EQ(Written([&](QIODevice &f) { TagsWrit(f, d); }), Fixture("Tags.TXT"));
}

TEST_F(TagFile, TemplateAndClockSection)
{
    // RdfSeqBlnk asks for a blank entry; 0 is the index of a variable that does not exist, as a
    // lookup returns it.
    const QVector<int> seq {RdfSeqBlnk, setc, 0, RdfSeqBlnk, powr, RdfSeqBlnk, wclk, RdfSeqBlnk,
                            tday, RdfSeqBlnk, gtwy, blok, mvar};
    EXPECT_EQ(Written([&](QIODevice &f) { RdfWrit(f, d, seq); }), Fixture("Test.RDF"));
    EXPECT_EQ(Written([&](QIODevice &f) { StckWrit(f, d, wclk, tday, powr, setc); }),
              Fixture("StCk.ST"));
}

// Lines the formats fix exactly, written out by hand beside the golden files: a regenerated golden
// file cannot take these along.
TEST_F(TagFile, LinesTheFormatsFix)
{
    for (const char *pfix : {"", "AB"}) {
        SCOPED_TRACE(pfix);
        Build(QString::fromLatin1(pfix));
        const QByteArray p = pfix[0] ? QByteArray(pfix) + '_' : QByteArray();
        const QByteArray tags = Written([&](QIODevice &f) { TagsWrit(f, d); });
        EXPECT_TRUE(tags.contains("N;" + p + "CMD_SetWallclock;UINT;400001;;\r\n")) << tags.constData();
        // Type names carry the prefix as variables do, but elementary types such as UINT do not.
        EXPECT_TRUE(tags.contains("N;" + p + "TimeOfDay;" + p + "TODCLK;400501;;\r\n")) << tags.constData();

        const QByteArray dtyp = Written([&](QIODevice &f) { DtypWrit(f, d); });
        EXPECT_TRUE(dtyp.startsWith("\r\nTYPE\r\n  " + p + "TODCLK: STRUCT\r\n    Controls: WORD;\r\n")) << dtyp.constData();
        EXPECT_TRUE(dtyp.contains("  END_STRUCT;\r\nEND_TYPE\r\n\r\nTYPE\r\n  " + p +
                                  "ARRAY_UINT_STRM: ARRAY[0..3] OF UINT;\r\nEND_TYPE\r\n\r\n"));
        // The reserved member at word 2 of METER_VAR_A, after the two words of its REAL.
        EXPECT_TRUE(dtyp.contains("    Temperature: REAL;\r\n    Rsvd02: UINT;\r\n"));

        const QByteArray stck = Written([&](QIODevice &f) { StckWrit(f, d, wclk, tday, powr, setc); });
        EXPECT_TRUE(stck.startsWith("(* Structured Text section \"SetClock\" *)\r\nIF " + p + "STA_PowerUp <> 0 THEN\r\n"));
        EXPECT_TRUE(stck.contains("\r\n  " + p + "Wallclock.Year := " + p + "TimeOfDay.Year + 2000 ;\r\n"));
        // The set command comes last, after the clock fields have been filled.
        EXPECT_TRUE(stck.endsWith("\r\n  " + p + "CMD_SetWallclock := 1 ;\r\nEND_IF ;\r\n"));

        const QByteArray rdf = Written([&](QIODevice &f) { RdfWrit(f, d, {RdfSeqBlnk, setc}); });
        EXPECT_TRUE(rdf.startsWith("RDE_TEMPLATE\r\n\tCONCEPT_VERSION = \"Version 2.6 XL SR1\"\r\n"
                                   "\tRDE_TEMPLATE_VERSION = 1\r\n\tCOLUMN_WIDTH = \"{"));
        EXPECT_TRUE(rdf.contains("ENTRY\r\nEND_ENTRY\r\nENTRY\r\n\tATTRIBUTE Tagname = " + p +
                                 "CMD_SetWallclock\r\n\tATTRIBUTE Address = 400001\r\n\tATTRIBUTE Value = \"\"\r\n"
                                 "\tATTRIBUTE SetValue = \"\"\r\n\tATTRIBUTE DisplayFormat = 4\r\nEND_ENTRY\r\n"));
        // The name column is the widest name plus 4, and the window's width is the same text width
        // plus 486. Names of no width give 4 and 486, the figures expected for an all-blank
        // template further down.
        const int w = RdfTagWdth(QString::fromLatin1(p + "CMD_SetWallclock"));
        EXPECT_TRUE(rdf.contains("\tCOLUMN_WIDTH = \"{" + QByteArray::number(w + 4) + ",81,81,97,97,81,65,81,129}\"\r\n"
                                 "\tWINDOW_LOCATION = \"{100,100," + QByteArray::number(w + 486) + ",600}\"\r\n"));
    }
}

TEST_F(TagFile, TemplateHoldsExactly250Entries)
{
    // 300 entries of a wide array: the excess is dropped, the width still covers every name.
    const int wide = d.NodeDatm(uint, 402001, 300, "Wide");
    // No file is set in this context, so the walk serves only to measure. The widest name is the
    // last, [299], though the template stops at [249].
    RdfCtx c;
    RdfWalkElmt(c, d, wide, 0, QString());
    EXPECT_EQ(c.wdth, RdfTagWdth("Q7_Wide[299]"));
    const QByteArray full = Written([&](QIODevice &f) { RdfWrit(f, d, {wide}); });
    // END_ENTRY ends in the searched text as well, so one entry counts twice.
    EXPECT_EQ(full.count("ENTRY\r\n"), 2 * 250);
    EXPECT_TRUE(full.contains("Q7_Wide[249]\r\n"));
    EXPECT_FALSE(full.contains("Q7_Wide[250]"));
    EXPECT_TRUE(full.endsWith("END_ENTRY\r\nEND_RDE_TEMPLATE\r\n"));

    // With nothing to list, blank entries pad the template to its full 250.
    const QByteArray none = Written([&](QIODevice &f) { RdfWrit(f, d, {0, RdfSeqBlnk}); });
    EXPECT_EQ(none.count("ENTRY\r\nEND_ENTRY\r\n"), 250);
    EXPECT_TRUE(none.contains("COLUMN_WIDTH = \"{4,81,81,97,97,81,65,81,129}\"\r\n"));
    EXPECT_TRUE(none.contains("WINDOW_LOCATION = \"{100,100,486,600}\"\r\n"));

    RdfCtx low;
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    low.file = &b;
    // An address of 400000 yields a blank entry; the lowest address placed in this fixture is
    // 400001.
    RdfEntr(low, 400000, 4, "Low");
    EXPECT_EQ(b.data(), "ENTRY\r\nEND_ENTRY\r\n");
}

TEST(TagWdth, BoldNameIsMeasuredWiderThanNothing)
{
    // The golden templates hold only where the widths come from this very file.
    ASSERT_TRUE(QFile::exists(QString::fromLatin1(RdfFontFile))) << RdfFontFile << ": run scripts/install-deps";
    EXPECT_EQ(RdfTagWdth(QString()), 0);
    // Only the order is checked: the longer name begins with the whole shorter one.
    EXPECT_GT(RdfTagWdth("Q7_ModbusGateway.Data[124]"), RdfTagWdth("Q7_ModbusGateway"));
}

} // namespace
