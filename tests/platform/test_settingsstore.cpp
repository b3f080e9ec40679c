// The settings store: a file per registry root in the user's (or the machine's) configuration folder,
// values that keep their type, and what another instance of the program finds after a save.
#include <QProcess>
#include <QSettings>
#include <QtTest>

#include "shell/registrystore.h"
#include "support/testenv.h"

using namespace Reg;

namespace {
const QString kKey = QStringLiteral("Software\\Quolm Software\\Varnoque");

// Another instance of the program: prints the result, the type and the text of a value as it reads it.
int readAsAnotherInstance(const QStringList &arguments)
{
    Value v;
    const long result = Store::readValue(HKEY_CURRENT_USER, arguments.value(0), arguments.value(1), v);
    QTextStream(stdout) << result << '|' << v.type << '|' << v.data.toString();
    return 0;
}

QString readElsewhere(const QString &key, const QString &name)
{
    const auto other = startOwnProcess({key, name});
    other->waitForFinished();
    return QString::fromUtf8(other->readAllStandardOutput());
}
}

class TestSettingsStore : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(false); }
    void cleanup() { env.reset(); }

    void valuesKeepTheirTypeForTheNextInstance()
    {
        const QString path = QString::fromUtf8("/home/ana/Mis Documentos/Año 1/varnoquedb.mdb");
        const QList<Value> written = {{REG_SZ, path}, {REG_DWORD, QVariant::fromValue<quint32>(0xFFFFFFFF)},
                                      {REG_BINARY, QByteArray("\x01\x0a\xff\x00", 4)}, {REG_EXPAND_SZ, QStringLiteral("%HOME%")}};
        const QStringList names{"db_path", "n", "bytes", ""};
        QCOMPARE(Store::createKey(HKEY_CURRENT_USER, kKey), long(ERROR_SUCCESS));
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(Store::writeValue(HKEY_CURRENT_USER, kKey, names[i], written[i]), long(ERROR_SUCCESS));
        QCOMPARE(Store::fileFor(HKEY_CURRENT_USER),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Varnoque/HKEY_CURRENT_USER.ini"));
        for (int i = 0; i < names.size(); ++i) {
            Value v;
            QCOMPARE(Store::readValue(HKEY_CURRENT_USER, kKey.toUpper(), names[i].toUpper(), v), long(ERROR_SUCCESS));
            QCOMPARE(v.type, written[i].type);
            QCOMPARE(v.bytes(), written[i].bytes());
        }
        QCOMPARE(written[1].bytes(), QByteArray("\xff\xff\xff\xff", 4));

        // Another instance reads what this one saved, and a change saved later.
        QCOMPARE(readElsewhere(kKey, "db_path"), QStringLiteral("0|1|") + path);
        Store::writeValue(HKEY_CURRENT_USER, kKey, "Db_Path", {REG_SZ, QStringLiteral("/otra/varnoquedb.mdb")});
        QCOMPARE(readElsewhere(kKey, "db_path"), QStringLiteral("0|1|/otra/varnoquedb.mdb"));
        QCOMPARE(Store::valueNames(HKEY_CURRENT_USER, kKey), (QStringList{"", "bytes", "db_path", "n"}));

        // A "/" in a value's name is part of the name, not a key below.
        QCOMPARE(Store::writeValue(HKEY_CURRENT_USER, kKey, "Ancho/Alto", {REG_SZ, QStringLiteral("800/600")}), long(ERROR_SUCCESS));
        Value size;
        QCOMPARE(Store::readValue(HKEY_CURRENT_USER, kKey, "ancho/alto", size), long(ERROR_SUCCESS));
        QCOMPARE(size.data.toString(), QStringLiteral("800/600"));
        QVERIFY(!Store::keyExists(HKEY_CURRENT_USER, kKey + QStringLiteral("\\Ancho")));
    }

    // A key or value that is not there reads as missing and is never made up by a read or a write.
    void missingKeysAndValues()
    {
        Value v{REG_SZ, QStringLiteral("viejo")};
        QCOMPARE(Store::readValue(HKEY_CURRENT_USER, kKey, "db_path", v), long(ERROR_FILE_NOT_FOUND));
        QCOMPARE(v.type, long(REG_NONE));
        QCOMPARE(Store::writeValue(HKEY_CURRENT_USER, kKey, "db_path", {REG_SZ, QString()}), long(ERROR_FILE_NOT_FOUND));
        QVERIFY(!Store::keyExists(HKEY_CURRENT_USER, kKey));
        QCOMPARE(readElsewhere(kKey, "db_path"), QStringLiteral("2|0|"));

        // The machine's file as an administrator writes it by hand: an entry the store never writes reads
        // as missing, and the key stays when its last value goes.
        {
            QSettings byHand(Store::fileFor(HKEY_LOCAL_MACHINE), QSettings::IniFormat);
            byHand.setValue("Software/Quolm Software/Varnoque/empresa", "sz:Inmobiliaria Sur");
            byHand.setValue("Software/Quolm Software/Varnoque/logo_path", "dword:zz");
        }
        QCOMPARE(Store::readValue(HKEY_LOCAL_MACHINE, kKey, "Empresa", v), long(ERROR_SUCCESS));
        QCOMPARE(v.data.toString(), QStringLiteral("Inmobiliaria Sur"));
        QCOMPARE(Store::readValue(HKEY_LOCAL_MACHINE, kKey, "logo_path", v), long(ERROR_FILE_NOT_FOUND));
        for (const char *name : {"logo_path", "empresa"})
            QCOMPARE(Store::deleteValue(HKEY_LOCAL_MACHINE, kKey, name), long(ERROR_SUCCESS));
        QCOMPARE(Store::deleteValue(HKEY_LOCAL_MACHINE, kKey, "empresa"), long(ERROR_FILE_NOT_FOUND));
        QVERIFY(Store::keyExists(HKEY_LOCAL_MACHINE, kKey));
        QVERIFY(Store::valueNames(HKEY_LOCAL_MACHINE, kKey).isEmpty());

        // A key with keys below it goes only when its whole tree is asked for.
        const QString below = kKey + QStringLiteral("\\Ventanas");
        QCOMPARE(Store::createKey(HKEY_CURRENT_USER, below), long(ERROR_SUCCESS));
        QCOMPARE(Store::deleteKey(HKEY_CURRENT_USER, kKey, false), long(ERROR_ACCESS_DENIED));
        QVERIFY(Store::keyExists(HKEY_CURRENT_USER, below));
        QCOMPARE(Store::deleteKey(HKEY_CURRENT_USER, kKey, true), long(ERROR_SUCCESS));
        QVERIFY(!Store::keyExists(HKEY_CURRENT_USER, kKey) && !Store::keyExists(HKEY_CURRENT_USER, below));

        // Only the registry's roots have a file.
        QVERIFY(Store::fileFor(HKEY_PERFORMANCE_DATA).isEmpty());
        QCOMPARE(Store::readValue(HKEY_PERFORMANCE_DATA, kKey, "db_path", v), long(ERROR_INVALID_HANDLE));
        QCOMPARE(Store::createKey(0, kKey), long(ERROR_INVALID_HANDLE));
    }
};

VARNOQUE_TEST_MAIN_WITH_PROCESS(TestSettingsStore, readAsAnotherInstance)
#include "test_settingsstore.moc"
