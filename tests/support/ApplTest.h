#pragma once
// The one base fixture of tests that touch program-wide state: every test starts from the
// program's start-up state and ends there. A test that leaves the program busy or a menu locked
// (once its windows are closed) fails in the tear-down. A fixture deriving from it calls
// ApplTest::SetUp first and ApplTest::TearDown last.
#include "model/ApplGlob.h"
#include "start/ApplInit.h"
#include "tests/support/ApplTabl.h"

#include <gtest/gtest.h>

// Closes the program's windows, fails the test when the busy level or a menu lock is left raised,
// and resets the state.
void ApplStateLeft();

class ApplTest : public ::testing::Test {
protected:
    void SetUp() override { ApplStateReset(); }
    void TearDown() override { ApplStateLeft(); }
};
