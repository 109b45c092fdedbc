// One QApplication for the whole test program, with the shared table the host
// creates before anything else.
#include "platform/qov_cells.h"
#include "tests/support/qt_test_environment.h"

namespace {

qov_test::QtTestOptions options()
{
    qov_test::QtTestOptions o;
    o.Name = "platform_tests";
    // Lock files and sockets of the single-instance tests stay in there.
    o.PrivateRuntimeDir = true;
    o.Started = [] { ASSERT_TRUE(qov_platform::CreateSharedTable()); };
    return o;
}

const ::testing::Environment* const kEnvironment = qov_test::AddQtTestEnvironment(options());

} // namespace
