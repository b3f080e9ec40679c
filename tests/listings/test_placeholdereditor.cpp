/*
 * Opens each of six listing editors by window name and checks the hand-over an opener makes: a
 * retarget with a type, a query and its parameters, then the per-kind data control holding the
 * handed rows. It also checks the nine menu buttons with cmdMenu_4 absent, "Actualizar" widening
 * to the whole type, and the close command removing the window. initTestCase seeds the rows once
 * for every kind.
 */
#include "support/testenv.h"

#include "platform/contracts/listingeditor.h"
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
        // C3 shares type 1 with C1, but the handed query excludes it. Type 1 therefore has one row
        // handed and two after "Actualizar".
        env->exec(QStringLiteral("INSERT INTO CASAS (Codigo, TipoInmId) VALUES ('C1', 1), ('CB2', 2), ('C3', 1)"));
        env->exec(QStringLiteral("INSERT INTO LOCALES (Codigo, TipoInmId) VALUES ('L1', 5)"));
    }
    void cleanupTestCase() { env.reset(); }

    void takesTheHandOver()
    {
        const struct {
            const char *window, *control;
            int tipo;
            const char *table;
        } kinds[] = {{"frmMantCasas", "adcCasas", 1, "CASAS"},       {"frmMantCasasBHU", "adcCasas", 2, "CASAS"},
                     {"frmMantAptos", "adcAptos", 3, "APTOS"},       {"frmMantAptosBHU", "adcAptos", 4, "APTOS"},
                     {"frmMantLocales", "adcLocales", 5, "LOCALES"}, {"frmMantTerrenos", "adcTerrenos", 6, "TERRENOS"}};
        for (const auto &kind : kinds) {
            const QString window = QString::fromLatin1(kind.window);
            const QString table = QString::fromLatin1(kind.table);
            QWidget *w = Windows::show(window);
            QVERIFY(w && w->isVisible());
            QCOMPARE(w->objectName(), window);
            // Showing the same name again gives back the same widget, not a second window.
            QCOMPARE(Windows::show(window), w); // one instance
            auto *editor = qobject_cast<ListingEditor *>(w);
            QVERIFY(editor);
            QVERIFY(editor->retarget(kind.tipo, QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=? AND CODIGO<>'C3'").arg(table),
                                     {kind.tipo}));
            QCOMPARE(editor->tipoinm(), long(kind.tipo));
            auto *dc = w->findChild<DataControl *>(QString::fromLatin1(kind.control));
            QVERIFY(dc);
            const int handed = dc->recordset().RecordCount();
            // Worked: type 1 gets C1, type 2 gets CB2 and type 5 gets L1, one row each. APTOS and
            // TERRENOS hold no rows, so they get 0.
            QCOMPARE(handed, table == QLatin1String("APTOS") || table == QLatin1String("TERRENOS") ? 0 : 1);
            for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9})
                QVERIFY(w->findChild<QPushButton *>(QStringLiteral("cmdMenu_%1").arg(i)));
            QVERIFY(!w->findChild<QPushButton *>(QStringLiteral("cmdMenu_4")));
            w->findChild<QPushButton *>(QStringLiteral("cmdMenu_5"))->click(); // Actualizar: the whole type
            // Only type 1 grows, by C3, since the other tables hold nothing outside the handed
            // filter.
            QCOMPARE(dc->recordset().RecordCount(), kind.tipo == 1 ? 2 : handed);
            w->findChild<QPushButton *>(QStringLiteral("cmdMenu_9"))->click();
            // The window goes by deferred deletion. Flushing those events before the check lets
            // find return null.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!Windows::find(window));
        }
    }
};

VARNOQUE_TEST_MAIN(TestPlaceholderEditor)
#include "test_placeholdereditor.moc"
