// One QApplication for the whole test program, with the shared table the host
// program creates before anything else.
#include "qov_cells.h"
#include "qt_test_environment.h"

namespace {

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "wheel_module_tests";
    o.PrivateRuntimeDir = true;
    o.EnglishLocale = true;
    o.KeepRunningWithoutWindows = true;
    o.Started = [] { ASSERT_TRUE(qov_platform::CreateSharedTable()); };
    return o;
}

const ::testing::Environment* const kEnvironment = qov_test::AddQtTestEnvironment(options());

} // namespace
