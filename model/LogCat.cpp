#include "model/LogCat.h"

// The category of the libraries below the windows: the records, the register tables, the project's
// defaults, the dictionary, the window framework and the start-up.
Q_LOGGING_CATEGORY(lcCore, "qmx.core", QtWarningMsg)
