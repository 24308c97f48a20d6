#include "platform/PrntSink.h"

#include "platform/FileSave.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace {

PrntSinkHook SinkHook;

// The parts of a text between its line ends: CR LF and a lone LF end a line, a lone CR is dropped.
QStringList TextLines(const QString &sText)
{
    QString s = sText;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.remove(QLatin1Char('\r'));
    return s.split(QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------
// The printer (or PDF file) through QPainter.

class PrntSinkPntr : public PrntSink {
public:
    // To a printer.
    explicit PrntSinkPntr(std::unique_ptr<QPrinter> pPrnt) : m_pPrnt(std::move(pPrnt)), m_pDev(m_pPrnt.get())
    {
        FontInit();
    }
    // To a PDF file: the pages are painted in memory and the file is written whole at the end, so
    // that a job that fails, or a disk that fills, leaves the old file as it was. bOwn: the program
    // named the file (after the project), so it is written only as a plain file of its own.
    PrntSinkPntr(const QString &sPath, const QPageLayout &layout, int nRes, const QString &sTitle, bool bOwn)
        : m_pPdf(std::make_unique<QPdfWriter>(&m_buf)), m_pDev(m_pPdf.get()), m_sPath(sPath), m_bOwn(bOwn)
    {
        m_pPdf->setPageLayout(layout);
        m_pPdf->setResolution(nRes);
        m_pPdf->setTitle(sTitle);
        m_buf.open(QIODevice::WriteOnly);
        FontInit();
    }
    ~PrntSinkPntr() override
    {
        if (!m_bDone)
            KillDoc();
    }

    void FontSet(const QString &sName, double fSize) override
    {
        m_font.setFamily(sName);
        m_font.setPointSizeF(fSize);
        if (m_pntr.isActive())
            m_pntr.setFont(m_font);
    }
    int CurrY() const override { return m_nY; }
    void CurrYSet(int nTwip) override
    {
        m_nY = nTwip;
        m_nCol = 0;
    }
    void Print(const QString &sText, bool bLineEnd) override
    {
        const QStringList parts = TextLines(sText);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            Draw(parts[i]);
            if (i + 1 < parts.size() || bLineEnd) {
                m_nY += PrntLineTwip;
                m_nCol = 0;
            }
        }
    }
    void NewPage() override
    {
        if (m_bFail || !Begin())
            return;
        if (!m_pDev->newPage()) {
            m_bFail = true;
            return;
        }
        ++m_nPage;
        m_nY = 0;
        m_nCol = 0;
    }
    int Page() const override { return m_nPage; }
    bool EndDoc() override
    {
        if (m_bDone)
            return !m_bFail;
        if (!m_bFail && Begin()) {
            m_bDone = true;
            if (m_pntr.end() && !PrntErr() && (!m_pPdf || PdfSave()))
                return true;
            m_bFail = true;
            m_bDone = false;
        }
        KillDoc();
        return false;
    }
    void KillDoc() override
    {
        if (m_bDone)
            return;
        m_bDone = true;
        m_bFail = true;
        if (m_pntr.isActive()) {
            if (m_pPrnt)
                m_pPrnt->abort();
            m_pntr.end();
        }
        // A PDF file is written only at the end of a good job: nothing of this one is.
        m_buf.buffer().clear();
    }
    bool Fail() const override { return m_bFail; }
    QString FailText() const override { return m_sWhy; }
    int PageHigh() const override
    {
        const QRectF r = m_pPrnt ? m_pPrnt->pageRect(QPrinter::Inch) : m_pPdf->pageLayout().paintRect(QPageLayout::Inch);
        return int(r.height() * PrntTwipInch);
    }

private:
    void FontInit()
    {
        m_font.setStyleHint(QFont::TypeWriter);
        m_font.setFamily(QStringLiteral("Courier New"));
        m_font.setPointSizeF(8.25);
    }
    bool PrntErr() const { return m_pPrnt && m_pPrnt->printerState() == QPrinter::Error; }
    bool PdfSave()
    {
        return m_bOwn ? FileSaveOwn(m_sPath, m_buf.data(), &m_sWhy) : FileSave(m_sPath, m_buf.data(), &m_sWhy);
    }
    bool Begin()
    {
        if (m_pntr.isActive())
            return true;
        if (m_bFail || m_bDone)
            return false;
        if (!m_pntr.begin(m_pDev)) {
            m_bFail = true;
            return false;
        }
        m_pntr.setFont(m_font);
        m_pntr.setPen(Qt::black);
        return true;
    }
    double Dev(double fTwip) const
    {
        return fTwip * (m_pPrnt ? m_pPrnt->resolution() : m_pPdf->resolution()) / PrntTwipInch;
    }

    void Draw(const QString &sPart)
    {
        if (m_bFail || !Begin())
            return;
        if (m_nCol == 0 && m_nY + PrntLineTwip > PageHigh()) {
            NewPage();
            if (m_bFail)
                return;
        }
        if (sPart.isEmpty())
            return;
        const QFontMetricsF fm(m_pntr.font(), m_pDev);
        const double fCell = fm.horizontalAdvance(QLatin1Char('M'));
        const double fBase = Dev(m_nY) + fm.ascent();
        bool bAll = true;
        for (QChar c : sPart)
            bAll = bAll && fm.inFont(c);
        if (bAll) {
            m_pntr.drawText(QPointF(m_nCol * fCell, fBase), sPart);
        } else {
            // Characters the font lacks come from another font whose widths may differ: each
            // character keeps its own cell, so columns stay aligned.
            for (qsizetype i = 0; i < sPart.size(); ++i)
                if (sPart[i] != QLatin1Char(' '))
                    m_pntr.drawText(QPointF((m_nCol + i) * fCell, fBase), QString(sPart[i]));
        }
        m_nCol += int(sPart.size());
        if (PrntErr())
            m_bFail = true;
    }

    std::unique_ptr<QPrinter> m_pPrnt;
    QBuffer m_buf;
    std::unique_ptr<QPdfWriter> m_pPdf;
    QPagedPaintDevice *m_pDev;
    QString m_sPath;
    bool m_bOwn = false;
    QString m_sWhy;
    QPainter m_pntr;
    QFont m_font;
    int m_nY = 0;
    int m_nCol = 0;
    int m_nPage = 1;
    bool m_bFail = false;
    bool m_bDone = false;
};

// What the dialog chose last, offered again within the run.
QString LastPrinter;
QString LastFile;
// The PDF file chosen for each suggestion: each report keeps its own.
QHash<QString, QString> FileFor;
bool LastToFile = false;

} // namespace

// ---------------------------------------------------------------------------------------------
// Recording sink

void PrntSinkRec::FontSet(const QString &sName, double fSize)
{
    FontName = sName;
    FontSize = fSize;
}

void PrntSinkRec::CurrYSet(int nTwip)
{
    if (m_bOpen)
        LineEnd();
    m_nY = nTwip;
}

void PrntSinkRec::LineEnd()
{
    Lines.push_back(m_line);
    m_bOpen = false;
    m_nY += PrntLineTwip;
}

void PrntSinkRec::Print(const QString &sText, bool bLineEnd)
{
    if (m_bFail || Ended || Killed)
        return;
    const QStringList parts = TextLines(sText);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!m_bOpen) {
            if (m_nY + PrntLineTwip > m_nHigh)
                NewPage();
            if (FailAt >= 0 && int(Lines.size()) >= FailAt) {
                m_bFail = true;
                return;
            }
            m_line = PrntRecLine{m_nPage, m_nY, QString()};
            m_bOpen = true;
        }
        m_line.Text += parts[i];
        if (i + 1 < parts.size() || bLineEnd)
            LineEnd();
    }
}

void PrntSinkRec::NewPage()
{
    if (m_bFail || Ended || Killed)
        return;
    if (m_bOpen)
        LineEnd();
    ++m_nPage;
    m_nY = 0;
}

bool PrntSinkRec::EndDoc()
{
    if (m_bOpen)
        LineEnd();
    if (m_bFail) {
        KillDoc();
        return false;
    }
    Ended = true;
    return true;
}

void PrntSinkRec::KillDoc()
{
    Killed = true;
    m_bFail = true;
    Lines.clear();
}

QString PrntSinkRec::Text() const
{
    QString s;
    int nPage = 0;
    for (const PrntRecLine &l : Lines) {
        while (nPage < l.Page)
            s += QStringLiteral("--- page %1\n").arg(++nPage);
        s += QStringLiteral("%1|").arg(l.Y, 5) + l.Text + QLatin1Char('\n');
    }
    return s;
}

std::vector<PrntRecLine> PrntSinkRec::PageLines(int nPage) const
{
    std::vector<PrntRecLine> v;
    for (const PrntRecLine &l : Lines)
        if (l.Page == nPage)
            v.push_back(l);
    return v;
}

// ---------------------------------------------------------------------------------------------
// Choosing the printer

void PrntSinkHookSet(PrntSinkHook h)
{
    SinkHook = std::move(h);
}

std::unique_ptr<PrntSink> PrntSinkChoose(QWidget *pOwner, const PrntDocRec &doc)
{
    if (SinkHook)
        return SinkHook();
    auto pPrnt = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pPrnt->setDocName(doc.sTitle);
    if (!LastPrinter.isEmpty())
        pPrnt->setPrinterName(LastPrinter);
    // The PDF file offered: the one chosen last time for this same suggestion, else the suggestion
    // (the dialog's own would be print.pdf in the home folder, whatever the job).
    const QString sPdf = doc.sPdfFile.isEmpty() ? LastFile : FileFor.value(doc.sPdfFile, doc.sPdfFile);
    if (LastToFile && !sPdf.isEmpty()) {
        pPrnt->setOutputFormat(QPrinter::PdfFormat);
        pPrnt->setOutputFileName(sPdf);
    }
    pPrnt->setPageOrientation(QPageLayout::Portrait);
    pPrnt->setCopyCount(1);
    QPrintDialog dlg(pPrnt.get(), pOwner);
    // Reports decide their own pages: no page range, no selection, no current page.
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    // With a printer chosen the file box is still filled in, for when the user turns to a PDF file.
    if (!sPdf.isEmpty())
        if (auto *pName = dlg.findChild<QLineEdit *>(QStringLiteral("filename")))
            pName->setText(sPdf);
    if (dlg.exec() != QDialog::Accepted)
        return nullptr;
    pPrnt->setPageOrientation(QPageLayout::Portrait);
    pPrnt->setCopyCount(1);
    LastToFile = pPrnt->outputFormat() == QPrinter::PdfFormat;
    if (LastToFile) {
        LastFile = pPrnt->outputFileName();
        if (!doc.sPdfFile.isEmpty())
            FileFor.insert(doc.sPdfFile, LastFile);
    } else {
        LastPrinter = pPrnt->printerName();
    }
    // The file the program suggested, left as it was, is one the program named.
    if (LastToFile)
        return std::make_unique<PrntSinkPntr>(pPrnt->outputFileName(), pPrnt->pageLayout(), pPrnt->resolution(),
                                              pPrnt->docName(), LastFile == doc.sPdfFile && !LastFile.isEmpty());
    return std::make_unique<PrntSinkPntr>(std::move(pPrnt));
}

std::unique_ptr<PrntSink> PrntSinkPdf(const QString &sPath, const QString &sTitle, bool bOwn)
{
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                             QPageLayout::Inch);
    return std::make_unique<PrntSinkPntr>(sPath, layout, 1200, sTitle, bOwn);
}
