#include "support/testenv.h"

#include "listings/frmseltipoinm.h"
#include "platform/bound.h"
#include "platform/contracts/listingeditor.h"
#include "platform/windows.h"

#include <QtTest>

// The listing-type chooser opens the editor of the chosen type, or of the built-in type a type of the
// agency's own is like, and closes after every choice.
class TestChooser : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // Shows the chooser in a mode, chooses a type (none: 0) and presses "Aceptar".
    void choose(const QString &mode, int type)
    {
        ListingTypeChooser::open(mode);
        auto *chooser = Windows::findAs<frmSelTipoInm>();
        QVERIFY(chooser && chooser->isVisible());
        if (type)
            chooser->findChild<DataCombo *>(QStringLiteral("dtcTipoInm"))->setBoundText(type);
        chooser->cmdAceptar_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static ListingEditor *editor(const char *name) { return Windows::findAs<ListingEditor>(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec(QStringLiteral("INSERT INTO TIPOINM (TipoInmId, Descripcion, IgualQue) VALUES "
                                 "(7, 'Chacra', 6), (8, 'Barco', 9), (9, 'Casa de campo', 1)"));
        env->exec(QStringLiteral("INSERT INTO TERRENOS (Codigo, TipoInmId) VALUES ('T1', 6), ('T2', 7)"));
        env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId) VALUES ('C1', 1), ('C2', 9), ('C3', 9)"));
    }
    void cleanup() { Windows::unloadAll(); }
    void cleanupTestCase() { env.reset(); }

    void builtInAndAgencyTypesOpenTheirEditor()
    {
        choose(QStringLiteral("Mantenimiento"), 1);
        QVERIFY(!Windows::find(QStringLiteral("frmSelTipoInm")));
        QCOMPARE(editor("frmMantCasas")->tipoinm(), 1L);
        QCOMPARE(editor("frmMantCasas")->mainData()->RecordSource(), QStringLiteral("SELECT * FROM CASAS WHERE TIPOINMID=1"));

        choose(QStringLiteral("Mantenimiento"), 7); // like land: the land editor on this type's listings
        ListingEditor *terrenos = editor("frmMantTerrenos");
        QVERIFY(terrenos && terrenos->isVisible());
        QCOMPARE(terrenos->tipoinm(), 7L);
        QCOMPARE(terrenos->mainData()->RecordSource(), QStringLiteral("SELECT * FROM TERRENOS WHERE TIPOINMID=7"));
        QCOMPARE(terrenos->mainData()->recordset().RecordCount(), 1);

        choose(QStringLiteral("Mantenimiento"), 9); // the editor already open is re-targeted
        QCOMPARE(editor("frmMantCasas")->tipoinm(), 9L);
        QCOMPARE(editor("frmMantCasas")->mainData()->recordset().RecordCount(), 2);
    }

    void choicesThatOpenNothing()
    {
        choose(QStringLiteral("Mantenimiento"), 8); // like no built-in type
        choose(QStringLiteral("mantenimiento"), 1); // the mode is compared exactly
        choose(QStringLiteral("Reporte"), 3);      // only houses have a printed list here
        for (const char *name : {"frmMantCasas", "frmMantAptos", "frmMantTerrenos"})
            QVERIFY(!Windows::find(QLatin1String(name)));
        QVERIFY(env->dialogs().messages().isEmpty());

        ListingTypeChooser::open(QStringLiteral("Mantenimiento"));
        Windows::findAs<frmSelTipoInm>()->cmdAceptar_Click(); // nothing chosen: it stays for a choice
        QVERIFY(Windows::findAs<frmSelTipoInm>()->isVisible());
    }
};

VARNOQUE_TEST_MAIN(TestChooser)
#include "test_chooser.moc"
