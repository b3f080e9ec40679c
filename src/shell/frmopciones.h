#pragma once
#include <QDialog>
#include <memory>

class cQueryReg;
class QCheckBox;
class QLineEdit;
class QPushButton;

// Shows and changes the four settings kept in the user's branch of the registry; they take effect at
// the next start.
class frmOpciones : public QDialog {
    Q_OBJECT
public:
    explicit frmOpciones(QWidget *parent = nullptr);
    ~frmOpciones() override;

public slots:
    void cmdExaminar_Click();
    void cmdExaminarLogo_Click();
    void cmdExaminarRespaldo_Click();
    void chkRespaldoAutomatico_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    // Keeps the box as it was when the picker was cancelled.
    void elegirArchivo(QLineEdit *box, const QString &titulo, const QString &filtro);
    bool guardar(const QString &valor, const QString &texto);

    std::unique_ptr<cQueryReg> m_reg;
    QLineEdit *txtUbicacion;
    QPushButton *cmdExaminar;
    QCheckBox *chkRespaldoAutomatico;
    QLineEdit *txtUbicacionRespaldo;
    QPushButton *cmdExaminarRespaldo;
    QLineEdit *txtUbicacionLogo;
    QPushButton *cmdExaminarLogo;
    QLineEdit *txtNombreEmpresa;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
