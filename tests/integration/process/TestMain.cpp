// The main of every test binary: gtest's, run inside a temporary folder of this process.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "integration/process/ProcessTempDir.h"

// Makes the folder before gtest starts, so the tests see the exported paths. Without a folder they
// still run, after a message. The folder object outlives the run, so keep() can still stop its
// destructor from deleting what a failure left.
int main(int argc, char** argv) {
    std::string program = argc > 0 && argv[0] ? argv[0] : "test";
    program = program.substr(program.find_last_of('/') + 1);
    testproc::ProcessTempDir folder(testproc::ProcessTempDir::baseFromEnvironment(), program);
    if (folder.path().empty()) std::fprintf(stderr, "could not make a temporary folder for %s\n", program.c_str());
    testing::InitGoogleMock(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (status != 0 && !folder.path().empty()) {
        folder.keep();
        std::fprintf(stderr, "what the tests left is in %s\n", folder.path().c_str());
    }
    return status;
}
