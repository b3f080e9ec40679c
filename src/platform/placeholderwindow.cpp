/*
 * Builds a separate top-level window, titled and object-named after the given name, whose only
 * content is a centered label repeating that name over a not-available notice.
 */
#include "placeholderwindow.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &name, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(name);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("%1\n\nEsta ventana todavía no está disponible.").arg(name), this);
    label->setObjectName(QStringLiteral("lblPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(320, 120);
}
