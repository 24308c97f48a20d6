#pragma once
// The kind of each test file of a test binary (unit, gui, link, screen), as tests/CMakeLists.txt
// declares it: the build writes the table, ended by a row of nulls.
struct TestKindRow {
    const char *pFile;
    const char *pKind;
};

extern const TestKindRow TestKindRows[];
