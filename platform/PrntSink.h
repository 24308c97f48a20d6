#pragma once
// Where printed reports go: an abstract report sink with the few things a report needs of a printer
// (a font by name and size, a vertical position in twips, lines of text, new pages, the page count,
// the end of the job or its abandonment), the printer implementation chosen in the print dialog,
// and a recording sink for tests.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Positions are twips: 1440 an inch, from the top of the printable area.
inline constexpr int PrntTwipInch = 1440;
// Lines advance eight to the inch, a little more than the 8.25-point report font needs.
inline constexpr int PrntLineTwip = 180;
// Printable height of a US Letter sheet behind a quarter-inch margin top and bottom; the recording
// sink and the PDF file use it.
inline constexpr int PrntPageTwip = 15120;

class PrntSink {
public:
    virtual ~PrntSink() = default;
    virtual void FontSet(const QString &sName, double fSize) = 0;
    // The top of the next line.
    virtual int CurrY() const = 0;
    virtual void CurrYSet(int nTwip) = 0;
    // Prints the text from the current position on. Each CR LF (or a lone LF) in it ends a line;
    // bLineEnd ends the last one as well, else the next text continues on the same line. A line
    // that would not fit on the sheet any more starts a new page first.
    virtual void Print(const QString &sText, bool bLineEnd = true) = 0;
    virtual void NewPage() = 0;
    // Pages started in this job: 1 on the first sheet.
    virtual int Page() const = 0;
    // Sends the job. False when the job failed at any point (it is then abandoned).
    virtual bool EndDoc() = 0;
    // Abandons the job: nothing of it is printed or left behind.
    virtual void KillDoc() = 0;
    // True once anything of the job failed; later calls do nothing.
    virtual bool Fail() const = 0;
    // The system's reason when the job failed writing its file; empty otherwise.
    virtual QString FailText() const { return QString(); }
    // Printable height in twips.
    virtual int PageHigh() const = 0;
};

// One line as the recording sink kept it.
struct PrntRecLine {
    int Page = 1;
    int Y = 0;      // top of the line, twips
    QString Text;
};

// Keeps every line with its page and position. Text() gives them in a readable form that tests
// compare with golden files: a "--- page n" line before each page, then each line as its position
// right-justified in five characters, "|" and the text.
class PrntSinkRec : public PrntSink {
public:
    explicit PrntSinkRec(int nPageHigh = PrntPageTwip) : m_nHigh(nPageHigh) {}
    void FontSet(const QString &sName, double fSize) override;
    int CurrY() const override { return m_nY; }
    void CurrYSet(int nTwip) override;
    void Print(const QString &sText, bool bLineEnd = true) override;
    void NewPage() override;
    int Page() const override { return m_nPage; }
    bool EndDoc() override;
    void KillDoc() override;
    bool Fail() const override { return m_bFail; }
    int PageHigh() const override { return m_nHigh; }

    QString Text() const;
    // The lines of one page (1-based).
    std::vector<PrntRecLine> PageLines(int nPage) const;

    std::vector<PrntRecLine> Lines;
    QString FontName;
    double FontSize = 0;
    bool Ended = false;
    bool Killed = false;
    // Tests of failing jobs: the sink fails when it is asked for line number FailAt (0-based).
    int FailAt = -1;

private:
    void LineEnd();
    int m_nHigh;
    int m_nY = 0;
    int m_nPage = 1;
    bool m_bOpen = false; // a line has text that is not yet ended
    bool m_bFail = false;
    PrntRecLine m_line;
};

// What a job is called: the document's title (the PDF's title, the printer queue's job name) and
// the PDF file the dialog suggests.
struct PrntDocRec {
    QString sTitle;
    QString sPdfFile;
};

// The print dialog: a printer or a PDF file. Null when the user cancels. The last choice is offered
// again within the run; the PDF file last chosen for the same suggestion as now is offered in its
// place, so that each report keeps its own file.
std::unique_ptr<PrntSink> PrntSinkChoose(QWidget *pOwner, const PrntDocRec &doc = {});
// A sink that writes a PDF file (US Letter, portrait) without asking; bOwn: a file the program
// named, written only as a plain file (FileSaveOwn).
std::unique_ptr<PrntSink> PrntSinkPdf(const QString &sPath, const QString &sTitle = QString(), bool bOwn = false);

// Test seam: while set, it answers in place of the print dialog (null stands for Cancel).
using PrntSinkHook = std::function<std::unique_ptr<PrntSink>()>;
void PrntSinkHookSet(PrntSinkHook h);
