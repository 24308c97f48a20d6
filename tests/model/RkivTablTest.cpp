/*
 * Checks the record sizes, file areas and extended sizes of the daily and hourly files. Each
 * function gets the record type, file or firmware version as an argument, so the tests need no
 * fixture.
 */
#include "model/RkivTabl.h"

#include <gtest/gtest.h>

TEST(RkivTabl, RecordTypeSizes)
{
    // Header plus data makes the record, 6 + 14 = 20 for type 2. The record count is the file's
    // area, 1060 or 1440, divided by that size and rounded down: 1060 / 30 = 35 for type 3. An
    // unknown type has size 0 and must give 0 records, not a division by zero.
    struct Case { int16_t type, hedr, fixd, data, rcrd, daily, hourly; } cases[] = {
        {1, 2, 1, 8, 10, 106, 144},
        {2, 6, 5, 14, 20, 53, 72},
        {3, 10, 7, 20, 30, 35, 48},
        {4, 10, 7, 30, 40, 26, 36},
        {0, 0, 0, 0, 0, 0, 0},
        {5, 0, 0, 0, 0, 0, 0},
        {-1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(RkTpHedrSize(c.type), c.hedr);
        EXPECT_EQ(RkTpFixdItms(c.type), c.fixd);
        EXPECT_EQ(RkTpDataSize(c.type), c.data);
        EXPECT_EQ(RkTpRcrdSize(c.type), c.rcrd);
        EXPECT_EQ(RkivLoclRcds(0, c.type), c.daily);
        EXPECT_EQ(RkivLoclRcds(1, c.type), c.hourly);
        EXPECT_EQ(RkivLoclRcds(2, c.type), 0);
    }
}

TEST(RkivTabl, FilesAndExtendedSizeByFirmware)
{
    // Before 0x205 the maximum goes by file; from 0x205 on it is 1440 even for a file number that
    // has no name.
    struct Case { int16_t file; const char *name, *letr; int16_t area, xsiz204, xsiz205; } cases[] = {
        {0, "Daily", "D", 1060, 350, 1440},
        {1, "Hourly", "H", 1440, 1260, 1440},
        {2, "<unk>", " ", 0, 0, 1440},
        {5, "<unk>", " ", 0, 0, 1440},
        {-1, "<unk>", " ", 0, 0, 1440},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RkivPerdName(c.file), QString::fromLatin1(c.name));
        EXPECT_EQ(RkivPerdLetr(c.file), QString::fromLatin1(c.letr));
        EXPECT_EQ(RkivLoclArea(c.file), c.area);
        EXPECT_EQ(RkivXsizMax(c.file, 0x204), c.xsiz204);
        EXPECT_EQ(RkivXsizMax(c.file, 0x205), c.xsiz205);
        EXPECT_EQ(RkivXsizMax(c.file, 0x207), c.xsiz205);
        EXPECT_EQ(RkivXsizMax(c.file, 0x100), c.xsiz204);
    }
}
