// The reader against damaged input: the saved corpus and seeded mutations of it. No input may
// crash, hang or leave the writer unable to write what was read. CI runs the corpus and a short
// mutation run; tests/fuzz/run-reader runs it for longer under the sanitizers
// (QMX_FUZZ_SECONDS, QMX_FUZZ_SEED).
#include "tests/projfile/CnfgTestEnv.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>

namespace {
QList<QByteArray> Corpus()
{
    QList<QByteArray> l;
    for (const char *pDir : {QMX_FIXTURES, QMX_SOURCE_DIR "/tests/fuzz/corpus"}) {
        QDirIterator it(QString::fromUtf8(pDir), {QStringLiteral("*.qmx")}, QDir::Files);
        while (it.hasNext())
            l << FileBytes(it.next());
    }
    return l;
}

// Pieces that steer mutations toward the reader's decisions.
const char *const Piece[] = {
    "[SITE]", "[RMAP]", "[PROVER]", "[METER01]", "[MTR01STRM1]", "[MTR01ANLZ2]", "MAP= ", " FIRMWARE=3100 164 519",
    " FIRMWARE=1746 81 258", " ZPSA= 2 4 0 9", " CLASS= 9 PULS US 7 INTG", " CLASS= METER 99 US APIG", " RUNS=",
    " DMTR= 3", " RKVD_CFG=6 99999 4", " VLMT=", "40000", "-32769", "2147483648", "1E+39", "-1", "0", "33",
    "nan", "1,5", "\t", "\r", "\n", "=", " ", "\xff", "\x81", "\0", "9999999999999999999999", "-1E-45",
};

QByteArray Mutate(const QByteArray &bIn, QRandomGenerator &g)
{
    QByteArray b = bIn;
    const int nOps = 1 + int(g.bounded(8));
    for (int i = 0; i < nOps; ++i) {
        const int n = int(b.size());
        const int nAt = n > 0 ? int(g.bounded(n)) : 0;
        switch (g.bounded(7)) {
        case 0: // flip a byte
            if (n > 0)
                b[nAt] = char(g.bounded(256));
            break;
        case 1: { // insert a piece
            const char *p = Piece[g.bounded(int(sizeof Piece / sizeof *Piece))];
            b.insert(nAt, QByteArray(p, p[0] ? qstrlen(p) : 1));
            break;
        }
        case 2: // drop a stretch
            b.remove(nAt, int(g.bounded(64)));
            break;
        case 3: { // repeat a stretch
            const QByteArray s = b.mid(nAt, int(g.bounded(200)));
            b.insert(int(g.bounded(n + 1)), s);
            break;
        }
        case 4: // cut the file short
            b.truncate(nAt);
            break;
        case 5: { // replace a number by another
            int j = nAt;
            while (j < n && !(b[j] >= '0' && b[j] <= '9'))
                ++j;
            if (j < n)
                b.replace(j, 1, QByteArray::number(qint64(g.generate64() >> g.bounded(64)) - (1LL << 20)));
            break;
        }
        default: // lower-case a stretch
            for (int k = nAt; k < qMin(n, nAt + 40); ++k)
                b[k] = char(QChar::toLower(uchar(b[k])));
            break;
        }
    }
    return b;
}

class CnfgFuzz : public CnfgTest {
protected:
    void One(const QByteArray &b)
    {
        // The last input stays beside the sanitizer build's output, for the crash it may cause.
        static const QByteArray sLast = qgetenv("QMX_FUZZ_LAST");
        if (!sLast.isEmpty())
            FileWrit(QString::fromLocal8Bit(sLast), b);
        const int16_t n = ReadBytes(b, QStringLiteral("t"), false);
        ASSERT_TRUE(n == CnfgReadOk || n == CnfgReadErrs || n == CnfgReadMdlT) << n;
        if (n != CnfgReadMdlT) {
            ASSERT_FALSE(Text().isEmpty());
        }
    }
};
} // namespace

TEST_F(CnfgFuzz, SavedCorpusAndMutations)
{
    const QList<QByteArray> lCorp = Corpus();
    ASSERT_FALSE(lCorp.isEmpty());
    for (const QByteArray &b : lCorp)
        One(b);
    const double dSecs = qEnvironmentVariableIsSet("QMX_FUZZ_SECONDS") ? qEnvironmentVariable("QMX_FUZZ_SECONDS").toDouble()
                                                                      : 0.0;
    const quint32 nSeed = qEnvironmentVariableIsSet("QMX_FUZZ_SEED") ? qEnvironmentVariable("QMX_FUZZ_SEED").toUInt()
                                                                     : 20261217u;
    QRandomGenerator g(nSeed);
    QElapsedTimer t;
    t.start();
    long nRuns = 0;
    // Without a time budget: a fixed, short run that CI can afford.
    while (dSecs > 0 ? t.elapsed() < qint64(dSecs * 1000) : nRuns < 300) {
        One(Mutate(lCorp[int(g.bounded(int(lCorp.size())))], g));
        ++nRuns;
        if (HasFatalFailure())
            return;
    }
    RecordProperty("runs", int(nRuns));
    std::printf("fuzz: %ld inputs in %.1f s (seed %u)\n", nRuns, double(t.elapsed()) / 1000.0, nSeed);
}
