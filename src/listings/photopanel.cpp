/*
 * Shows a listing's photo: a text box bound to the listing's Foto path, a PhotoBox that draws the
 * file, and Browse, Open and Remove buttons whose handlers run through protegido. setEditing
 * enables the path and Browse only while editing, and enables Open and Remove only when there is
 * also a non-blank path. examinar and eliminar change the bound path text and the picture
 * together.
 */
#include "photopanel.h"

#include "platform/bound.h"
#include "platform/dialogs.h"
#include "platform/protegido.h"
#include "platform/values.h"
#include "platform/widgets/photobox.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Each description is paired with its pattern, joined by |.
const QString kFilter = QStringLiteral("Imagenes (*.jpg)|*.jpg|Archivos gif (*.gif)|*.gif|Archivos bmp (*.bmp)|*.bmp;");
}

PhotoPanel::PhotoPanel(DataControl *listing, const QString &examinarToolTip, QWidget *parent) : QWidget(parent)
{
    m_path = new BoundTextBox(this);
    m_path->setObjectName(QStringLiteral("txtFields_2"));
    m_path->bind(listing, QStringLiteral("Foto"));
    auto *label = new QLabel(QStringLiteral("Foto:"), this);
    label->setBuddy(m_path);
    m_picture = new PhotoBox(this);
    m_picture->setObjectName(QStringLiteral("picFoto"));
    m_picture->setAccessibleName(QStringLiteral("Foto"));

    // Each button's click calls the given member function through protegido.
    auto button = [this](const char *name, const QString &caption, const QString &toolTip, void (PhotoPanel::*handler)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(toolTip);
        connect(b, &QPushButton::clicked, this, [this, handler] { protegido([this, handler] { (this->*handler)(); }); });
        return b;
    };
    m_browse = button("cmdExaminar", QStringLiteral("Examinar"), examinarToolTip, &PhotoPanel::examinar);
    m_open = button("cmdAbrirFoto", QStringLiteral("Abrir"), QStringLiteral("Ver la imágen en su tamaño original"),
                    &PhotoPanel::abrir);
    m_remove = button("cmdEliminarFoto", QStringLiteral("Eliminar"), QStringLiteral("Eliminar la foto"), &PhotoPanel::eliminar);

    auto *path = new QHBoxLayout;
    path->addWidget(label);
    path->addWidget(m_path, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_browse, m_open, m_remove})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(path);
    layout->addWidget(m_picture, 1);
    layout->addLayout(buttons);
    // The panel starts in viewing mode: the path and all three buttons are disabled.
    setEditing(false);
}

void PhotoPanel::showPhoto(const QVariant &foto)
{
    // A Null Foto becomes an empty path rather than the variant's text.
    m_picture->showFile(Values::isNull(foto) ? QString() : foto.toString());
}

void PhotoPanel::clearPhoto()
{
    m_picture->clearPhoto();
}

void PhotoPanel::setEditing(bool editing)
{
    m_path->setEnabled(editing);
    m_browse->setEnabled(editing);
    // Remove follows Open: both need editing and a non-blank path.
    m_open->setEnabled(editing && !m_path->text().trimmed().isEmpty());
    m_remove->setEnabled(m_open->isEnabled());
}

// This can only enable the buttons; a blank path leaves them as they were.
void PhotoPanel::enableViewing()
{
    if (!m_path->text().trimmed().isEmpty()) {
        m_open->setEnabled(true);
        m_remove->setEnabled(true);
    }
}

void PhotoPanel::examinar()
{
    // The dialog opens on the file chosen last in this window.
    const QString chosen = Dialogs::get().openFile(QStringLiteral("Seleccione una imagen"), kFilter, m_lastChosen);
    // A cancelled dialog returns an empty path and changes nothing, but the buttons are still
    // refreshed.
    if (!chosen.isEmpty()) {
        m_lastChosen = chosen;
        m_path->setText(chosen);
        // A file that is no picture keeps the path and leaves the photo shown as it was.
        if (QImageReader(chosen).canRead())
            m_picture->showFile(chosen);
    }
    enableViewing();
}

void PhotoPanel::abrir()
{
    const QString path = m_path->text().trimmed();
    if (!path.isEmpty())
        Dialogs::get().openWithDesktop(path);
}

void PhotoPanel::eliminar()
{
    m_picture->clearPhoto();
    // Open and Remove stay enabled after the path is cleared; the next setEditing turns them off.
    m_path->setText(QString());
}
