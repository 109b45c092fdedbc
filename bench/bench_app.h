// The one QApplication of the benchmark program, whichever Qt benchmark asks
// first, and the fixtures that hold Qt objects. Those are kept here, not in
// function statics: the program's main (bench_main.cpp) destroys them, newest
// first, and then the application, before it returns, so nothing of Qt is
// torn down at exit and every fixture removes its folders.
#pragma once

#include <QApplication>

#include <memory>
#include <utility>
#include <vector>

namespace qov_bench {

inline std::vector<std::shared_ptr<void>>& Kept_Fixtures()
{
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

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

// Keeps a fixture until the benchmarks have run: `static T& f = Keep(...)`.
template <class T>
T& Keep(std::unique_ptr<T> Fixture)
{
    T& kept = *Fixture;
    Kept_Fixtures().push_back(std::shared_ptr<T>(std::move(Fixture)));
    return kept;
}

// After the last benchmark: the fixtures, newest first, then the application.
inline void End()
{
    std::vector<std::shared_ptr<void>>& kept = Kept_Fixtures();
    while (!kept.empty())
        kept.pop_back();
    delete QCoreApplication::instance();
}

} // namespace qov_bench
