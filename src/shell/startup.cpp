#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <optional>

#include "platform/appinfo.h"
#include "platform/dialogs.h"
#include "platform/odbcdsn.h"
#include "platform/sharedconnection.h"
#include "platform/tabframestyle.h"
#include "platform/translations.h"
#include "platform/windows.h"
#include "shell/cqueryreg.h"
#include "shell/frmlogin.h"
#include "shell/frmpresentacion.h"
#include "shell/frmprincipal.h"
#include "shell/frmtip.h"
#include "shell/principal.h"
#include "shell/programwindows.h"
#include "shell/respaldo.h"
#include "shell/startupupgrade.h"
#include "shell/startupupgradelock.h"

namespace {

// A wrong path must never reach the data source, which would then be opened on nothing.
void verificarBaseDatos(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists())
        throw StartupError(QStringLiteral("No se encuentra la base de datos:\n") + ruta);
    if (!info.isFile() || !info.isReadable())
        throw StartupError(QStringLiteral("No se puede abrir la base de datos:\n") + ruta);
}

void abrirConexion(const QString &ruta)
{
    try {
        Conexiones::AbrirConexion();
        // The file is read only on first use: make sure it is this program's database now, before the login.
        Conexiones::Conexion().scalar(QStringLiteral("SELECT COUNT(*) FROM EMPLEADOS"));
    } catch (const DbError &e) {
        if (Conexiones::conexionAbierta())
            Conexiones::CerrarConexion();
        throw StartupError(QStringLiteral("No se pudo abrir la base de datos:\n") + ruta + QLatin1Char('\n')
                           + e.description());
    }
}

// A database that can only be read is said once, after the login, rather than at the first save.
void avisarSiSoloLectura()
{
    const QString problema = Conexiones::Conexion().writeProblem();
    if (!problema.isEmpty())
        MsgBox(problema, Msg::Exclamation);
}

// Opens the database of the settings, with `bloqueo` taken on it first. When it cannot be opened the user
// may look for the file: one that opens becomes the database of this and the next starts. Only existing
// files are tried, so a wrong choice never creates an empty database. False when the user gave up.
bool abrirBaseDatos(Configuracion &config, std::optional<Principal::BloqueoDeActualizacion> &bloqueo)
{
    QString ruta = config.UbicacionBaseDatos;
    for (;;) {
        try {
            verificarBaseDatos(ruta);
            Startup::CrearDSN(Conexiones::origenDatos(), ruta);
            bloqueo.emplace(ruta);
            if (!bloqueo->tomar())
                return false;
            abrirConexion(ruta);
            break;
        } catch (const StartupError &e) {
            bloqueo.reset();
            if (MsgBox(e.message() + QStringLiteral("\n\n¿Desea buscar la base de datos?"),
                       Msg::YesNo | Msg::Exclamation)
                != Msg::Yes)
                return false;
            const QString elegida = Dialogs::get().openFile(
                QStringLiteral("Buscar la base de datos"),
                QStringLiteral("Base de datos (*.mdb)|*.mdb|Todos los archivos (*.*)|*.*"), QFileInfo(ruta).absolutePath());
            if (elegida.isEmpty())
                return false;
            ruta = elegida;
        }
    }
    if (ruta != config.UbicacionBaseDatos) {
        config.UbicacionBaseDatos = ruta;
        Principal::GuardarUbicacionBaseDatos(ruta);
        Principal::establecerConfiguracion(config);
    }
    return true;
}

void repintar(QWidget *w)
{
    if (w) {
        w->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
} // namespace

namespace Startup {

Opciones opcionesDelPrograma()
{
    Opciones o;
    o.plantilla = Principal::plantillaDelPrograma();
    o.mostrarLogin = [](frmLogin &login) { login.exec(); };
    return o;
}

void CrearDSN(const QString &nombreDSN, const QString &rutaBaseDatos)
{
    if (!OdbcDsn::registerUserDsn(nombreDSN, rutaBaseDatos))
        MsgBox(QStringLiteral("DSN Creation Failed"), Msg::OKOnly);
}

Resultado Main(const Opciones &opciones)
{
    Program::registerWindows();
    Configuracion config;
    try {
        QDir::setCurrent(QCoreApplication::applicationDirPath());
        config = Principal::CargarConfiguracion(opciones.plantilla);
        Principal::establecerConfiguracion(config);
        DatabaseErrors::setBackupFolder(config.UbicacionRespaldo);
        // Another start of the program waits while this one reads the file's version and upgrades it.
        std::optional<Principal::BloqueoDeActualizacion> bloqueo;
        if (!abrirBaseDatos(config, bloqueo))
            return Resultado::Fallo;
        Principal::ActualizarBaseDatos(config, opciones.pasosEsquema);
    } catch (const StartupError &e) {
        MsgBox(e.message(), Msg::Critical);
        return Resultado::Fallo;
    }

    bool admitido = false;
    QString usuario;
    {
        // The dialog goes before the connection closes: its data control still holds a statement on it.
        frmLogin login;
        if (opciones.mostrarLogin)
            opciones.mostrarLogin(login);
        admitido = login.LoginSucceeded();
        usuario = login.usuarioElegido();
    }
    if (!admitido) {
        Conexiones::CerrarConexion();
        return Resultado::LoginCancelado;
    }
    {
        cQueryReg reg;
        reg.SetReg(Principal::claveConfiguracion(), QStringLiteral("ultimo_login"), usuario,
                   Reg::HKEY_CURRENT_USER, Reg::REG_SZ, true);
    }

    QPointer<QWidget> splash = Windows::showAs<frmPresentacion>();
    repintar(splash);

    if (!config.UbicacionRespaldo.isEmpty()) {
        Conexiones::CerrarConexion();
        Respaldo::CopiaDeSeguridad(config.UbicacionBaseDatos, config.UbicacionRespaldo);
        try {
            abrirConexion(config.UbicacionBaseDatos);
        } catch (const StartupError &e) {
            Windows::unloadAs<frmPresentacion>();
            MsgBox(e.message(), Msg::Critical);
            return Resultado::Fallo;
        }
    }
    repintar(splash);

    Windows::showAs<frmPrincipal>();
    Windows::unloadAs<frmPresentacion>();
    avisarSiSoloLectura();
    if (config.PrimerUso)
        Windows::showAs<frmTip>();
    return Resultado::EnMarcha;
}

int run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnoque"));
    QApplication::setApplicationVersion(AppInfo::version());
    Translations::installSpanish();
    TabFrameStyle::install();
    // On every way out the windows and the connection go while the application is still there.
    const auto cierre = qScopeGuard([] {
        Windows::unloadAll();
        Conexiones::CerrarConexion();
    });

    // No window is up between the login and the main window; that is no reason to quit.
    app.setQuitOnLastWindowClosed(false);
    Resultado r = Resultado::Fallo;
    try {
        r = Main(opcionesDelPrograma());
    } catch (const DbError &e) {
        // A failure no step reported itself: say what it was rather than end without a word.
        MsgBox(e.description(), Msg::Critical);
    } catch (const std::exception &e) {
        MsgBox(QString::fromLocal8Bit(e.what()), Msg::Critical);
    }
    switch (r) {
    case Resultado::LoginCancelado:
        return 0;
    case Resultado::Fallo:
        return 1;
    case Resultado::EnMarcha:
        break;
    }
    app.setQuitOnLastWindowClosed(true);
    return app.exec();
}

} // namespace Startup
