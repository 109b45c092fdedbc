// The one QApplication of the benchmark program, whichever Qt benchmark asks
// first, and the fixtures that hold Qt objects. Those are kept here, not in
// function statics: the program's main (bench_main.cpp) destroys them, newest
// first, and then the application, before it returns, so nothing of Qt is
// torn down at exit and every fixture removes its folders.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QProcess>

#include <map>
#include <memory>
#include <string>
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

// Measurements that need a process of their own, such as a first search
// before the heap has grown: a benchmark starts this program again with
// --qov_child=<name>, and main runs the task of that name instead of the
// benchmarks. A task prints its figures on its standard output.
using Child_Task = int (*)();

inline std::map<std::string, Child_Task>& Child_Tasks()
{
    static std::map<std::string, Child_Task> tasks;
    return tasks;
}

// At namespace scope: `const bool registered = Add_Child_Task("name", task);`
inline bool Add_Child_Task(const char* Name, Child_Task Task)
{
    Child_Tasks()[Name] = Task;
    return true;
}

inline constexpr char kChildOption[] = "--qov_child=";

// Runs the named task in this program's child process (main's side), then
// ends the fixtures and the application. 2 for an unknown name.
inline int Run_Child_Task(const std::string& Name)
{
    const auto task = Child_Tasks().find(Name);
    if (task == Child_Tasks().end())
        return 2;
    const int code = task->second();
    End();
    return code;
}

// Starts this program on the named task and returns what it printed; empty
// when it failed.
inline QByteArray Run_In_Child(const char* Name)
{
    Application();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildOption) + QString::fromLatin1(Name)});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput();
}

} // namespace qov_bench
