#include <QtTest>

#include "platform/bound.h"
#include "platform/conexiones.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "support/testenv.h"

// Two employees on the same client, each through a connection of their own: neither overwrites or
// deletes what the other saved after they read it.
class ConcurrentEditsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec("INSERT INTO CLIENTES (Apellido, Nombre, Cedula, FechaIngreso) VALUES ('Pérez', 'Ana', '1', "
                  "'2020-05-06'), ('Suárez', 'Luis', '2', '2021-01-02')");
        other.open("DSN=VARNOQUE;usr=admin;pwd=mirabel;");
        theirs.setConnection(&other);
        for (DataControl *dc : {&mine, &theirs}) {
            dc->setRecordSource("SELECT * FROM CLIENTES ORDER BY Apellido");
            dc->Refresh();
        }
        nombre.bind(&mine, "Nombre");
    }
    void cleanup()
    {
        nombre.unbind();
        other.close();
        env.reset();
    }

    void aChangeOverAnotherUsersChangeIsRefused()
    {
        theirs.setValue("Nombre", QStringLiteral("Beatriz"));
        theirs.Update();
        nombre.setText("Carla");
        expectConflict([&] { mine.Update(); }, "Otro usuario modificó este registro");
        QCOMPARE(stored("Nombre"), QStringLiteral("Beatriz"));
        QCOMPARE(nombre.text(), QStringLiteral("Carla")); // the typed input stays
        QVERIFY(mine.hasPendingChanges());
        QVERIFY(!Conexiones::Conexion().inTransaction());

        // Read again: the other user's name shows, and a new change is stored over it.
        mine.Resync();
        QCOMPARE(nombre.text(), QStringLiteral("Beatriz"));
        QVERIFY(!mine.hasPendingChanges());
        nombre.setText("Carla");
        mine.Update();
        QCOMPARE(stored("Nombre"), QStringLiteral("Carla"));

        // Columns the other user did not change are written all the same.
        theirs.setValue("Cedula", QStringLiteral("99"));
        theirs.Update();
        QCOMPARE(stored("Cedula"), QStringLiteral("99"));
        QCOMPARE(stored("Nombre"), QStringLiteral("Carla"));
    }

    void aDeleteOfAChangedOrDeletedRowIsRefused()
    {
        theirs.setValue("Cedula", QStringLiteral("99"));
        theirs.Update();
        expectConflict([&] { mine.Delete(); }, "Otro usuario modificó este registro");
        QCOMPARE(env->scalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 2);
        QCOMPARE(mine.recordset().RecordCount(), 2);

        theirs.Delete();
        nombre.setText("Carla");
        expectConflict([&] { mine.Update(); }, "Otro usuario eliminó este registro");
        expectConflict([&] { mine.Delete(); }, "ya había eliminado");
        QCOMPARE(env->scalar("SELECT COUNT(*) FROM CLIENTES").toInt(), 1);
        // Read again, the deleted row leaves the list.
        mine.Resync();
        QCOMPARE(mine.recordset().RecordCount(), 1);
        QCOMPARE(mine.value("Apellido").toString(), QStringLiteral("Suárez"));
    }

    // Rows found by the values they were read with (no key in the query) are checked the same way.
    void rowsWithoutKeyAreCheckedToo()
    {
        DataControl sinClave;
        sinClave.setRecordSource("SELECT Apellido, Nombre, FechaIngreso FROM CLIENTES WHERE Apellido = 'Pérez' "
                                 "UNION ALL SELECT Apellido, Nombre, FechaIngreso FROM CLIENTES WHERE 0");
        sinClave.Refresh();
        theirs.setValue("Nombre", QStringLiteral("Beatriz"));
        theirs.Update();
        sinClave.setValue("Apellido", QStringLiteral("Paz"));
        QVERIFY_THROWS_EXCEPTION(DbError, sinClave.Update());
        QCOMPARE(stored("Apellido"), QStringLiteral("Pérez"));
    }

private:
    QString stored(const char *column)
    {
        return env->scalar(QStringLiteral("SELECT %1 FROM CLIENTES WHERE Apellido IN ('Pérez', 'Paz')")
                               .arg(QLatin1String(column)))
            .toString();
    }

    void expectConflict(const std::function<void()> &write, const char *says)
    {
        try {
            write();
            QFAIL("the write must be refused");
        } catch (const DbError &e) {
            QCOMPARE(e.number(), long(DbError::RowConflict));
            QVERIFY2(e.description().contains(QString::fromUtf8(says)), qPrintable(e.description()));
        }
    }

    std::unique_ptr<TestEnvironment> env;
    Connection other;
    DataControl mine, theirs;
    BoundTextBox nombre;
};

VARNOQUE_TEST_MAIN(ConcurrentEditsTest)
#include "test_concurrentedits.moc"
