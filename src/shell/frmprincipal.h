#pragma once
#include <QMainWindow>
#include <QObject>
#include <QString>
#include <functional>

class DataControl;
class DataGrid;
class QAction;
class QMenu;
class QTabWidget;
class QToolBar;
class GridTypeAhead;
class RegistroVisitas;

// The main window: menus and toolbar that open every other window, and the logged-in employee's owners
// (with their listings) and interested clients (with the register of their visits).
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget *parent = nullptr);
    ~frmPrincipal() override;

    // What "Salir" and closing the window do once every other window has closed. The default quits the
    // application; tests install their own so that the test process lives on. Returns the previous handler.
    using SalirHandler = std::function<void()>;
    static SalirHandler setSalirHandler(SalirHandler handler);

    // Re-reads the two client lists and the listings (done on every activation of the window).
    Q_INVOKABLE void Form_Activate();
    // A toolbar button by its key: "inmuebles", "clientes" or "salir"; other keys do nothing.
    Q_INVOKABLE void tbrBarraHerramientas_ButtonClick(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool puedeTerminar();
    void construirMenus();
    void construirBarraHerramientas();
    void construirPestanas();
    void Form_Load();
    void propietarioCambiado();
    void mostrarPropiedadesDe(const QVariant &clienteId);
    void entradaDeVisita(bool entrando);

    template <class T> void abrir();
    void abrirSelTipoInm(const QString &tipo);
    void salir();

    QAction *mnuHerramientasDatosBasicos = nullptr;
    QAction *mnuHerramientasEstadisticas = nullptr;
    QAction *mnuHerramientasOpciones = nullptr;
    QToolBar *tbrBarraHerramientas = nullptr;
    QTabWidget *sstUsuarios = nullptr;
    DataControl *adcPropietarios = nullptr;
    DataControl *adcPropiedades = nullptr;
    DataControl *adcInteresados = nullptr;
    DataGrid *dtgPropietarios = nullptr;
    DataGrid *dtgPropiedades = nullptr;
    DataGrid *dtgInteresados = nullptr;
    RegistroVisitas *m_visitas = nullptr;
    GridTypeAhead *m_busquedaPropietarios = nullptr;
    GridTypeAhead *m_busquedaInteresados = nullptr;
};
