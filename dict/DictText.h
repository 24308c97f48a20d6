#pragma once
// Texts of the register dictionary: an entry's datum type and its description with the unit of the
// meter it is shown for, and the "~" markup of the dictionary's texts.
#include <QString>
#include <cstdint>

struct MetrCntx;
struct StrmCntx;

// The datum type of entry n ("Float", "Unsigned long", "Bit field (3 bits)" ...); empty for 0.
QString DictTypeName(int n, const MetrCntx &ctx);
// The description of entry n with its value class, unit and stream prefix; empty for 0.
QString DictDesc(int n, const MetrCntx &ctx, const StrmCntx &sctx);
// The text with the first occurrence of sFind (exact case) replaced by sRepl.
QString DictRplc(const QString &sText, const QString &sFind, const QString &sRepl);
// The text with its markup expanded for the meter and, when nWdth is not 0, wrapped into lines of
// at most nWdth characters joined by CR LF.
QString DictMarkup(const QString &sText, int16_t nWdth, int16_t nMetr);
