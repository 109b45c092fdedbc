// One QApplication for the analysis window tests, with the shared table the host makes.
#include "qov_cells.h"
#include "qt_test_environment.h"

namespace {

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "userdb_analysis_tests";
    o.EnglishLocale = true;
    o.KeepRunningWithoutWindows = true;
    o.Started = [] { ASSERT_TRUE(qov_platform::CreateSharedTable()); };
    return o;
}

const ::testing::Environment* const kEnvironment = qov_test::AddQtTestEnvironment(options());

} // namespace
