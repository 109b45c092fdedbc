#include "framework/ui/scrolled_content.h"

#include <QEvent>
#include <QLayout>
#include <QMetaObject>
#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>

namespace qov_ui {

namespace {

constexpr char kScrollName[] = "qov_content_scroll";

// As large as the content wants to be, so that a window that takes its own
// size (its size hint) opens as large as before where the room allows; and
// when the content's layout asks for more (a game with a wider card), the
// window's limits follow it as they did while the layout was the window's.
class Content_Scroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize Room; // where the window was last fitted

    QSize sizeHint() const override
    {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        const QSize own = content->sizeHint()
                              .expandedTo(content->minimumSizeHint())
                              .expandedTo(content->minimumSize())
                              .boundedTo(content->maximumSize());
        return own + QSize(frame, frame);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == widget() && Event->type() == QEvent::LayoutRequest) {
            // Once the layout has worked out its new limits.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QWidget* window = parentWidget())
                        Fit_Content(*window, Room);
                },
                Qt::QueuedConnection);
        }
        return QScrollArea::eventFilter(Watched, Event);
    }
};

QScrollArea* scrollOf(const QWidget& Window)
{
    return Window.findChild<QScrollArea*>(QLatin1String(kScrollName), Qt::FindDirectChildrenOnly);
}

QSize leastOf(const QWidget& Widget)
{
    return Widget.minimumSize().expandedTo(Widget.minimumSizeHint()).boundedTo(Widget.maximumSize());
}

int grown(int Limit, int By)
{
    return Limit >= QWIDGETSIZE_MAX - By ? QWIDGETSIZE_MAX : Limit + By;
}

QScrollArea* wrap(QWidget& Window)
{
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("qov_content"));
    // The window's limits are its content's now; the window's own follow
    // from them and the room (Fit_Content).
    content->setMinimumSize(Window.minimumSize());
    content->setMaximumSize(Window.maximumSize());
    const QList<QWidget*> children = Window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Takes the layout from the window, and its widgets with it.
    content->setLayout(Window.layout());
    // Widgets the window placed by hand go along where they stand; its
    // windows (menus, tool windows) stay its own.
    for (QWidget* child : children) {
        if (child->isWindow() || child->parentWidget() != &Window)
            continue;
        const QRect at = child->geometry();
        child->setParent(content);
        child->setGeometry(at);
    }

    auto* scroll = new Content_Scroll(&Window);
    scroll->setObjectName(QLatin1String(kScrollName));
    scroll->verticalScrollBar()->setObjectName(QStringLiteral("qov_content_scroll_down"));
    scroll->horizontalScrollBar()->setObjectName(QStringLiteral("qov_content_scroll_across"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(&Window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    if (Window.isVisible())
        scroll->show();
    return scroll;
}

} // namespace

void Fit_Content(QWidget& Window, const QSize& Room)
{
    if (!Room.isValid() || Room.isEmpty())
        return;
    QScrollArea* scroll = scrollOf(Window);
    if (!scroll) {
        const QSize least = leastOf(Window);
        if (least.width() <= Room.width() && least.height() <= Room.height())
            return;
        if (!Window.layout() || Window.inherits("QDialog"))
            return;
        scroll = wrap(Window);
    }
    if (auto* own = dynamic_cast<Content_Scroll*>(scroll))
        own->Room = Room;
    const QWidget& content = *scroll->widget();
    const QSize least = leastOf(content);
    const QSize most = content.maximumSize();
    const int frame = 2 * scroll->frameWidth();
    const int downBar = Scroll_Bar_Extent(*scroll);
    const int acrossBar = Scroll_Bar_Extent(*scroll);
    // The window leaves room for the bar that scrolls the side that does not
    // fit, so that the other side needs none where it fits.
    bool down = least.height() + frame > Room.height();
    const bool across = least.width() + frame + (down ? downBar : 0) > Room.width();
    if (across && !down)
        down = least.height() + frame + acrossBar > Room.height();
    const QSize bars(frame + (down ? downBar : 0), frame + (across ? acrossBar : 0));
    Window.setMinimumSize((least + bars).boundedTo(Room));
    Window.setMaximumSize(grown(most.width(), bars.width()), grown(most.height(), bars.height()));
}

int Scroll_Bar_Extent(const QWidget& Window)
{
    return Window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &Window);
}

QWidget& Content_Of(QWidget& Window)
{
    QScrollArea* scroll = scrollOf(Window);
    return scroll && scroll->widget() ? *scroll->widget() : Window;
}

const QWidget& Content_Of(const QWidget& Window)
{
    const QScrollArea* scroll = scrollOf(Window);
    return scroll && scroll->widget() ? *scroll->widget() : Window;
}

} // namespace qov_ui
