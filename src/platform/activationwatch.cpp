/*
 * Watches one window for returns from elsewhere in the program. Focus moving to another ordinary
 * window or dialog of the program sets m_away. The next WindowActivate of the watched window
 * clears it and emits returned(). Because m_away starts true, the very first activation also
 * emits.
 */
#include "activationwatch.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace {

bool isStandardDialog(const QWidget *w)
{
    return qobject_cast<const QMessageBox *>(w) || qobject_cast<const QInputDialog *>(w)
        || qobject_cast<const QFileDialog *>(w);
}

} // namespace

ActivationWatch::ActivationWatch(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        // Focus going to no window (another application) or staying in the watched window leaves
        // m_away as it was.
        if (!focus || !m_window || focus == m_window->window()->windowHandle())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->windowHandle() != focus)
                continue;
            const Qt::WindowType type = w->windowType();
            // Only the top-level widget that owns the focus window is checked. Tool windows,
            // popups and standard dialogs leave m_away unchanged.
            if ((type == Qt::Window || type == Qt::Dialog) && !isStandardDialog(w))
                m_away = true;
            return;
        }
    });
}

bool ActivationWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowActivate && m_away) {
        m_away = false;
        emit returned();
    }
    // The event is passed on, never consumed.
    return QObject::eventFilter(watched, event);
}
