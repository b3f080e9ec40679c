#pragma once
#include <QMainWindow>
#include <QObject>
#include <QString>
#include <functional>

class DataControl;
class DataGrid;
class QAction;
class QKeyEvent;
class QMenu;
class QTabWidget;
class QToolBar;
class RegistroVisitas;

// Type-ahead over a client grid: letters typed in the grid move its data control to the first client,
// from the current one on, whose surname is at or after the typed text; Backspace starts over. The lists
// are ordered by surname (ASCII letters compared without regard to case, as the query orders them), so
// that ">=" lands on the first surname at or after the text.
class BusquedaApellido : public QObject {
    Q_OBJECT
public:
    BusquedaApellido(DataGrid *grid, DataControl *datos, const QString &ayuda, QObject *parent = nullptr);
    // The order the search relies on, for the queries of the lists.
    static QString ordenApellido();
    // -1, 0 or 1 as the list's order compares a surname with the typed text.
    static int comparar(const QString &apellido, const QString &texto);

private:
    void teclaPulsada(QKeyEvent *evento, bool &atendida);
    void buscar();
    DataGrid *m_grid;
    DataControl *m_datos;
    QString m_ayuda;
    QString m_texto;
};

// The main window: menus and toolbar that open every other window, and the logged-in employee's owners
// (with their listings) and interested clients (with the register of their visits).
class frmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPrincipal(QWidget *parent = nullptr);
    ~frmPrincipal() override;

    // What "Salir" does. The default quits the application; tests install their own so that the test
    // process lives on. Returns the previous handler.
    using SalirHandler = std::function<void()>;
    static SalirHandler setSalirHandler(SalirHandler handler);

    // Re-reads the two client lists and the listings (done on every activation of the window).
    Q_INVOKABLE void Form_Activate();
    // A toolbar button by its key: "inmuebles", "clientes" or "salir"; other keys do nothing.
    Q_INVOKABLE void tbrBarraHerramientas_ButtonClick(const QString &key);

    static QString sitioWeb();

protected:
    bool event(QEvent *e) override;

private:
    void construirMenus();
    void construirBarraHerramientas();
    void construirPestanas();
    void Form_Load();
    void propietarioCambiado();
    void mostrarPropiedadesDe(const QVariant &clienteId);
    void entradaDeVisita(bool entrando);
    void otraVentanaActivada(QWidget *ventana);

    void abrir(const QString &ventana);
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
    BusquedaApellido *m_busquedaPropietarios = nullptr;
    BusquedaApellido *m_busquedaInteresados = nullptr;
    // Activation re-reads the lists when the user comes back from another window of the program,
    // not from a message box or a file dialog (those do not leave the window).
    bool m_refrescarAlActivar = true;
};
