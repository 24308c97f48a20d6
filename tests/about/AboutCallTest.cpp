// The program's side: the library found by name in the program's folder, the record the
// program hands it, and going on without it.
#include "about/CAboutDialog.h"
#include "forms/AboutCall.h"
#include "model/ApplGlob.h"
#include "tests/about/AboutTestUtil.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Checks AboutShow against three program folders: the real one, an empty one and one whose library
// file is junk. This guard points Appl.AppFldr at the folder under test and puts the old path back
// when the test's scope ends, even after a failed assertion. The old path is saved by the member
// initializer, which runs before the constructor body overwrites it.
struct AppFldrSet {
    QString sOld = Appl.AppFldr;
    explicit AppFldrSet(const QString &s) { Appl.AppFldr = s; }
    ~AppFldrSet() { Appl.AppFldr = sOld; }
};

// The label must exist below p, as the lookup's result is used directly.
QString Text(QWidget *p, const char *pName) { return p->findChild<QLabel *>(QLatin1String(pName))->text(); }

TEST(AboutCall, ShowsTheProgramsBoxAndReturnsWhenClosed)
{
    AppFldrSet fldr(QStringLiteral(QMX_BIN_DIR "/"));
    QPixmap pixIcon(32, 32);
    // One solid colour, so that the centre pixel read from the dialog's picture is enough to
    // recognise the owner's icon.
    pixIcon.fill(QColor(10, 200, 30));
    QWidget ownr;
    ownr.setWindowIcon(QIcon(pixIcon));
    bool bShown = false;
    ModalRun([&] { bShown = AboutShow(&ownr); },
             [&](QDialog *p) {
                 EXPECT_EQ(p->windowTitle(), QStringLiteral("About QMX Manager"));
                 EXPECT_EQ(Text(p, "3007"), QStringLiteral("QMX Manager"));
                 EXPECT_EQ(Text(p, "3001"), QStringLiteral("Version 2.7.0"));
                 EXPECT_EQ(Text(p, "3002"), QString());
                 EXPECT_EQ(Text(p, "3003"), QString());
                 EXPECT_EQ(Text(p, "3005"), CAboutDialog::DfltCmpy());
                 EXPECT_EQ(Text(p, "3004"), CAboutDialog::DfltLgal(QStringLiteral("2010")));
                 EXPECT_EQ(Text(p, "3000"), QStringLiteral("Tavrel About Version : 1.0.6 Build 2"));
                 EXPECT_FALSE(p->findChild<QWidget *>(QStringLiteral("3008"))->isVisible());
                 const QImage img = p->findChild<QLabel *>(QStringLiteral("3006"))->pixmap().toImage();
                 EXPECT_EQ(QColor(img.pixel(16, 16)), QColor(10, 200, 30));
             });
    EXPECT_TRUE(bShown);
}

TEST(AboutCall, WithoutTheLibraryTheProgramGoesOn)
{
    QTemporaryDir dir;
    // Declared after dir and so destroyed first: the old path is back before the temporary folder
    // is removed.
    AppFldrSet fldr(dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(AboutShow(nullptr));
    // The failed call must also leave no modal dialog behind.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(AboutCall, LibraryWithoutTheRoutineCountsAsMissing)
{
    // A file of that name that is no library at all.
    QTemporaryDir dir;
    QFile f(dir.path() + QStringLiteral("/libTvAbout.so"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
    // Closing flushes the text to disk, so the load attempt meets a file with content rather than
    // an empty one.
    f.close();
    AppFldrSet fldr(dir.path() + QLatin1Char('/'));
    EXPECT_FALSE(AboutShow(nullptr));
}

} // namespace
