#pragma once
// The two project-wide transfers of the Project menu: the whole project in memory into the
// connected module, and the module's configuration into the project. Both run on the main
// window, which is the client of every transaction, and show their steps in the progress window.

// Project > Download Project: site, meters with their analyses and curves, and the prover from
// the project into the module; the module is polled again afterwards. Every write that failed is
// reported.
void mnuPjctDnld_Click();
// Project > Upload Project: the module's site, prover and meters replace the project's.
void mnuPjctUpld_Click();

// Hands both commands to the main window's Project menu.
void PjctXferBind();
