/*
 * Tests EditorWindow through a sample window built as the program's windows are. It has a
 * DataControl over ORIGENES, a text box bound to Descripcion that is open only while editing, a
 * grid locked while editing, numbered commands with handlers, and an access rule keyed by session
 * level. init gives each test a freshly shown window, and cleanup unloads every window. A
 * TestEnvironment created once supplies the database and the scripted dialogs; their recorded
 * messages and queued answers stand in for the user. Commands run through cmdMenu_Click by index,
 * which applies the window's refusals before any handler.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "platform/bound.h"
#include "platform/connection.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/editorwindow.h"
#include "platform/session.h"
#include "platform/windows.h"
#include "support/testenv.h"

// A window written as the program's windows are: a description of its controls and commands, and its
// own handlers.
class frmPruebaEditor : public EditorWindow {
    Q_OBJECT
public:
    // These indices are what cmdMenu_Click and the access rule receive. Indices 3, 4, 7 and 8 have
    // no command.
    enum { Nuevo = 0, Editar = 1, Guardar = 2, Actualizar = 5, Cancelar = 6, Cerrar = 9 };
    frmPruebaEditor() : EditorWindow(QStringLiteral("frmPruebaEditor"), QStringLiteral("Prueba"))
    {
        // The data control is set up first, because the box, the grid and setMainData all refer to
        // it.
        datos = new DataControl(this);
        datos->setRecordSource(QStringLiteral("SELECT * FROM ORIGENES"));
        setMainData(datos);
        caja = new BoundTextBox(this);
        caja->bind(datos, QStringLiteral("Descripcion"));
        lista = new DataGrid(this);
        lista->setDataSource(datos);
        // Fields added here open only while adding or editing. Controls passed to lockWhileEditing
        // are disabled during that time.
        editFields().add(caja);
        lockWhileEditing(lista);
        // Each entry is an index, a caption, an empty string, the handler and an optional effect.
        // Actualizar's Rereads effect makes the window refuse it while editing, with a message,
        // without running the handler.
        addCommands({{Nuevo, QStringLiteral("Nuevo"), QString(),
                      [this] {
                          // AddNew comes before beginAdding, so the new row exists when the fields
                          // open.
                          datos->AddNew();
                          beginAdding();
                      }},
                     {Editar, QStringLiteral("Editar"), QString(), [this] { beginEditing(); }},
                     {Cancelar, QStringLiteral("Cancelar"), QString(),
                      [this] {
                          // The input is discarded before editing ends, so the fields show the row
                          // as stored now; the conflict test relies on this.
                          discardInput();
                          endEditing();
                      }},
                     {Guardar, QStringLiteral("Guardar"), QString(),
                      [this] {
                          // If Update throws, endEditing is skipped, so the window stays in
                          // editing with the input kept, as the failing-save test expects.
                          datos->Update();
                          endEditing();
                      }},
                     {Actualizar, QStringLiteral("Actualizar"), QString(), [this] { ++releidas; }, Effect::Rereads},
                     {Cerrar, QStringLiteral("Cerrar"), QString(), [this] { close(); }}});
        // Cerrar is always left unchanged. At level 1 only Actualizar is turned on and the rest
        // off. At other levels Nuevo is on only with a row, and the rest is left unchanged.
        setAccessRule([](long nivel, int index) {
            if (index == Cerrar)
                return Rule::Unchanged;
            if (nivel == 1)
                return index == Actualizar ? Rule::On : Rule::Off;
            return index == Nuevo ? Rule::OnIfRow : Rule::Unchanged;
        });
        // Starts in the idle state, with fields closed and the grid open, before the first read.
        endEditing();
        datos->Refresh();
    }
    using EditorWindow::applyAccessRule;
    DataControl *datos;
    BoundTextBox *caja;
    DataGrid *lista;
    // Counts how many times the Actualizar handler runs, so the test can tell a refused command
    // from a run one.
    int releidas = 0;
};

class TestEditorWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    // QPointer becomes null when close or unloadAll destroys the window.
    QPointer<frmPruebaEditor> w;

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        // The window type must be registered before showAs can create it.
        Windows::registerWindow<frmPruebaEditor>();
    }
    void init()
    {
        // Clears earlier recorded messages and answers, so each test sees only its own.
        env->dialogs().clear();
        w = Windows::showAs<frmPruebaEditor>();
    }
    void cleanup() { Windows::unloadAll(); }
    void cleanupTestCase() { env.reset(); }

    void statesOpenFieldsAndLockLists()
    {
        // In the idle state the field is disabled and the list enabled.
        QVERIFY(!w->caja->isEnabled() && w->lista->isEnabled());
        w->cmdMenu_Click(frmPruebaEditor::Nuevo);
        QCOMPARE(w->state(), EditorWindow::State::Adding);
        QVERIFY(w->caja->isEnabled() && !w->lista->isEnabled());
        // Reading the list again would drop the row: refused with a message, the handler never runs.
        w->cmdMenu_Click(frmPruebaEditor::Actualizar);
        QCOMPARE(w->releidas, 0);
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Guarde o cancele los cambios antes de continuar."));
        // Index 4 has no command. The click must do nothing and must not fail.
        w->cmdMenu_Click(4); // no such command
        QTest::keyClicks(w->caja, "Nuevo origen");
        w->cmdMenu_Click(frmPruebaEditor::Guardar);
        QVERIFY(!w->isEditing() && w->lista->isEnabled());
        // The saved row is counted through the environment's own query, so it was really written.
        QCOMPARE(env->scalar(QStringLiteral("SELECT COUNT(*) FROM ORIGENES WHERE Descripcion='Nuevo origen'")).toInt(), 1);
        w->cmdMenu_Click(frmPruebaEditor::Actualizar);
        QCOMPARE(w->releidas, 1);
    }

    void aFailingCommandIsReportedAndTheWindowStaysUsable()
    {
        w->cmdMenu_Click(frmPruebaEditor::Nuevo);
        // A non-numeric key makes Update fail.
        w->datos->setValue(QStringLiteral("OrigenId"), QStringLiteral("no es un número"));
        w->cmdMenu_Click(frmPruebaEditor::Guardar);
        // The failure is reported in exactly one message.
        QCOMPARE(env->dialogs().messages().size(), 1);
        QVERIFY(w->isEditing() && w->caja->isEnabled()); // the input is still there to correct
        // The row is still being added, so the user can correct it and save again.
        QCOMPARE(w->datos->editMode(), DataControl::adEditAdd);
    }

    // Another user changed the row: the save is refused, the input kept, and "Cancelar" shows the row as
    // it is stored now.
    void anotherUsersChangeIsNotOverwritten()
    {
        env->exec(QStringLiteral("DELETE FROM ORIGENES"));
        env->exec(QStringLiteral("INSERT INTO ORIGENES (Descripcion) VALUES ('Diario')"));
        w->datos->Refresh();
        w->cmdMenu_Click(frmPruebaEditor::Editar);
        w->caja->clear();
        QTest::keyClicks(w->caja, "Mio");
        // A second, separate connection acts as the other user.
        Connection otro;
        otro.open(QStringLiteral("DSN=VARNOQUE"));
        otro.execute(QStringLiteral("UPDATE ORIGENES SET Descripcion='Del otro' WHERE Descripcion='Diario'"));
        w->cmdMenu_Click(frmPruebaEditor::Guardar);
        // The save is refused with the conflict message, and the typed input stays in the box.
        QVERIFY(env->dialogs().lastMessage().startsWith(QStringLiteral("Otro usuario modificó este registro")));
        QCOMPARE(w->caja->text(), QStringLiteral("Mio"));
        w->cmdMenu_Click(frmPruebaEditor::Cancelar);
        // Cancel shows the other user's stored value.
        QCOMPARE(w->caja->text(), QStringLiteral("Del otro"));
        env->exec(QStringLiteral("DELETE FROM ORIGENES"));
    }

    void closingAsksBeforeDroppingInput()
    {
        w->cmdMenu_Click(frmPruebaEditor::Nuevo);
        QTest::keyClicks(w->caja, "a medias");
        // The queued No declines discarding, so close returns false and the input stays.
        env->dialogs().answerMessage(Msg::No);
        QVERIFY(!w->close());
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Atención"));
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Hay cambios sin guardar. ¿Desea descartarlos?"));
        QCOMPARE(w->caja->text(), QStringLiteral("a medias"));
        env->dialogs().answerMessage(Msg::Yes);
        // With Yes the window closes and the half-typed row is never written.
        QVERIFY(w->close());
        QCOMPARE(env->scalar(QStringLiteral("SELECT COUNT(*) FROM ORIGENES WHERE Descripcion='a medias'")).toInt(), 0);
        // Nothing pending: no question.
        w = Windows::showAs<frmPruebaEditor>();
        env->dialogs().clear();
        QVERIFY(w->close());
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    void accessRuleSetsTheCommands()
    {
        // Under this session the rule turns Actualizar on and Nuevo and Guardar off, and leaves
        // Cerrar unchanged.
        Sesion::establecer(QStringLiteral("uno"), 1, 1);
        w->applyAccessRule(true);
        QVERIFY(!w->commandEnabled(frmPruebaEditor::Nuevo) && w->commandEnabled(frmPruebaEditor::Actualizar));
        QVERIFY(!w->commandEnabled(frmPruebaEditor::Guardar) && w->commandEnabled(frmPruebaEditor::Cerrar));
        Sesion::establecer(QStringLiteral("tres"), 1, 3);
        // Level 3 with false: Nuevo stays off, since the rule turns it on only with a row.
        w->applyAccessRule(false);
        QVERIFY(!w->commandEnabled(frmPruebaEditor::Nuevo)); // on only with a row
        w->applyAccessRule(true);
        QVERIFY(w->commandEnabled(frmPruebaEditor::Nuevo) && w->commandEnabled(frmPruebaEditor::Actualizar));
        // Resets the session so later tests are unaffected.
        Sesion::reiniciar();
    }
};

QTEST_MAIN(TestEditorWindow)
#include "test_editorwindow.moc"
