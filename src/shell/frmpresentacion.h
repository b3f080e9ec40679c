#pragma once
#include <QWidget>

class QLabel;

// The splash window shown while the start-up finishes (and makes its backup). A key press closes it.
class frmPresentacion : public QWidget {
    Q_OBJECT
public:
    explicit frmPresentacion(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Form_Load();
    QLabel *lblProductName;
    QLabel *lblVersion;
    QLabel *lblCompany;
    QLabel *lblCopyright;
};
