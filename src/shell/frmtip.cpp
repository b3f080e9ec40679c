/*
 * Shows a first-use dialog: a white framed panel with a bold greeting, a word-wrapped instruction
 * to start with the basic data, and a closing line, above a right-aligned "Aceptar" button. The
 * window sizes itself and centres on its screen when it is built. Clicking "Aceptar" and pressing
 * Return, Enter or Escape all go through cmdOK_Click, which closes the window.
 */
#include "shell/frmtip.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/windows.h"
#include "shell/controles.h"



// Qt::Dialog makes this a top-level dialog window even when it is given a parent.
frmTip::frmTip(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTip"));
    setWindowTitle(QStringLiteral("Primer uso"));

    auto *Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    // Auto-fill with this palette paints the panel white with black text, whatever the
    // application's palette is.
    Picture1->setAutoFillBackground(true);
    QPalette pal = Picture1->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    Picture1->setPalette(pal);

    auto *Label1 = new QLabel(QStringLiteral("Bienvenido:"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    auto *lblTipText = new QLabel(
        QStringLiteral("Comience ingresando los Datos Básicos, los cuales son necesarios tanto para personalizar el "
                       "programa  como para poder realizar el ingreso de propiedades en el sistema. Con el usuario "
                       "Admin, vaya al menú Herramientas->Datos básicos"),
        Picture1);
    lblTipText->setObjectName(QStringLiteral("lblTipText"));
    lblTipText->setWordWrap(true);
    auto *Label2 = new QLabel(QStringLiteral("Gracias por su preferencia!"), Picture1);
    Label2->setObjectName(QStringLiteral("Label2"));

    auto *inner = new QVBoxLayout(Picture1);
    inner->addWidget(Label1);
    inner->addWidget(lblTipText);
    inner->addStretch();
    inner->addWidget(Label2);

    auto *cmdOK = Controles::boton(QStringLiteral("cmdOK"), QStringLiteral("Aceptar"), this, true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTip::cmdOK_Click);

    auto *layout = new QVBoxLayout(this);
    // Stretch factor 1 gives all extra height to the panel, so the button row keeps its natural
    // height.
    layout->addWidget(Picture1, 1);
    layout->addLayout(Controles::filaALaDerecha({cmdOK}));
    resize(420, 240);

    // Runs after resize so that rect() is 420×240. On an available area of 1920×1040 at the
    // origin, centre (959,519) minus (209,119) moves the window to (750,400). With no screen the
    // window stays where the platform puts it.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmTip::cmdOK_Click()
{
    close();
}

void frmTip::keyPressEvent(QKeyEvent *event)
{
    // "Aceptar" is both the default and the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Accepting the event keeps it from travelling on to the parent widget.
        event->accept();
        cmdOK_Click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
