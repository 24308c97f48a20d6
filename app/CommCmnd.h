#pragma once
// The Communications menu's Local Port Settings and Disconnect Module, and the main window's wait
// pointer while the link asks the user something a command waits on.
void CommCmndBind();
