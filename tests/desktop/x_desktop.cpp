/*
 * Runs a private X desktop made of Xvfb and openbox and answers questions about it by running the
 * command-line tools xdotool, xprop, xwininfo and wmctrl with DISPLAY pointed at it. Start must
 * succeed, setting ready_ and display_, before any query means anything. Stop, also run by the
 * destructor, ends the manager and then the server. Wait_Until is the polling loop behind
 * Wait_For_Window and Settled_Frame. Pixels alone talks to the server directly through xcb.
 */
#include "tests/desktop/x_desktop.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace desktop_test {

namespace {

// A tool that runs longer than this counts as failed, and its query answers nullopt.
constexpr int kToolTimeoutMs = 10000;

// Starts a program with its output discarded; -1 when it could not start.
pid_t spawn(const QString& program, const QStringList& arguments, const QString& display)
{
    std::vector<std::string> args{program.toStdString()};
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    const std::string displayVar = display.toStdString();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // The child: no output, the display if any.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
    }
    // With no display given, the child keeps the DISPLAY it inherited.
    if (!displayVar.empty())
        ::setenv("DISPLAY", displayVar.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Asks politely first, polling up to 100 times 20 ms (2 s), then SIGKILL with a blocking wait. The
// pid is reset to -1, so calling Stop again, e.g. from the destructor after a failed Start, does
// nothing.
void stopProcess(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        Sleep_Ms(20);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Reads the display number Xvfb writes to the pipe when it is ready.
QString readDisplay(int fd, int timeoutMs)
{
    QByteArray text;
    QElapsedTimer timer;
    timer.start();
    // Each poll waits 100 ms. Reading stops at a newline, at end of file or on a read error, or
    // when the timeout passes.
    while (timer.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        text.append(buffer, n);
        if (text.contains('\n'))
            break;
    }
    text = text.trimmed();
    // E.g. "1\n" becomes ":1"; nothing read gives an empty string, which Start takes as failure.
    return text.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(text);
}

} // namespace

void Sleep_Ms(int Ms)
{
    QThread::msleep(static_cast<unsigned long>(Ms));
}

// Test runs before the clock is checked, so it runs at least once even with a zero timeout. The
// total time can pass Timeout_Ms by one Test call plus 50 ms.
bool Wait_Until(const std::function<bool()>& Test, int Timeout_Ms)
{
    QElapsedTimer timer;
    timer.start();
    while (true) {
        if (Test())
            return true;
        if (timer.elapsed() > Timeout_Ms)
            return false;
        Sleep_Ms(50);
    }
}

X_Desktop::~X_Desktop()
{
    Stop();
}

// Every needed tool must be on PATH; otherwise why_ names the missing ones and nothing is started.
bool X_Desktop::Start(const QSize& Screen)
{
    const QStringList needed{QStringLiteral("Xvfb"), QStringLiteral("openbox"), QStringLiteral("xdotool"),
                             QStringLiteral("xprop"), QStringLiteral("xwininfo")};
    QStringList missing;
    for (const QString& tool : needed) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    if (!missing.isEmpty()) {
        why_ = QStringLiteral("no real desktop: %1 not installed (scripts/install-deps.sh installs them)")
                   .arg(missing.join(QStringLiteral(", ")));
        return false;
    }

    // Xvfb picks a free display and names it on the pipe once it accepts clients.
    int fds[2];
    if (::pipe(fds) != 0) {
        why_ = QStringLiteral("no real desktop: no pipe for Xvfb");
        return false;
    }
    // E.g. QSize(1024, 600) gives "1024x600x24".
    const std::string screen = std::to_string(Screen.width()) + "x" + std::to_string(Screen.height()) + "x24";
    const pid_t server = ::fork();
    // The child keeps only the pipe's write end, which -displayfd uses to name the display it
    // picked.
    if (server == 0) {
        ::close(fds[0]);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        const std::string xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toStdString();
        ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Stored before the read so that Stop can end the server if no display arrives.
    server_ = server;
    display_ = server > 0 ? readDisplay(fds[0], 15000) : QString();
    ::close(fds[0]);
    if (display_.isEmpty()) {
        why_ = QStringLiteral("no real desktop: Xvfb did not start");
        Stop();
        return false;
    }

    manager_ = spawn(QStandardPaths::findExecutable(QStringLiteral("openbox")), {}, display_);
    // openbox counts as running once the root window's _NET_SUPPORTING_WM_CHECK names a window.
    const bool managed = manager_ > 0 && Wait_Until(
        [this] {
            const std::optional<QByteArray> out =
                Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            return out && out->contains("window id");
        },
        15000);
    if (!managed) {
        why_ = QStringLiteral("no real desktop: openbox did not start on ") + display_;
        Stop();
        return false;
    }
    ready_ = true;
    return true;
}

// The manager goes first because it is a client of the server.
void X_Desktop::Stop()
{
    ready_ = false;
    stopProcess(manager_);
    stopProcess(server_);
}

// Replaces DISPLAY with display_. A start failure, crash, timeout or nonzero exit all give
// nullopt. Only standard output is returned.
std::optional<QByteArray> X_Desktop::Tool(const QString& Program, const QStringList& Arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(env);
    tool.start(Program, Arguments);
    if (!tool.waitForFinished(kToolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// Only the first four numbers are used, e.g. "= 0, 0, 1024, 600" gives QRect(0, 0, 1024, 600).
std::optional<QRect> X_Desktop::Work_Area() const
{
    // "_NET_WORKAREA(CARDINAL) = x, y, width, height"
    const std::optional<QByteArray> area =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")});
    if (!area || !area->contains('='))
        return std::nullopt;
    const QList<QByteArray> values = area->mid(area->indexOf('=') + 1).split(',');
    if (values.size() < 4)
        return std::nullopt;
    return QRect(values[0].trimmed().toInt(), values[1].trimmed().toInt(), values[2].trimmed().toInt(),
                 values[3].trimmed().toInt());
}

// The escaped, anchored pattern matches only this exact title. The first nonzero id of the visible
// windows listed is returned.
std::optional<X_Window> X_Desktop::Find(const QString& Title) const
{
    const QString pattern = QStringLiteral("^") + QRegularExpression::escape(Title) + QStringLiteral("$");
    const std::optional<QByteArray> out =
        Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), pattern});
    if (!out)
        return std::nullopt;
    for (const QByteArray& line : out->split('\n')) {
        bool ok = false;
        const X_Window id = line.trimmed().toULong(&ok);
        if (ok && id != 0)
            return id;
    }
    return std::nullopt;
}

// A window counts as found only once it is also viewable and framed. The final recheck makes a
// timeout return nullopt even if a window was seen.
std::optional<X_Window> X_Desktop::Wait_For_Window(const QString& Title, int Timeout_Ms) const
{
    std::optional<X_Window> found;
    Wait_Until(
        [&] {
            found = Find(Title);
            return found && Frame(*found).has_value();
        },
        Timeout_Ms);
    return found && Frame(*found) ? found : std::nullopt;
}

// Widens the client's absolute position by the frame extents, e.g. a client at 105,130 sized
// 800x600 with extents 1, 1, 24, 4 gives QRect(104, 106, 802, 628). A missing xwininfo field reads
// as 0.
std::optional<QRect> X_Desktop::Frame(X_Window Window) const
{
    const QString id = QString::number(Window);
    const std::optional<QByteArray> info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const std::optional<QByteArray> extents =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!info || !extents || !info->contains("IsViewable"))
        return std::nullopt;
    auto field = [&](const char* name) {
        const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(*info));
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch e =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(QString::fromLatin1(*extents));
    if (!e.hasMatch())
        return std::nullopt; // not framed yet
    const int left = e.captured(1).toInt(), right = e.captured(2).toInt();
    const int top = e.captured(3).toInt(), bottom = e.captured(4).toInt();
    return QRect(field("Absolute upper-left X") - left, field("Absolute upper-left Y") - top,
                 field("Width") + left + right, field("Height") + top + bottom);
}

// Settled means two reads in a row agree. Each poll waits 150 ms plus Wait_Until's 50 ms, so a
// settled answer takes at least two polls.
std::optional<QRect> X_Desktop::Settled_Frame(X_Window Window, int Timeout_Ms) const
{
    std::optional<QRect> last;
    std::optional<QRect> settled;
    Wait_Until(
        [&] {
            const std::optional<QRect> now = Frame(Window);
            if (now && last && *now == *last)
                settled = now;
            last = now;
            Sleep_Ms(150);
            return settled.has_value();
        },
        Timeout_Ms);
    return settled;
}

bool X_Desktop::Mapped(X_Window Window) const
{
    const std::optional<QByteArray> info = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(Window)});
    return info && info->contains("IsViewable");
}

// Returns 0 when xwininfo fails or prints no id.
X_Window X_Desktop::Root() const
{
    const std::optional<QByteArray> out = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root")});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Window id: (0x[0-9a-fA-F]+)"))
                                          .match(QString::fromLatin1(out.value_or(QByteArray())));
    return m.hasMatch() ? m.captured(1).toULong(nullptr, 16) : 0;
}

// Returns 0 when no window is active or xprop fails.
X_Window X_Desktop::Active() const
{
    const std::optional<QByteArray> out =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("window id # (0x[0-9a-fA-F]+)"))
                                          .match(QString::fromLatin1(out.value_or(QByteArray())));
    return m.hasMatch() ? m.captured(1).toULong(nullptr, 16) : 0;
}

// The raw xprop output, or empty on failure.
QByteArray X_Desktop::Allowed_Actions(X_Window Window) const
{
    return Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window),
                                          QStringLiteral("_NET_WM_ALLOWED_ACTIONS")})
        .value_or(QByteArray());
}

X_Window X_Desktop::Transient_For(X_Window Window) const
{
    const std::optional<QByteArray> out =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(Window), QStringLiteral("WM_TRANSIENT_FOR")});
    if (!out)
        return 0;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("window id # (0x[0-9a-fA-F]+)")).match(QString::fromLatin1(*out));
    return m.hasMatch() ? m.captured(1).toULong(nullptr, 16) : 0;
}

// Collects every hex id in the order printed. Under EWMH that order runs from the bottom of the
// stack to the top.
std::vector<X_Window> X_Desktop::Stacking() const
{
    std::vector<X_Window> order;
    const std::optional<QByteArray> out =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!out)
        return order;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(QString::fromLatin1(*out));
    while (it.hasNext())
        order.push_back(it.next().captured(0).toULong(nullptr, 16));
    return order;
}

// Runs one xprop per child of the root, so the cost grows with the number of top-level windows. A
// child counts only if it is typed as a tooltip and is viewable.
int X_Desktop::Shown_Tool_Tips() const
{
    // Tool tips are override-redirect windows straight under the root.
    const std::optional<QByteArray> tree =
        Tool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!tree)
        return 0;
    int shown = 0;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("^\\s+(0x[0-9a-fA-F]+)"), QRegularExpression::MultilineOption)
            .globalMatch(QString::fromLatin1(*tree));
    while (it.hasNext()) {
        const X_Window id = it.next().captured(1).toULong(nullptr, 16);
        const std::optional<QByteArray> type = Tool(
            QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), QStringLiteral("_NET_WM_WINDOW_TYPE")});
        if (type && type->contains("_NET_WM_WINDOW_TYPE_TOOLTIP") && Mapped(id))
            ++shown;
    }
    return shown;
}

// Opens a fresh connection for each call and reads the root window as a ZPixmap with all planes.
// Coordinates are narrowed to X's 16-bit fields. A failed connection or a missing reply gives
// nullopt, and the reply is released with free.
std::optional<QByteArray> X_Desktop::Pixels(const QRect& Area) const
{
    // Read straight from the server: no screenshot tool is needed.
    const QByteArray name = display_.toLatin1();
    xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return std::nullopt;
    }
    std::optional<QByteArray> pixels;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_get_image_reply_t* reply =
        screen ? xcb_get_image_reply(connection,
                                     xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                                   static_cast<int16_t>(Area.x()), static_cast<int16_t>(Area.y()),
                                                   static_cast<uint16_t>(Area.width()),
                                                   static_cast<uint16_t>(Area.height()), ~0u),
                                     nullptr)
               : nullptr;
    if (reply) {
        pixels = QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(reply)), xcb_get_image_data_length(reply));
        std::free(reply);
    }
    xcb_disconnect(connection);
    return pixels;
}

} // namespace desktop_test
