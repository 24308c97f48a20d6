#pragma once
// The program's start-up and the reset of every program-wide record to it.
#include <QString>

// Tests run the start-up on a program folder of their own (ending in "/"); empty in the program.
inline QString AppFldrOvrd;
inline QString PjctRootOvrd;

// Start-up. ApplInit and ApplInitPjct answer false when the program cannot run; Main shows the
// installation message then and answers false.
bool ApplInit();
// pErr: the message that names the projects folder and why it could not be made.
bool ApplInitPjct(QString *pErr = nullptr);
// The folder of the data files: the program's own folder when they are beside it (a build tree),
// else ../share/qmxmgr from it (an installation).
QString ApplDataFldr(const QString &sBinFldr);
// The folder that holds "Projects": the user's documents folder, or PjctRootOvrd when set.
QString PjctRoot();
bool Main();

// Puts every program-wide record, hook, lock and connection back to start-up state: the project,
// link and on-line records default, busy level 0 (normal cursor), no menu lock, meter and stream 1,
// the main window and the progress window gone, no command or listener bound (window makers and the
// reference tables loaded from the data files stay). Tests start and end with it (tests/support's
// base fixture). Program-wide state lives in the model's records, so that this one routine clears it all.
void ApplStateReset();
