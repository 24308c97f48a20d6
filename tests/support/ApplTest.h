#pragma once
// The one base fixture of tests that touch program-wide state: every test starts from the
// program's start-up state and ends there. A test that leaves the program busy or a menu locked
// (once its windows are closed) fails in the tear-down. A fixture deriving from it calls
// ApplTest::SetUp first and ApplTest::TearDown last.
#include "ApplGlob.h"

#include <gtest/gtest.h>

// Closes the program's windows, fails the test when the busy level or a menu lock is left raised,
// and resets the state.
void ApplStateLeft();

// The reference tables a test of windows needs, as start-up fills them: measurement systems,
// density units, platforms, the module types of the installed ProcType.dat and the register
// blocks. False when the module types cannot be read.
bool ApplTablesInit();

class ApplTest : public ::testing::Test {
protected:
    void SetUp() override { ApplStateReset(); }
    void TearDown() override { ApplStateLeft(); }
};
