#pragma once
#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

// Builders shared by the shell's dialogs, so that each names its buttons and lays them out alike.
namespace Controles {
// A button named `name`. Only the default button reacts to Enter when another control has the focus.
QPushButton *boton(const QString &name, const QString &caption, QWidget *parent, bool porDefecto = false);
// The widgets in a row at the right.
QHBoxLayout *filaALaDerecha(std::initializer_list<QWidget *> widgets);
}
