/*
 * Checks that a DataControl given ListingKeys::allocator() draws the InmuebleId of a new listing
 * row during Update and records which table used it in INMUEBLES. The first test saves rows into
 * CASAS, APTOS and CASAS in turn and expects consecutive ids from the one series. The second makes
 * a save fail through a trigger and expects no INMUEBLES row to be left behind, so the retry
 * stores exactly one row. Each test gets a fresh TestEnvironment from init, and cleanup drops it.
 */
#include <QtTest>

#include "listings/listingkeys.h"
#include "platform/conexiones.h"
#include "platform/datacontrol.h"
#include "platform/dberror.h"
#include "support/testenv.h"

// New listings take their InmuebleId from the series the four listing tables share, inside the save.
class ListingKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void housesAndApartmentsShareOneSeries()
    {
        QList<int> ids;
        // CASAS comes twice with APTOS between: with a series per table, the second CASAS row
        // could not get ids[0] + 2.
        for (const char *table : {"CASAS", "APTOS", "CASAS"}) {
            DataControl dc;
            dc.setKeyAllocator(ListingKeys::allocator());
            dc.setRecordSource(QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=1").arg(QLatin1String(table)));
            dc.Refresh();
            dc.AddNew();
            dc.setValue("Codigo", QStringLiteral("C1"));
            dc.setValue("TipoInmId", 1);
            dc.Update();
            const int id = dc.lastInsertedKey().toInt();
            QCOMPARE(dc.value("InmuebleId").toInt(), id);
            // Tabla||Usado joins the table name and the used flag, e.g. "APTOS1" on the second
            // pass.
            QCOMPARE(env->scalar("SELECT Tabla || Usado FROM INMUEBLES WHERE InmuebleId = ?", {id}).toString(),
                     QLatin1String(table) + QLatin1Char('1'));
            ids << id;
        }
        QCOMPARE(ids, (QList<int>{ids[0], ids[0] + 1, ids[0] + 2}));
    }

    // A save that fails after the id was drawn gives the id back: the retry stores one row.
    void aFailedSaveGivesItsIdBack()
    {
        env->exec("CREATE TRIGGER SinPrecio BEFORE INSERT ON APTOS WHEN NEW.Precio IS NULL "
                  "BEGIN SELECT RAISE(ABORT, 'falta el precio'); END");
        DataControl dc;
        dc.setKeyAllocator(ListingKeys::allocator());
        dc.setRecordSource("SELECT * FROM APTOS");
        dc.Refresh();
        dc.AddNew();
        dc.setValue("TipoInmId", 3);
        // The trigger aborts because Precio is still null.
        QVERIFY_THROWS_EXCEPTION(DbError, dc.Update());
        // Zero rows show that the id drawn for the failed save was given back.
        QCOMPARE(env->scalar("SELECT COUNT(*) FROM INMUEBLES").toInt(), 0);
        dc.setValue("Precio", "95.000");
        dc.Update();
        QCOMPARE(env->scalar("SELECT COUNT(*) FROM APTOS").toInt(), 1);
        QCOMPARE(env->scalar("SELECT COUNT(*) FROM INMUEBLES").toInt(), 1);
        // The text "95.000" was stored as 95000, so its dot counts as a thousands separator.
        QCOMPARE(env->scalar("SELECT Precio FROM APTOS").toDouble(), 95000.0);
    }

private:
    std::unique_ptr<TestEnvironment> env;
};

VARNOQUE_TEST_MAIN(ListingKeysTest)
#include "test_listingkeys.moc"
