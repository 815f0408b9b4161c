/*
 * Numbers each window once and stores the number in a property: the first window gets 0x10001, and
 * null gets 0.
 */
#include "WindowHandle.h"

#include <QVariant>
#include <QWidget>

qint32 WindowHandle(QWidget *window)
{
    static qint32 next = 0x10000;
    if (!window)
        return 0;
    const QVariant id = window->property("scrivolantHandle");
    if (id.isValid())
        return id.toInt();
    window->setProperty("scrivolantHandle", ++next);
    return next;
}
