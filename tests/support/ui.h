#pragma once
// What the window tests share: the sandbox, the controls they drive, controls found by their names, the
// rows of a data control and a user's choices.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"
#include "support/testenv.h"

// The child named `name`; a missing one stops the run, as a renamed control is a fault of the window.
template <class T = QWidget> T *child(const QObject *parent, const QString &name)
{
    T *found = parent ? parent->findChild<T *>(name) : nullptr;
    if (!found)
        qFatal("missing %s", qPrintable(name));
    return found;
}

// One column of the rows a data control lists, in their order.
QStringList columnValues(const DataControl *dc, const QString &field);

// Makes the first row whose `column` holds `value` current, as a click in its grid does.
void moveToRow(DataControl *dc, const QString &column, const QVariant &value);

// Chooses the item shown as `text` as a user could: only in an enabled combo that offers it.
bool chooseItem(QComboBox *combo, const QString &text);

// Replaces the box's text keystroke by keystroke, as a user types (keys reach an enabled box only).
bool typeInto(QLineEdit *box, const QString &text);
