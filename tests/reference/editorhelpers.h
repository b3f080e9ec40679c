#pragma once
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include "platform/bound.h"
#include "platform/datacontrol.h"

// Driving a maintenance window as a user would: its buttons by index and its bound boxes by typing.
namespace EditorHelpers {
inline void click(QWidget *w, int index) { QMetaObject::invokeMethod(w, "cmdMenu_Click", Q_ARG(int, index)); }
inline BoundTextBox *box(QWidget *w, int index)
{
    return w->findChild<BoundTextBox *>(QStringLiteral("txtFields_%1").arg(index));
}
inline QPushButton *btn(QWidget *w, int index)
{
    return w->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(index));
}
inline DataControl *datos(QWidget *w) { return w->findChild<DataControl *>(QStringLiteral("adcDatos")); }
// Replaces the box's text keystroke by keystroke (an empty text deletes it).
inline void type(QWidget *w, int index, const QString &text)
{
    BoundTextBox *b = box(w, index);
    b->selectAll();
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(b, &del);
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(b, &press);
    }
}
}
