#pragma once
#include <QWidget>

// The first-use note: begin with the reference data. Enter and Escape close it, as "Aceptar" does.
class frmTip : public QWidget {
    Q_OBJECT
public:
    explicit frmTip(QWidget *parent = nullptr);
public slots:
    void cmdOK_Click();
protected:
    void keyPressEvent(QKeyEvent *event) override;
};
