// Every file of a 2.07 Quantum project with the tag prefix Q7, four streams, every site and
// prover block placed and meters 1 and 3 with all five blocks, byte for byte.
#include "plctags/QntmDict.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(QntmFile, GoldenProject)
{
    QntmPjct p;
    p.FirmVrsn = 0x207;
    p.Strs = 4;
    p.Mtrs = 16;
    p.SitePlc = {400001, 400101, 400201, 400301, 400501, 400701, 400901};
    p.PrvrPlc = {401101, 401201};
    p.Metr[0].PlcAddr = {402001, 402101, 402201, 402301, 402401};
    p.Metr[2] = {3, 1, 0, {401001, 403101, 403201, 403301, 403401}};
    DictStore d;
    d.TagPfix = "Q7";
    MakeQntmDict(d, p);
    const QDir dir(QStringLiteral(QMX_FIXTURES "/plctags/Q7"));
    QStringList want = dir.entryList(QDir::Files, QDir::Name);
    QStringList got;
    for (const QntmFile &f : QntmFileList(d, p.Mtrs)) {
        const QString name = QStringLiteral("Q7_") + f.name;
        got.append(name);
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        f.writ(b);
        QFile g(dir.filePath(name));
        ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_TRUE(b.data() == g.readAll()) << name.toStdString();
    }
    got.sort();
    EXPECT_EQ(got, want);
    EXPECT_EQ(got.size(), 11);
}

} // namespace
