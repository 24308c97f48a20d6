// The Modbus dictionary window against the installed dictionary: register texts, sections, bit
// points, the kept selection, the meter box, the search and the detail box.
#include "forms/FormSlct.h"
#include "plctags/frmDictDspl.h"
#include "project/PjctOper.h"
#include "start/ApplInit.h"

#include "dict/DictMetr.h"
#include "forms/SpinBtn.h"
#include "model/ApplGlob.h"
#include "model/MdlType.h"
#include "model/PjctData.h"
#include "regmap/RegBlk.h"
#include "tests/support/ApplTest.h"
#include "tests/support/SeamRec.h"
#include "tests/support/WdgtUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// A type that is not found fails the test through EXPECT_GT but does not stop it, so the caller
// goes on with the value returned here.
int16_t TypeOf(int16_t c1, int16_t c2, int32_t fw)
{
    const int16_t t = MdlTFind(c1, c2, fw);
    EXPECT_GT(t, 0);
    return t;
}

// The first installed entry that answers the question; 0 when none does.
int EntryOf(const std::function<bool(const DictItem &)> &fn)
{
    // Entries are counted from 1 up to and including DictCnt, which leaves 0 free to mean that
    // nothing matched.
    for (int n = 1; n <= DictCnt; ++n)
        if (fn(DictList[size_t(n)]))
            return n;
    return 0;
}

// SetUp leaves the installed dictionary loaded, a project open and meter 1 current, but no window.
// A test calls Open() for that, and calls it again after w.reset() when it needs a window built on
// another project.
class DictDspl : public ApplTest {
protected:
    void SetUp() override
    {
        ApplTest::SetUp();
        // The working directory is kept across ApplInit and put back, so a change made in there
        // cannot shift relative paths used later.
        const QString sCwd = QDir::currentPath();
        ASSERT_TRUE(ApplInit());
        QDir::setCurrent(sCwd);
        ASSERT_TRUE(DictLoad());
        PjctNew(TypeOf(3100, 164, 0x207));
        MetrSlct(1, true);
    }
    void TearDown() override
    {
        // The window goes first, while the dictionary and the application state it shows still
        // exist. The installed dictionary is then loaded again, because RegisterColumn puts a
        // small one of its own in its place.
        w.reset();
        EXPECT_TRUE(DictLoad());
        ApplTest::TearDown();
    }

    frmDictDspl *Open()
    {
        w = std::make_unique<frmDictDspl>();
        // The unique_ptr owns the window. With delete-on-close left on, closing it would free it
        // once and w would free it again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Focus belongs to the active window, and MeterBox and Search compare
        // QApplication::focusWidget() with their boxes.
        QApplication::setActiveWindow(w.get());
        return w.get();
    }
    template <class T> T *Ctl(const char *p) const { return ::Ctl<T>(w.get(), QLatin1String(p)); }
    QTableWidget *Grid() const { return Ctl<QTableWidget>("grdDict"); }
    // The entry of a grid row.
    int RowEntry(int r) const { return Grid()->item(r, 0)->data(Qt::UserRole).toInt(); }
    // Starts at 1 because row 0 holds the column headings. The result is -1 for an entry that the
    // present section, meter or bit setting does not list.
    int RowOf(int n) const
    {
        for (int r = 1; r < w->RowCount(); ++r)
            if (RowEntry(r) == n)
                return r;
        return -1;
    }

    std::unique_ptr<frmDictDspl> w;
};

// Register texts are ten characters wide, trailing blanks included. Registers that belong to a
// meter step by 2000 from one meter to the next: the meter tag is 12010 for meter 3 here and 10010
// for meter 2 in BitsAndTheKeptSelection. The two entries on register 7 are told apart by their
// suffix alone.
TEST_F(DictDspl, RegisterColumn)
{
    const int nTag = EntryOf([](const DictItem &e) { return e.Desc == QLatin1String("Meter tag"); });
    const int nRefT = EntryOf([](const DictItem &e) { return e.Desc == QLatin1String("Reference temperature"); });
    const int nPlc = EntryOf([](const DictItem &e) { return e.Desc == QLatin1String("PLC status"); });
    const int nSess = EntryOf([](const DictItem &e) { return e.Desc == QLatin1String("Event log download sessions"); });
    struct Case { int n; int16_t m; const char *text; } cases[] = {
        {nTag, 3, "H-12010*  "}, {nRefT, 4, "H-14020+  "}, {nPlc, 1, "H-    7.L "}, {nSess, 1, "H-    7.H "},
    };
    for (const Case &c : cases) {
        // EntryOf gives 0 for a description the installed dictionary lacks; stopping here keeps
        // that 0 out of DictRegText.
        ASSERT_GT(c.n, 0) << c.text;
        EXPECT_EQ(DictRegText(c.n, c.m), QLatin1String(c.text));
    }

    // Bits of a 32-bit value: the low half lies in the register that follows.
    QTemporaryDir dir;
    const QString sDict = dir.filePath(QStringLiteral("Dict.dat"));
    QFile f(sDict);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Version 519 0\r\n*4 0 0 120 0 0 &H1 0 &H10 0 0 0 0 0 0 0 \"Word pair\"\r\n"
            "*4 0 0 120 1 17 &H1 0 &H10 0 0 0 0 0 0 0 \"High bit\"\r\n"
            "*4 0 0 120 1 5 &H1 0 &H10 0 0 0 0 0 0 0 \"Low bit\"\r\n"
            "*1 0 0 9 1 3 &H1 &H1 0 0 0 0 0 0 0 0 \"Plain bit\"\r\n");
    // Closing writes out what QFile still buffers. DictLoadFile gets only the path, so without
    // this it could find the file short.
    f.close();
    ASSERT_TRUE(DictLoadFile(sDict));
    EXPECT_EQ(DictRegText(1, 5), QStringLiteral("H-16120+  "));
    // Bit 17 lies in the high half, which comes first: 17 - 16 = 1, so it shows as bit 1 of
    // register 16120. Bit 5 lies in the low half and shows as bit 5 of 16121.
    EXPECT_EQ(DictRegText(2, 5), QStringLiteral("H-16120.1 "));
    EXPECT_EQ(DictRegText(3, 5), QStringLiteral("H-16121.5 "));
    // This entry does not move with the meter: it stays at register 9 although meter 5 is asked
    // for.
    EXPECT_EQ(DictRegText(4, 5), QStringLiteral("H-    9.3 "));
}

TEST_F(DictDspl, SectionsFollowTheModuleType)
{
    // The combo box is looked up on each call, since the window is destroyed and built anew
    // between the two uses and a kept pointer would dangle.
    const auto Sections = [this] {
        QStringList l;
        for (int i = 0; i < Ctl<QComboBox>("cboDcSc")->count(); ++i)
            l << Ctl<QComboBox>("cboDcSc")->itemText(i);
        return l;
    };
    Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Modbus Dictionary"));
    QStringList l = Sections();
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l[0], QStringLiteral("All"));
    EXPECT_TRUE(l.contains(QStringLiteral("Stream Accumulators")));
    // A type with one stream offers no block that only types with several streams have.
    int16_t t1 = 0;
    // Takes the first type with one stream and 16 meters; the condition on t1 ends the loop once
    // it is set. Type numbers start at 1, so 0 still means none found.
    for (int16_t t = 1; t < MdlTCnt && !t1; ++t)
        if (MdlTInfo[t].Strs == 1 && MdlTInfo[t].Mtrs == 16)
            t1 = t;
    ASSERT_GT(t1, 0);
    // The old window is gone before the project changes, so the list read next comes from a window
    // opened on the new type.
    w.reset();
    PjctNew(t1);
    Open();
    l = Sections();
    EXPECT_FALSE(l.contains(QStringLiteral("Stream Accumulators")));
    // Blocks that do not apply must be left out of the list, not kept as blank lines.
    for (int i = 1; i < l.size(); ++i)
        EXPECT_FALSE(l[i].isEmpty());
}

TEST_F(DictDspl, BitsAndTheKeptSelection)
{
    Open();
    QTableWidget *g = Grid();
    // Goes through the grid rows and not through DictList, so it answers for what the window shows
    // at the moment of the call.
    const auto Listed = [this](const std::function<bool(const DictItem &)> &fn) {
        for (int r = 1; r < w->RowCount(); ++r)
            if (fn(DictList[size_t(RowEntry(r))]))
                return true;
        return false;
    };
    // The sign of Wdth decides here: entries above 0 are bit points that appear only with the box
    // ticked, while entries below 0 are listed without it.
    EXPECT_FALSE(Listed([](const DictItem &e) { return e.Wdth > 0; }));
    EXPECT_TRUE(Listed([](const DictItem &e) { return e.Wdth < 0; }));
    EXPECT_EQ(g->item(0, 0)->text(), QStringLiteral("Bank & Reg"));
    EXPECT_EQ(g->item(0, 2)->text(), QStringLiteral("Description"));
    for (int r = 1; r < w->RowCount(); ++r)
        ASSERT_EQ(g->item(r, 0)->text().size(), 10);

    // Site status (register 6) selected; with bits on, its whole-register row is still the one
    // (the lowest qualifying row), and after a change of meter too.
    const int nStat = EntryOf([](const DictItem &e) { return e.Desc == QLatin1String("Site status"); });
    const int r0 = RowOf(nStat);
    ASSERT_GT(r0, 0);
    g->setCurrentCell(r0, 2);
    EXPECT_EQ(w->SlctRow(), r0);
    EXPECT_EQ(g->item(r0, 1)->background().color(), QColor(255, 255, 0));
    EXPECT_FALSE(Ctl<QPlainTextEdit>("txtDscr")->toPlainText().isNull());
    // Ticking the box adds rows, so the site status may move to another row number. From here on
    // the checks compare the entry behind the selected row, not r0.
    Click(Ctl<QCheckBox>("ckbBits"));
    EXPECT_TRUE(Listed([](const DictItem &e) { return e.Wdth > 0; }));
    // SlctRow is -1 when nothing is selected, and RowEntry would then follow a null item pointer.
    ASSERT_GT(w->SlctRow(), 0);
    EXPECT_EQ(RowEntry(w->SlctRow()), nStat);
    // The meter is changed from outside the window, which must take over both the number in its
    // box and the register texts.
    MetrSlct(2, false);
    EXPECT_EQ(Ctl<QLineEdit>("txtMetr")->text(), QStringLiteral("2"));
    ASSERT_GT(w->SlctRow(), 0);
    EXPECT_EQ(RowEntry(w->SlctRow()), nStat);
    // The meter's registers follow the meter.
    const int nTag = EntryOf([](const DictItem &e) { return e.Desc == QLatin1String("Meter tag"); });
    ASSERT_GT(RowOf(nTag), 0);
    EXPECT_EQ(g->item(RowOf(nTag), 0)->text(), QStringLiteral("H-10010*  "));

    // A section change keeps a register only while it is listed.
    QComboBox *c = Ctl<QComboBox>("cboDcSc");
    // The section that holds the meter tag does not list the site status. The selection therefore
    // drops to -1 and the detail box is emptied with it.
    c->setCurrentIndex(c->findText(RegBlkAt(DictList[size_t(nTag)].Blok).Name));
    EXPECT_EQ(w->SlctRow(), -1);
    EXPECT_TRUE(Ctl<QPlainTextEdit>("txtDscr")->toPlainText().isEmpty());
    EXPECT_EQ(RowOf(nStat), -1);
}

TEST_F(DictDspl, MeterBox)
{
    Open();
    QLineEdit *t = Ctl<QLineEdit>("txtMetr");
    QWidget *pNext = Ctl<QLineEdit>("txtSrch");
    // 65537 is 1 modulo 65536, so it would pass for meter 1 if it were cut to 16 bits before the
    // range check.
    for (const char *p : {"0", "17", "65537", "x"}) {
        MsgBoxRec box;
        EntrMove(t, QLatin1String(p), pNext);
        ASSERT_EQ(box.calls.size(), 1) << p;
        EXPECT_EQ(box.calls[0].sPrompt, QStringLiteral("Value must lie between 1 and 16.")) << p;
        // A refused value keeps the focus in the box and leaves the current meter alone, so each
        // round starts from meter 1 again.
        EXPECT_EQ(QApplication::focusWidget(), t) << p;
        EXPECT_EQ(CurrMetr, 1) << p;
    }
    MsgBoxRec box;
    EntrMove(t, QStringLiteral("2"), pNext);
    EXPECT_EQ(CurrMetr, 2);
    Ctl<SpinBtn>("spnMetr")->UpBtn()->click();
    EXPECT_EQ(CurrMetr, 3);
    EXPECT_EQ(t->text(), QStringLiteral("3"));
    // From meter 3 a step of 20 would reach 23. It stops at 16, and without a message, unlike a
    // typed value out of range.
    w->DictMetrStep(+20);
    EXPECT_EQ(CurrMetr, 16);
    EXPECT_TRUE(box.calls.isEmpty());
}

TEST_F(DictDspl, Search)
{
    Open();
    QLineEdit *t = Ctl<QLineEdit>("txtSrch");
    QPushButton *go = Ctl<QPushButton>("cmdSrch");
    {
        MsgBoxRec box;
        go->click();
        ASSERT_EQ(box.Prompts(), QStringList{QStringLiteral("Must specify a search string (maximum 40 characters).")});
    }
    {
        MsgBoxRec box;
        // The 41 letters are one over the limit even when the blanks around them are not counted.
        EntrMove(t, QStringLiteral("  ") + QString(41, QLatin1Char('a')) + QStringLiteral(" "), go);
        ASSERT_EQ(box.Prompts(), QStringList{QStringLiteral("Length must not exceed 40.")});
        EXPECT_EQ(QApplication::focusWidget(), t);
    }
    MsgBoxRec box;
    // The outer blanks are cut from the box but the case stays as typed; the search itself ignores
    // case.
    EntrMove(t, QStringLiteral("  mETER TAG "), go);
    EXPECT_TRUE(box.calls.isEmpty());
    EXPECT_EQ(t->text(), QStringLiteral("mETER TAG"));
    go->click();
    ASSERT_GT(w->SlctRow(), 0);
    const int r1 = w->SlctRow();
    EXPECT_TRUE(Grid()->item(r1, 2)->text().contains(QStringLiteral("Meter tag"), Qt::CaseInsensitive));
    // On from the row below; at the end of the list, no wrap to the top.
    for (int i = 0; i < 50 && box.calls.isEmpty(); ++i)
        go->click();
    ASSERT_EQ(box.Prompts(), QStringList{QStringLiteral("End of search.")});
    // The last row found stays selected after the message. A wrap to the top could have left a row
    // above r1.
    EXPECT_GE(w->SlctRow(), r1);
}

// The row that Go finds is seen marked yellow across the grid, and every type name fits its column.
TEST_F(DictDspl, FoundRowShowsItsMarkAndTypesFit)
{
    Open();
    EntrMove(Ctl<QLineEdit>("txtSrch"), QStringLiteral("meter tag"), Ctl<QPushButton>("cmdSrch"));
    Ctl<QPushButton>("cmdSrch")->click();
    const int r = w->SlctRow();
    ASSERT_GT(r, 0);
    // Lets pending scrolling and painting happen before the picture is taken.
    QCoreApplication::processEvents();
    QTableWidget *g = Grid();
    // Real pixels are checked, because an item's background can be set and still be painted over
    // by the selection colour.
    const QImage img = g->viewport()->grab().toImage();
    for (int c = 0; c < 3; ++c) {
        const QRect rc = g->visualRect(g->model()->index(r, c));
        ASSERT_TRUE(img.rect().contains(rc.center())) << "the found row is in view";
        // A point of the cell before its text.
        EXPECT_EQ(img.pixelColor(rc.left() + 1, rc.center().y()), QColor(255, 255, 0)) << "column " << c;
    }
    for (int i = 1; i < w->RowCount(); ++i)
        EXPECT_LE(g->fontMetrics().horizontalAdvance(g->item(i, 1)->text()), g->columnWidth(1) - 6)
            << g->item(i, 1)->text().toStdString();
}

TEST_F(DictDspl, DetailWrapsAtTheFormWidth)
{
    QString sLong;
    // Ten words of 6 characters and twenty of 7, blanks included, make 200, or 199 once trimmed.
    // At 82 to a line that needs at least three lines.
    for (int i = 0; i < 30; ++i)
        sLong += QStringLiteral("word%1 ").arg(i);
    const QString s = frmDictDspl::DictDscrText(sLong.trimmed());
    EXPECT_TRUE(s.contains(QStringLiteral("\r\n")));
    for (const QString &l : s.split(QStringLiteral("\r\n")))
        EXPECT_LE(l.size(), 82) << l.toStdString();
}

// The time is only printed, with no limit set on it; what can fail is the row count, which
// includes the heading row that the printed figure leaves out.
TEST_F(DictDspl, WholeDictionaryRefill)
{
    Open();
    Click(Ctl<QCheckBox>("ckbBits"));
    QElapsedTimer tm;
    tm.start();
    w->DictGridFill();
    const qint64 ms = tm.elapsed();
    std::printf("Refill of %d rows (16 meters, 4 streams, bits on): %lld ms\n", w->RowCount() - 1, static_cast<long long>(ms));
    EXPECT_GT(w->RowCount(), 500);
}

} // namespace
