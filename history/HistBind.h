#pragma once
// Registers the archive, audit-scan and event-log windows with the window openers.
void HistBind();
