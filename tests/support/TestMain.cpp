// One QApplication for the whole test binary. The offscreen platform is chosen here as well as
// in CTest's environment, because test discovery may run the binary without that environment.
//
// --gtest_filter=qmx_kind_unit (or _gui, _link) keeps the tests of one kind, told by the test's
// source file (and the headers it includes from its own folder): link tests drive the simulated
// module over a pty, gui tests open windows, unit tests do neither. CTest labels the kinds so that `ctest -L unit`
// runs the fast tests alone.
#include "SeamRec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

QString FileText(const QString &sPath)
{
    QFile f(sPath);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QString TestKind(const char *pFile)
{
    static QHash<QString, QString> kinds;
    // The compiler names the file relative to the build folder: find it under tests/ instead.
    QString sPath = QString::fromUtf8(pFile);
    if (const qsizetype n = sPath.lastIndexOf(QLatin1String("tests/")); n >= 0)
        sPath = QDir(QStringLiteral(QMX_SOURCE_DIR)).filePath(sPath.mid(n));
    if (const auto it = kinds.constFind(sPath); it != kinds.constEnd())
        return *it;
    QString sText = FileText(sPath);
    if (sText.isEmpty()) {
        kinds.insert(sPath, QStringLiteral("gui"));
        return QStringLiteral("gui");
    }
    static const QRegularExpression reIncl(QStringLiteral("#include \"([^\"]+)\""));
    const QDir dir = QFileInfo(sPath).dir();
    for (const QRegularExpressionMatch &m : reIncl.globalMatch(sText))
        sText += FileText(dir.filePath(m.captured(1)));
    QString sKind = QStringLiteral("unit");
    for (const char *p : {"ModSim", "PortConfTemp", "socat"})
        if (sText.contains(QLatin1String(p)))
            sKind = QStringLiteral("link");
    if (sKind == QLatin1String("unit"))
        for (const char *p : {"QTest", "QWidget", "QDialog", "MainWndw", "frm", "show()"})
            if (sText.contains(QLatin1String(p)))
                sKind = QStringLiteral("gui");
    kinds.insert(sPath, sKind);
    return sKind;
}

// Keeps in the run (or the listing) only the tests of kind sKind.
void KindKeep(const QString &sKind)
{
    std::string sKeep;
    const ::testing::UnitTest *u = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < u->total_test_suite_count(); ++i) {
        const ::testing::TestSuite *s = u->GetTestSuite(i);
        for (int j = 0; j < s->total_test_count(); ++j) {
            const ::testing::TestInfo *t = s->GetTestInfo(j);
            if (TestKind(t->file()) == sKind)
                sKeep += std::string(sKeep.empty() ? "" : ":") + s->name() + "." + t->name();
        }
    }
    // A pattern that names no test, so that a binary without tests of this kind lists none.
    ::testing::GTEST_FLAG(filter) = sKeep.empty() ? std::string("qmx_kind_none") : sKeep;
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
        KindKeep(QString::fromStdString(sFltr.substr(9)));
    SeamDfltInstall();
    return RUN_ALL_TESTS();
}
