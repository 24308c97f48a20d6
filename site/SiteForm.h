#pragma once
// The site area's windows as the rest of the program reaches them, and the pieces the site
// window shares with the others.
#include <cstdint>

class QWidget;

// Registers the site, remap and prover windows with the window framework's openers.
void SiteFormReg();

// Answers of SiteRead that the user must hear of: 2 (another module type) and 3 (a module too new
// for this program) as messages. True for 0.
bool SiteReadShow(QWidget *pForm, int16_t nRslt);

// The site's PLC image blocks and tag prefix through the PLC address-block editor.
void SitePlcGEdit(QWidget *pForm);

// The prover's process-input scaling and PLC image blocks through the shared editors.
void PrvrIsclEdit(QWidget *pForm);
void PrvrPlcGEdit(QWidget *pForm);
