/*
 * Drives the employee window through its numbered buttons and bound boxes and then reads the
 * EMPLEADOS table through scalar queries on the test environment. Each test starts with no windows
 * loaded, a reset database and an empty record of dialogs, so the row and message counts below are
 * measured from a known start. addEmployee is the shared path: it opens the window, presses button
 * 0, types the login, the password when one is given and a name, then presses button 2. The window
 * is left in whatever state that save produced.
 */
#include <QtTest>

#include "editorhelpers.h"
#include "platform/windows.h"
#include "support/testenv.h"

using namespace EditorHelpers;

class TestEmpleados : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    // A null result means no password was stored for that login.
    QVariant clave(const QString &usuario) { return env->scalar("SELECT Clave FROM EMPLEADOS WHERE Usuario=?", {usuario}); }
    long employees() { return env->scalar("SELECT COUNT(*) FROM EMPLEADOS").toLongLong(); }
    // Makes the employee with this login the current row.
    static void select(QWidget *w, const QString &usuario)
    {
        // MoveFirst comes first so that the search for the login starts from the same row every
        // time; the row Find lands on is then handed to moveTo.
        DataControl *dc = datos(w);
        dc->MoveFirst();
        QVERIFY(dc->recordset().Find("Usuario = '" + usuario + "'"));
        dc->moveTo(dc->recordset().currentRow());
    }
    QWidget *addEmployee(const QString &usuario, const QString &password)
    {
        QWidget *w = Windows::show("frmMantEmpleados");
        click(w, 0);
        type(w, 0, usuario);
        // An empty password leaves its box untouched, so nothing is stored for it; the sinclave
        // case checks this.
        if (!password.isEmpty())
            type(w, 1, password);
        type(w, 2, "Nombre de " + usuario);
        click(w, 2);
        return w;
    }

private slots:
    void initTestCase() { env = std::make_unique<TestEnvironment>(); }
    void init()
    {
        Windows::unloadAll();
        env->resetDatabase();
        env->dialogs().clear();
    }
    void cleanupTestCase()
    {
        Windows::unloadAll();
        env.reset();
    }

    void passwordIsEncodedOnceAndKept()
    {
        QWidget *w = Windows::show("frmMantEmpleados");
        auto *combo = w->findChild<DataCombo *>("dtcAccesos");
        QVERIFY(!combo->isEnabled());
        QCOMPARE(combo->itemText(0), QString("1 - Consulta"));
        QCOMPARE(box(w, 1)->echoMode(), QLineEdit::Password);
        // While browsing, only buttons 2 (save) and 4 are off.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(btn(w, i)->isEnabled(), i != 2 && i != 4);

        addEmployee("maria", "secreta");
        // The stored value is not the typed text.
        QCOMPARE(clave("maria").toString(), QString("tfdsfub"));

        // Editing the name and level only leaves the stored password as it was.
        select(w, "maria");
        click(w, 1);
        type(w, 2, "María Pérez");
        combo->setCurrentIndex(combo->findText("3 - Supervisor"));
        click(w, 2);
        // The value is the same as after the first save, so an edit that does not retype the
        // password does not encode it a second time.
        QCOMPARE(clave("maria").toString(), QString("tfdsfub"));
        QCOMPARE(env->scalar("SELECT Acceso FROM EMPLEADOS WHERE Usuario='maria'").toInt(), 3);

        // A new password typed while editing is encoded once.
        select(w, "maria");
        click(w, 1);
        type(w, 1, "nueva");
        click(w, 2);
        QCOMPARE(clave("maria").toString(), QString("ovfwb"));

        addEmployee("sinclave", QString());
        QVERIFY(clave("sinclave").isNull());
        // None of these steps may raise a message.
        QVERIFY(env->dialogs().messages().isEmpty());
    }

    void refusals()
    {
        const long before = employees();
        QWidget *w = addEmployee("", "x");
        // An empty login is refused with a message that has no title of its own.
        QCOMPARE(env->dialogs().lastMessage(), QString("Debe ingresar el Login del usuario"));
        QCOMPARE(env->dialogs().calls.last().title, QString());
        QCOMPARE(employees(), before);

        // The same login in another letter case would never reach the second employee.
        env->dialogs().clear();
        // An "Admin" row already exists, as the last block shows, so "ADMIN" differs from it only
        // in letter case.
        addEmployee("ADMIN", "otra");
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(employees(), before);
        QCOMPARE(box(w, 0)->text(), QString("ADMIN")); // still there to be corrected
        // Button 4, which is off while browsing, drops the refused row.
        click(w, 4);

        // A character without a successor in the code page would store an empty password.
        env->dialogs().clear();
        addEmployee("pedro", QString::fromUtf8("clavÿ"));
        QCOMPARE(env->dialogs().messages().size(), 1);
        QCOMPARE(employees(), before);
        // The refused row is still being entered, so only the password has to be retyped before
        // saving again.
        type(w, 1, "clave");
        click(w, 2);
        QCOMPARE(clave("pedro").toString(), QString("dmbwf"));

        // An employee keeps his own login when edited.
        env->dialogs().clear();
        select(w, "Admin");
        click(w, 1);
        type(w, 0, "admin");
        click(w, 2);
        // Changing only the case of one's own login raises no message, and the stored password is
        // kept.
        QVERIFY(env->dialogs().messages().isEmpty());
        QCOMPARE(clave("admin").toString(), QString("benjo"));
    }
};

VARNOQUE_TEST_MAIN(TestEmpleados)
#include "test_empleados.moc"
