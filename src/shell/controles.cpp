/*
 * Builds dialog buttons and right-aligned button rows.
 */
#include "shell/controles.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace Controles {

QPushButton *boton(const QString &name, const QString &caption, QWidget *parent, bool porDefecto)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With auto-default off, Enter goes only to the button marked as default.
    b->setAutoDefault(false);
    b->setDefault(porDefecto);
    return b;
}

QHBoxLayout *filaALaDerecha(std::initializer_list<QWidget *> widgets)
{
    auto *fila = new QHBoxLayout;
    // The stretch goes in first, so it pushes the widgets to the right end of the row.
    fila->addStretch();
    for (QWidget *w : widgets)
        fila->addWidget(w);
    return fila;
}

}
