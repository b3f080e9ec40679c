#include "hourglass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QSet>

namespace {
// Hourglasses whose cursor is still on Qt's override stack. restoreNormalPointer() empties the stack,
// and an hourglass that outlives it must not pop a cursor pushed after that.
QSet<const Hourglass *> &pushed()
{
    static QSet<const Hourglass *> set;
    return set;
}
}

Hourglass::Hourglass()
{
    if (!qGuiApp) {
        m_active = false;
        return;
    }
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    pushed().insert(this);
}

Hourglass::~Hourglass()
{
    if (m_active && pushed().remove(this) && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

void Hourglass::restoreNormalPointer()
{
    pushed().clear();
    if (!qGuiApp)
        return;
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool Hourglass::isShowing()
{
    if (!qGuiApp)
        return false;
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}
