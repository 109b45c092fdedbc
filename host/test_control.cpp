#include "host/test_control.h"

#include "host/host_program.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace qov_host {

namespace {

class DialogAnswerer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched)) {
                QPointer<QDialog> guard(dialog);
                QTimer::singleShot(0, dialog, [guard] { answer(guard.data()); });
            }
        }
        return false;
    }

private:
    static void answer(QDialog* dialog)
    {
        if (!dialog || !dialog->isVisible())
            return;
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                texts << label->text();
        }
        QString text = texts.join(QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "QOV-TEST dialog %s: %s\n", dialog->windowTitle().toUtf8().constData(),
                     text.toUtf8().constData());
        std::fflush(stderr);
        if (qobject_cast<QFileDialog*>(dialog)) {
            dialog->reject();
            return;
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                button->click();
                return;
            }
        }
        dialog->reject();
    }
};

// A caption as the user reads it: shortcut marks dropped, "&&" kept as "&".
QString plainCaption(QString Text)
{
    Text.replace(QLatin1String("&&"), QChar(0x1));
    Text.remove(QLatin1Char('&'));
    Text.replace(QChar(0x1), QLatin1Char('&'));
    return Text;
}

// Whether the user can open Menu: a submenu or menu-bar entry whose item
// can be reached, the drop-down of a shown and enabled button, or the
// context menu of a shown and enabled widget (its parent).
bool menuReachable(const QMenu& Menu, int Depth = 0);

// Whether the user can reach Action: enabled and visible, in a menu he can
// open or on a shown and enabled widget (a tool button, or the widget whose
// short cut it is). An action no widget shows cannot be pressed.
bool actionReachable(const QAction& Action, int Depth = 0)
{
    if (!Action.isEnabled() || !Action.isVisible() || Depth > 16)
        return false;
    for (QObject* holder : Action.associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            if (menuReachable(*menu, Depth + 1))
                return true;
        } else if (auto* widget = qobject_cast<QWidget*>(holder)) {
            if (widget->isVisible() && widget->isEnabled())
                return true;
        }
    }
    return false;
}

bool menuReachable(const QMenu& Menu, int Depth)
{
    const QAction* item = Menu.menuAction();
    if (item && !item->associatedObjects().isEmpty())
        return actionReachable(*item, Depth + 1);
    const QWidget* parent = Menu.parentWidget();
    const QWidget* window = parent ? parent->window() : nullptr;
    if (window) {
        bool dropsDown = false;
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const auto* tool = qobject_cast<const QToolButton*>(button);
            const auto* push = qobject_cast<const QPushButton*>(button);
            if ((tool && tool->menu() == &Menu) || (push && push->menu() == &Menu)) {
                if (button->isVisible() && button->isEnabled())
                    return true;
                dropsDown = true;
            }
        }
        if (dropsDown)
            return false;
    }
    return parent && parent->isVisible() && parent->isEnabled();
}

// Opens every menu of Main as the user would open it: the host's drop-downs
// are filled as they open. A menu that rebuilds itself may free others of the
// list, so each is held by a guard.
void openMenus(const QList<QMenu*>& Menus)
{
    QList<QPointer<QMenu>> guarded;
    for (QMenu* menu : Menus)
        guarded << menu;
    for (const QPointer<QMenu>& menu : guarded) {
        if (menu)
            emit menu->aboutToShow();
    }
}

// Clicks the first button or triggers the first command with that caption
// that the user could press in a shown window (enabled and visible, its menu
// one he can open), opening the menus first as he would: menus enable (or
// rebuild) their items as they open. False when there is none.
bool press(TQOV_Main_Page& Main, const QString& Caption)
{
    openMenus(Main.findChildren<QMenu*>());
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget>& window : windows) {
        if (!window || !window->isVisible())
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->isEnabled() && plainCaption(button->text()) == Caption) {
                button->click();
                return true;
            }
        }
        QList<QMenu*> menus;
        for (QAction* action : window->findChildren<QAction*>()) {
            if (plainCaption(action->text()) != Caption)
                continue;
            for (QObject* holder : action->associatedObjects()) {
                if (auto* menu = qobject_cast<QMenu*>(holder))
                    menus << menu;
            }
        }
        openMenus(menus);
        if (!window)
            continue;
        for (QAction* action : window->findChildren<QAction*>()) {
            if (plainCaption(action->text()) == Caption && actionReachable(*action)) {
                action->trigger();
                return true;
            }
        }
    }
    return false;
}

// "QOV-TEST at <name> <x> <y> <width> <height>": where the first shown
// widget of that object name stands on the screen, or "QOV-TEST missing
// <name>", so a test can point at it.
void locate(const QString& Name)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget* widget : window->findChildren<QWidget*>(Name)) {
            if (!widget->isVisible())
                continue;
            const QRect area(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            Test_Trace(QStringLiteral("at %1 %2 %3 %4 %5")
                           .arg(Name)
                           .arg(area.x())
                           .arg(area.y())
                           .arg(area.width())
                           .arg(area.height())
                           .toUtf8()
                           .constData());
            return;
        }
    }
    Test_Trace(("missing " + Name.toUtf8()).constData());
}

// The windows of that title, shown and raised as their menu commands do.
void showWindows(const QString& Title)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowTitle() == Title) {
            window->show();
            window->raise();
        }
    }
}

} // namespace

bool Test_Control_Wanted()
{
    return qEnvironmentVariable("QOV_TEST_CONTROL") == QLatin1String("1");
}

void Test_Trace(const char* Line)
{
    std::fprintf(stdout, "QOV-TEST %s\n", Line);
    std::fflush(stdout);
}

void Install_Test_Control()
{
    // QOV_TEST_BOXES=user: the test answers the boxes itself, as a user does.
    if (qgetenv("QOV_TEST_BOXES") != "user")
        qApp->installEventFilter(new DialogAnswerer(qApp));
}

void Attach_Test_Control(TQOV_Host& Host)
{
    TQOV_Main_Page* main = Host.Main();
    auto announce = [main] {
        Test_Trace(("ready " + main->windowTitle().toUtf8()).constData());
    };
    if (main->First_Shown())
        announce();
    else
        QObject::connect(main, &TQOV_Main_Page::First_Show_Done, main, announce);

    // A desktop close that waits for a box or dialog to go.
    QObject::connect(&Host.Desktop_Close(), &TQOV_Desktop_Close::Close_Kept, main,
                     [](QWindow* window) { Test_Trace(("close kept " + window->title().toUtf8()).constData()); });
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    // Owned by the connection, so it goes with the notifier.
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(input, &QSocketNotifier::activated, input, [main, input, pending] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input->setEnabled(false);
            return;
        }
        pending->append(buffer, static_cast<qsizetype>(n));
        qsizetype end;
        while ((end = pending->indexOf('\n')) >= 0) {
            const QByteArray command = pending->left(end).trimmed();
            pending->remove(0, end + 1);
            if (command == "close")
                main->close();
            else if (command == "hide")
                main->hide();
            else if (command == "minimize")
                main->showMinimized();
            else if (command.startsWith("press "))
                // After this handler: what it opens may run a dialog of its own.
                QTimer::singleShot(0, main, [main, caption = QString::fromUtf8(command.mid(6))] {
                    const bool done = press(*main, caption);
                    Test_Trace(((done ? "pressed " : "missing ") + caption.toUtf8()).constData());
                });
            else if (command.startsWith("show "))
                showWindows(QString::fromUtf8(command.mid(5)));
            else if (command.startsWith("locate "))
                locate(QString::fromUtf8(command.mid(7)));
        }
    });
}

} // namespace qov_host
