#pragma once
// The site record as the site window edits it: each typed field's stored text, focus note and
// entry rule (ranges, the pass-through region rules, the event-log location rule), the site-option
// and status bit definitions, and the change summary of the configuration-changed flags.
#include <QString>
#include <cstdint>

struct BmapDefn;

// The fourteen typed fields, in the window's order.
enum SiteFld : int {
    SiteFldSnam, SiteFldPjct, SiteFldSlvP, SiteFldSlvV, SiteFldEodm, SiteFldEohm, SiteFldBrPs,
    SiteFldEdTo, SiteFldEdLc, SiteFldPtPW, SiteFldPtWA, SiteFldPtWS, SiteFldPtBA, SiteFldPtBS,
    SiteFldCount
};

// The control that shows the field ("txtSnam" ...).
QString SiteFldCtrl(SiteFld f);
// The stored value in its box form.
QString SiteFldText(SiteFld f);
// The note shown while the field has the focus.
QString SiteFldNote(SiteFld f);
// Takes a typed text: true when accepted (stored, with its side effects, and the project marked
// changed when the value changed); false with the message to show, nothing stored.
bool SiteFldEntr(SiteFld f, const QString &sText, QString &sMsg);

// "Barometric pressure (kPaa)" for the project's unit row.
QString SiteBrPsLabl();

// The option-bit definitions of the site options (editable) and of the two views.
void SiteIoptDefn(BmapDefn &d);
void SiteEdPtDefn(BmapDefn &d);
void SiteStatDefn(BmapDefn &d);
// Stores new site options: a change of bit 2 resets the barometric pressure to its unit's
// standard. Marks the project changed when the options changed; true then.
bool SiteIoptSet(int32_t nOpts);

// The Or of site status bit 5, the site's change flag and those of every meter and stream of the
// module type; the prover's flag does not count.
uint16_t SiteChngSumm();

struct SiteCnfgRec;
// True when the two records hold the same site; the last-change time and the valid flag aside.
bool SiteSame(const SiteCnfgRec &a, const SiteCnfgRec &b);
