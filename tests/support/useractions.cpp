/*
 * Turns scripted user steps into actions on a window: command buttons are found by their
 * cmdMenu_<number> names and matched by caption, and act splits a script on "|" into presses and
 * entries.
 */
#include "useractions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

#include "ui.h"

namespace {
QList<QPushButton *> commandButtons(const QWidget *window)
{
    // The anchors keep out names with more after the digits, such as cmdMenu_3x.
    return window->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^cmdMenu_\\d+$")));
}
}

void press(QWidget *window, const QString &caption)
{
    for (QPushButton *b : commandButtons(window))
        if (b->text() == caption)
            return b->click();
    qFatal("no command %s in %s", qPrintable(caption), qPrintable(window->objectName()));
}

QString enabledCommands(const QWidget *window)
{
    QStringList captions;
    for (const QPushButton *b : commandButtons(window))
        if (b->isEnabled())
            captions << b->text();
    return captions.join(QLatin1Char(' '));
}

void act(QWidget *window, const QString &steps)
{
    for (const QString &step : steps.split(QLatin1Char('|'))) {
        // Splitting at the first "=" lets the text hold more: "1=a=b" types "a=b" into
        // txtFields_1.
        const qsizetype equals = step.indexOf(QLatin1Char('='));
        if (equals < 0) {
            press(window, step);
            continue;
        }
        QString name = step.left(equals);
        if (name.front().isDigit())
            name.prepend(QStringLiteral("txtFields_"));
        // Only an enabled box or combo takes them.
        auto *target = child<QWidget>(window, name);
        const QString text = step.mid(equals + 1);
        if (auto *combo = qobject_cast<QComboBox *>(target))
            QVERIFY2(chooseItem(combo, text), qPrintable(step));
        else
            QVERIFY2(typeInto(qobject_cast<QLineEdit *>(target), text), qPrintable(step));
    }
}

void said(ScriptedDialogs &dialogs, const QString &text, const QString &title)
{
    QCOMPARE(dialogs.messages(), QStringList{text});
    QCOMPARE(dialogs.calls.last().title, title);
    // Clearing means the next call sees only later messages.
    dialogs.clear();
}
