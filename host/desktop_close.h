// Closes the desktop asks for (the window manager's close: its title-bar
// button, Alt+F4, a task bar, the end of a session) of a window that an
// application-modal box or file dialog blocks. Qt drops those before any
// close handler sees them; they are kept here and carried out, as the
// window's own close, once no modal window is up any more.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <vector>

class TQOV_Desktop_Close : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit TQOV_Desktop_Close(QObject* Parent = nullptr);
    ~TQOV_Desktop_Close() override;

    // The desktop asked Window to close. While a modal window other than
    // Window is up, the request is kept until Qt either delivers it after
    // all or no modal window remains.
    void Close_Requested(QWindow* Window);
    bool Kept(const QWindow* Window) const;

signals:
    // A close that would have been lost is kept for later.
    void Close_Kept(QWindow* Window);

protected:
    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr* Result) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void forget(const QWindow* Window);
    void carryOut();

    std::vector<QPointer<QWindow>> kept_;
    QTimer poll_;
};
