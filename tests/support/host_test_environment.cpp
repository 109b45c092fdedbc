// One QApplication for a test program that drives the host or its modules,
// with the shared table the host program creates before anything else. Each
// program is named after its test target.
#include "platform/qov_cells.h"
#include "tests/support/qt_test_environment.h"

#ifndef QOV_TEST_PROGRAM
#define QOV_TEST_PROGRAM "qov_tests"
#endif

namespace {

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = QOV_TEST_PROGRAM;
    // Single-instance locks of the programs started by the tests stay in there.
    o.PrivateRuntimeDir = true;
    o.EnglishLocale = true;
    o.KeepRunningWithoutWindows = true;
    o.Started = [] { ASSERT_TRUE(qov_platform::CreateSharedTable()); };
    return o;
}

const ::testing::Environment* const kEnvironment = qov_test::AddQtTestEnvironment(options());

} // namespace
