/*
 * Creates the notifier on first call and never deletes it.
 */
#include "model/ApplNtfy.h"

ApplNtfyObj *ApplNtfy()
{
    static ApplNtfyObj *p = new ApplNtfyObj;
    return p;
}
