#include "support/ui.h"

#include "platform/session.h"
#include "shell/frmlogin.h"
#include "shell/usuario.h"

class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

    void intentar(frmLogin &login, const QString &usuario, const QString &clave)
    {
        login.findChild<QComboBox *>("dtcUsuarios")->setEditText(usuario);
        login.findChild<QLineEdit *>("txtPassword")->setText(clave);
        QTest::mouseClick(login.findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<TestEnvironment>();
        env->exec("INSERT INTO EMPLEADOS (Usuario, Clave, Nombre, Acceso) VALUES ('sinclave', NULL, 'Sin Clave', 1),"
                  " ('Muñoz', 'cbd', 'José Muñoz', 2)");
    }
    void init()
    {
        env->dialogs().clear();
        Sesion::reiniciar();
    }
    void cleanupTestCase() { env.reset(); }

    void encodingRaisesEachAnsiCode()
    {
        QString clave = "abc";
        QCOMPARE(EncriptarClave(clave), QStringLiteral("bcd"));
        QCOMPARE(clave, QString());
        // Windows-1252 past ASCII: ñ (F1) -> ò (F2), DEL (7F) -> € (80), ™ (99) -> š (9A).
        QString ansi = QString::fromUtf8("ñ\x7F™");
        QCOMPARE(EncriptarClave(ansi), QString::fromUtf8("ò€š"));
        QVERIFY(env->dialogs().messages().isEmpty());

        // What has no successor, or no code at all, is reported once and gives "".
        for (const char *texto : {"aÿ", "a☃"}) {
            env->dialogs().clear();
            QString clave = QString::fromUtf8(texto);
            QCOMPARE(EncriptarClave(clave), QString());
            QCOMPARE(env->dialogs().messages().size(), 1);
        }
    }

    void namesAreFoundCaselessAndPasswordsExactly()
    {
        frmLogin login;
        // Who can log in, in Spanish order; nobody has no login and is not offered.
        auto *usuarios = login.findChild<QComboBox *>("dtcUsuarios");
        QCOMPARE(usuarios->count(), 3);
        QCOMPARE(usuarios->itemText(1), QString::fromUtf8("Muñoz"));
        intentar(login, "Nadie", "admin");
        intentar(login, "O'Brien\"; --", "admin");
        intentar(login, "Admin", "ADMIN");
        intentar(login, "Admin", "admi");
        QVERIFY(!login.LoginSucceeded());
        QCOMPARE(env->dialogs().messages(), (QStringList{"Login incorrecto!", "Login incorrecto!",
                                                          "Password incorrecta!", "Password incorrecta!"}));
        QCOMPARE(env->dialogs().calls.last().title, QStringLiteral("Login"));
        // What the user typed is still there, the password selected for the next attempt.
        QCOMPARE(login.usuarioElegido(), QStringLiteral("Admin"));
        QCOMPARE(login.findChild<QLineEdit *>("txtPassword")->selectedText(), QStringLiteral("admi"));

        // The name is looked up without blanks and case; the session keeps it as typed.
        env->dialogs().clear();
        intentar(login, "  admin ", "admin");
        QVERIFY(env->dialogs().messages().isEmpty() && login.LoginSucceeded());
        QCOMPARE(Sesion::UsuarioActual(), QStringLiteral("  admin "));
        QVERIFY(Sesion::EmpleadoIdActual() == 1 && Sesion::NivelAcceso() == 5);

        frmLogin otro;
        intentar(otro, QString::fromUtf8("MUÑOZ"), "bac");
        QVERIFY(otro.LoginSucceeded());
        QCOMPARE(Sesion::NivelAcceso(), 2L);

        // An empty stored password: neither a password nor one that cannot be encoded (whose encoding is
        // also "") lets him in.
        env->dialogs().clear();
        frmLogin sin;
        intentar(sin, "sinclave", "x");
        intentar(sin, "sinclave", QString::fromUtf8("ÿ"));
        QVERIFY(!sin.LoginSucceeded());
        QCOMPARE(env->dialogs().messages().size(), 3); // the second also says it cannot be encoded
        QCOMPARE(env->dialogs().lastMessage(), QStringLiteral("Password incorrecta!"));
        intentar(sin, "sinclave", "");
        QVERIFY(sin.LoginSucceeded());
    }

    void cancelEscapeAndCloseBoxLeaveItFalse()
    {
        const QList<std::function<void(frmLogin &)>> salidas = {
            [](frmLogin &l) { QTest::mouseClick(l.findChild<QPushButton *>("cmdCancel"), Qt::LeftButton); },
            [](frmLogin &l) { QTest::keyClick(&l, Qt::Key_Escape); },
            [](frmLogin &l) { l.close(); },
        };
        for (const auto &salir : salidas) {
            frmLogin login;
            login.show();
            intentar(login, "Admin", "x");
            login.findChild<QLineEdit *>("txtPassword")->setText("admin");
            salir(login);
            QVERIFY(!login.isVisible() && !login.LoginSucceeded());
        }
        QVERIFY(Sesion::UsuarioActual().isEmpty());
    }
};

QTEST_MAIN(TestLogin)
#include "test_login.moc"
