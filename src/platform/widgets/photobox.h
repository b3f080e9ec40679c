#pragma once
#include <QLabel>
#include <QPixmap>

// A listing's photo: the picture file scaled to fit, keeping its proportions. A file that cannot be read
// shows nothing and reports nothing.
class PhotoBox : public QLabel {
    Q_OBJECT
public:
    explicit PhotoBox(QWidget *parent = nullptr);
    // Shows the picture of a file; false (and an empty box) when it cannot be read.
    bool showFile(const QString &path);
    void clearPhoto();
    bool hasPhoto() const { return !m_picture.isNull(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();
    QPixmap m_picture;
};
