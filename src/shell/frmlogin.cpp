/*
 * Admits an employee by user name and password. Form_Load fills an editable combo with the login
 * names of employees. OK runs comprobarUsuario, which resolves the typed name against that list,
 * requeries the same DataControl for the matching EMPLEADOS row and compares the encoded password
 * with the stored one. Success records the session and accepts; a failure shows a message,
 * restores the full list through volverALista and selects the field to retype. Cancel, Escape and
 * the close box all go through cmdCancel_Click, leaving LoginSucceeded false.
 */
#include "shell/frmlogin.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/appinfo.h"
#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/employees.h"
#include "platform/protegido.h"
#include "platform/session.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "shell/controles.h"
#include "shell/usuario.h"

namespace {
// Used as the base of the window caption and as the title of every message box here.
const QString kTitulo = QStringLiteral("Login");

// The employees who can log in: nobody, and rows without a login, are not offered.
QString usuarios(const QString &orden = QString())
{
    return Employees::peopleSql(QStringLiteral(" AND USUARIO IS NOT NULL") + orden);
}
}

frmLogin::frmLogin(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(kTitulo);

    // One DataControl serves both the name list and the single-user lookup. Each lookup replaces
    // the list's query, so volverALista must put it back.
    adcUsuarios = new DataControl(this);
    adcUsuarios->setObjectName(QStringLiteral("adcUsuarios"));

    auto *lblLogin = new QLabel(QStringLiteral("&Login:"), this);
    lblLogin->setObjectName(QStringLiteral("lblLabels_0"));
    auto *lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblLabels_1"));

    dtcUsuarios = new DataCombo(this);
    dtcUsuarios->setObjectName(QStringLiteral("dtcUsuarios"));
    dtcUsuarios->allowTyping(); // the name may be typed as well as chosen
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // "*"
    lblLogin->setBuddy(dtcUsuarios);
    lblPassword->setBuddy(txtPassword);

    cmdOK = Controles::boton(QStringLiteral("cmdOK"), QStringLiteral("OK"), this, true);
    cmdCancel = Controles::boton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);

    auto *grid = new QGridLayout;
    grid->addWidget(lblLogin, 0, 0);
    grid->addWidget(dtcUsuarios, 0, 1);
    grid->addWidget(lblPassword, 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(Controles::filaALaDerecha({cmdOK, cmdCancel}));

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

    Form_Load();
}

void frmLogin::Form_Load()
{
    setWindowTitle(AppInfo::caption(kTitulo));
    Dialogs::fitTitle(*this);
    protegido([this] {
        adcUsuarios->setRecordSource(usuarios(SpanishOrder::orderBy(QStringLiteral("USUARIO"))));
        adcUsuarios->Refresh();
        dtcUsuarios->setRowSource(adcUsuarios, QStringLiteral("Usuario"), QStringLiteral("Usuario"));
        // No entry is chosen and the edit text is emptied, so the dialog opens with no user name
        // shown.
        dtcUsuarios->setCurrentIndex(-1);
        dtcUsuarios->setEditText(QString());
    });
}

QString frmLogin::usuarioElegido() const
{
    return dtcUsuarios->currentText();
}

void frmLogin::seleccionarTodo(QLineEdit *box)
{
    if (!box)
        return;
    box->setFocus();
    box->selectAll();
}

// Back to every employee, in the table's order, keeping what the user typed.
void frmLogin::volverALista()
{
    const QString typed = dtcUsuarios->currentText();
    adcUsuarios->setRecordSource(usuarios());
    adcUsuarios->Refresh();
    dtcUsuarios->refreshList();
    dtcUsuarios->setEditText(typed);
}

void frmLogin::cmdOK_Click()
{
    // The whole check runs inside protegido.
    protegido([this] { comprobarUsuario(); });
}

void frmLogin::comprobarUsuario()
{
    const QString usuario = usuarioElegido();
    // Blanks are ignored for matching: " ana " matches a list item "Ana", and the query then uses
    // "Ana", the stored spelling. Without a match the trimmed text is queried as it is.
    QString buscado = usuario.trimmed();
    // Names compare without regard to case; the list knows every stored spelling, accents included.
    for (int i = 0; i < dtcUsuarios->count(); ++i) {
        if (dtcUsuarios->itemText(i).trimmed().compare(buscado, Qt::CaseInsensitive) == 0) {
            buscado = dtcUsuarios->itemText(i);
            break;
        }
    }
    adcUsuarios->setRecordSource(
        QStringLiteral("SELECT * FROM EMPLEADOS WHERE USUARIO = ? COLLATE NOCASE ORDER BY EMPLEADOID"), {buscado});
    adcUsuarios->Refresh();

    Recordset &rs = adcUsuarios->recordset();
    if (rs.RecordCount() == 0) {
        MsgBox(QStringLiteral("Login incorrecto!"), Msg::OKOnly, kTitulo);
        volverALista();
        // After a wrong name the combo's text is selected, so typing replaces it.
        seleccionarTodo(dtcUsuarios->lineEdit());
        return;
    }
    // Uses the first row, the lowest EmpleadoId.
    rs.MoveFirst();
    const QVariant stored = rs.value(QStringLiteral("Clave"));
    // A NULL password column reads as an empty string, so it can compare equal to an empty
    // encoding.
    const QString guardada = stored.isNull() ? QString() : stored.toString();
    QString copia = txtPassword->text();
    // Taken before encoding, so an empty input is told apart from an encoding that came back
    // empty.
    const bool sinClave = copia.isEmpty();
    const QString codificada = EncriptarClave(copia);

    // A typed password that could not be encoded matches nothing, not even an empty stored one.
    if (guardada == codificada && (sinClave || !codificada.isEmpty())) {
        const long empleadoId = rs.value(QStringLiteral("EmpleadoId")).toLongLong();
        const long acceso = rs.value(QStringLiteral("Acceso")).toLongLong();
        // Set before accept() so LoginSucceeded is already true when exec() returns.
        m_loginSucceeded = true;
        // The session gets the name as typed, blanks and case included, not the matched list
        // spelling.
        Sesion::establecer(usuario, empleadoId, acceso);
        QDialog::accept();
        return;
    }
    MsgBox(QStringLiteral("Password incorrecta!"), Msg::OKOnly, kTitulo);
    volverALista();
    // After a wrong password the name stays and the password text is selected instead.
    seleccionarTodo(txtPassword);
}

void frmLogin::cmdCancel_Click()
{
    m_loginSucceeded = false;
    // Calls the base QDialog::reject explicitly; calling reject() here would re-enter the override
    // below and never return.
    QDialog::reject();
}

void frmLogin::reject()
{
    // Escape and the close box take the same path as Cancel.
    cmdCancel_Click();
}
