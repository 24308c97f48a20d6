// The dictionary model: layout of structures and unions, alias paths, the hiding rule, the tag
// prefix and the meter groups.
#include "plctags/DictNode.h"

#include <gtest/gtest.h>

namespace {

// The store is new for each test. The ints beside it are node numbers in that store, filled by
// SetUp, and 0 stands for no node.
struct Dict : ::testing::Test {
    DictStore d;
    int word = 0, intg = 0, uint = 0, udnt = 0, real = 0;
    void SetUp() override
    {
        d.NodeGlbl();
        // The first number is the size that the layouts below add up: 1 for WORD, INT and UINT, 2
        // for UDINT and REAL.
        word = d.NodeAtom(1, 2, "WORD");
        intg = d.NodeAtom(1, 3, "INT");
        uint = d.NodeAtom(1, 4, "UINT");
        udnt = d.NodeAtom(2, 4, "UDINT");
        real = d.NodeAtom(2, 5, "REAL");
    }
    // Members as (type, count, name); returns the owner.
    int Strc(const QString &name, std::initializer_list<std::tuple<int, int, QString>> memb,
             bool unio = false)
    {
        const int s = unio ? d.NodeUnio(name) : d.NodeStrc(name);
        // Members are added in the order given, which fixes their offsets and positions. A count
        // of 0 makes a single value; any other count here makes an array.
        for (const auto &[type, cont, idnt] : memb)
            d.NodeElmt(s, type, cont, idnt);
        return s;
    }
    // A type's aLst holds the node numbers of its members, and the Addr of a member is its offset
    // from the start of the type.
    QVector<qint32> Offs(int s) const
    {
        QVector<qint32> offs;
        for (const qint16 m : d.At(s).aLst)
            offs.append(d.At(m).Addr);
        return offs;
    }
    int Gateway()
    {
        // Four single values fill offsets 0 to 3, so Data, the fifth member, covers 4 to 128. The
        // alias paths rely on these numbers.
        return Strc("MODBUS_GATEWAY", {{uint, 0, "Slave_RegBank_RdWt"}, {uint, 0, "RegisterAddress"},
                                       {uint, 0, "RegisterCount"}, {uint, 0, "ModbusExceptionCode"},
                                       {word, 125, "Data"}});
    }
};

TEST_F(Dict, StructuresPackAndUnionsOverlay)
{
    // Nothing is padded: A takes 0, B takes 1 and 2, C takes four times 2 from 3 on, and D lands
    // on 11, for a size of 12.
    const int s = Strc("S", {{word, 0, "A"}, {udnt, 0, "B"}, {real, 4, "C"}, {intg, 0, "D"}});
    EXPECT_EQ(d.At(s).Size, 12);
    EXPECT_EQ(Offs(s), (QVector<qint32> {0, 1, 3, 11}));
    // A counted member does not point at its element type directly: a nameless array node stands
    // between them, with the lower bound in iLst and the count in nLst.
    const int arry = d.At(d.At(s).aLst[2]).TyLf;
    EXPECT_EQ(d.At(arry).Clas, Arry);
    EXPECT_EQ(d.At(arry).iLst, 0);
    EXPECT_EQ(d.At(arry).nLst, 4);
    EXPECT_TRUE(d.At(arry).Idnt.isEmpty());

    // The member without a name still takes its place at 3, which puts C at 4 and the size at 4 +
    // 16 = 20.
    const int s20 = Strc("T", {{uint, 0, "A"}, {real, 0, "B"}, {uint, 0, ""}, {uint, 16, "C"}});
    EXPECT_EQ(d.At(s20).Size, 20);
    EXPECT_EQ(Offs(s20), (QVector<qint32> {0, 1, 3, 4}));

    const int five = Strc("FIVE", {{uint, 5, "X"}});
    const int eight = Strc("EIGHT", {{uint, 8, "X"}});
    const int u = Strc("U", {{five, 0, "Five"}, {eight, 0, "Eight"}}, true);
    // The members of a union all start at 0, and the largest one gives the size.
    EXPECT_EQ(d.At(u).Size, 8);
    EXPECT_EQ(Offs(u), (QVector<qint32> {0, 0}));
    // In a member node iLst is the position in its owner, counted from 1, also in a union.
    EXPECT_EQ(d.At(d.At(u).aLst[1]).iLst, 2);

    // A lower bound below 0 or a count of 0 is refused with node number 0.
    EXPECT_EQ(d.NodeArry(uint, -1, 4, "A"), 0);
    EXPECT_EQ(d.NodeArry(uint, 0, 0, "A"), 0);
}

TEST_F(Dict, AliasPaths)
{
    const int gtwy = Gateway();
    struct Case {
        QString path;
        qint32 offs; // -1: does not resolve
        QVector<qint16> step;
    };
    // The steps name the way down: a member's position from 1, then an array index. For .Data[3]
    // that is member 5 and index 3, at offset 4 + 3 = 7. The empty path means the type itself,
    // with offset 0 and no steps.
    const Case cases[] = {
        {".Data[3]", 7, {5, 3}},
        {".Data[124]", 128, {5, 124}},
        {".Data[125]", -1, {}},
        {".Data[0003]", 7, {5, 3}},
        {".Data[]", 4, {5, 0}},               // no digit reads as 0
        {".Data[99999]", -1, {}},              // the fifth digit ends the number, "]" is missing
        {".Data[3", -1, {}},
        {"Data[3]", -1, {}},
        {".Nothing", -1, {}},
        {".RegisterCount", 2, {3}},
        {".RegisterCount.X", -1, {}},
        {"", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const int a = d.NodeAlia(gtwy, c.path);
        if (c.offs < 0) {
            EXPECT_EQ(a, 0);
            continue;
        }
        ASSERT_NE(a, 0);
        EXPECT_EQ(d.At(a).Clas, Alia);
        EXPECT_EQ(d.At(a).Addr, c.offs);
        EXPECT_EQ(d.At(a).aLst, c.step);
        EXPECT_EQ(d.At(a).nLst, c.step.size());
        EXPECT_EQ(d.At(a).TyRt, gtwy);
    }
    // A digit that would pass 32767 is consumed and ends the number.
    const int wide = d.NodeArry(word, 3276, 2, "WIDE");
    const int over = d.NodeAlia(wide, "[32768]");
    ASSERT_NE(over, 0);
    EXPECT_EQ(d.At(over).aLst, (QVector<qint16> {3276}));
    EXPECT_EQ(d.At(over).Addr, 0);
    EXPECT_EQ(d.NodeAlia(wide, "[3278]"), 0);

    // A path that does not resolve must leave no half-built node behind, so the node count stays
    // the same.
    const int cont = d.NodeCont();
    EXPECT_EQ(d.NodeAlia(gtwy, ".Data[125]"), 0);
    EXPECT_EQ(d.NodeCont(), cont);
}

TEST_F(Dict, LongerMemberWinsAndShorterIsReachable)
{
    // SGLmt is also the beginning of the second name and comes first. Taking the first match would
    // leave _EnableMeter over and fail, so the longer name has to win; it lies at 4, behind the
    // four values of SGLmt.
    const int s = Strc("S", {{uint, 4, "SGLmt"}, {uint, 0, "SGLmt_EnableMeter"}});
    const int longer = d.NodeAlia(s, ".SGLmt_EnableMeter");
    ASSERT_NE(longer, 0);
    EXPECT_EQ(d.At(longer).Addr, 4);
    const int shorter = d.NodeAlia(s, ".SGLmt[2]");
    ASSERT_NE(shorter, 0);
    EXPECT_EQ(d.At(shorter).Addr, 2);
    EXPECT_EQ(d.NodeAlia(s, ".CTL_AnalysisLoStream"), 0);
}

TEST_F(Dict, VariablesAndHiding)
{
    // Address 0 is no variable address and yields node 0.
    EXPECT_EQ(d.NodeDatm(uint, 0, 0, "None"), 0);
    const int gtwy = Gateway();
    const int v = d.NodeDatm(gtwy, 400101, 0, "ModbusGateway");
    ASSERT_NE(v, 0);
    EXPECT_EQ(d.At(v).Clas, Datm);
    EXPECT_EQ(d.At(v).Addr, 400101);
    EXPECT_EQ(d.At(v).Attr & AttrHide, 0);

    const int inner = Strc("INNER", {{uint, 0, "A"}, {real, 0, "B"}});
    const int u = Strc("U", {{inner, 0, "In"}, {uint, 0, "W"}}, true);
    const int outr = Strc("OUTER", {{uint, 0, "Head"}, {inner, 0, "Plain"}, {u, 0, "Either"}});
    const int late = Strc("LATER", {{outr, 0, "O"}});
    const int free = Strc("FREE", {{inner, 0, "I"}});
    // Hiding climbs from a union to whatever contains it, at any depth: U, then OUTER, then LATER.
    // It does not go down, so INNER stays visible although U has it as a member.
    EXPECT_TRUE(d.Hidden(u));
    EXPECT_TRUE(d.Hidden(outr));
    EXPECT_TRUE(d.Hidden(late));
    EXPECT_FALSE(d.Hidden(inner));
    EXPECT_FALSE(d.Hidden(free));

    const int whole = d.NodeDatm(outr, 400200, 0, "Whole");
    EXPECT_TRUE(d.Hidden(whole));
    // An alias is judged by what it reaches: OUTER is hidden, but the part at .Plain holds no
    // union and can be shown.
    const int plain = d.NodeAlia(outr, ".Plain");
    ASSERT_NE(plain, 0);
    EXPECT_FALSE(d.Hidden(plain));
    const int over = d.NodeDatmAlia(plain, whole, "Plain");
    ASSERT_NE(over, 0);
    EXPECT_FALSE(d.Hidden(over));
    // Whole starts at 400200 and Plain lies behind the single value Head, so the address is 400200
    // + 1.
    EXPECT_EQ(d.At(over).Addr, 400201);
    EXPECT_EQ(d.At(over).TyLf, inner);
    // An alias may stand in for the type: its offset is added to the address given, and the
    // variable takes the type that the alias reaches.
    const int thru = d.NodeDatm(plain, 400300, 0, "Thru");
    EXPECT_EQ(d.At(thru).Addr, 400301);
    EXPECT_EQ(d.At(thru).TyLf, inner);

    // A missing alias, a missing variable or a structure in the variable's place gives 0. A failed
    // NodeAlia can therefore be passed straight on, as in the last of these checks.
    EXPECT_EQ(d.NodeDatmAlia(0, whole, "X"), 0);
    EXPECT_EQ(d.NodeDatmAlia(plain, 0, "X"), 0);
    EXPECT_EQ(d.NodeDatmAlia(plain, inner, "X"), 0);
    EXPECT_EQ(d.NodeDatm(d.NodeAlia(outr, ".Nothing"), 400400, 0, "X"), 0);

    d.NodeAttrSet(free, AttrHide);
    EXPECT_TRUE(d.Hidden(free));
}

TEST_F(Dict, NamesAndClear)
{
    EXPECT_EQ(d.TagPfixName("TODCLK"), "TODCLK");
    EXPECT_EQ(d.TagPfixName(""), "");
    d.TagPfix = "Q7";
    EXPECT_EQ(d.TagPfixName("TODCLK"), "Q7_TODCLK");
    EXPECT_EQ(d.TagPfixName(""), "");
    // The prefix shows on structures and variables but not on atoms, whose names are those of
    // elementary types. An empty name stays empty, with no lone prefix.
    const int s = d.NodeStrc("TODCLK");
    EXPECT_EQ(d.NodeIdnt(s), "Q7_TODCLK");
    EXPECT_EQ(d.NodeIdnt(d.NodeAtom(1, 4, "UINT2")), "UINT2");
    EXPECT_EQ(d.NodeIdnt(0), "");
    EXPECT_EQ(d.NodeIdnt(d.NodeDatm(s, 400001, 0, "Clk")), "Q7_Clk");

    EXPECT_EQ(NumbTwoDgit(0), "00");
    EXPECT_EQ(NumbTwoDgit(7), "07");
    EXPECT_EQ(NumbTwoDgit(16), "16");
    QString path = "[3]";
    // The path is changed in place: a matching first character is cut off and returned, and
    // otherwise the path is left as it was and the result is empty.
    EXPECT_EQ(PathTakeChar(path, "."), "");
    EXPECT_EQ(path, "[3]");
    EXPECT_EQ(PathTakeChar(path, "["), "[");
    EXPECT_EQ(path, "3]");
    path.clear();
    EXPECT_EQ(PathTakeChar(path, "."), "");

    // The index tables get values first, so the zeros after ClerQntmDict prove that it resets them
    // along with the nodes.
    d.QntmIndx[3] = 5;
    d.QntmMetrIndx[16][23] = 9;
    d.ClerQntmDict();
    EXPECT_EQ(d.NodeCont(), 0);
    EXPECT_EQ(d.QntmIndx[3], 0);
    EXPECT_EQ(d.QntmMetrIndx[16][23], 0);
}

TEST(DictMetr, Groups)
{
    // A last argument other than 0 moves the group up by 4 in these cases: 4 + 2 = 6, 4 + 1 = 5
    // and 4 + 3 = 7. IndxMetrBprV brings groups 0 and 4 back to 0 and 1.
    EXPECT_EQ(IndxMetrMgrp(0, 1, 2), 6);
    EXPECT_EQ(IndxMetrMgrp(1, 0, 3), 5);
    EXPECT_EQ(IndxMetrMgrp(0, 0, 0), 0);
    EXPECT_EQ(IndxMetrMgrp(-1, 16, 1), 7);
    EXPECT_EQ(IndxMetrBprV(0), 0);
    EXPECT_EQ(IndxMetrBprV(4), 1);
    // Group 8 is past the last fluid, since 8 / 4 = 2. Its fluid part is blank, which leaves the
    // double underscore in the upper-case form and nothing in the mixed one, while the second part
    // starts over at DIFPRS.
    const struct {
        qint16 grp;
        const char *upper, *mixed;
    } cases[] = {{0, "_GAS_DIFPRS", "GasDifPrs"}, {5, "_LIQ_PLSCNT", "LiqPlsCnt"},
                 {6, "_LIQ_FLRNTG", "LiqFlrNtg"}, {7, "_LIQ_FRQNTG", "LiqFrqNtg"},
                 {8, "__DIFPRS", "DifPrs"}};
    for (const auto &c : cases) {
        EXPECT_EQ(IdntMetrMgrp(0, c.grp), c.upper) << c.grp;
        EXPECT_EQ(IdntMetrPvin(1, c.grp), c.mixed) << c.grp;
        EXPECT_EQ(IdntMetrRkvd(1, c.grp), c.mixed) << c.grp;
    }
    EXPECT_EQ(IdntMetrBprV(0, 1), "_LIQ");
    EXPECT_EQ(IdntMetrBprV(1, 0), "Gas");
    EXPECT_EQ(IdntMetrFlui(0, 2), "_");
}

} // namespace
