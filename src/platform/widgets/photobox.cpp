/*
 * Keeps the loaded picture apart from the label's pixmap, so each resize scales from the full-size
 * picture and not from an already shrunk copy. showFile and clearPhoto both end in rescale.
 */
#include "photobox.h"

#include <QFileInfo>

PhotoBox::PhotoBox(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMinimumSize(160, 120);
    setFrameShape(QFrame::StyledPanel);
}

bool PhotoBox::showFile(const QString &path)
{
    // The old picture is dropped first, so a failed load leaves the box empty.
    m_picture = QPixmap();
    if (!path.trimmed().isEmpty() && QFileInfo(path).isFile())
        m_picture.load(path);
    rescale();
    return !m_picture.isNull();
}

void PhotoBox::clearPhoto()
{
    m_picture = QPixmap();
    rescale();
}

void PhotoBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void PhotoBox::rescale()
{
    if (m_picture.isNull())
        clear();
    else
        setPixmap(m_picture.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
