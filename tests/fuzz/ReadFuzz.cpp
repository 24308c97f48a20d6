// libFuzzer target: the project reader on any bytes, with one round trip. What was read is written
// and read again, then written again: for a file that read cleanly the two texts must be the same,
// or the reader and the writer disagree about a value the file can hold. A file that read with
// data errors had values replaced, and a replacement may let a later rule apply on the next load
// (a port's data bits are fixed up only when all its values were in range), so its two texts may
// differ; but what the program wrote must read back.
//
// Seeds are small (one section each, tests/fuzz/corpus, on a 4-meter 1-stream type whose whole
// project is a tenth of the largest) beside one whole 16-meter project, so that most inputs cost
// little and the mutations land in the lines they change.
#include "projfile/CnfgRead.h"
#include "projfile/CnfgScript.h"
#include "projfile/CnfgText.h"

#include "model/ApplGlob.h"
#include "model/PjctData.h"
#include "platform/LoclFacts.h"
#include "platform/LumoUtl.h"
#include "tests/support/ProgLoad.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {
QApplication *App = nullptr; // never destroyed: the platform plugin may be gone by then

QByteArray Written()
{
    QStringList l;
    CnfgBuild(l, true);
    return CnfgBytes(l);
}

// The text is read as the program reads a file's, without the file and the progress window.
int16_t ReadOf(const QByteArray &b)
{
    CnfgRdr rdr;
    return CnfgReadText(rdr, b);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *pArgc, char ***pArgv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QApplication(*pArgc, *pArgv);
    if (!ProgLoad(false)) {
        std::fprintf(stderr, "tables not found in " QMX_BIN_DIR "\n");
        std::abort();
    }
    LoclOverrideSet({QStringLiteral(","), QStringLiteral("."), QStringLiteral(","), 1033});
    LumoDttmSysFix(LumoDttmPak("2026-03-14.15:09:26"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const int16_t n = ReadOf(QByteArray(reinterpret_cast<const char *>(pData), qsizetype(nSize)));
    if (n != CnfgReadOk && n != CnfgReadErrs)
        return 0;
    const QByteArray b1 = Written();
    const int16_t n1 = ReadOf(b1);
    if (n1 != CnfgReadOk && n1 != CnfgReadErrs) {
        std::fprintf(stderr, "what was written reads as %d:\n%s\n", int(n1), b1.constData());
        std::abort();
    }
    if (n == CnfgReadOk) {
        const QByteArray b2 = Written();
        if (b1 != b2) {
            std::fprintf(stderr, "round trip differs:\n--- first\n%s\n--- second\n%s\n", b1.constData(), b2.constData());
            std::abort();
        }
    }
    return 0;
}
