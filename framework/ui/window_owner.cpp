/*
 * Records which window owns which through Qt parenthood, and keeps a program's module-owner window
 * as a property of the application window. Set_Owner reparents a window and marks it as lent, and
 * Release_Owned_Windows uses that mark to detach only such top-level children before their owner
 * is destroyed. Owner_Of and Strip_Of walk the parent chain upward from a window.
 */
#include "framework/ui/window_owner.h"

#include <QList>
#include <QVariant>
#include <QWidget>

namespace qov_ui {

namespace {

// Marks windows given an owner by Set_Owner; ordinary child windows lack it and are left to be
// destroyed with their parent.
constexpr char kLentProperty[] = "qov_owned_elsewhere";
constexpr char kModuleOwnerProperty[] = "qov_module_owner";

} // namespace

void Set_Owner(QWidget& Window, QWidget* Owner)
{
    if (Window.parentWidget() == Owner)
        return;
    // setParent takes the flags anew: the window stays the kind of window it
    // was (a window made without a parent may carry no window flag at all).
    Qt::WindowFlags flags = Window.windowFlags();
    if (Window.isWindow() && (flags & Qt::WindowType_Mask) == Qt::Widget)
        flags |= Qt::Window;
    // Set before reparenting; clearing the owner stores false, so a later release skips the
    // window.
    Window.setProperty(kLentProperty, Owner != nullptr);
    Window.setParent(Owner, flags);
}

void Release_Owned_Windows(QWidget& Owner)
{
    const QList<QWidget*> children = Owner.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->isWindow() && child->property(kLentProperty).toBool())
            Set_Owner(*child, nullptr);
    }
}

QWidget* Owner_Of(const QWidget& Window)
{
    return Window.parentWidget() ? Window.parentWidget()->window() : nullptr;
}

const QWidget* Strip_Of(const QWidget& Window)
{
    const QWidget* owner = Owner_Of(Window);
    // Climbs to the top-most owner, e.g. tool A owned by B, B owned by main window M: Owner_Of(A)
    // is B, B has a parent, so Owner_Of(B) gives M, which has none.
    while (owner && owner->parentWidget())
        owner = Owner_Of(*owner);
    if (!owner || !owner->isVisible() || owner->isMinimized())
        return nullptr;
    return owner;
}

void Set_Module_Owner(QWidget& Application_Window, QWidget* Owner)
{
    // Held as a QObject*; Module_Owner turns it back with qobject_cast, giving nullptr when no
    // owner was set or the object is not a QWidget.
    Application_Window.setProperty(kModuleOwnerProperty, QVariant::fromValue<QObject*>(Owner));
}

QWidget* Module_Owner(const QWidget* Application_Window)
{
    if (!Application_Window)
        return nullptr;
    return qobject_cast<QWidget*>(Application_Window->property(kModuleOwnerProperty).value<QObject*>());
}

} // namespace qov_ui
