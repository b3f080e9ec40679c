#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include "platform/connection.h"
#include "platform/odbcdsn.h"
#include "platform/session.h"
#include "platform/sharedconnection.h"
#include "shell/cqueryreg.h"
#include "shell/frmlogin.h"
#include "shell/principal.h"
#include "shell/respaldo.h"
#include "shell/schema/schemasteps.h"
#include "shell/schemaupgrade.h"
#include "shell/startup.h"
#include "shell/usuario.h"
#include "support/ui.h"

using namespace Reg;

namespace {
QString leer(Key root, const QString &valor)
{
    return cQueryReg().GetReg(Principal::claveConfiguracion(), valor, root, true).toString();
}

void escribir(Key root, const QString &valor, const QString &texto)
{
    QCOMPARE(cQueryReg().SetReg(Principal::claveConfiguracion(), valor, texto, root), 0L);
}

bool valorExiste(Key root, const QString &valor)
{
    Value v;
    return Store::readValue(root, Principal::claveConfiguracion(), valor, v) == ERROR_SUCCESS;
}

void escribirArchivo(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QByteArray contenido(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Drives the login dialog as a user would, without a modal loop.
std::function<void(frmLogin &)> entrarComo(const QString &usuario, const QString &clave, bool *mostrado = nullptr)
{
    return [=](frmLogin &login) {
        if (mostrado)
            *mostrado = true;
        child<QComboBox>(&login, "dtcUsuarios")->setEditText(usuario);
        child<QLineEdit>(&login, "txtPassword")->setText(clave);
        child<QPushButton>(&login, "cmdOK")->click();
    };
}

SchemaStep paso(int version, const QString &nombre, const QString &sql, std::function<void(Connection &)> codigo = {})
{
    return {version, QStringLiteral("%1_%2").arg(version, 4, 10, QLatin1Char('0')).arg(nombre), sql, std::move(codigo)};
}

// `esperado` with "*" standing for any text (what the ODBC driver says).
bool coincide(const QString &texto, const QString &esperado)
{
    const QString patron = QRegularExpression::escape(esperado).replace("\\*", ".*");
    return QRegularExpression(QRegularExpression::anchoredPattern(patron), QRegularExpression::DotMatchesEverythingOption)
        .match(texto)
        .hasMatch();
}

// The whole program in a process of its own, as main() runs it: it logs in with the arguments (gives up
// at the login without them), says "Salir" once the main window is up, and prints the windows it saw and
// the messages it got.
namespace Programa {
bool enPrueba = false;
QStringList argumentos, ventanas;
ScriptedDialogs *dialogos = nullptr;

void salirCuandoEsperePorElUsuario()
{
    QTimer::singleShot(10, [] {
        if (QThread::currentThread()->loopLevel() == 0)
            return salirCuandoEsperePorElUsuario();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmPrincipal") && w->isVisible())
                child<QAction>(w, "mnuArchivoSalir")->trigger();
    });
}

class Usuario : public QObject {
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Show || !o->isWidgetType() || !static_cast<QWidget *>(o)->isWindow()
            || !o->objectName().startsWith(QLatin1String("frm")) || ventanas.contains(o->objectName()))
            return false;
        ventanas << o->objectName();
        if (auto *login = qobject_cast<frmLogin *>(o)) {
            QTimer::singleShot(0, login, [login] {
                if (argumentos.isEmpty())
                    return login->cmdCancel_Click();
                entrarComo(argumentos.value(0), argumentos.value(1))(*login);
            });
        } else if (o->objectName() == QLatin1String("frmPrincipal")) {
            salirCuandoEsperePorElUsuario();
        }
        return false;
    }
};

void alCrearLaAplicacion()
{
    if (!enPrueba)
        return;
    auto d = std::make_unique<ScriptedDialogs>();
    dialogos = d.get();
    Dialogs::install(std::move(d));
    qApp->installEventFilter(new Usuario);
}
Q_COREAPP_STARTUP_FUNCTION(alCrearLaAplicacion)

// Arguments: user, password and a file whose appearance starts the program ("listo" is said before).
int main(int argc, char *argv[])
{
    enPrueba = true;
    for (int i = 2; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (argumentos.size() > 2) {
        std::printf("listo\n");
        std::fflush(stdout);
        while (!QFile::exists(argumentos[2]))
            QThread::msleep(1);
    }
    const int codigo = Startup::run(argc, argv);
    for (const QString &v : ventanas)
        std::printf("ventana %s\n", qPrintable(v));
    for (const QString &m : dialogos->messages())
        std::printf("mensaje %s\n", qPrintable(m));
    return codigo;
}
} // namespace Programa

using Preparacion = std::function<void(Startup::Opciones &)>;
} // namespace
Q_DECLARE_METATYPE(Preparacion)

class TestStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    QString primeraCopia() const { return env->home() + "/Documents/Varnoque/varnoquedb.mdb"; }
    QString carpetaBase() const { return QFileInfo(env->databasePath()).absolutePath(); }
    // The start uses the test's own database file.
    void usarBaseDePrueba() { escribir(HKEY_CURRENT_USER, "db_path", env->databasePath()); }
    // The test's database file made again as the program's steps up to `version` leave it.
    void baseDeVersion(int version)
    {
        usarBaseDePrueba();
        escribirArchivo(env->databasePath(), QByteArray());
        Connection db;
        db.open("DSN=VARNOQUE");
        SchemaUpgrade(db).upgradeTo(version);
    }
    // A lock file left by a start on another computer, `minutos` ago (one cut short holds nothing).
    void bloqueoDeOtroEquipo(int minutos, const QByteArray &contenido = "4242\nVarnoque\notro-equipo\n")
    {
        QFile f(env->databasePath() + "-actualizacion");
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size() && f.flush());
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutos), QFileDevice::FileModificationTime));
    }
    Startup::Opciones opciones(std::function<void(frmLogin &)> login) { return {env->templatePath(), std::move(login)}; }

    // For the login: the shared connection open, with two more employees.
    void conectarConEmpleados()
    {
        Conexiones::AbrirConexion();
        Conexiones::Conexion().execute("INSERT INTO EMPLEADOS (Usuario, Clave, Nombre, Acceso) VALUES "
                                       "('sinclave', NULL, 'Sin Clave', 1), ('Muñoz', 'cbd', 'José Muñoz', 2)");
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(false); }
    void cleanup() { env.reset(); }

    void passwordsAreEncodedRaisingEachAnsiCode()
    {
        QString clave = "abc";
        QCOMPARE(EncriptarClave(clave), QStringLiteral("bcd"));
        QCOMPARE(clave, QString());
        // Windows-1252 past ASCII: ñ (F1) -> ò (F2), DEL (7F) -> € (80), ™ (99) -> š (9A).
        QString ansi = QString::fromUtf8("ñ\x7F™");
        QCOMPARE(EncriptarClave(ansi), QString::fromUtf8("ò€š"));
        // What has no successor, or no code at all, is reported once and gives ""; so is a text longer than the
        // 16-bit count of characters.
        const QString invalida = "Llamada a procedimiento o argumento no válidos";
        for (const auto &[texto, mensaje] : {std::pair{QString::fromUtf8("aÿ"), invalida}, {QString::fromUtf8("a☃"), invalida},
                                             {QString(32767, 'a'), QString()}, {QString(32768, 'a'), QString("Desbordamiento")}}) {
            env->dialogs().clear();
            QString clave = texto;
            QCOMPARE(EncriptarClave(clave), mensaje.isEmpty() ? QString(32767, 'b') : QString());
            QCOMPARE(env->dialogs().messages(), mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        }
    }

    void loginFindsNamesCaselessAndPasswordsExactly()
    {
        conectarConEmpleados();
        frmLogin login;
        // Who can log in, in Spanish order; nobody has no login and is not offered.
        auto *usuarios = child<QComboBox>(&login, "dtcUsuarios");
        QCOMPARE(usuarios->count(), 3);
        QCOMPARE(usuarios->itemText(1), QString::fromUtf8("Muñoz"));
        for (const auto &[usuario, clave] : {std::pair{"Nadie", "admin"}, {"O'Brien\"; --", "admin"}, {"Admin", "ADMIN"},
                                             {"Admin", "admi"}})
            entrarComo(usuario, clave)(login);
        QVERIFY(!login.LoginSucceeded());
        QCOMPARE(env->dialogs().messages(), (QStringList{"Login incorrecto!", "Login incorrecto!",
                                                          "Password incorrecta!", "Password incorrecta!"}));
        for (const DialogCall &call : env->dialogs().calls)
            QCOMPARE(call.title, QStringLiteral("Login"));
        // What the user typed is still there, the password selected for the next attempt.
        QCOMPARE(login.usuarioElegido(), QStringLiteral("Admin"));
        QCOMPARE(child<QLineEdit>(&login, "txtPassword")->selectedText(), QStringLiteral("admi"));

        // The name is looked up without blanks and case; the session keeps it as typed.
        env->dialogs().clear();
        entrarComo("  admin ", "admin")(login);
        QVERIFY(env->dialogs().messages().isEmpty() && login.LoginSucceeded());
        QCOMPARE(Sesion::UsuarioActual(), QStringLiteral("  admin "));
        QVERIFY(Sesion::EmpleadoIdActual() == 1 && Sesion::NivelAcceso() == 5);
        frmLogin otro;
        entrarComo(QString::fromUtf8("MUÑOZ"), "bac")(otro);
        QVERIFY(otro.LoginSucceeded() && Sesion::NivelAcceso() == 2);

        // An empty stored password: neither a password nor one that cannot be encoded (whose encoding is
        // also "") lets him in.
        env->dialogs().clear();
        frmLogin sin;
        entrarComo("sinclave", "x")(sin);
        entrarComo("sinclave", QString::fromUtf8("ÿ"))(sin);
        QVERIFY(!sin.LoginSucceeded());
        QCOMPARE(env->dialogs().messages(), (QStringList{"Password incorrecta!", "Llamada a procedimiento o argumento no "
                                                          "válidos", "Password incorrecta!"}));
        entrarComo("sinclave", "")(sin);
        QVERIFY(sin.LoginSucceeded());
    }

    void loginCancelEscapeAndCloseBoxLeaveItFalse()
    {
        conectarConEmpleados();
        for (const auto &salir : std::initializer_list<std::function<void(frmLogin &)>>{
                 [](frmLogin &l) { QTest::mouseClick(child<QPushButton>(&l, "cmdCancel"), Qt::LeftButton); },
                 [](frmLogin &l) { QTest::keyClick(&l, Qt::Key_Escape); }, [](frmLogin &l) { l.close(); }}) {
            frmLogin login;
            login.show();
            entrarComo("Admin", "x")(login);
            child<QLineEdit>(&login, "txtPassword")->setText("admin");
            salir(login);
            QVERIFY(!login.isVisible() && !login.LoginSucceeded());
        }
        QVERIFY(Sesion::UsuarioActual().isEmpty());
    }

    void backupReplacesTheDaysCopyOrSaysWhyNot()
    {
        QCOMPARE(Respaldo::nombreArchivo(QDate(2027, 9, 21)), QStringLiteral("varnoquedb21sep2027.mdb"));
        QTemporaryDir carpeta;
        const QString db = env->home() + "/db.mdb";
        const QDate dia(2026, 12, 6);
        escribirArchivo(db, "primera");
        QCOMPARE(Respaldo::copiar(db, carpeta.path(), dia), Respaldo::Resultado::Hecha);
        escribirArchivo(db, "segunda, más larga");
        Respaldo::CopiaDeSeguridad(db, carpeta.path(), dia);
        // One file for the day, the later copy, and nothing half-written beside it.
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"varnoquedb06dic2026.mdb"});
        QCOMPARE(contenido(carpeta.filePath("varnoquedb06dic2026.mdb")), QByteArray("segunda, más larga"));

        // Another holder of the database's write lock, as a program writing to it has.
        const int fd = ::open(QFile::encodeName(db).constData(), O_RDWR);
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_start = 0x40000000;
        fl.l_len = 1;
        QCOMPARE(::fcntl(fd, F_OFD_SETLK, &fl), 0);
        Respaldo::CopiaDeSeguridad(db, carpeta.path(), dia.addDays(1));
        ::close(fd);
        const QString noHay = carpeta.filePath("no-existe");
        Respaldo::CopiaDeSeguridad(db, noHay, dia);
        QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList{"varnoquedb06dic2026.mdb"});
        QCOMPARE(env->dialogs().messages(),
                 (QStringList{"La copia de seguridad no se realizó porque la base de datos está siendo utilizada por "
                              "otro usuario.",
                              "La copia de seguridad no se realizó en la carpeta:\n" + noHay + "\nLa carpeta no existe."}));
        for (const DialogCall &aviso : env->dialogs().calls)
            QCOMPARE(aviso.title, QStringLiteral("Copia de seguridad automática"));
    }

    // The program as main() runs it. Giving up at the login ends it without another window. Two computers
    // starting it at once on an older file: one copies and upgrades it while the other waits and then finds it
    // upgraded; both log in and end at "Salir" of the main window without a word.
    void theProgramRunsFromTheLoginToTheMainWindow()
    {
        const int ultima = int(SchemaSteps::all().size());
        baseDeVersion(ultima - 1);
        const QByteArray antes = contenido(env->databasePath());
        const auto termina = [](QProcess &programa) {
            const bool termino = programa.waitForFinished(60000);
            return QStringLiteral("%1 %2\n").arg(termino).arg(programa.exitCode())
                + QString::fromLocal8Bit(programa.readAllStandardOutput());
        };
        QCOMPARE(termina(*startOwnProcess({})), QStringLiteral("1 0\nventana frmLogin\n"));
        QVERIFY(!valorExiste(HKEY_CURRENT_USER, "ultimo_login"));

        const QString ya = env->home() + "/ya";
        std::unique_ptr<QProcess> equipos[2];
        for (auto &equipo : equipos) {
            // Each computer has data sources and settings of its own.
            const QString carpeta = env->home() + (&equipo == equipos ? "/equipo1" : "/equipo2");
            QVERIFY(QDir().mkpath(carpeta));
            qputenv("ODBCINI", QFile::encodeName(carpeta + "/odbc.ini"));
            qputenv("VARNOQUE_REGISTRY_DIR", QFile::encodeName(carpeta));
            usarBaseDePrueba();
            equipo = startOwnProcess({"Admin", "admin", ya});
            QVERIFY(equipo->waitForReadyRead(60000) && equipo->readLine() == "listo\n");
        }
        QFile(ya).open(QIODevice::WriteOnly);
        for (auto &equipo : equipos)
            QCOMPARE(termina(*equipo), QStringLiteral("1 0\nventana frmLogin\nventana frmPresentacion\nventana frmPrincipal\n"));
        QCOMPARE(leer(HKEY_CURRENT_USER, "ultimo_login"), QStringLiteral("Admin"));
        Connection db;
        db.open("DSN=VARNOQUE");
        QCOMPARE(db.scalar("PRAGMA user_version").toInt(), ultima);
        const QString copia = QStringLiteral("varnoquedb-esquema%1.mdb").arg(ultima - 1);
        QCOMPARE(QDir(carpetaBase()).entryList({"*-esquema*"}, QDir::Files), QStringList{copia});
        QCOMPARE(contenido(QDir(carpetaBase()).filePath(copia)), antes);
    }

    // A first run places the database (and the machine's empty settings) and shows the first-use note.
    // Without a stored path it is a first run again, but the file placed then is the user's: it stays.
    void aFirstRunPlacesTheDatabaseOnce()
    {
        QDir(env->home() + "/Documents").removeRecursively();
        QCOMPARE(Startup::Main(opciones(entrarComo("Admin", "admin"))), Startup::Resultado::EnMarcha);
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(OdbcDsn::databaseOf("VARNOQUE"), primeraCopia());
        QCOMPARE(leer(HKEY_CURRENT_USER, "db_path"), primeraCopia());
        for (const char *valor : {"db_backup", "logo_path", "empresa"})
            QVERIFY(valorExiste(HKEY_LOCAL_MACHINE, valor));
        QVERIFY(Windows::find("frmPrincipal") && Windows::find("frmTip") && !Windows::find("frmPresentacion"));

        Windows::unloadAll();
        Conexiones::CerrarConexion();
        cQueryReg().DeleteKey(Principal::claveConfiguracion(), "db_path", HKEY_CURRENT_USER);
        escribirArchivo(primeraCopia(), "datos del usuario");
        QVERIFY(Principal::CargarConfiguracion(env->templatePath()).PrimerUso);
        QCOMPARE(contenido(primeraCopia()), QByteArray("datos del usuario"));
    }

    // Each kind of file a start may meet, and what the user is told, word for word ("%DB%" is the database,
    // "%BASE%" its folder, "%HOME%" the home folder, "*" the driver's own words). A start that stops leaves
    // the file as it was; an upgrade, or one that failed, first copies it as it was under the name given.
    void eachKindOfFileAndWhatTheUserIsTold_data()
    {
        QTest::addColumn<Preparacion>("preparar");
        QTest::addColumn<QStringList>("mensajes");
        QTest::addColumn<QString>("copia");
        QTest::addColumn<Startup::Resultado>("resultado");
        const QString buscar = "\n\n¿Desea buscar la base de datos?";
        const auto enMarcha = Startup::Resultado::EnMarcha;
        const int anterior = int(SchemaSteps::all().size()) - 1;
        const QString copiaAnterior = QStringLiteral("varnoquedb-esquema%1.mdb").arg(anterior);
        auto responder = [this](std::initializer_list<int> respuestas) {
            for (int r : respuestas)
                env->dialogs().answerMessage(r);
        };
        // The file holds the first schema; the program brings two more steps, the last one as given.
        auto dosPasosMas = [this](const SchemaStep &ultimo) {
            return [this, ultimo](Startup::Opciones &o) {
                baseDeVersion(1);
                o.pasosEsquema = {SchemaSteps::all().first(), paso(2, "prueba", "CREATE TABLE PRUEBA (x INTEGER);"),
                                  ultimo};
            };
        };
        const auto bienDosPasosMas = dosPasosMas(paso(3, "otra", "CREATE TABLE OTRA (x INTEGER);"));
        auto fila = [](const char *nombre, Preparacion preparar, QStringList mensajes, QString copia = QString(),
                       Startup::Resultado resultado = Startup::Resultado::Fallo) {
            QTest::newRow(nombre) << preparar << mensajes << copia << resultado;
        };

        // A path only in the machine's branch is used, and kept in the user's.
        fila("en la rama de la máquina", [this](Startup::Opciones &) {
            escribir(HKEY_LOCAL_MACHINE, "db_path", env->databasePath());
        }, {}, QString(), enMarcha);
        fila("anterior", [this, anterior](Startup::Opciones &) { baseDeVersion(anterior); }, {}, "%BASE%/" + copiaAnterior,
             enMarcha);
        fila("anterior, con carpeta de respaldo", [this, anterior](Startup::Opciones &) {
            baseDeVersion(anterior);
            escribir(HKEY_CURRENT_USER, "db_backup", env->home());
        }, {}, "%HOME%/" + copiaAnterior, enMarcha);
        // Files made before the version was kept hold the first schema and carry no version.
        fila("sin versión", [this](Startup::Opciones &) {
            baseDeVersion(1);
            Connection db;
            db.open("DSN=VARNOQUE");
            db.execute("PRAGMA user_version = 0");
        }, {}, "%BASE%/varnoquedb-esquema1.mdb", enMarcha);
        fila("no existe", [this, responder](Startup::Opciones &) {
            escribir(HKEY_CURRENT_USER, "db_path", env->home() + "/otra/varnoquedb.mdb");
            responder({Msg::No});
        }, {"No se encuentra la base de datos:\n%HOME%/otra/varnoquedb.mdb" + buscar});
        fila("ajena", [this, responder](Startup::Opciones &) {
            escribirArchivo(env->home() + "/notas.mdb", "no soy una base de datos");
            escribir(HKEY_CURRENT_USER, "db_path", env->home() + "/notas.mdb");
            responder({Msg::No});
        }, {"No se pudo abrir la base de datos:\n%HOME%/notas.mdb\n*" + buscar});
        // A wrong file is refused and asked about again; the right one opens and is kept.
        fila("buscada", [this, responder](Startup::Opciones &) {
            escribirArchivo(env->home() + "/notas.mdb", "no soy una base de datos");
            escribir(HKEY_CURRENT_USER, "db_path", env->home() + "/movida/varnoquedb.mdb");
            responder({Msg::Yes, Msg::Yes});
            env->dialogs().answerOpenFile(env->home() + "/notas.mdb");
            env->dialogs().answerOpenFile(env->databasePath());
        }, {"No se encuentra la base de datos:\n%HOME%/movida/varnoquedb.mdb" + buscar,
            "No se pudo abrir la base de datos:\n%HOME%/notas.mdb\n*" + buscar}, QString(), enMarcha);
        fila("sin origen de datos", [this, responder](Startup::Opciones &) {
            usarBaseDePrueba();
            // The user's data-source file cannot be written (its folder is a file), nor read.
            escribirArchivo(env->home() + "/bloqueo", "x");
            qputenv("ODBCINI", QFile::encodeName(env->home() + "/bloqueo/odbc.ini"));
            responder({Msg::OK, Msg::No});
        }, {"DSN Creation Failed", "No se pudo abrir la base de datos:\n%DB%\n*" + buscar});
        fila("sin plantilla", [this](Startup::Opciones &o) { o.plantilla = env->home() + "/no-hay/varnoquedb.mdb"; },
             {"No se encuentra la base de datos inicial del programa:\n%HOME%/no-hay/varnoquedb.mdb"});
        fila("carpeta ocupada", [this](Startup::Opciones &) { escribirArchivo(env->home() + "/Documents/Varnoque", "x"); },
             {"No se pudo crear la carpeta:\n%HOME%/Documents/Varnoque"});
        fila("de un programa más nuevo", [this](Startup::Opciones &o) {
            baseDeVersion(1);
            Connection db;
            db.open("DSN=VARNOQUE");
            db.execute("PRAGMA user_version = 7");
            o.pasosEsquema = {SchemaSteps::all().first()};
        }, {"La base de datos\n%DB%\nes de una versión más reciente de Varnoque (esquema 7; este programa trabaja con "
            "el esquema 1) y no se abrió, para no dañarla.\nInstale la versión más reciente del programa."});
        // The step that fails comes after one that works: neither stays.
        fila("un paso falla", dosPasosMas(paso(3, "falla", "CREATE TABLE OTRA (x INTEGER);", [](Connection &) {
            throw std::runtime_error("sin espacio");
        })), {"No se pudo actualizar la base de datos\n%DB%\n\nEl paso 3 (0003_falla) falló.\nDetalle: sin espacio\n\nNo "
              "se cambió nada: la base de datos quedó como estaba, con el esquema 1. La copia hecha antes de actualizarla "
              "está en:\n%BASE%/varnoquedb-esquema1.mdb"}, "%BASE%/varnoquedb-esquema1.mdb");
        // With no copy there is no upgrade: a folder stands where each copy would go.
        fila("sin copia", [this, bienDosPasosMas](Startup::Opciones &o) {
            bienDosPasosMas(o);
            escribir(HKEY_CURRENT_USER, "db_backup", env->home());
            QVERIFY(QDir().mkpath(env->home() + "/varnoquedb-esquema1.mdb"));
            QVERIFY(QDir().mkpath(carpetaBase() + "/varnoquedb-esquema1.mdb"));
        }, {"No se actualizó la base de datos\n%DB%\nporque antes no se pudo hacer una copia de ella.\n\nEn la carpeta\n"
            "%HOME%\nNo se pudo escribir en la carpeta.\n\nEn la carpeta\n%BASE%\nNo se pudo escribir en la carpeta."});
        // Another computer upgrading the file: this start waits, and the user may give up; after 15 minutes
        // that computer went off mid-upgrade and its lock no longer counts.
        fila("otro equipo la actualiza", [this, bienDosPasosMas, responder](Startup::Opciones &o) {
            bienDosPasosMas(o);
            bloqueoDeOtroEquipo(14);
            responder({Msg::Cancel});
        }, {"Varnoque está actualizando la base de datos en el equipo otro-equipo:\n%DB%\n\nEste programa seguirá cuando "
            "termine: pulse Reintentar para esperar, o Cancelar para cerrarlo.\n\nSi ese equipo se apagó mientras la "
            "actualizaba, borre el archivo\n%DB%-actualizacion\ny vuelva a intentarlo."});
        fila("bloqueo a medio escribir", [this, bienDosPasosMas, responder](Startup::Opciones &o) {
            bienDosPasosMas(o);
            bloqueoDeOtroEquipo(0, QByteArray());
            responder({Msg::Cancel});
        }, {"Varnoque está actualizando la base de datos en otro equipo:\n%DB%\n\n*"});
        fila("bloqueo abandonado", [this, anterior](Startup::Opciones &) {
            baseDeVersion(anterior);
            bloqueoDeOtroEquipo(16);
        }, {}, "%BASE%/" + copiaAnterior, enMarcha);
    }
    void eachKindOfFileAndWhatTheUserIsTold()
    {
        QFETCH(Preparacion, preparar);
        QFETCH(QStringList, mensajes);
        QFETCH(QString, copia);
        QFETCH(Startup::Resultado, resultado);
        const auto lugar = [this](QString texto) {
            return texto.replace("%DB%", env->databasePath()).replace("%BASE%", carpetaBase()).replace("%HOME%", env->home());
        };
        bool loginMostrado = false;
        Startup::Opciones o = opciones(entrarComo("Admin", "admin", &loginMostrado));
        preparar(o);
        const QByteArray antes = contenido(env->databasePath());
        const QByteArray notas = contenido(env->home() + "/notas.mdb");

        QCOMPARE(Startup::Main(o), resultado);
        const QStringList dichos = env->dialogs().messages();
        QCOMPARE(dichos.size(), mensajes.size());
        for (int i = 0; i < dichos.size(); ++i)
            QVERIFY2(coincide(dichos[i], lugar(mensajes[i])), qPrintable(dichos[i]));
        QCOMPARE(loginMostrado, resultado != Startup::Resultado::Fallo);
        if (resultado == Startup::Resultado::Fallo) {
            QVERIFY(!Conexiones::conexionAbierta());
            QCOMPARE(contenido(env->databasePath()), antes);
        } else {
            QCOMPARE(Conexiones::Conexion().scalar("PRAGMA user_version").toInt(), o.pasosEsquema.size());
            QCOMPARE(leer(HKEY_CURRENT_USER, "db_path"), env->databasePath());
            QCOMPARE(Principal::configuracion().UbicacionBaseDatos, env->databasePath());
            QVERIFY(!Principal::configuracion().PrimerUso && !Windows::find("frmTip"));
            // The day's backup where the options dialog asked for one.
            const QString respaldo = Principal::configuracion().UbicacionRespaldo;
            QCOMPARE(QDir(respaldo).entryList({"varnoquedb[0-3][0-9][a-z][a-z][a-z]20[0-9][0-9].mdb"}).size(), respaldo.isEmpty() ? 0 : 1);
        }
        // A file the start could not use, or was told to look for and could not, stays as it was.
        QCOMPARE(contenido(env->home() + "/notas.mdb"), notas);
        QVERIFY(!QFile::exists(env->home() + "/otra") && !QFile::exists(env->home() + "/movida"));
        if (!copia.isEmpty())
            QCOMPARE(contenido(lugar(copia)), antes);
        QCOMPARE(QDir(carpetaBase()).entryList({"*-esquema*"}, QDir::Files),
                 copia.startsWith("%BASE%") ? QStringList{QFileInfo(copia).fileName()} : QStringList());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], kOwnProcessFlag) == 0)
        return Programa::main(argc, argv);
    QApplication app(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup.moc"
