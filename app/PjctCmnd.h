#pragma once
// The Project menu's Download Project and Upload Project: the questions before, the progress
// window during, and the messages after the link's whole-project transfers. Both run on the main
// window, which is the client of every transaction.

// Project > Download Project: the module is polled again afterwards. Every write that failed is
// reported.
void mnuPjctDnld_Click();
// Project > Upload Project: the module's configuration replaces the project.
void mnuPjctUpld_Click();

// Hands both commands to the main window's Project menu.
void PjctCmndBind();
