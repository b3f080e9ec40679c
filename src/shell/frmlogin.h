#pragma once
#include <QDialog>
#include <QString>

class DataCombo;
class DataControl;
class QLabel;
class QLineEdit;
class QPushButton;

// Admits an employee: the user name is looked up in EMPLEADOS, the typed password encoded and compared
// with the stored one. On success the logged-in user is set and the dialog hides itself.
class frmLogin : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool LoginSucceeded READ LoginSucceeded)
public:
    explicit frmLogin(QWidget *parent = nullptr);
    bool LoginSucceeded() const { return m_loginSucceeded; }
    // The value of dtcUsuarios as typed or chosen (blanks included).
    QString usuarioElegido() const;

public slots:
    void cmdOK_Click();
    void comprobarUsuario();
    void cmdCancel_Click();

protected:
    void reject() override; // Escape and the close box: the login did not succeed

private:
    void Form_Load();
    void volverALista();
    void seleccionarTodo(QLineEdit *box);

    bool m_loginSucceeded = false;
    DataControl *adcUsuarios;
    DataCombo *dtcUsuarios;
    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
