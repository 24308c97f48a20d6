#pragma once
// The members the program calls on any window, whichever area it belongs to. A window implements
// the ones it takes part in; the others do nothing, so a caller never asks first whether a window
// has them, and the compiler checks every call.
#include <cstdint>

class QObject;

class FormIntf {
public:
    virtual ~FormIntf() = default;
    // The current meter (stream) changed: told to every open window (MetrSlct, StrmSlct).
    virtual void Form_SlctMetr() {}
    virtual void Form_SlctStrm() {}
    // Show the data again; bFmat when captions and units may have changed too.
    virtual void Form_Rfsh(bool bFmat) { (void)bFmat; }
    // A transaction the window started goes out, and ends with Result (the connection manager).
    virtual void ocxMbus_Execute() {}
    virtual void ocxMbus_Complete(int16_t Result) { (void)Result; }

protected:
    FormIntf() = default;
    FormIntf(const FormIntf &) = default;
    FormIntf &operator=(const FormIntf &) = default;
};

// The window's interface, or null for a null object or one that does not implement it.
FormIntf *FormIf(QObject *pForm);
