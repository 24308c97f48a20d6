#include "dict/DictMetr.h"
#include "dict/DictText.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "regmap/RegBlk.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

// The detail texts of the installed dictionary, as the dictionary window's detail box shows them.

namespace {

// Characters a line of the dictionary window's detail box holds.
constexpr int16_t BoxWdth = 82;

struct InstPin {
    ApplGlobRec appl = Appl;
    InstPin()
    {
        RegBlkInit();
        Appl.DcmlSymb = QStringLiteral(",");
        Appl.ThouSep = QStringLiteral(".");
        Appl.UsEnglish = false;
    }
    ~InstPin() { Appl = appl; }
};

bool Installed() { return DictLoadFile(QStringLiteral(QMX_BIN_DIR "/DictMetr.dat")); }

QString Name(int n)
{
    const DictItem &e = DictList[size_t(n)];
    return QStringLiteral("entry %1, block %2 register %3: %4").arg(n).arg(e.Blok).arg(e.Reg).arg(e.Desc);
}

// A whole word of bits: an unformatted word that is no plain word.
bool IsBitmap(const DictItem &e)
{
    return e.Wdth == 0 && (e.FlagB & DictFlagBKind) == DictKindWord && !(e.FlagC & DictFlagCSgnd);
}

// The numbers a text names, as whole tokens.
QSet<int> Numbers(const QString &s)
{
    QSet<int> set;
    static const QRegularExpression re(QStringLiteral("\\d+"));
    for (auto it = re.globalMatch(s); it.hasNext();)
        set.insert(it.next().captured().toInt());
    return set;
}

// Whether bit entry b lies in the word of entry w (the same register, and the byte of a half word).
bool BitOfWord(const DictItem &b, const DictItem &w)
{
    if (b.Wdth <= 0 || b.Blok != w.Blok || b.Metr != w.Metr || b.Strm != w.Strm || b.Reg != w.Reg)
        return false;
    if (w.FlagB & DictFlagBLow)
        return b.BitNmbr < 8;
    if (w.FlagB & DictFlagBHigh)
        return b.BitNmbr >= 8;
    return true;
}

} // namespace

// A bitmap's detail says what each bit means: every bit the dictionary lists for the word is named
// in it by its number.
TEST(DictDetl, EveryBitmapNamesEachOfItsBits)
{
    InstPin pin;
    ASSERT_TRUE(Installed());
    int nMaps = 0;
    for (int w = 1; w <= DictCnt; ++w) {
        const DictItem &word = DictList[size_t(w)];
        if (!IsBitmap(word))
            continue;
        ++nMaps;
        const QString sText = DictMarkup(word.Detl, BoxWdth, 1);
        ASSERT_FALSE(sText.isEmpty()) << Name(w).toStdString();
        const QSet<int> nums = Numbers(sText);
        for (int b = 1; b <= DictCnt; ++b) {
            const DictItem &bit = DictList[size_t(b)];
            if (BitOfWord(bit, word)) {
                EXPECT_TRUE(nums.contains(bit.BitNmbr))
                    << Name(w).toStdString() << " does not name bit " << bit.BitNmbr << " ("
                    << bit.Desc.toStdString() << ")";
            }
        }
    }
    EXPECT_GT(nMaps, 50);
}

// Entries that hold a code rather than a quantity: every bit field, and the words whose description
// names a coded value. Each has a detail with its codes; a phrase that no longer finds its entries
// fails too, so that a renamed entry does not slip through.
TEST(DictDetl, EveryCodedEntryHasItsCodes)
{
    InstPin pin;
    ASSERT_TRUE(Installed());
    const char *const phrases[] = {
        "baud rate code", "parity (", "authorization waiver", "Product group", "product group", "Densitometer type",
        "Raw format of", "accumulator select", "Flow rate period code", "Flow rate unit code",
        "Accumulation unit code", "unit code word", "archive record type", "header: record type",
        "Prover type", "prover type", "density unit", "measurement system", "input format", "size unit code",
        "setup error code", "factor application", "command word", "Checksum alarm command", "PLC status",
        "Configuration changed:", "Analysis slot assignment", "Backplane return list", "Prover staging phase",
    };
    for (const char *p : phrases) {
        const QString sPhrase = QString::fromUtf8(p);
        int nFound = 0;
        for (int n = 1; n <= DictCnt; ++n) {
            const DictItem &e = DictList[size_t(n)];
            if (!e.Desc.contains(sPhrase))
                continue;
            ++nFound;
            EXPECT_FALSE(DictMarkup(e.Detl, BoxWdth, 1).isEmpty()) << Name(n).toStdString();
        }
        EXPECT_GT(nFound, 0) << p;
    }
    int nFields = 0;
    for (int n = 1; n <= DictCnt; ++n) {
        const DictItem &e = DictList[size_t(n)];
        if (e.Wdth > 1) {
            ++nFields;
            EXPECT_FALSE(DictMarkup(e.Detl, BoxWdth, 1).isEmpty()) << Name(n).toStdString();
        }
    }
    EXPECT_GT(nFields, 0);
}

// Every detail expands in the box: no markup is left over, no line runs past the box but a single
// long word, and the file's characters arrive as written, for any meter and either spelling.
TEST(DictDetl, DetailsExpandWithinTheBox)
{
    InstPin pin;
    ASSERT_TRUE(Installed());
    int nDetl = 0;
    for (int n = 1; n <= DictCnt; ++n) {
        const QString &sDetl = DictList[size_t(n)].Detl;
        if (sDetl.isEmpty())
            continue;
        ++nDetl;
        for (const bool bUs : {false, true}) {
            Appl.UsEnglish = bUs;
            for (const int16_t m : {int16_t(1), int16_t(16)}) {
                const QString sText = DictMarkup(sDetl, BoxWdth, m);
                EXPECT_FALSE(sText.trimmed().isEmpty()) << Name(n).toStdString();
                EXPECT_FALSE(sText.contains(QLatin1Char('~'))) << Name(n).toStdString() << ": " << sText.toStdString();
                EXPECT_FALSE(sText.contains(QChar::ReplacementCharacter)) << Name(n).toStdString();
                for (const QString &sLine : sText.split(QStringLiteral("\r\n"))) {
                    EXPECT_FALSE(sLine.trimmed().isEmpty()) << Name(n).toStdString();
                    if (sLine.size() > BoxWdth) {
                        EXPECT_FALSE(sLine.trimmed().contains(QLatin1Char(' '))) << Name(n).toStdString() << ": "
                                                                                 << sLine.toStdString();
                    }
                }
            }
        }
    }
    EXPECT_GT(nDetl, 1000);
}

// What the markup of the details gives: a meter's own registers, the user's decimal symbol, the
// spelling and the degree sign.
TEST(DictDetl, DetailsFollowTheMeterAndTheUser)
{
    InstPin pin;
    ASSERT_TRUE(Installed());
    auto detl = [](const QString &sDesc, int32_t reg) {
        for (int n = 1; n <= DictCnt; ++n) {
            const DictItem &e = DictList[size_t(n)];
            if (e.Desc == sDesc && e.Reg == reg && e.Wdth == 0)
                return e.Detl;
        }
        return QString();
    };
    // The text of a detail whatever its line breaks.
    auto flat = [](const QString &sDetl, int16_t m) {
        return DictMarkup(sDetl, BoxWdth, m).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    };
    const QString sResa = detl(QStringLiteral("Resettable accumulator 2"), 878);
    EXPECT_TRUE(flat(sResa, 3).contains(QStringLiteral("register 12137; writing to register 12003 resets it (bit 5)")))
        << sResa.toStdString();
    EXPECT_TRUE(flat(sResa, 16).contains(QStringLiteral("register 38137; writing to register 38003")));

    const QString sRefT = detl(QStringLiteral("Reference temperature"), 20);
    EXPECT_EQ(DictMarkup(sRefT, BoxWdth, 1),
              QString::fromUtf8("0 to 25 °C or 32 to 77 °F, in steps of 0,05 °C or 0,1 °F; default 15 °C or 60 °F."));

    const QString sAlrm = detl(QStringLiteral("Meter alarms"), 1601);
    Appl.UsEnglish = true;
    EXPECT_TRUE(DictMarkup(sAlrm, BoxWdth, 1).contains(QStringLiteral("\r\n  14 \"Vapor pressure error\"\r\n")));
    Appl.UsEnglish = false;
    EXPECT_TRUE(DictMarkup(sAlrm, BoxWdth, 1).contains(QStringLiteral("\r\n  14 \"Vapour pressure error\"\r\n")));
}

