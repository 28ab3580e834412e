/*
 * Runs the GoogleTest suite and ends the process with its result.
 */
#include "jvmharness/ProcessEnd.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    jvmharness::EndProcess(RUN_ALL_TESTS());
}
