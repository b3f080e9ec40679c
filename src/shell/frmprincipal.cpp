/*
 * Builds the main window. Menus and a toolbar open the program's other windows. Two tabs hold
 * client grids: owners with their listings below, and interested clients with their visits. The
 * grids read through DataControls. Moving in the owners grid requeries the listings, moving in the
 * interested grid tells RegistroVisitas, and each return to this window re-reads both lists for
 * the current employee. Some menu items are enabled by the session's access level. Leaving, from
 * the menu, the toolbar or the close box, passes through puedeTerminar and then calls a
 * replaceable exit handler.
 */
#include "shell/frmprincipal.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>

#include "clients/frmmantclientes.h"
#include "platform/activationwatch.h"
#include "platform/appinfo.h"
#include "platform/contracts/listingtypechooser.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/session.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "platform/widgets/gridtypeahead.h"
#include "platform/windows.h"
#include "reference/frmmantempleados.h"
#include "reference/referencewindows.h"
#include "search/frmbusquedapropiedades.h"
#include "search/frmestadisticas.h"
#include "shell/frmacercade.h"
#include "shell/frmopciones.h"
#include "shell/registrovisitas.h"



namespace {

// One handler shared by every frmPrincipal, created on first use; setSalirHandler swaps it.
frmPrincipal::SalirHandler &salirHandler()
{
    // exit() rather than quit(): the windows have been asked already.
    static frmPrincipal::SalirHandler handler = [] { QCoreApplication::exit(0); };
    return handler;
}

// A menu item that shows a window modeless.
struct ItemVentana {
    // nombre becomes the action's object name and texto its caption, read as UTF-8; abrir is the
    // member function the item calls.
    const char *nombre;
    const char *texto;
    void (frmPrincipal::*abrir)();
};

// Owners and interested clients differ only in the subquery table; Form_Activate appends the
// employee filter and the ordering to both.
const QString kPropietarios =
    QStringLiteral("SELECT * FROM CLIENTES WHERE CLIENTEID IN(SELECT CLIENTEID FROM PROPIETARIOS)");
const QString kInteresados =
    QStringLiteral("SELECT * FROM CLIENTES WHERE CLIENTEID IN(SELECT CLIENTEID FROM INTERESADOS)");
// Bound to the selected owner's ClienteId.
const QString kPropiedadesDe = QStringLiteral("SELECT * FROM CONPROPIEDADES WHERE CLIENTEID=?");
// Without a current owner the listings grid shows nothing rather than everybody's listings.
const QString kSinPropiedades = QStringLiteral("SELECT * FROM CONPROPIEDADES WHERE 1=0");

// Turns UTF-8 literals into a grid column; a column with no format gets an empty format string.
GridColumn col(const char *campo, const char *titulo, const char *formato = "")
{
    GridColumn c;
    c.field = QString::fromUtf8(campo);
    c.caption = QString::fromUtf8(titulo);
    c.format = QString::fromUtf8(formato);
    return c;
}

// Shared by both client grids; the two date columns use day/month/year.
QVector<GridColumn> columnasClientes()
{
    const char *const fecha = "dd/MM/yyyy";
    return {
        col("Codigo", "Código"),
        col("Cedula", "Cédula"),
        col("Apellido", "Apellido"),
        col("Nombre", "Nombre"),
        col("Domicilio_calle", "Domicilio/calle"),
        col("Domicilio_numero", "Domicilio/número"),
        col("Domicilio_Apartamento", "Apartamento"),
        col("Domicilio_CodigoPostal", "Código Postal"),
        col("Domicilio_Telefono", "Teléfono 1"),
        col("Domicilio_Telefono2", "Teléfono"),
        col("EmailPersonal", "E-mail Personal"),
        col("Trabajo_calle", "Trabajo/calle"),
        col("Trabajo_numero", "Trabajo/número"),
        col("Trabajo_Apartamento", "Trabajo/Apartamento"),
        col("Trabajo_CodigoPostal", "Trabajo/Código Postal"),
        col("Trabajo_telefono", "Trabajo/teléfono"),
        col("Trabajo_Interno", "Trabajo/Interno"),
        col("Empresa", "Empresa"),
        col("AreaODepto", "Area"),
        col("Cargo", "Cargo"),
        col("Telefono_Movil", "Telfono Movil"),
        col("Fax", "Fax"),
        col("OtroTelefono", "Otro Télefono"),
        col("EmailTrabajo", "E-mail Trabajo"),
        col("URL", "URL"),
        col("Prioridad", "Prioridad"),
        col("FechaIngreso", "Fecha Ingreso", fecha),
        col("FechaUltimoContacto", "Ultimo Contacto", fecha),
        col("Aspira", "Aspira"),
    };
}

// The captions equal the field names; only PRECIO gets a number format, with thousands separators
// and two decimals.
QVector<GridColumn> columnasPropiedades()
{
    QVector<GridColumn> c;
    for (const char *campo : {"CODIGO", "TIPO", "DEPARTAMENTO", "ZONA"})
        c.append(col(campo, campo));
    c.append(col("PRECIO", "PRECIO", "#,##0.00"));
    return c;
}

// False for a null control, a missing or closed recordset, or one with no current row;
// propietarioCambiado then asks for no listings.
bool tieneFilaActual(const DataControl *dc)
{
    const Recordset *rs = dc ? dc->recordsetOrNull() : nullptr;
    return rs && rs->isOpen() && rs->hasCurrentRow();
}

} // namespace

// ---------------------------------------------------------------------------------------------------

frmPrincipal::frmPrincipal(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    // Qt deletes the window once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Menú Principal"));
    resize(960, 680);
    // Menus come before Form_Load, which enables items through the action pointers they set.
    construirMenus();
    construirBarraHerramientas();
    construirPestanas();
    Form_Load();
    Windows::setMainWindow(this);
    // Coming back from another window of the program re-reads the lists.
    connect(new ActivationWatch(this), &ActivationWatch::returned, this, &frmPrincipal::Form_Activate);
}

frmPrincipal::~frmPrincipal() = default;

frmPrincipal::SalirHandler frmPrincipal::setSalirHandler(SalirHandler handler)
{
    // Returns the previous handler so a caller can put it back later.
    SalirHandler previo = salirHandler();
    salirHandler() = std::move(handler);
    return previo;
}

void frmPrincipal::construirMenus()
{
    // Both the menu and its menu action get the object name.
    auto submenu = [this](QMenu *padre, const char *nombre, const QString &texto) {
        QMenu *m = padre ? padre->addMenu(texto) : menuBar()->addMenu(texto);
        m->setObjectName(QLatin1String(nombre));
        m->menuAction()->setObjectName(QLatin1String(nombre));
        return m;
    };
    // The callable is moved into the connected lambda; the returned QAction lets a caller keep it
    // for enabling.
    auto item = [this](QMenu *menu, const char *nombre, const QString &texto, std::function<void()> accion) {
        QAction *a = menu->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, [accion = std::move(accion)] { accion(); });
        return a;
    };
    // Each entry calls its member pointer on this window, so &frmPrincipal::abrir<frmMantZonas>
    // opens that window modeless.
    auto items = [&](QMenu *menu, std::initializer_list<ItemVentana> lista) {
        for (const ItemVentana &i : lista)
            item(menu, i.nombre, QString::fromUtf8(i.texto), [this, abrir = i.abrir] { (this->*abrir)(); });
    };

    QMenu *archivo = submenu(nullptr, "mnuArchivo", QStringLiteral("Archivo"));
    item(archivo, "mnuArchivoMantClientes", QStringLiteral("Mantenimineto de Clientes"), [this] {
        // reloj stays alive while the clients window opens.
        Hourglass reloj;
        abrir<frmMantClientes>();
    });
    item(archivo, "mnuArchivoMantInmuebles", QStringLiteral("Mantenimiento de Inmuebles"),
         [this] { abrirSelTipoInm(QStringLiteral("Mantenimiento")); });
    item(archivo, "mnuArchivoNuevo", QStringLiteral("Reportes"), [this] { abrirSelTipoInm(QStringLiteral("Reporte")); });
    item(archivo, "mnuArchivoSalir", QStringLiteral("Salir"), [this] { salir(); });

    QMenu *busquedas = submenu(nullptr, "mnuBusquedas", QStringLiteral("Búsquedas"));
    item(busquedas, "mnuBusquedasPropiedades", QStringLiteral("Propiedades"),
         [this] { abrir<frmBusquedaPropiedades>(); });

    QMenu *herramientas = submenu(nullptr, "mnuHerramientas", QStringLiteral("Herramientas"));
    QMenu *datos = submenu(herramientas, "mnuHerramientasDatosBasicos", QStringLiteral("Datos básicos"));
    // Holding the submenu's action lets Form_Load enable the whole submenu at once.
    mnuHerramientasDatosBasicos = datos->menuAction();
    items(datos, {
        {"mnuHerramientasMantComodidades", "Mantenimiento de Comodidades", &frmPrincipal::abrir<frmMantComodidades>},
        {"mnuHerramientasMantCausasArchivo", "Mantenimiento de Causas de Archivo", &frmPrincipal::abrir<frmMantCausasArchivo>},
        {"mnuHerramientasMantDepartamentos", "Mantenimiento de Departamentos/Provincias/Estados", &frmPrincipal::abrir<frmMantDepartamentos>},
        {"mnuHerramientasMantEmpleados", "Mantenimiento de Empleados", &frmPrincipal::abrir<frmMantEmpleados>},
        {"mnuHerramientasMantMonedas", "Mantenimiento de Monedas", &frmPrincipal::abrir<frmMantMonedas>},
        {"mnuHerramientasMantOrigenes", "Mantenimiento de Orígenes", &frmPrincipal::abrir<frmMantOrigenes>},
        {"mnuHerramientasMantPromotores", "Mantenimiento de Promotores", &frmPrincipal::abrir<frmMantPromotores>},
        {"mnuHerramientasMantServicios", "Mantenimiento de Servicios", &frmPrincipal::abrir<frmMantServicios>},
        {"mnuHerramientasMantTipoInm", "Mantenimiento de Tipos de Inmuebles", &frmPrincipal::abrir<frmMantTiposInmuebles>},
        {"mnuHerramientasMantTiposNegocios", "Mantenimiento de Tipos de Negocios", &frmPrincipal::abrir<frmMantTiposNegocios>},
        {"mnuHerramientasMantZonas", "Mantenimiento de Zonas", &frmPrincipal::abrir<frmMantZonas>},
    });
    mnuHerramientasEstadisticas = item(herramientas, "mnuHerramientasEstadisticas", QStringLiteral("Estadísticas"),
                                       [this] { abrir<frmEstadisticas>(); });
    item(herramientas, "mnuHerramientasCompetencia", QStringLiteral("Competencia"),
         [this] { abrir<frmMantCompetencia>(); });
    // Options and About are shown modal; the other items go through abrir and show modeless.
    mnuHerramientasOpciones = item(herramientas, "mnuHerramientasOpciones", QStringLiteral("Opciones"), [] {
        protegido([] { Windows::showModalAs<frmOpciones>(); });
    });

    QMenu *ayuda = submenu(nullptr, "mnuAyuda", QStringLiteral("Ayuda"));
    item(ayuda, "mnuAyudaSitioWeb", QStringLiteral("Sitio web de Varnoque"),
         [] { Dialogs::get().openWithDesktop(AppInfo::webSite()); });
    item(ayuda, "mnuAyudaAcerca", QStringLiteral("Acerca de ..."), [] {
        protegido([] { Windows::showModalAs<frmAcercaDe>(); });
    });

    // Enabled by the access level on load.
    mnuHerramientasDatosBasicos->setEnabled(false);
    mnuHerramientasEstadisticas->setEnabled(false);
    mnuHerramientasOpciones->setEnabled(false);
}

void frmPrincipal::construirBarraHerramientas()
{
    tbrBarraHerramientas = addToolBar(QStringLiteral("Herramientas"));
    tbrBarraHerramientas->setObjectName(QStringLiteral("tbrBarraHerramientas"));
    tbrBarraHerramientas->setMovable(false);
    tbrBarraHerramientas->setIconSize(QSize(32, 32));
    // Each key names the icon resource, the action's object name and data, and the branch taken in
    // tbrBarraHerramientas_ButtonClick. "clientes" loads ":/imgBarraHerramientas/clientes.png" and
    // opens frmMantClientes, so renaming a key means renaming it in every place.
    const struct {
        const char *clave;
        const char *ayuda;
    } botones[] = {{"inmuebles", "Ingreso de Inmuebles"}, {"clientes", "Ingreso de Clientes"}, {"salir", "Salir del programa"}};
    for (const auto &b : botones) {
        const QString clave = QLatin1String(b.clave);
        QAction *a = tbrBarraHerramientas->addAction(QIcon(QStringLiteral(":/imgBarraHerramientas/%1.png").arg(clave)),
                                                     QString::fromUtf8(b.ayuda));
        a->setObjectName(clave);
        a->setData(clave);
        a->setToolTip(QString::fromUtf8(b.ayuda));
        connect(a, &QAction::triggered, this, [this, clave] { tbrBarraHerramientas_ButtonClick(clave); });
    }
}

void frmPrincipal::construirPestanas()
{
    sstUsuarios = new QTabWidget(this);
    sstUsuarios->setObjectName(QStringLiteral("sstUsuarios"));
    setCentralWidget(sstUsuarios);

    // Each DataControl is a child of the window and starts with the query given here.
    auto nuevoControl = [this](const char *nombre, const QString &consulta) {
        auto *dc = new DataControl(this);
        dc->setObjectName(QLatin1String(nombre));
        dc->setRecordSource(consulta);
        return dc;
    };
    auto nuevaGrilla = [](QWidget *padre, const char *nombre, DataControl *dc, const QVector<GridColumn> &columnas) {
        auto *g = new DataGrid(padre);
        g->setObjectName(QLatin1String(nombre));
        g->setDataSource(dc);
        g->setColumns(columnas);
        return g;
    };

    adcPropietarios = nuevoControl("adcPropietarios", kPropietarios);
    adcInteresados = nuevoControl("adcInteresados", kInteresados);
    // Starts with the query that returns no rows until an owner becomes current.
    adcPropiedades = nuevoControl("adcPropiedades", kSinPropiedades);

    // Each tab is a vertical splitter: on this one the owners grid sits above its listings grid.
    auto *propietarios = new QSplitter(Qt::Vertical);
    dtgPropietarios = nuevaGrilla(propietarios, "dtgPropietarios", adcPropietarios, columnasClientes());
    dtgPropiedades = nuevaGrilla(propietarios, "dtgPropiedades", adcPropiedades, columnasPropiedades());
    dtgPropiedades->setCaption(QStringLiteral("PROPIETARIO DE LAS SIGUIENTES PROPIEDADES"));
    sstUsuarios->addTab(propietarios, QStringLiteral("Mis Propietarios"));

    auto *interesados = new QSplitter(Qt::Vertical);
    dtgInteresados = nuevaGrilla(interesados, "dtgInteresados", adcInteresados, columnasClientes());
    // The visits part sits below the interested grid and follows adcInteresados.
    m_visitas = new RegistroVisitas(adcInteresados, interesados);
    sstUsuarios->addTab(interesados, QStringLiteral("Mis Interesados"));

    // Typing the first letters of an Apellido moves that grid to a matching client.
    m_busquedaPropietarios = new GridTypeAhead(
        dtgPropietarios, adcPropietarios, QStringLiteral("Apellido"),
        QStringLiteral("PARA IR A UN PROPIETARIO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"), this);
    m_busquedaInteresados = new GridTypeAhead(
        dtgInteresados, adcInteresados, QStringLiteral("Apellido"),
        QStringLiteral("PARA IR A UN INTERESADO DIGITE LAS PRIMERAS LETRAS DEL APELLIDO"), this);

    // Owner moves requery the listings, interested moves go to the visits part, and
    // entradaCambiada locks the interested grid while a visit is entered.
    connect(adcPropietarios, &DataControl::moveComplete, this, &frmPrincipal::propietarioCambiado);
    connect(adcInteresados, &DataControl::moveComplete, m_visitas, &RegistroVisitas::clienteCambiado);
    connect(m_visitas, &RegistroVisitas::entradaCambiada, this, &frmPrincipal::entradaDeVisita);
}

void frmPrincipal::Form_Load()
{
    // Level 5 enables basic data and options, and level 4 enables statistics only. Any other level
    // leaves all three disabled as construirMenus set them.
    const long nivel = Sesion::NivelAcceso();
    if (nivel == 5) {
        mnuHerramientasDatosBasicos->setEnabled(true);
        mnuHerramientasOpciones->setEnabled(true);
    } else if (nivel == 4) {
        mnuHerramientasEstadisticas->setEnabled(true);
    }
    setWindowTitle(AppInfo::caption(QStringLiteral("Menú Principal")));
}

void frmPrincipal::Form_Activate()
{
    // Each refresh moves to the first row, which re-reads the owner's listings and the client's visits;
    // a refresh that fails leaves no current row, so both are emptied then.
    const QVariantList empleado{qlonglong(Sesion::EmpleadoIdActual())};
    // For employee 7 each query becomes its client subquery followed by " AND EMPLEADOID=?" and
    // the ordering clause from SpanishOrder, with 7 bound.
    const QString filtro = QStringLiteral(" AND EMPLEADOID=?") + SpanishOrder::orderBy(QStringLiteral("APELLIDO, NOMBRE"));
    // When protegido reports failure with false, the listings are reset from whatever state the
    // owners control is left in.
    if (!protegido([&] {
            adcPropietarios->setRecordSource(kPropietarios + filtro, empleado);
            adcPropietarios->Refresh();
        }))
        propietarioCambiado();
    // An entry in progress keeps its client: the interested list is left as it is until a later activation.
    if (m_visitas->entrando())
        return;
    if (!protegido([&] {
            adcInteresados->setRecordSource(kInteresados + filtro, empleado);
            adcInteresados->Refresh();
        }))
        m_visitas->CargarVistas();
}

void frmPrincipal::propietarioCambiado()
{
    // A null ClienteId stands for no current owner.
    mostrarPropiedadesDe(tieneFilaActual(adcPropietarios) ? adcPropietarios->value(QStringLiteral("ClienteId"))
                                                          : QVariant());
}

void frmPrincipal::mostrarPropiedadesDe(const QVariant &clienteId)
{
    protegido([&] {
        Hourglass reloj;
        // ClienteId 12 is bound into kPropiedadesDe; a null id uses the query that returns no
        // rows.
        if (clienteId.isNull())
            adcPropiedades->setRecordSource(kSinPropiedades);
        else
            adcPropiedades->setRecordSource(kPropiedadesDe, {clienteId});
        adcPropiedades->Refresh();
    });
}

void frmPrincipal::entradaDeVisita(bool entrando)
{
    // The client cannot change under a visit being entered.
    dtgInteresados->setEnabled(!entrando);
}

void frmPrincipal::tbrBarraHerramientas_ButtonClick(const QString &key)
{
    // The keys must match those set in construirBarraHerramientas; an unknown key does nothing.
    if (key == QLatin1String("inmuebles"))
        abrirSelTipoInm(QStringLiteral("Mantenimiento"));
    else if (key == QLatin1String("clientes"))
        abrir<frmMantClientes>();
    else if (key == QLatin1String("salir"))
        salir();
}

template <class T> void frmPrincipal::abrir()
{
    // The opening runs inside protegido, and Windows::showAs shows the window modeless, as the
    // ItemVentana items are.
    protegido([] { Windows::showAs<T>(); });
}

void frmPrincipal::abrirSelTipoInm(const QString &tipo)
{
    // tipo is "Mantenimiento" or "Reporte", as the menu and toolbar pass it.
    protegido([&] { ListingTypeChooser::open(tipo); });
}

// The program ends with its main window. Every window with typed input asks first; one kept open keeps the
// program, and the main window, running.
bool frmPrincipal::puedeTerminar()
{
    // The visits part asks first; if it declines, no other window is asked.
    return m_visitas->confirmDiscard() && Windows::closeAll(this);
}

void frmPrincipal::salir()
{
    // The handler runs only when it is set and every window agreed.
    if (puedeTerminar() && salirHandler())
        salirHandler()();
}

void frmPrincipal::closeEvent(QCloseEvent *event)
{
    // A refusal ignores the event, so the window stays open.
    if (!puedeTerminar()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // The handler runs after the base close handling, so closing the main window also ends the
    // program through it.
    if (salirHandler())
        salirHandler()();
}
