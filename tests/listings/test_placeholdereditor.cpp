#include "support/testenv.h"

#include "platform/datacontrol.h"
#include "platform/windows.h"

#include <QPushButton>
#include <QtTest>

// Until the real listing editors exist, each editor name answers the hand-over of an opener.
class TestPlaceholderEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId) VALUES ('C1', 1), ('CB2', 2), ('C3', 1)"));
        env->exec(QStringLiteral("INSERT INTO LOCALES (Codigo, TipoInmId) VALUES ('L1', 5)"));
    }
    void cleanupTestCase() { env.reset(); }

    void takesTheHandOver_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("table");
        QTest::newRow("casas") << "frmMantCasas" << "adcCasas" << 1 << "CASAS";
        QTest::newRow("casas bhu") << "frmMantCasasBHU" << "adcCasas" << 2 << "CASAS";
        QTest::newRow("aptos") << "frmMantAptos" << "adcAptos" << 3 << "APTOS";
        QTest::newRow("aptos bhu") << "frmMantAptosBHU" << "adcAptos" << 4 << "APTOS";
        QTest::newRow("locales") << "frmMantLocales" << "adcLocales" << 5 << "LOCALES";
        QTest::newRow("terrenos") << "frmMantTerrenos" << "adcTerrenos" << 6 << "TERRENOS";
    }
    void takesTheHandOver()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, tipo);
        QFETCH(QString, table);
        QWidget *w = Windows::show(window);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->objectName(), window);
        QCOMPARE(Windows::show(window), w); // one instance
        w->setProperty("tipoinm", tipo);
        auto *dc = w->findChild<DataControl *>(control);
        QVERIFY(dc);
        dc->setRecordSource(QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2 AND CODIGO<>'C3'").arg(table).arg(tipo));
        dc->Refresh();
        const int handed = dc->recordset().RecordCount();
        QCOMPARE(handed, table == QLatin1String("APTOS") || table == QLatin1String("TERRENOS") ? 0 : 1);
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9})
            QVERIFY(w->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(i)));
        QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("cmdMenu_4")));
        w->findChild<QPushButton *>(QStringLiteral("cmdMenu_5"))->click(); // Actualizar: the whole type
        QCOMPARE(dc->recordset().RecordCount(), tipo == 1 ? 2 : handed);
        w->findChild<QPushButton *>(QStringLiteral("cmdMenu_9"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Windows::find(window));
    }
};

VARNOQUE_TEST_MAIN(TestPlaceholderEditor)
#include "test_placeholdereditor.moc"
