// The one QApplication of the benchmark program, whichever Qt benchmark asks
// first. It is never destroyed: fixtures some benchmarks keep in statics would
// otherwise outlive it at exit.
#pragma once

#include <QApplication>

namespace qov_bench {

inline QApplication& Application()
{
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "qov_benchmarks";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return *new QApplication(argc, argv);
}

} // namespace qov_bench
