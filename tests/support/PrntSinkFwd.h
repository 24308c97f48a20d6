#pragma once
// A print sink that hands everything to a recording sink the test keeps, so that the recording
// outlives the job.
#include "platform/PrntSink.h"

class PrntSinkFwd : public PrntSink {
public:
    explicit PrntSinkFwd(PrntSinkRec &r) : m_r(r) {}
    void FontSet(const QString &sName, double fSize) override { m_r.FontSet(sName, fSize); }
    int CurrY() const override { return m_r.CurrY(); }
    void CurrYSet(int nTwip) override { m_r.CurrYSet(nTwip); }
    void Print(const QString &sText, bool bLineEnd = true) override { m_r.Print(sText, bLineEnd); }
    void NewPage() override { m_r.NewPage(); }
    int Page() const override { return m_r.Page(); }
    bool EndDoc() override { return m_r.EndDoc(); }
    void KillDoc() override { m_r.KillDoc(); }
    bool Fail() const override { return m_r.Fail(); }
    int PageHigh() const override { return m_r.PageHigh(); }

private:
    PrntSinkRec &m_r;
};
