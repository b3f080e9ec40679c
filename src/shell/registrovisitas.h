#pragma once
#include <QVariant>

#include "platform/editorwindow.h"

class BoundDatePicker;
class DataCombo;
class DataControl;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The register of the visits of one interested client: which listings he was shown, when, by whom,
// his opinion and whether he buys. It follows the current row of the interested clients' data control
// and reads and writes VISTAS through a data control of its own on the shared connection, so that a
// visit another desk changed or deleted meanwhile is neither overwritten nor reported as saved.
//
// While a visit is being entered or edited the entry stays tied to the client it was begun for: moves of
// the client list are ignored and the visit navigation is blocked until "Guardar" or "Cancelar", so the
// typed values are never dropped nor saved onto another visit. entradaCambiada() lets the main window
// lock its client grid meanwhile.
class RegistroVisitas : public EditorWindow {
    Q_OBJECT
public:
    explicit RegistroVisitas(DataControl *interesados, QWidget *parent = nullptr);
    ~RegistroVisitas() override;

    // True between "Nueva"/"Editar" and the end of that entry ("Guardar" that wrote, "Cancelar").
    bool entrando() const { return isEditing(); }
    // The listing whose code is `codigo` (trimmed), looked up in casas, aptos, terrenos and locales in
    // that order; 0 when no table has it.
    static long BuscarInmuebleId(const QString &codigo);

public slots:
    // Re-reads the visits of the current interested client (or empties the register when there is none).
    void CargarVistas();
    // The current interested client moved: reload, unless an entry is in progress.
    void clienteCambiado();

signals:
    void entradaCambiada(bool entrando);

protected:
    void onStateChanged() override;

private:
    enum Comando { Nueva, EditarVista, EliminarVista, ImprimirVista, GuardarVista, CancelarVista };
    void construirControles();
    void MostrarVista();
    void limpiarCampos();
    void actualizarNavegacion();
    bool hayVista() const;          // a visit of the client is shown
    void escribirVista(long inmuebleId);

    void cmdAgregarVista_Click();
    void cmdEditarVista_Click();
    void cmdEliminarVista_Click();
    void cmdGuardarVista_Click();
    void cmdCancelarVista_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();

    DataControl *m_interesados;
    DataControl *adcEmpleados = nullptr;
    DataControl *adcVistas = nullptr; // the client's visits; none listed while m_clienteId is 0
    long m_clienteId = 0;

    QLabel *lblCantidadVistas = nullptr;
    QLabel *lblActual = nullptr;
    QLineEdit *txtCodigo = nullptr;
    BoundDatePicker *dtpFechaVista = nullptr;
    QLineEdit *txtOpinion = nullptr;
    DataCombo *dtcEmpleados = nullptr;
    QCheckBox *chkCompra = nullptr;
    QPushButton *cmdAnterior = nullptr;
    QPushButton *cmdSiguiente = nullptr;
};
