/*
 * Drives every editor that ReferenceTables::all lists through its numbered buttons and bound
 * boxes, then checks the database, the window's data control and the recorded dialogs. Each test
 * starts with no windows loaded, a reset database, an empty dialog record and four ORIGENES rows.
 * Counts such as 4 and 5 below are that base of four plus whatever the test wrote. The buttons, as
 * the tests use them, are 0 Nuevo, 1 Editar, 2 Guardar, 3 Imprimir, 4 Buscar, 5 Actualizar
 * (re-read the list), 6 Cancelar and 7 Cerrar.
 */
#include <QtTest>

#include "editorhelpers.h"
#include "platform/datagrid.h"
#include "platform/placeholderwindow.h"
#include "platform/windows.h"
#include "reference/referencetable.h"
#include "reports/reportcatalog.h"
#include "support/testenv.h"

using namespace EditorHelpers;

class TestReferenceEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    static QWidget *open(const QString &name) { return Windows::show(name); }
    // Which of Nuevo, Editar, Guardar, Cancelar are enabled, as "1101".
    static QString states(QWidget *w)
    {
        QString s;
        // A window without a button gets '0' in that place. For example, "1100" means browsing
        // with Nuevo and Editar on, and "1010" means editing with Nuevo and Guardar on.
        for (int i : {0, 1, 2, 6})
            s += btn(w, i) && btn(w, i)->isEnabled() ? '1' : '0';
        return s;
    }
    // The default where, 1=1, counts the whole table; params bind the ? placeholders in where.
    long count(const QString &table, const QString &where = "1=1", const QVariantList &params = {})
    {
        return env->scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where, params).toLongLong();
    }
    // The result follows the current RecordSource, so it shows the window's sort order and any
    // search in force.
    static QStringList descriptions(QWidget *w)
    {
        QStringList out;
        Recordset &rs = datos(w)->recordset();
        for (int r = 0; r < rs.RecordCount(); ++r)
            out << rs.valueAt(r, rs.fieldIndex("Descripcion")).toString();
        return out;
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void init()
    {
        Windows::unloadAll();
        env->resetDatabase();
        env->dialogs().clear();
        for (const char *d : {"Montevideo", "Canelones", "Peñarol", "O'Higgins"})
            env->exec("INSERT INTO ORIGENES (Descripcion) VALUES (?)", {QString::fromUtf8(d)});
    }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    // Each window opens browsing its whole table, adds and cancels, and "Imprimir" shows its own list.
    void everyWindowOpensBrowsingAndPrintsItsList()
    {
        for (const ReferenceTable &t : ReferenceTables::all()) {
            QWidget *w = open(t.windowName);
            // The registry must build the class named by the table entry, not some generic editor.
            QCOMPARE(QString(w->metaObject()->className()), t.windowName);
            QVERIFY(w->windowTitle().startsWith(t.designCaption + " - "));
            const QString browsing = t.hasEditar ? "1100" : "1000"; // the currency window has no "Editar"
            QCOMPARE(states(w), browsing);
            QVERIFY(!box(w, 1)->isEnabled());
            // Editar and then Nuevo must end in the adding state, whether or not the table had a
            // row to edit.
            click(w, 1);
            click(w, 0);
            QCOMPARE(states(w), t.hasEditar ? QString("0111") : QString("0011"));
            click(w, 6); // some tables are empty: nothing to move to
            QCOMPARE(states(w), browsing);
            QCOMPARE(datos(w)->RecordSource(), "SELECT * FROM " + t.table + " ORDER BY DESCRIPCION ASC");
            // Imprimir must open the table's own report, a real window rather than a placeholder,
            // whose first detail field is the table's id column.
            click(w, 3);
            QWidget *report = Windows::find(t.report);
            QVERIFY2(report && !qobject_cast<PlaceholderWindow *>(report), qPrintable(t.report));
            QCOMPARE(ReportCatalog::find(t.report)->detail.elements.first().field, t.idColumn); // the table's list
        }
        QVERIFY(env->dialogs().messages().isEmpty());
        // The competitors' grid lists seven columns, with Telefono1 third.
        const auto columns = Windows::find("frmMantCompetencia")->findChild<DataGrid *>("dtgLista")->recordsetModel()->columns();
        QCOMPARE(columns.size(), 7);
        QCOMPARE(columns[2].field, QString("Telefono1"));
    }

    void addEditAndCancel()
    {
        QWidget *w = open("frmMantOrigenes");
        const QStringList before = descriptions(w);
        click(w, 0);
        QCOMPARE(states(w), QString("0111"));
        // While adding, the id box stays disabled and only the description can be typed.
        QVERIFY(box(w, 1)->isEnabled() && !box(w, 0)->isEnabled());
        click(w, 2); // no description: the message under the application title, nothing added
        QCOMPARE(env->dialogs().messages(), QStringList{"Debe ingresar la descripción del Orígen"});
        QCOMPARE(env->dialogs().calls.last().title, QString());
        QCOMPARE(descriptions(w), before);
        // A refused addition returns to browsing.
        QCOMPARE(states(w), QString("1100"));

        click(w, 0);
        type(w, 1, "Artigas");
        click(w, 2);
        // The id box shows the key the database assigned to the new row.
        QCOMPARE(box(w, 0)->text(), env->scalar("SELECT OrigenId FROM ORIGENES WHERE Descripcion='Artigas'").toString());

        // In description order the last row is Peñarol, so after this edit exactly one of
        // "Cambiado" and "Peñarol" must remain: the row was replaced, not added.
        datos(w)->MoveLast();
        click(w, 1);
        QCOMPARE(states(w), QString("1010"));
        type(w, 1, "Cambiado");
        click(w, 2);
        QCOMPARE(count("ORIGENES", "Descripcion IN ('Cambiado', 'Peñarol')"), 1L);

        // Cancelling drops what was typed, an addition or a change, and makes the first row current.
        click(w, 0);
        type(w, 1, "Descartado");
        click(w, 6);
        datos(w)->MoveLast();
        click(w, 1);
        type(w, 1, "Tampoco");
        click(w, 6);
        // Five rows: the four base rows plus Artigas.
        QCOMPARE(count("ORIGENES"), 5L);
        QCOMPARE(count("ORIGENES", "Descripcion IN ('Descartado', 'Tampoco')"), 0L);
        // The position is 1-based, so 1 is the first row.
        QCOMPARE(datos(w)->recordset().AbsolutePosition(), 1);
        QCOMPARE(states(w), QString("1100"));
    }

    // Nothing reaches the table without the description check: "Nuevo" while editing saves first, a
    // pending row survives the commands that re-read the list, and closing drops it.
    void onlyCheckedRowsAreWritten()
    {
        QWidget *w = open("frmMantOrigenes");
        const QString first = box(w, 1)->text();
        // Emptying the description and then pressing Nuevo must run the same check as Guardar,
        // leaving the first row as it was stored.
        click(w, 1);
        type(w, 1, "");
        click(w, 0);
        QCOMPARE(env->dialogs().messages(), QStringList{"Debe ingresar la descripción del Orígen"});
        QCOMPARE(count("ORIGENES", "Descripcion=?", {first}), 1L);

        click(w, 1);
        type(w, 1, "Editado");
        click(w, 0);
        QCOMPARE(count("ORIGENES", "Descripcion='Editado'"), 1L);
        QCOMPARE(states(w), QString("0111")); // now adding
        type(w, 1, "Sin guardar");
        env->dialogs().clear();
        // Of these three, Actualizar and Buscar each raise a message, and Imprimir still opens its
        // report; the unsaved text stays in its box.
        click(w, 5); // re-reading the list would drop the row: refused
        click(w, 4);
        click(w, 3); // the report opens all the same
        QCOMPARE(env->dialogs().messages().size(), 2);
        QCOMPARE(box(w, 1)->text(), QString("Sin guardar"));
        click(w, 7);
        // Deleting the closed window here lets the registry lookup see that it is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Windows::find("frmMantOrigenes"));
        // Four rows remain: "Editado" replaced a row and the pending one was dropped on close.
        QCOMPARE(count("ORIGENES"), 4L);
    }

    void search()
    {
        QWidget *w = open("frmMantOrigenes");
        DataControl *dc = datos(w);
        const QString all = dc->RecordSource();
        auto &dialogs = env->dialogs();

        // The cancelled prompt only serves to record its text and title.
        dialogs.cancelInput();
        click(w, 4);
        QCOMPARE(dialogs.calls.last().text, QString("Ingrese el texto a buscar:"));
        QCOMPARE(dialogs.calls.last().title, QString("Buscar"));
        dialogs.answerInput("");
        click(w, 4);
        QCOMPARE(dc->RecordSource(), all);

        // Blanks change the query but still match all four rows.
        dialogs.answerInput("   "); // blanks only: every row, in the table's order
        click(w, 4);
        QVERIFY(dc->RecordSource() != all);
        QCOMPARE(dc->recordset().RecordCount(), 4);

        // Matching trims the typed text and ignores letter case.
        dialogs.answerInput(" o'hig ");
        click(w, 4);
        QCOMPARE(descriptions(w), QStringList{"O'Higgins"});
        dialogs.answerInput("PEÑA");
        click(w, 4);
        QCOMPARE(descriptions(w), QStringList{"Peñarol"});
        dialogs.answerInput("nada de esto");
        click(w, 4);
        QCOMPARE(dc->recordset().RecordCount(), 0);
        // With no current row, Editar and Guardar change nothing.
        click(w, 1); // no current row: nothing to edit or save
        click(w, 2);
        QCOMPARE(states(w), QString("1100"));
        QCOMPARE(count("ORIGENES"), 4L);

        // Printing keeps the search; a row saved outside it leaves the list; "Actualizar" brings it back.
        dialogs.answerInput("monte");
        click(w, 4);
        click(w, 3);
        QCOMPARE(descriptions(w), QStringList{"Montevideo"});
        click(w, 1);
        type(w, 1, "Maldonado");
        // "Maldonado" no longer matches "monte", so the saved row leaves the filtered list;
        // Actualizar restores the full source, sorted, with Maldonado in Montevideo's place.
        click(w, 2);
        QCOMPARE(dc->recordset().RecordCount(), 0);
        click(w, 5);
        QCOMPARE(dc->RecordSource(), all);
        QCOMPARE(descriptions(w), (QStringList{"Canelones", "Maldonado", "O'Higgins", "Peñarol"}));
        QVERIFY(dialogs.messages().isEmpty());
    }

    void competitorsPhonesAndZonesDepartment()
    {
        QWidget *w = open("frmMantCompetencia");
        click(w, 0);
        type(w, 1, "Inmobiliaria Sur");
        // Box 6 is bound to Telefono1 and box 2 to Telefono5; the phone left untyped stays null.
        type(w, 6, "111");
        type(w, 2, "555");
        click(w, 2);
        QCOMPARE(env->scalar("SELECT Telefono1 || '/' || Telefono5 FROM COMPETENCIAS").toString(), QString("111/555"));
        QVERIFY(env->scalar("SELECT Telefono3 FROM COMPETENCIAS").isNull());

        // The department is inserted before the zones window opens, and the combo is enabled only
        // while a row is being entered.
        env->exec("INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (7, 'Rocha')");
        QWidget *z = open("frmMantZonas");
        auto *combo = z->findChild<DataCombo *>("dtcDepartamentos");
        QVERIFY(!combo->isEnabled());
        click(z, 0);
        QVERIFY(combo->isEnabled());
        type(z, 1, "La Paloma");
        combo->setCurrentIndex(combo->findText("Rocha"));
        click(z, 2);
        QVERIFY(!combo->isEnabled());
        QCOMPARE(env->scalar("SELECT DepartamentoId FROM ZONAS WHERE Descripcion='La Paloma'").toInt(), 7);
    }

    void igualQueTakesOneToSixOrNothing()
    {
        QWidget *w = open("frmMantTiposInmuebles");
        click(w, 0);
        type(w, 1, "Chacra");
        for (const char *bad : {"7", "0", "abc", "2,5"}) {
            type(w, 2, bad);
            click(w, 2);
            // Each bad value is refused without adding a row, and the window stays adding so the
            // value can be corrected.
            QCOMPARE(count("TIPOINM"), 6L);
            QCOMPARE(states(w), QString("0111"));
        }
        QCOMPARE(env->dialogs().messages().size(), 4);
        // Surrounding blanks are trimmed, so " 6 " is stored as 6.
        type(w, 2, " 6 ");
        click(w, 2);
        QCOMPARE(env->scalar("SELECT IgualQue FROM TIPOINM WHERE Descripcion='Chacra'").toInt(), 6);

        click(w, 0);
        type(w, 1, "Galpón");
        click(w, 2);
        // An empty "Igual que" is stored as null and raises no new message.
        QVERIFY(env->scalar("SELECT IgualQue FROM TIPOINM WHERE Descripcion='Galpón'").isNull());
        QCOMPARE(env->dialogs().messages().size(), 4);
    }
};

VARNOQUE_TEST_MAIN(TestReferenceEditor)
#include "test_referenceeditor.moc"
