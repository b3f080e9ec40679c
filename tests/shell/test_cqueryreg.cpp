/*
 * Tests the registry class over its INI store: each test points VARNOQUE_REGISTRY_DIR at a new
 * temporary folder in init and unsets it in cleanup, so no test sees another's writes. The tests
 * check stored types and their text forms, caseless names, the root taken from a path prefix or an
 * argument, machine settings found across XDG folder lists, error codes for writes that fail, and
 * which deletes are allowed. Store is called directly to write a value type the class does not
 * read, and to check whether keys exist.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/cqueryreg.h"

using namespace Reg;

namespace {
const QString kKey = QStringLiteral("Software\\Quolm Software\\Varnoque");
}

// The registry class over its INI store: every test gets its own empty registry folder.
class TestCQueryReg : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Tests that need another folder set this again before they construct their cQueryReg.
        qputenv("VARNOQUE_REGISTRY_DIR", QFile::encodeName(m_dir->path()));
    }
    void cleanup() { qunsetenv("VARNOQUE_REGISTRY_DIR"); }

    void valuesKeepTheirTypeAndTextForms()
    {
        cQueryReg reg;
        QCOMPARE(reg.SetReg(kKey, "vacio", QString()), 0L);
        QCOMPARE(reg.GetReg(kKey, "vacio"), QVariant(QString())); // an empty text, not Empty
        QCOMPARE(reg.SetReg(kKey, "n", 255, HKEY_CURRENT_USER, REG_DWORD), 0L);
        // With the fourth argument true, a DWORD reads as eight hex digits and then its decimal
        // value: 255 gives 0x000000FF (255).
        QCOMPARE(reg.GetReg(kKey, "n", HKEY_CURRENT_USER, true).toString(), QStringLiteral("0x000000FF (255)"));
        reg.SetReg(kKey, "m", -1, HKEY_CURRENT_USER, REG_DWORD);
        // A DWORD written as -1 reads back as -1 through toInt.
        QCOMPARE(reg.GetReg(kKey, "m").toInt(), -1);

        // Other types, and missing keys or values, read as Empty; the typed readers give their defaults.
        Store::writeValue(HKEY_CURRENT_USER, kKey, "exp", Value{REG_EXPAND_SZ, QStringLiteral("%HOME%")});
        QVERIFY(!reg.GetReg(kKey, "exp").isValid());
        QVERIFY(!reg.GetReg(QStringLiteral("Software\\Nadie"), "x").isValid());
        // The string reader gives an empty text for the DWORD value "n", not "255".
        QCOMPARE(reg.GetRegString(kKey, "n"), QString());

        // A number that is no number, or a key not to be created, writes nothing and says so.
        QCOMPARE(reg.SetReg(kKey, "n", "abc", HKEY_CURRENT_USER, REG_DWORD), long(ERROR_INVALID_PARAMETER));
        // The refused write left the earlier 255 in place.
        QCOMPARE(reg.GetReg(kKey, "n").toInt(), 255);
        QCOMPARE(reg.SetReg("Software\\Nueva\\Sub", "v", "x", HKEY_CURRENT_USER, REG_SZ, false),
                 long(ERROR_FILE_NOT_FOUND));
        // With the create flag false, not even the parent key Software\Nueva is made.
        QVERIFY(!Store::keyExists(HKEY_CURRENT_USER, "Software\\Nueva"));
    }

    void namesAreCaselessAndAnyText()
    {
        cQueryReg reg;
        reg.SetReg(kKey, "db_path", "/a");
        reg.SetReg("software\\QUOLM SOFTWARE\\varnoque", "Db_Path", "/b");
        QStringList values;
        QVERIFY(reg.EnumValues(values, "HKCU\\" + kKey));
        // Both writes, differing only in case, land on one key and one value: the name keeps the
        // first spelling and the text is that of the second write.
        QCOMPARE(values, (QStringList{"", "db_path", "/b"}));
        // Separators, escapes and the default value are names like any other.
        const QStringList odd{"a/b", "c\\d", "@", "%25", "General", ""};
        for (const QString &name : odd)
            reg.SetReg(kKey + "\\rara/clave@", name, "v" + name);
        for (const QString &name : odd)
            QCOMPARE(reg.GetReg(kKey + "\\rara/clave@", name).toString(), "v" + name);
    }

    void rootsComeFromPrefixOrArgument()
    {
        cQueryReg reg;
        reg.SetReg("HKLM\\Software\\X", "v", "maquina", HKEY_CURRENT_USER);
        QCOMPARE(reg.GetReg("Software\\X", "v", HKEY_LOCAL_MACHINE).toString(), QStringLiteral("maquina"));
        // The HKLM prefix wins over the HKEY_CURRENT_USER argument, so nothing is written under
        // the user root.
        QVERIFY(!reg.GetReg("Software\\X", "v", HKEY_CURRENT_USER).isValid());
        QCOMPARE(reg.GetReg("HKEY_LOCAL_MACHINE\\Software\\X", "v").toString(), QStringLiteral("maquina"));

        // A prefix in lower case is part of the path.
        reg.SetReg("hklm\\Software\\X", "v", "usuario", HKEY_CURRENT_USER);
        QCOMPARE(reg.GetReg("hklm\\Software\\X", "v", HKEY_CURRENT_USER).toString(), QStringLiteral("usuario"));
    }

    void machineSettingsAreSharedBySessionsWithOtherFolderLists()
    {
        const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
        qunsetenv("VARNOQUE_REGISTRY_DIR");
        const QString sesion = m_dir->filePath("sesion"), general = m_dir->filePath("xdg");
        cQueryReg reg;
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(general));
        QCOMPARE(reg.SetReg(kKey, "db_path", "/datos/varnoquedb.mdb", HKEY_LOCAL_MACHINE), 0L);
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(sesion + ":" + general));
        // The value written with only the general folder listed is still found with the session
        // folder listed before it.
        QCOMPARE(reg.GetReg(kKey, "db_path", HKEY_LOCAL_MACHINE).toString(), QStringLiteral("/datos/varnoquedb.mdb"));
        // VARNOQUE_REGISTRY_DIR stays unset until cleanup unsets it again.
        qputenv("XDG_CONFIG_DIRS", saved);
    }

    void aWriteThatCannotBeMadeIsAnErrorCode()
    {
        // A folder that cannot exist (its parent is a file), so no user can write there.
        QFile(m_dir->filePath("archivo")).open(QIODevice::WriteOnly);
        qputenv("VARNOQUE_REGISTRY_DIR", QFile::encodeName(m_dir->filePath("archivo/registro")));
        cQueryReg reg;
        // Only a nonzero result is required here, not a particular error code.
        QVERIFY(reg.SetReg(kKey, "db_backup", "", HKEY_LOCAL_MACHINE) != 0L);
        QVERIFY(!reg.GetReg(kKey, "db_backup", HKEY_LOCAL_MACHINE).isValid());
    }

    void deletesValuesAndTreesButNeverARoot()
    {
        cQueryReg reg;
        reg.SetReg(kKey, "a", "1");
        reg.SetReg(kKey, "b", "2");
        reg.SetReg(kKey + "\\Hijo\\Nieto", "c", "3");
        reg.SetReg("HKEY_CURRENT_USER", "raiz", "r");

        // Value names are caseless on delete, so "A" removes "a"; deleting it again reports
        // ERROR_FILE_NOT_FOUND.
        QCOMPARE(reg.DeleteKey(kKey, "A"), 0L);
        QVERIFY(!reg.GetReg(kKey, "a").isValid());
        QCOMPARE(reg.GetReg(kKey, "b").toString(), QStringLiteral("2"));
        QCOMPARE(reg.DeleteKey(kKey, "a"), long(ERROR_FILE_NOT_FOUND));

        // The single delete refuses a key that has subkeys; the tree delete takes all of it.
        cQueryReg::HKey h = 0;
        QCOMPARE(reg.OpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, h), 0L);
        // Hijo still has the subkey Nieto, so the single delete on an open handle is refused,
        // while DeleteKey below removes the whole tree.
        QCOMPARE(reg.DeleteKeyWin95(h, "Hijo"), long(ERROR_ACCESS_DENIED));
        QCOMPARE(reg.CloseKey(h), 0L);
        QCOMPARE(reg.DeleteKey(kKey + "\\Hijo"), 0L);
        QVERIFY(!Store::keyExists(HKEY_CURRENT_USER, kKey + "\\Hijo"));
        QVERIFY(Store::keyExists(HKEY_CURRENT_USER, kKey));

        // An empty path or a bare root name is refused, and neither the values under kKey nor the
        // value stored at the root itself are lost.
        QCOMPARE(reg.DeleteKey("", QString(), HKEY_CURRENT_USER), long(ERROR_INVALID_PARAMETER));
        QCOMPARE(reg.DeleteKey("HKEY_CURRENT_USER"), long(ERROR_INVALID_PARAMETER));
        QCOMPARE(reg.GetReg(kKey, "b").toString(), QStringLiteral("2"));
        QCOMPARE(reg.GetReg("", "raiz").toString(), QStringLiteral("r"));

        // Deleting Software takes every key beneath it, kKey included.
        QCOMPARE(reg.DeleteKey("Software"), 0L);
        QVERIFY(!Store::keyExists(HKEY_CURRENT_USER, kKey));
    }
};

QTEST_MAIN(TestCQueryReg)
#include "test_cqueryreg.moc"
