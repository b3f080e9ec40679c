/*
 * Builds and fills the about dialog. The constructor lays out an icon, four text labels that
 * Form_Load fills later, the contact lines and two buttons, then calls Form_Load to put the
 * application's title and version into them. The System Info button runs StartSysInfo. It looks
 * for a system-information program first through two registry values read by GetKeyValue and, when
 * the folder value is absent too, among desktop programs found on the search path. It shows a
 * message when nothing could be started.
 */
#include "shell/frmacercade.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/appinfo.h"
#include "platform/dialogs.h"
#include "platform/windows.h"
#include "shell/controles.h"



namespace {
// Word wrap lets a long text, such as the web page line, take several lines instead of one wide
// one.
QLabel *etiqueta(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}
} // namespace

frmAcercaDe::frmAcercaDe(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAcercaDe"));

    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Falls back to the style's computer icon when the application has set no window icon, so the
    // label still gets a picture.
    const QIcon icon = QApplication::windowIcon().isNull()
        ? style()->standardIcon(QStyle::SP_ComputerIcon)
        : QApplication::windowIcon();
    picIcon->setPixmap(icon.pixmap(48, 48));
    picIcon->setAlignment(Qt::AlignTop);

    lblTitle = etiqueta(QStringLiteral("lblTitle"), QString(), this);
    QFont f = lblTitle->font();
    // The title is four points larger than the label's default font, and bold; a 9-point default
    // gives 13 points.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    lblTitle->setFont(f);
    // These four start empty and Form_Load fills them, so they must all exist before the
    // constructor calls Form_Load.
    lblVersion = etiqueta(QStringLiteral("lblVersion"), QString(), this);
    lblDescription = etiqueta(QStringLiteral("lblDescription"), QString(), this);
    lblCopyright = etiqueta(QStringLiteral("lblCopyright"), QString(), this);
    auto *lblPaginaWeb = etiqueta(QStringLiteral("lblPaginaWeb"), QStringLiteral("Página web: ") + AppInfo::webSite(), this);
    auto *lblSoporte = etiqueta(QStringLiteral("lblSoporte"), QStringLiteral("Soporte técnico: soporte@varnoque.com"), this);

    // The etched separator: a grey line over a white one.
    auto *linea = new QFrame(this);
    linea->setObjectName(QStringLiteral("Line1"));
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);

    auto *cmdOK = Controles::boton(QStringLiteral("cmdOK"), QStringLiteral("OK"), this, true);
    auto *cmdSysInfo = Controles::boton(QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."), this);

    auto *textos = new QVBoxLayout;
    textos->addWidget(lblTitle);
    textos->addWidget(lblVersion);
    textos->addWidget(lblDescription);
    textos->addWidget(lblCopyright);
    textos->addStretch();
    auto *arriba = new QHBoxLayout;
    arriba->addWidget(picIcon);
    arriba->addLayout(textos, 1);
    auto *botones = new QVBoxLayout;
    botones->addWidget(cmdOK);
    botones->addWidget(cmdSysInfo);
    auto *abajo = new QHBoxLayout;
    auto *contacto = new QVBoxLayout;
    contacto->addWidget(lblPaginaWeb);
    contacto->addWidget(lblSoporte);
    abajo->addLayout(contacto, 1);
    abajo->addLayout(botones);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(linea);
    layout->addLayout(abajo);
    setMinimumWidth(420);

    connect(cmdOK, &QPushButton::clicked, this, &frmAcercaDe::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAcercaDe::StartSysInfo);

    // Runs last, after every label pointer has been set.
    Form_Load();
}

void frmAcercaDe::Form_Load()
{
    // The window caption and the title label both come from AppInfo::title(); a version "1.2" is
    // shown as "Versión 1.2".
    setWindowTitle(QStringLiteral("Acerca de ") + AppInfo::title());
    lblVersion->setText(QStringLiteral("Versión ") + AppInfo::version());
    // The program's version information carries no comments and no legal notice.
    lblDescription->setText(QString());
    lblTitle->setText(AppInfo::title());
    lblCopyright->setText(QString());
}

void frmAcercaDe::cmdOK_Click()
{
    // accept() records the Accepted result and ends the dialog.
    accept();
    close();
}

// A failed read reports false and empties KeyVal. On success a text value is copied and a DWORD
// becomes decimal text (255 gives "255"). Any other type returns true with KeyVal left as the
// caller passed it.
bool frmAcercaDe::GetKeyValue(Reg::Key KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    Reg::Value v;
    if (Reg::Store::readValue(KeyRoot, KeyName, SubKeyRef, v) != Reg::ERROR_SUCCESS) {
        KeyVal.clear();
        return false;
    }
    if (v.type == Reg::REG_SZ) {
        KeyVal = v.data.toString();
        // A NUL inside the text ends it: "abc" followed by a NUL and "x" becomes "abc".
        const int nul = KeyVal.indexOf(QChar(0));
        if (nul >= 0)
            KeyVal.truncate(nul);
    } else if (v.type == Reg::REG_DWORD) {
        KeyVal = QString::number(v.data.toUInt());
    }
    return true;
}

// Ordered by preference: StartSysInfo stops at the first name that QStandardPaths::findExecutable
// resolves.
QStringList frmAcercaDe::programasInformacionSistema()
{
    return {QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor"), QStringLiteral("mate-system-monitor"),
            QStringLiteral("xfce4-taskmanager")};
}

bool frmAcercaDe::iniciar(const QString &programa)
{
    // An empty name is refused before any process is started; otherwise the program is started
    // detached, with no arguments, so it runs on independently of the dialog.
    return !programa.isEmpty() && QProcess::startDetached(programa, {});
}

void frmAcercaDe::StartSysInfo()
{
    QString programa;
    // First choice: the full program path stored in the PATH value of the registered tool key.
    if (!GetKeyValue(Reg::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                     QStringLiteral("PATH"), programa)) {
        QString carpeta;
        programa.clear();
        // Second choice: a folder stored under the tool location key, joined with the executable
        // name and used only when that file exists. The desktop list is searched only when this
        // folder value itself is absent.
        if (GetKeyValue(Reg::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                        QStringLiteral("MSINFO"), carpeta)) {
            const QString candidato = QDir(carpeta).filePath(QStringLiteral("MSINFO32.EXE"));
            if (QFileInfo(candidato).isFile())
                programa = candidato;
        } else {
            // Not registered: a system-information program of this desktop, when there is one.
            for (const QString &nombre : programasInformacionSistema()) {
                // findExecutable returns an empty string for a name not on the search path, so the
                // loop moves on to the next name.
                programa = QStandardPaths::findExecutable(nombre);
                if (!programa.isEmpty())
                    break;
            }
        }
    }
    // Every lookup failing leaves programa empty, and that ends in the same message as a failed
    // start.
    if (!iniciar(programa))
        MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Msg::OKOnly);
}
