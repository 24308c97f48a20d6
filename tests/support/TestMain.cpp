// One QApplication for the whole test binary. The offscreen platform is chosen here as well as
// in CTest's environment, because test discovery may run the binary without that environment.
//
// --gtest_filter=qmx_kind_unit (or _gui, _link, _screen) keeps the tests of one kind, as
// tests/CMakeLists.txt declares it for the test's source file. CTest labels the kinds so that
// `ctest -L unit` runs the fast tests alone.
#include "tests/support/SeamRec.h"
#include "tests/support/TestKind.h"

#include <QApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The declared kind of the file that defines a test; null when the file is not declared.
const char *TestKind(const char *pFile)
{
    const char *pBase = std::strrchr(pFile, '/');
    pBase = pBase ? pBase + 1 : pFile;
    for (const TestKindRow *r = TestKindRows; r->pFile; ++r)
        if (std::strcmp(r->pFile, pBase) == 0)
            return r->pKind;
    return nullptr;
}

// Keeps in the run (or the listing) only the tests of kind sKind; false when a test's file
// declares no kind.
bool KindKeep(const std::string &sKind)
{
    std::string sKeep;
    const ::testing::UnitTest *u = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < u->total_test_suite_count(); ++i) {
        const ::testing::TestSuite *s = u->GetTestSuite(i);
        for (int j = 0; j < s->total_test_count(); ++j) {
            const ::testing::TestInfo *t = s->GetTestInfo(j);
            const char *pKind = TestKind(t->file());
            if (!pKind) {
                std::fprintf(stderr, "%s declares no kind in tests/CMakeLists.txt\n", t->file());
                return false;
            }
            if (pKind == sKind)
                sKeep += std::string(sKeep.empty() ? "" : ":") + s->name() + "." + t->name();
        }
    }
    // A pattern that names no test, so that a binary without tests of this kind lists none.
    ::testing::GTEST_FLAG(filter) = sKeep.empty() ? std::string("qmx_kind_none") : sKeep;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The user's own folders (documents, configuration) are never a test's to write.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleMock(&argc, argv);
    // CTest's discovery asks for one kind at a time through the filter "qmx_kind_<kind>".
    if (const std::string sFltr = ::testing::GTEST_FLAG(filter); sFltr.rfind("qmx_kind_", 0) == 0)
        if (!KindKeep(sFltr.substr(9)))
            return 1;
    SeamDfltInstall();
    return RUN_ALL_TESTS();
}
