#pragma once
// One logging category per library, named "qmx.<library>" and defined in that library: connection
// changes, transfer steps and file loads, at info level. Off by default (warnings only); on with
// QT_LOGGING_RULES, e.g. "qmx.link.info=true" or "qmx.*.info=true". The serial master's frames
// have a category of their own, qmx.mbus.frame, and message box texts go to qmx.platform.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)
Q_DECLARE_LOGGING_CATEGORY(lcProjfile)
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcMeter)
Q_DECLARE_LOGGING_CATEGORY(lcSite)
Q_DECLARE_LOGGING_CATEGORY(lcMonitor)
Q_DECLARE_LOGGING_CATEGORY(lcHistory)
Q_DECLARE_LOGGING_CATEGORY(lcProving)
Q_DECLARE_LOGGING_CATEGORY(lcPlctags)
