#pragma once
// What a user does with a window and sees of it: its command buttons (cmdMenu_<index>) by their captions,
// its boxes by their names, its messages by their texts.
#include <QString>

class QWidget;
class ScriptedDialogs;

// Clicks the command button with this caption; a disabled one does nothing, a missing one ends the run.
void press(QWidget *window, const QString &caption);
// The captions of the command buttons that can be pressed now, in their order, separated by blanks.
QString enabledCommands(const QWidget *window);
// Steps separated by "|": "name=text" types the text into the box of that name (a bare number N is the
// box txtFields_N) or chooses the item shown as text in the combo of that name; anything else presses the
// command of that caption. "Nuevo|1=Chacra|dtcDepartamentos=Rocha|Guardar".
void act(QWidget *window, const QString &steps);
// The one message box shown since the last call, by its text and title (empty: the application title);
// forgets it.
void said(ScriptedDialogs &dialogs, const QString &text, const QString &title = QString());
