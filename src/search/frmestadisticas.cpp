#include "search/frmestadisticas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/appinfo.h"
#include "platform/contracts/aboutbox.h"
#include "platform/dialogs.h"
#include "platform/protegido.h"
#include "reports/reportcatalog.h"
#include "search/statisticschart.h"
#include "search/statisticscounter.h"
#include "search/statisticscounts.h"

namespace {

// The options of a tab, in the order of their index modulo 4.
struct Opcion {
    const char *titulo;
    ChartType tipo;
};
const Opcion kOpciones[4] = {
    {"Barras 3D", ChartType::Bars3D},
    {"Barras 2D", ChartType::Bars2D},
    {"Circulos", ChartType::Pie},
    {"Área 3D", ChartType::Area3D},
};
const int kOpcionInicial = 1; // every chart starts as "Barras 2D"

} // namespace

frmEstadisticas::frmEstadisticas(QWidget *parent)
    : EditorWindow(QStringLiteral("frmEstadisticas"), QStringLiteral("Estadísticas"), parent),
      m_contador(std::make_unique<StatisticsCounter>())
{
    connect(m_contador.get(), &StatisticsCounter::counted, this, &frmEstadisticas::mostrarCuenta);
    connect(m_contador.get(), &StatisticsCounter::failed, this, &frmEstadisticas::mostrarFallo);
    m_contador->count(0); // runs while the window is built and shown
    // Texts that read right unshaped (Latin letters, numbers) are drawn so; those of a script that needs
    // shaping still get it. Shaping every text anew took a good part of building and drawing the window.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    setFont(plain);
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);
    construirMenus();
    layout->setMenuBar(m_menu);
    construirPestanas();
    layout->addWidget(sstSuperUsuario);
    Form_Load();
    connect(sstSuperUsuario, &QTabWidget::currentChanged, this, [this] { sstSuperUsuario_Click(); });
}

frmEstadisticas::~frmEstadisticas()
{
    // The counting thread closes its connection while the charts go; the tabs going are no clicks.
    m_contador->finish();
    // The window's screen resources go first: each control going then has nothing of its own to take out of
    // what waits to be painted.
    destroy();
    sstSuperUsuario->disconnect(this);
    delete sstSuperUsuario;
}

void frmEstadisticas::construirMenus()
{
    m_menu = new QMenuBar(this);
    auto menu = [this](const char *nombre, const QString &texto) {
        QMenu *m = m_menu->addMenu(texto);
        m->setObjectName(QLatin1String(nombre));
        m->menuAction()->setObjectName(QLatin1String(nombre));
        return m;
    };
    auto item = [this](QMenu *m, const char *nombre, const QString &texto, auto accion) {
        QAction *a = m->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, [accion] { protegido(accion); });
    };

    QMenu *archivo = menu("mnuArchivo", QStringLiteral("Archivo"));
    item(archivo, "mnuArchivoReporteVisitas", QStringLiteral("Reporte de visitas"),
         [] { ReportCatalog::show(QStringLiteral("dtrVisitas")); });
    item(archivo, "mnuArchivoCerrar", QStringLiteral("Cerrar"), [this] { close(); });
    QMenu *ayuda = menu("mnuAyuda", QStringLiteral("Ayuda"));
    item(ayuda, "mnuAyudaSitioWeb", QStringLiteral("Sitio web de Varnoque"),
         [] { Dialogs::get().openWithDesktop(AppInfo::webSite()); });
    item(ayuda, "mnuAyudaAcerca", QStringLiteral("Acerca de ..."),
         [] { AboutBox::showModal(); });
}

void frmEstadisticas::construirPestanas()
{
    sstSuperUsuario = new QTabWidget(this);
    sstSuperUsuario->setObjectName(QStringLiteral("sstSuperUsuario"));
    const auto &cuentas = statisticsCounts();
    for (int pestana = 0; pestana < int(cuentas.size()); ++pestana) {
        auto *pagina = new QWidget;
        auto *grafico = new StatisticsChart(pagina);
        grafico->setObjectName(QStringLiteral("chtReport_%1").arg(pestana));
        grafico->setAccessibleName(cuentas[pestana].pestana);
        chtReport[pestana] = grafico;

        auto *opciones = new QHBoxLayout;
        auto *grupo = new QButtonGroup(pagina); // one choice per tab
        for (int i = 0; i < 4; ++i) {
            const int indice = pestana * 4 + i;
            auto *opcion = new QRadioButton(QString::fromUtf8(kOpciones[i].titulo), pagina);
            opcion->setObjectName(QStringLiteral("optTipo_%1").arg(indice));
            opcion->setChecked(i == kOpcionInicial);
            grupo->addButton(opcion);
            opciones->addWidget(opcion);
            // Checked by a click, the keyboard or an assistive tool alike.
            connect(opcion, &QRadioButton::toggled, this, [this, indice](bool marcada) {
                if (marcada)
                    optTipo_Click(indice);
            });
            optTipo[indice] = opcion;
        }
        opciones->addStretch();
        auto *copiar = new QPushButton(QStringLiteral("Copiar"), pagina);
        copiar->setObjectName(QStringLiteral("cmdCopiar_%1").arg(pestana));
        connect(copiar, &QPushButton::clicked, this, [this] { protegido([this] { cmdCopiar_Click(); }); });
        opciones->addWidget(copiar);
        cmdCopiar[pestana] = copiar;

        auto *columna = new QVBoxLayout(pagina);
        columna->addWidget(grafico, 1);
        columna->addLayout(opciones);
        sstSuperUsuario->addTab(pagina, cuentas[pestana].pestana);
    }
}

void frmEstadisticas::Form_Load()
{
    setWindowTitle(AppInfo::caption(QStringLiteral("Estadísticas")));
    m_cuentaDeCarga = true;
    esperarCuenta(0);
}

bool frmEstadisticas::isCounting() const
{
    return m_contador->isCounting();
}

// Only the chart of the count asked for last waits for it: one asked for before is no longer coming.
void frmEstadisticas::esperarCuenta(int pestana)
{
    setCursor(Qt::BusyCursor);
    for (int i = 0; i < int(chtReport.size()); ++i)
        chtReport[i]->setAwaitingCount(i == pestana);
}

void frmEstadisticas::sstSuperUsuario_Click()
{
    const int pestana = sstSuperUsuario->currentIndex();
    if (pestana < 0 || pestana >= int(chtReport.size()))
        return;
    m_cuentaDeCarga = false;
    m_contador->count(pestana);
    esperarCuenta(pestana);
}

void frmEstadisticas::mostrarCuenta(int pestana, const ChartGrid &grilla)
{
    unsetCursor();
    // An empty count of a tab click leaves the chart as it was; the load's empties the first chart.
    if (grilla.isEmpty() && !m_cuentaDeCarga) {
        chtReport[pestana]->setAwaitingCount(false);
        MsgBox(QStringLiteral("No hay datos para mostrar por el momento"), Msg::OKOnly, QStringLiteral("Atención"));
    } else if (!protegido([&] { CargarGrafico(grilla, chtReport[pestana]); })) {
        chtReport[pestana]->setAwaitingCount(false);
    }
    emit countShown(pestana);
}

void frmEstadisticas::mostrarFallo(int pestana, const DbError &error)
{
    unsetCursor();
    chtReport[pestana]->setAwaitingCount(false);
    MostrarError(error);
    emit countShown(pestana);
}

void frmEstadisticas::CargarGrafico(const ChartGrid &grilla, StatisticsChart *grafico)
{
    grafico->setGrid(grilla);
    MostrarMarcadores(false, grafico);
    if (grilla.isEmpty())
        MsgBox(QStringLiteral("No hay datos para mostrar, es posible que necesite ingresar datos en el programa"),
               Msg::OKOnly, QStringLiteral("Atención"));
}

void frmEstadisticas::MostrarMarcadores(bool mostrar, StatisticsChart *grafico)
{
    grafico->setMarkersVisible(mostrar);
}

void frmEstadisticas::optTipo_Click(int index)
{
    if (index < 0 || index >= int(optTipo.size()))
        return;
    // An option acts on the chart of its own tab, the one shown when it is clicked.
    protegido([this, index] { chtReport[index / 4]->setChartType(kOpciones[index % 4].tipo); });
}

void frmEstadisticas::cmdCopiar_Click()
{
    protegido([this] {
        const int pestana = sstSuperUsuario->currentIndex();
        QApplication::clipboard()->setImage(chtReport[pestana]->picture());
    });
}
