// Runs a check each time a widget is painted: what the user sees at that
// moment, also while module code paints in the middle of its work.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

class Paint_Watch : public QObject {
public:
    Paint_Watch(QWidget* Widget, std::function<void()> Check) : widget_(Widget), check_(std::move(Check))
    {
        Widget->installEventFilter(this);
    }
    ~Paint_Watch() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == widget_ && Event->type() == QEvent::Paint)
            check_();
        return false;
    }

private:
    QPointer<QWidget> widget_;
    std::function<void()> check_;
};
