#include <QDir>
#include <QFile>
#include <QLockFile>
#include <cerrno>
#include <cstring>
#include <optional>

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
        login.findChild<QComboBox *>("dtcUsuarios")->setEditText(usuario);
        login.findChild<QLineEdit *>("txtPassword")->setText(clave);
        login.cmdOK_Click();
    };
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    QString primeraCopia() const { return env->home() + "/Documents/Varnoque/varnoquedb.mdb"; }
    // The copy beside the database made before upgrading it from the program's own latest version.
    QString copiaJunto() const
    {
        return QFileInfo(env->databasePath()).dir().filePath(
            QStringLiteral("varnoquedb-esquema%1.mdb").arg(SchemaSteps::all().size()));
    }
    // The start uses the test's own database file, set to a schema version or with one more step.
    void usarBaseDePrueba(std::optional<int> version = std::nullopt)
    {
        escribir(HKEY_CURRENT_USER, "db_path", env->databasePath());
        if (version) {
            Connection db;
            db.open("DSN=VARNOQUE");
            db.execute(QStringLiteral("PRAGMA user_version = %1").arg(*version));
        }
    }
    static void agregarPaso(Startup::Opciones &o, const QString &sql)
    {
        const int version = int(o.pasosEsquema.size()) + 1;
        o.pasosEsquema << SchemaStep{version, QStringLiteral("%1_prueba").arg(version), sql, {}};
    }
    Startup::Opciones opciones(std::function<void(frmLogin &)> login)
    {
        Startup::Opciones o;
        o.plantilla = env->templatePath();
        o.mostrarLogin = std::move(login);
        return o;
    }

private slots:
    void init() { env = std::make_unique<TestEnvironment>(false); }
    void cleanup() { env.reset(); }

    void firstRunPlacesTheDatabaseOnce()
    {
        QDir(env->home() + "/Documents").removeRecursively();
        const Configuracion c = Principal::CargarConfiguracion(env->templatePath());
        QVERIFY(c.PrimerUso);
        QCOMPARE(c.UbicacionBaseDatos, primeraCopia());
        QCOMPARE(contenido(primeraCopia()), contenido(env->templatePath()));
        QCOMPARE(leer(HKEY_CURRENT_USER, "db_path"), primeraCopia());
        // The machine's branch gets its empty values.
        for (const char *valor : {"db_backup", "logo_path", "empresa"})
            QVERIFY(valorExiste(HKEY_LOCAL_MACHINE, valor));

        // Without a stored path it is a first run again, but the file there is the user's: it stays.
        cQueryReg().DeleteKey(Principal::claveConfiguracion(), "db_path", HKEY_CURRENT_USER);
        escribirArchivo(primeraCopia(), "datos del usuario");
        QVERIFY(Principal::CargarConfiguracion(env->templatePath()).PrimerUso);
        QCOMPARE(contenido(primeraCopia()), QByteArray("datos del usuario"));
    }

    void settingsComeFromTheUserBranchThenTheMachines()
    {
        escribir(HKEY_LOCAL_MACHINE, "db_path", env->databasePath());
        escribir(HKEY_CURRENT_USER, "db_backup", "/respaldo/usuario");
        escribir(HKEY_LOCAL_MACHINE, "db_backup", "/respaldo/maquina");
        escribir(HKEY_LOCAL_MACHINE, "logo_path", "/logo/maquina.png");
        const Configuracion c = Principal::CargarConfiguracion(env->templatePath());
        QVERIFY(!c.PrimerUso);
        QCOMPARE(c.UbicacionBaseDatos, env->databasePath());
        QCOMPARE(leer(HKEY_CURRENT_USER, "db_path"), env->databasePath()); // the user's branch keeps it now
        QCOMPARE(c.UbicacionRespaldo, QStringLiteral("/respaldo/usuario"));
        QCOMPARE(c.UbicacionLogo, QStringLiteral("/logo/maquina.png"));
        QCOMPARE(leer(HKEY_LOCAL_MACHINE, "db_backup"), QStringLiteral("/respaldo/maquina"));
    }

    void firstRunFailuresNameThePathAndStoreNothing()
    {
        auto fallo = [](const QString &plantilla) {
            try {
                Principal::CargarConfiguracion(plantilla);
            } catch (const StartupError &e) {
                return e.message();
            }
            return QStringLiteral("no error");
        };
        const QString sinPlantilla = env->home() + "/no-hay/varnoquedb.mdb";
        QVERIFY(fallo(sinPlantilla).contains(sinPlantilla));
        // A file where the folder should be.
        escribirArchivo(env->home() + "/Documents/Varnoque", "x");
        QVERIFY(fallo(env->templatePath()).contains(env->home() + "/Documents/Varnoque"));
        QVERIFY(!valorExiste(HKEY_CURRENT_USER, "db_path"));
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
        const QList<DialogCall> &avisos = env->dialogs().calls;
        QCOMPARE(avisos.size(), 2);
        QCOMPARE(avisos[0].text, QStringLiteral("La copia de seguridad no se realizó porque la base de datos está "
                                                "siendo utilizada por otro usuario."));
        QVERIFY(avisos[1].text.contains(noHay));
        QCOMPARE(avisos[1].title, QStringLiteral("Copia de seguridad automática"));
    }

    void startUpRunsToTheMainWindow()
    {
        QCOMPARE(Startup::Main(opciones(entrarComo("Admin", "admin"))), Startup::Resultado::EnMarcha);
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(OdbcDsn::databaseOf("VARNOQUE"), primeraCopia());
        QCOMPARE(Sesion::UsuarioActual(), QStringLiteral("Admin"));
        QCOMPARE(leer(HKEY_CURRENT_USER, "ultimo_login"), QStringLiteral("Admin"));
        QVERIFY(Windows::find("frmPrincipal") && Windows::find("frmTip") && !Windows::find("frmPresentacion"));

        // The next start is no first run, and makes the backup the options dialog asked for.
        Windows::unloadAll();
        Conexiones::CerrarConexion();
        QTemporaryDir respaldo;
        escribir(HKEY_CURRENT_USER, "db_backup", respaldo.path());
        const QString antes = Respaldo::nombreArchivo(QDate::currentDate());
        QCOMPARE(Startup::Main(opciones(entrarComo("admin", "admin"))), Startup::Resultado::EnMarcha);
        const QString despues = Respaldo::nombreArchivo(QDate::currentDate());
        QVERIFY(!Windows::find("frmTip") && Conexiones::conexionAbierta());
        const QStringList copias = QDir(respaldo.path()).entryList(QDir::Files);
        QVERIFY(copias == QStringList{antes} || copias == QStringList{despues});
    }

    void anOlderDatabaseIsUpgradedAfterACopyOfIt_data()
    {
        QTest::addColumn<bool>("conRespaldo");
        QTest::addColumn<bool>("sinVersion");
        QTest::newRow("copia junto a la base") << false << false;
        QTest::newRow("respaldo del día") << true << false;
        // Files made before the version was kept hold the first schema and carry no version.
        QTest::newRow("sin versión") << false << true;
    }
    void anOlderDatabaseIsUpgradedAfterACopyOfIt()
    {
        QFETCH(bool, conRespaldo);
        QFETCH(bool, sinVersion);
        usarBaseDePrueba();
        if (sinVersion) {
            escribirArchivo(env->databasePath(), QByteArray());
            Connection db;
            db.open("DSN=VARNOQUE");
            SchemaUpgrade(db, {SchemaSteps::all().first()}).upgradeTo(1);
            db.execute("PRAGMA user_version = 0");
        }
        QTemporaryDir respaldo;
        if (conRespaldo)
            escribir(HKEY_CURRENT_USER, "db_backup", respaldo.path());
        const QByteArray antes = contenido(env->databasePath());
        bool loginMostrado = false;
        Startup::Opciones o = opciones(entrarComo("Admin", "admin", &loginMostrado));
        agregarPaso(o, "CREATE TABLE PRUEBA (x INTEGER);");

        QCOMPARE(Startup::Main(o), Startup::Resultado::EnMarcha);
        QVERIFY(loginMostrado && env->dialogs().messages().isEmpty());
        QCOMPARE(Conexiones::Conexion().scalar("PRAGMA user_version").toInt(), o.pasosEsquema.size());
        // The copy of the file as it was is named after its version, so that the day's backup (of the upgraded
        // file, made now and again at any later start today) never replaces it.
        const QString nombre =
            QStringLiteral("varnoquedb-esquema%1.mdb").arg(sinVersion ? 1 : SchemaSteps::all().size());
        const QString junto = QFileInfo(env->databasePath()).dir().filePath(nombre);
        QCOMPARE(contenido(conRespaldo ? respaldo.filePath(nombre) : junto), antes);
        QCOMPARE(QFile::exists(junto), !conRespaldo);
        QStringList copias = QDir(respaldo.path()).entryList(QDir::Files);
        copias.sort();
        QStringList esperadas;
        if (conRespaldo)
            esperadas = QStringList{Respaldo::nombreArchivo(QDate::currentDate()), nombre};
        esperadas.sort();
        QCOMPARE(copias, esperadas);
    }

    void aDatabaseThatCannotBeUpgradedEndsTheStartUntouched_data()
    {
        QTest::addColumn<bool>("masNueva");
        QTest::newRow("de un programa más nuevo") << true;
        QTest::newRow("un paso falla") << false;
    }
    void aDatabaseThatCannotBeUpgradedEndsTheStartUntouched()
    {
        QFETCH(bool, masNueva);
        bool loginMostrado = false;
        Startup::Opciones o = opciones(entrarComo("Admin", "admin", &loginMostrado));
        if (masNueva) {
            usarBaseDePrueba(int(o.pasosEsquema.size()) + 1);
        } else {
            // The step that fails comes after one that works: neither stays.
            agregarPaso(o, "CREATE TABLE PRUEBA (x INTEGER);");
            agregarPaso(o, "CREATE TABLE OTRA (x INTEGER);\nINSERT INTO NO_EXISTE VALUES (1);");
        }
        usarBaseDePrueba();
        const QByteArray antes = contenido(env->databasePath());

        QCOMPARE(Startup::Main(o), Startup::Resultado::Fallo);
        QVERIFY(!loginMostrado);
        QVERIFY(!Conexiones::conexionAbierta());
        QCOMPARE(contenido(env->databasePath()), antes);
        const QStringList mensajes = env->dialogs().messages();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].contains(env->databasePath()));
        // A newer file is not even copied; a failed upgrade names the copy made before it.
        QCOMPARE(QFile::exists(copiaJunto()), !masNueva);
        if (!masNueva) {
            QVERIFY(mensajes[0].contains(copiaJunto()));
            QVERIFY(mensajes[0].contains(QStringLiteral("No se cambió nada")));
            QCOMPARE(contenido(copiaJunto()), antes);
        }
    }

    // With no copy there is no upgrade; the message names each folder tried, in Spanish.
    void anUpgradeWithoutACopyNamesTheFolders()
    {
        usarBaseDePrueba();
        QTemporaryDir respaldo;
        escribir(HKEY_CURRENT_USER, "db_backup", respaldo.path());
        // A folder stands where each copy would go.
        QVERIFY(QDir().mkpath(respaldo.filePath(QFileInfo(copiaJunto()).fileName())));
        QVERIFY(QDir().mkpath(copiaJunto()));
        Startup::Opciones o = opciones(entrarComo("Admin", "admin"));
        agregarPaso(o, "CREATE TABLE PRUEBA (x INTEGER);");
        const QByteArray antes = contenido(env->databasePath());

        QCOMPARE(Startup::Main(o), Startup::Resultado::Fallo);
        QCOMPARE(contenido(env->databasePath()), antes);
        const QString mensaje = env->dialogs().lastMessage();
        QVERIFY2(mensaje.contains(respaldo.path()) && mensaje.contains(QFileInfo(copiaJunto()).absolutePath())
                     && !mensaje.contains(QString::fromLocal8Bit(std::strerror(EISDIR))),
                 qPrintable(mensaje));
    }

    // While another start holds the database, this one does not read it; the user may give up waiting.
    void aStartWaitsForAnotherOnTheSameDatabase()
    {
        usarBaseDePrueba();
        QLockFile otro(env->databasePath() + "-actualizacion");
        QVERIFY(otro.tryLock());
        bool loginMostrado = false;
        Startup::Opciones o = opciones(entrarComo("Admin", "admin", &loginMostrado));
        agregarPaso(o, "CREATE TABLE PRUEBA (x INTEGER);");
        const QByteArray antes = contenido(env->databasePath());
        env->dialogs().answerMessage(Msg::Cancel);

        QCOMPARE(Startup::Main(o), Startup::Resultado::Fallo);
        QVERIFY(!loginMostrado && !Conexiones::conexionAbierta());
        QCOMPARE(contenido(env->databasePath()), antes);
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(env->dialogs().lastMessage().contains(otro.fileName()));
    }

    void cancelledLoginEndsQuietly()
    {
        const auto r = Startup::Main(opciones([](frmLogin &login) { login.cmdCancel_Click(); }));
        QCOMPARE(r, Startup::Resultado::LoginCancelado);
        QVERIFY(!Conexiones::conexionAbierta() && !valorExiste(HKEY_CURRENT_USER, "ultimo_login"));
        QVERIFY(!Windows::find("frmPresentacion") && !Windows::find("frmPrincipal"));
    }

    void failuresEndBeforeTheLoginAndNameTheDatabase_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<bool>("sinOrigenDeDatos");
        QTest::newRow("no existe") << "/otra/varnoquedb.mdb" << false;
        QTest::newRow("ajena") << "/notas.mdb" << false;
        QTest::newRow("origen de datos") << "" << true;
    }
    void failuresEndBeforeTheLoginAndNameTheDatabase()
    {
        QFETCH(QString, archivo);
        QFETCH(bool, sinOrigenDeDatos);
        escribirArchivo(env->home() + "/notas.mdb", "no soy una base de datos");
        const QString ruta = archivo.isEmpty() ? env->databasePath() : env->home() + archivo;
        escribir(HKEY_CURRENT_USER, "db_path", ruta);
        if (sinOrigenDeDatos) {
            // The user's data-source file cannot be written (its folder is a file), nor read.
            escribirArchivo(env->home() + "/bloqueo", "x");
            qputenv("ODBCINI", QFile::encodeName(env->home() + "/bloqueo/odbc.ini"));
        }
        bool loginMostrado = false;
        if (sinOrigenDeDatos)
            env->dialogs().answerMessage(Msg::OK);
        env->dialogs().answerMessage(Msg::No); // not looking for the file ends the start
        QCOMPARE(Startup::Main(opciones(entrarComo("Admin", "admin", &loginMostrado))), Startup::Resultado::Fallo);
        QVERIFY(!loginMostrado);
        QVERIFY(!Conexiones::conexionAbierta());
        QStringList mensajes = env->dialogs().messages();
        if (sinOrigenDeDatos) {
            QCOMPARE(mensajes.takeFirst(), QStringLiteral("DSN Creation Failed"));
            QCOMPARE(env->dialogs().calls[0].title, QString());
        }
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes[0].contains(ruta));
        QVERIFY(mensajes[0].endsWith(QStringLiteral("¿Desea buscar la base de datos?")));
        QVERIFY(!QFile::exists(env->home() + "/otra"));
        QCOMPARE(contenido(env->home() + "/notas.mdb"), QByteArray("no soy una base de datos"));
    }

    void aMissingDatabaseCanBeLookedForAndIsKept()
    {
        escribirArchivo(env->home() + "/notas.mdb", "no soy una base de datos");
        escribir(HKEY_CURRENT_USER, "db_path", env->home() + "/movida/varnoquedb.mdb");
        // A wrong file is refused and asked about again; the right one opens and is kept.
        env->dialogs().answerMessage(Msg::Yes);
        env->dialogs().answerOpenFile(env->home() + "/notas.mdb");
        env->dialogs().answerMessage(Msg::Yes);
        env->dialogs().answerOpenFile(env->databasePath());
        QCOMPARE(Startup::Main(opciones(entrarComo("Admin", "admin"))), Startup::Resultado::EnMarcha);
        QCOMPARE(env->dialogs().messages().size(), 2);
        QVERIFY(env->dialogs().messages()[1].contains(env->home() + "/notas.mdb"));
        QCOMPARE(leer(HKEY_CURRENT_USER, "db_path"), env->databasePath());
        QCOMPARE(Principal::configuracion().UbicacionBaseDatos, env->databasePath());
        QCOMPARE(contenido(env->home() + "/notas.mdb"), QByteArray("no soy una base de datos"));
        QVERIFY(!QFile::exists(env->home() + "/movida"));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
