/*
 * Shows a fixed-size, frameless splash window: white labels over a diagonal gradient that
 * paintEvent draws. Form_Load sets the texts from the application's title and version and from a
 * company constant. The constructor centres the window on its screen. Any key press closes it.
 */
#include "shell/frmpresentacion.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/appinfo.h"
#include "platform/windows.h"



namespace {
// The company name of the program's version information.
const QString kCompania = QStringLiteral("Quolm Software");

// Each label gets its own font and white text on a transparent background, so the painted gradient
// shows behind it.
QLabel *etiqueta(const QString &name, const QString &text, const QString &family, int size, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f(family, size);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return l;
}
} // namespace

frmPresentacion::frmPresentacion(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmPresentacion"));
    // Fixed at 520 by 320 pixels; the centring below and the painted gradient both use this
    // rectangle.
    setFixedSize(520, 320);

    // The placeholder texts given here are replaced by Form_Load.
    lblProductName = etiqueta(QStringLiteral("lblProductName"), QStringLiteral("Product"), QStringLiteral("Tahoma"), 20, this);
    QFont titulo = lblProductName->font();
    titulo.setBold(true);
    lblProductName->setFont(titulo);
    // Where Tahoma is missing a wider font stands in: the title wraps rather than being cut.
    lblProductName->setWordWrap(true);
    auto *lblPropaganda = etiqueta(QStringLiteral("lblPropaganda"), QStringLiteral("Gestión Inmobiliaria"),
                                   QStringLiteral("Tahoma"), 14, this);
    lblVersion = etiqueta(QStringLiteral("lblVersion"), QStringLiteral("Version"), QStringLiteral("Arial"), 10, this);
    lblCompany = etiqueta(QStringLiteral("lblCompany"), QStringLiteral("Company"), QStringLiteral("Arial"), 10, this);
    lblCopyright = etiqueta(QStringLiteral("lblCopyright"), QStringLiteral("Copyright"), QStringLiteral("Arial"), 8, this);
    auto *lblWarning = etiqueta(QStringLiteral("lblWarning"),
                                QStringLiteral("Advertencia: queda prohibida la copia o reproducción total o parcial de "
                                               "este programa sin el consentimiento expreso de su fabricante."),
                                QStringLiteral("Arial"), 8, this);
    lblWarning->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addWidget(lblProductName);
    layout->addWidget(lblPropaganda);
    layout->addStretch();
    layout->addWidget(lblVersion, 0, Qt::AlignRight);
    layout->addWidget(lblCompany, 0, Qt::AlignRight);
    layout->addWidget(lblCopyright, 0, Qt::AlignRight);
    layout->addWidget(lblWarning);

    Form_Load();

    // On a screen whose free area is centred at (960, 540), the rect().center() of a 520 by 320
    // window is (259, 159), so the window moves to (701, 381).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmPresentacion::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version ") + AppInfo::version());
    lblProductName->setText(AppInfo::title());
    lblCompany->setText(kCompania);
    lblCopyright->setText(QString());
}

void frmPresentacion::keyPressEvent(QKeyEvent *event)
{
    // Every key, whichever it is, is accepted and closes the window.
    event->accept();
    close();
}

void frmPresentacion::paintEvent(QPaintEvent *)
{
    // Stands in for the background photograph.
    QPainter p(this);
    // The gradient runs from the top-left corner to the bottom-right, from dark blue to a lighter
    // blue.
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, QColor(24, 58, 94));
    g.setColorAt(1, QColor(92, 132, 168));
    p.fillRect(rect(), g);
}
