// One QApplication for the whole test program.
#include "tests/support/qt_test_environment.h"

namespace {

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "download_tests";
    // Single-instance locks of the programs started by the tests stay in there.
    o.PrivateRuntimeDir = true;
    o.EnglishLocale = true;
    o.KeepRunningWithoutWindows = true;
    return o;
}

const ::testing::Environment* const kEnvironment = qov_test::AddQtTestEnvironment(options());

} // namespace
