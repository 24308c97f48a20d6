/*
 * Reaches a window's FormIntf side by a run-time cast across from QObject.
 */
#include "forms/FormIntf.h"

#include <QObject>

FormIntf *FormIf(QObject *pForm)
{
    return dynamic_cast<FormIntf *>(pForm);
}
