/*
 * Edits four settings kept in the user's registry branch: the database file, an optional backup
 * folder, a logo file and a company name. Form_Load reads them through a fresh cQueryReg into the
 * boxes and sizes the boxes to the longest path; it runs from the constructor and again on each
 * showing. The browse buttons fill a box from a file or folder picker and leave it alone when the
 * picker returns nothing. OK checks the database path, writes the values back through guardar,
 * reports a failed write and closes. A key filter makes Enter move focus like Tab.
 */
#include "shell/frmopciones.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs.h"
#include "platform/windows.h"
#include "shell/carpetas.h"
#include "shell/controles.h"
#include "shell/cqueryreg.h"
#include "shell/principal.h"



namespace {
// Title and opening sentence shared by both database path messages in cmdOK_Click.
const QString kVerifique = QStringLiteral("Verifique");
const QString kRutaIncorrecta = QStringLiteral("La ubicación de la base de datos no es correcta.");

QPushButton *botonExaminar(const QString &name, QWidget *parent)
{
    auto *b = Controles::boton(name, QStringLiteral("..."), parent);
    // A fixed 32-pixel width keeps the "..." buttons narrow beside their stretching boxes.
    b->setFixedWidth(32);
    return b;
}

QLineEdit *caja(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
} // namespace

frmOpciones::frmOpciones(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOpciones"));
    setWindowTitle(QStringLiteral("Opciones"));

    auto *lbl0 = new QLabel(QStringLiteral("Ubicación de la base de datos:"), this);
    lbl0->setObjectName(QStringLiteral("lblLabels_0"));
    txtUbicacion = caja(QStringLiteral("txtUbicacion"), this);
    cmdExaminar = botonExaminar(QStringLiteral("cmdExaminar"), this);
    chkRespaldoAutomatico = new QCheckBox(QStringLiteral("Realizar siempre una copia de seguridad al inicio"), this);
    chkRespaldoAutomatico->setObjectName(QStringLiteral("chkRespaldoAutomatico"));
    txtUbicacionRespaldo = caja(QStringLiteral("txtUbicacionRespaldo"), this);
    cmdExaminarRespaldo = botonExaminar(QStringLiteral("cmdExaminarRespaldo"), this);
    // Both start disabled; chkRespaldoAutomatico_Click enables them when the box is ticked.
    txtUbicacionRespaldo->setEnabled(false);
    cmdExaminarRespaldo->setEnabled(false);
    auto *lbl1 = new QLabel(QStringLiteral("Ubicación del logo:"), this);
    lbl1->setObjectName(QStringLiteral("lblLabels_1"));
    txtUbicacionLogo = caja(QStringLiteral("txtUbicacionLogo"), this);
    cmdExaminarLogo = botonExaminar(QStringLiteral("cmdExaminarLogo"), this);
    auto *lbl2 = new QLabel(QStringLiteral("Nombre de la empresa:"), this);
    lbl2->setObjectName(QStringLiteral("lblLabels_2"));
    txtNombreEmpresa = caja(QStringLiteral("txtNombreEmpresa"), this);
    cmdOK = Controles::boton(QStringLiteral("cmdOK"), QStringLiteral("Aceptar"), this);
    cmdCancel = Controles::boton(QStringLiteral("cmdCancel"), QStringLiteral("Cancelar"), this);

    auto *grid = new QGridLayout;
    // Labels, the checkbox and the company box span both columns; each path box sits in column 0
    // with its browse button in column 1.
    grid->addWidget(lbl0, 0, 0, 1, 2);
    grid->addWidget(txtUbicacion, 1, 0);
    grid->addWidget(cmdExaminar, 1, 1);
    grid->addWidget(chkRespaldoAutomatico, 2, 0, 1, 2);
    grid->addWidget(txtUbicacionRespaldo, 3, 0);
    grid->addWidget(cmdExaminarRespaldo, 3, 1);
    grid->addWidget(lbl1, 4, 0, 1, 2);
    grid->addWidget(txtUbicacionLogo, 5, 0);
    grid->addWidget(cmdExaminarLogo, 5, 1);
    grid->addWidget(lbl2, 6, 0, 1, 2);
    grid->addWidget(txtNombreEmpresa, 7, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(Controles::filaALaDerecha({cmdOK, cmdCancel}));

    // The tab order follows the grid from top to bottom. The Enter filter relies on it too, since
    // focusNextChild walks the tab chain.
    setTabOrder(txtUbicacion, cmdExaminar);
    setTabOrder(cmdExaminar, chkRespaldoAutomatico);
    setTabOrder(chkRespaldoAutomatico, txtUbicacionRespaldo);
    setTabOrder(txtUbicacionRespaldo, cmdExaminarRespaldo);
    setTabOrder(cmdExaminarRespaldo, txtUbicacionLogo);
    setTabOrder(txtUbicacionLogo, cmdExaminarLogo);
    setTabOrder(cmdExaminarLogo, txtNombreEmpresa);
    setTabOrder(txtNombreEmpresa, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // The window sees every key press first (Enter moves on like Tab).
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);

    connect(cmdExaminar, &QPushButton::clicked, this, &frmOpciones::cmdExaminar_Click);
    connect(cmdExaminarLogo, &QPushButton::clicked, this, &frmOpciones::cmdExaminarLogo_Click);
    connect(cmdExaminarRespaldo, &QPushButton::clicked, this, &frmOpciones::cmdExaminarRespaldo_Click);
    // toggled fires only on a change of state, so Form_Load also calls the slot directly.
    connect(chkRespaldoAutomatico, &QCheckBox::toggled, this, &frmOpciones::chkRespaldoAutomatico_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOpciones::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpciones::cmdCancel_Click);

    Form_Load();
}

frmOpciones::~frmOpciones() = default;

void frmOpciones::showEvent(QShowEvent *event)
{
    // The dialog may stay loaded between two openings: each opening reads the registry afresh.
    if (!event->spontaneous())
        Form_Load();
    // The base handler still runs for every show event.
    QDialog::showEvent(event);
}

void frmOpciones::Form_Load()
{
    // A new cQueryReg replaces the previous one on each load, and guardar later writes through
    // this same instance.
    m_reg = std::make_unique<cQueryReg>();
    auto leer = [this](const QString &valor) {
        return m_reg->GetReg(Principal::claveConfiguracion(), valor, Reg::HKEY_CURRENT_USER, true).toString();
    };
    txtUbicacion->setText(leer(QStringLiteral("db_path")));
    const QString respaldo = leer(QStringLiteral("db_backup"));
    // A non-empty backup folder means automatic backup is on. An empty one leaves the box
    // unticked, and the slot call below clears and disables the folder box.
    chkRespaldoAutomatico->setChecked(!respaldo.isEmpty());
    chkRespaldoAutomatico_Click();
    txtUbicacionRespaldo->setText(respaldo);
    txtUbicacionLogo->setText(leer(QStringLiteral("logo_path")));
    txtNombreEmpresa->setText(leer(QStringLiteral("empresa")));

    // Wide enough to show a whole path.
    const QFontMetrics fm = txtUbicacion->fontMetrics();
    // With an average character width of 7 pixels, the floor is 350. A path 500 pixels wide raises
    // it to 528, adding four characters of margin. The cap is 840.
    int ancho = fm.averageCharWidth() * 50;
    for (const QLineEdit *ruta : {txtUbicacion, txtUbicacionRespaldo, txtUbicacionLogo})
        ancho = std::max(ancho, fm.horizontalAdvance(ruta->text()) + fm.averageCharWidth() * 4);
    ancho = std::min(ancho, fm.averageCharWidth() * 120);
    // The company box gets the same minimum, so all four boxes line up.
    for (QLineEdit *caja : {txtUbicacion, txtUbicacionRespaldo, txtUbicacionLogo, txtNombreEmpresa})
        caja->setMinimumWidth(ancho);
}

bool frmOpciones::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only the keypad flag is masked out, so keypad Enter counts while Shift+Enter or
        // Ctrl+Enter pass through unchanged.
        const bool soloEnter = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; // keypad's Enter too
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && soloEnter) {
            // Returning true swallows the key: the watched child never sees Enter, and focus moves
            // on along the tab order set in the constructor.
            focusNextChild();
            return true;
        }
    }
    // Every other event goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

void frmOpciones::chkRespaldoAutomatico_Click()
{
    const bool on = chkRespaldoAutomatico->isChecked();
    // Unticking clears the folder, so an empty db_backup is saved and later reads back as
    // unticked.
    if (!on)
        txtUbicacionRespaldo->clear();
    txtUbicacionRespaldo->setEnabled(on);
    cmdExaminarRespaldo->setEnabled(on);
}

void frmOpciones::elegirArchivo(QLineEdit *box, const QString &titulo, const QString &filtro)
{
    // The picker starts at the box's current text, trimmed; an empty answer means cancelled and
    // the box keeps its text.
    const QString elegido = Dialogs::get().openFile(titulo, filtro, box->text().trimmed());
    if (!elegido.isEmpty())
        box->setText(elegido);
}

void frmOpciones::cmdExaminar_Click()
{
    elegirArchivo(txtUbicacion, QStringLiteral("Seleccione la ubicación de la Base de Datos"),
                  QStringLiteral("Bases de Datos de Microsoft Access") + QStringLiteral(" (*.mdb)|*.mdb"));
}

void frmOpciones::cmdExaminarLogo_Click()
{
    elegirArchivo(txtUbicacionLogo, QStringLiteral("Seleccione la ubicación del logo de su empresa"),
                  QStringLiteral("Archivos de imágen")
                      + QStringLiteral(" (*.gif;*.jpg;*.png;*.bmp)|*.gif;*.jpg;*.png;*.bmp"));
}

void frmOpciones::cmdExaminarRespaldo_Click()
{
    // An empty result from the folder picker leaves the previous folder in place.
    const QString carpeta = Carpetas::BuscarCarpeta(QStringLiteral("Seleccione la carpeta destino"));
    if (!carpeta.isEmpty())
        txtUbicacionRespaldo->setText(carpeta);
}

bool frmOpciones::guardar(const QString &valor, const QString &texto)
{
    // Values are trimmed and stored as text in the user branch; the result is true only when the
    // store reports success.
    return m_reg->SetReg(Principal::claveConfiguracion(), valor, texto.trimmed(), Reg::HKEY_CURRENT_USER,
                         Reg::REG_SZ, true)
        == Reg::ERROR_SUCCESS;
}

void frmOpciones::cmdOK_Click()
{
    bool guardado = true;
    // Blanks around the path are not part of it.
    const QString ruta = txtUbicacion->text().trimmed();
    // Only absolute paths pass: "/home/x/db.mdb" passes this test, while "db.mdb" gets the second
    // message. A passing path must also name an existing file before db_path is written. When
    // either check fails, db_path keeps its stored value.
    if (ruta.startsWith(QLatin1Char('/'))) {
        if (QFileInfo(ruta).isFile())
            guardado = guardar(QStringLiteral("db_path"), ruta);
        else
            MsgBox(kRutaIncorrecta + QStringLiteral("\r\nVerifique que el archivo existe."), Msg::Information,
                   kVerifique);
    } else {
        MsgBox(kRutaIncorrecta
                   + QStringLiteral("\r\nDebe ser la ruta completa del archivo, comenzando con \"/\". "
                                    "Por ejemplo: /home/usuario/Documentos/Varnoque/varnoquedb.mdb"),
               Msg::Information, kVerifique);
    }
    // guardar is called on the left of && so each value is still written after an earlier failure.
    // guardado ends false if any write failed; a failed database path check alone does not make it
    // false.
    guardado = guardar(QStringLiteral("db_backup"), txtUbicacionRespaldo->text()) && guardado;
    guardado = guardar(QStringLiteral("logo_path"), txtUbicacionLogo->text()) && guardado;
    guardado = guardar(QStringLiteral("empresa"), txtNombreEmpresa->text()) && guardado;
    // The message names the file behind the user branch.
    if (!guardado)
        MsgBox(QStringLiteral("No se pudieron guardar las opciones en:\n")
                   + Reg::Store::fileFor(Reg::HKEY_CURRENT_USER),
               Msg::Exclamation);
    // OK closes the dialog whether or not db_path was written.
    accept();
    close();
}

void frmOpciones::cmdCancel_Click()
{
    // reject() marks the result Rejected; nothing is written.
    reject();
    close();
}
