#pragma once
#include <QVariant>
#include <QWidget>

class BoundTextBox;
class DataControl;
class PhotoBox;
class QPushButton;

// The photo of a listing (tab "Publicidad"): the path of its picture file, bound to the listing's Foto,
// the picture scaled into the window, "Examinar" to choose a file, "Abrir" to see it with the desktop's
// viewer and "Eliminar" to take it off the listing. The path reaches the database with the listing's save.
class PhotoPanel : public QWidget {
    Q_OBJECT
public:
    PhotoPanel(DataControl *listing, const QString &examinarToolTip, QWidget *parent);

    BoundTextBox *pathBox() const { return m_path; }
    PhotoBox *picture() const { return m_picture; }
    // Shows the picture a stored path names; a file that cannot be read shows nothing, silently.
    void showPhoto(const QVariant &foto);
    void clearPhoto();
    // The path and the buttons are usable only while the listing is entered or edited.
    void setEditing(bool editing);

    void examinar();
    void abrir();
    void eliminar();

private:
    void enableViewing();

    BoundTextBox *m_path;
    PhotoBox *m_picture;
    QPushButton *m_browse, *m_open, *m_remove;
    QString m_lastChosen;
};
