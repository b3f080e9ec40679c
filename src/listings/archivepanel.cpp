/*
 * A group box that sends a listing to the archive, records when, by whom and why, and can take it
 * out again. m_rows holds the archive rows of the listing set by showListing. enviar starts a new
 * row filled from the session, guardar stores it once a cause is chosen, cancelar drops it and
 * sacar deletes the stored row. setButtons decides which of the four buttons can be pressed, and
 * archived chooses between the archived and not-archived sets.
 */
#include "archivepanel.h"

#include "platform/formhelpers.h"
#include "platform/bound.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/protegido.h"
#include "platform/session.h"
#include "platform/spanishorder.h"
#include "platform/values.h"
#include "platform/widgets/spanishkeysearch.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// A label that shows a field of the current row, as the date and the login name of the archive row.
class BoundLabel : public QLabel, public Binding {
public:
    explicit BoundLabel(const QString &name, QWidget *parent) : QLabel(parent) { setObjectName(name); }
    // Values::display decides how the value reads; boundValue gives back that displayed text, not
    // the original value.
    void loadValue(const QVariant &value) override { setText(Values::display(value)); }
    QVariant boundValue() const override { return text(); }
};

} // namespace

ArchivePanel::ArchivePanel(const QString &archiveTable, const Levels &levels, QWidget *parent)
    : QGroupBox(QStringLiteral("Historicos"), parent), m_table(archiveTable), m_levels(levels)
{
    setObjectName(QStringLiteral("fraHistoricos"));
    // The query starts over the whole archive table; showListing narrows it to one listing before
    // the panel is shown.
    m_rows = FormHelpers::dataControl(this, QStringLiteral("adcArchivo"), QStringLiteral("SELECT * FROM ") + archiveTable);
    m_causes = FormHelpers::dataControl(this, QStringLiteral("adcCausaArchivo"),
                                        SpanishOrder::everyRow(QStringLiteral("CAUSARCH"), QStringLiteral("DESCRIPCION")));

    m_cause = new DataCombo(this);
    m_cause->setObjectName(QStringLiteral("dtcCausaArch"));
    SpanishKeySearch::attach(m_cause);
    m_cause->bind(m_rows, QStringLiteral("CausArchId"));
    // The cause can be picked only while a new archive row is being added: enviar enables it, and
    // hidePanel, showStored and cancelar disable it again.
    m_cause->setEnabled(false);
    auto *date = new BoundLabel(QStringLiteral("lblFechaArchivo"), this);
    date->bind(m_rows, QStringLiteral("Arch_Fec"));
    auto *by = new BoundLabel(QStringLiteral("lblArchivadoPor"), this);
    by->bind(m_rows, QStringLiteral("Usuario"));

    auto *causeLabel = new QLabel(QStringLiteral("Causa de Archivo:"), this);
    // The label is marked as required, which matches the blank-cause check in guardar.
    FormHelpers::markRequired(causeLabel);
    causeLabel->setBuddy(m_cause);
    auto *dateLabel = new QLabel(QStringLiteral("Fecha:"), this);
    dateLabel->setBuddy(date);
    auto *byLabel = new QLabel(QStringLiteral("Archivado por:"), this);
    byLabel->setBuddy(by);

    m_send = button("cmdHistoricos", QStringLiteral("Enviar a Historicos"), QStringLiteral("Enviar a historicos la propiedad"),
                    &ArchivePanel::enviar);
    m_takeOut = button("cmdSacarHistoricos", QStringLiteral("Sacar de Historicos"),
                       QStringLiteral("Volver a traer la propiedad del historico"), &ArchivePanel::sacar);
    m_save = button("cmdGuardarHistoricos", QStringLiteral("Guardar"), QStringLiteral("Grabar los datos de historicos"),
                    &ArchivePanel::guardar);
    m_cancel = button("cmdCancelarHistoricos", QStringLiteral("Cancelar"), QString(), &ArchivePanel::cancelar);

    auto *grid = new QGridLayout(this);
    grid->addWidget(causeLabel, 0, 0);
    grid->addWidget(m_cause, 0, 1, 1, 3);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(date, 1, 1);
    grid->addWidget(byLabel, 1, 2);
    grid->addWidget(by, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_send, m_takeOut, m_save, m_cancel})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // Until a listing is shown, only the send button is on. enviar still does nothing while there
    // is no listing.
    setButtons(true, false, false, false);
    protegido([this] {
        m_causes->Refresh();
        m_cause->setRowSource(m_causes, QStringLiteral("Descripcion"), QStringLiteral("CausArchId"));
    });
}

QPushButton *ArchivePanel::button(const char *name, const QString &caption, const QString &toolTip,
                                  void (ArchivePanel::*handler)())
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(toolTip);
    // Each click runs its handler through protegido, as the constructor does when it loads the
    // cause list.
    connect(b, &QPushButton::clicked, this, [this, handler] { protegido([this, handler] { (this->*handler)(); }); });
    return b;
}

void ArchivePanel::setButtons(bool send, bool save, bool cancel, bool takeOut)
{
    m_send->setEnabled(send);
    m_save->setEnabled(save);
    m_cancel->setEnabled(cancel);
    m_takeOut->setEnabled(takeOut);
}

bool ArchivePanel::archived() const
{
    const Recordset *rs = m_rows->recordsetOrNull();
    // In add mode the new row is not yet stored, so a listing that is being sent does not count as
    // archived. With no recordset or no rows, it is not archived either.
    return rs && rs->RecordCount() > 0 && m_rows->editMode() != DataControl::adEditAdd;
}

void ArchivePanel::hidePanel()
{
    m_listing = QVariant();
    // An unsaved new archive row of the previous listing is dropped, not stored, when the panel
    // hides.
    if (m_rows->hasPendingChanges())
        protegido([this] { m_rows->CancelUpdate(); });
    m_cause->setEnabled(false);
    hide();
}

void ArchivePanel::showListing(const QVariant &inmuebleId)
{
    hidePanel();
    // A null id leaves the panel hidden with no listing, so enviar has nothing to archive.
    if (Values::isNull(inmuebleId))
        return;
    m_listing = inmuebleId;
    m_rows->setRecordSource(QStringLiteral("SELECT * FROM %1 WHERE INMUEBLEID=?").arg(m_table), {inmuebleId});
    m_rows->Refresh();
    show();
    // Example: with m_levels.send at 2 and an access level of 1, a listing that is not archived
    // shows with every button off.
    const long level = Sesion::NivelAcceso();
    // Set on every listing shown, so that no listing keeps a button the previous one left on.
    if (archived())
        setButtons(false, false, false, level >= m_levels.takeOut);
    else
        setButtons(level >= m_levels.send, false, false, false);
}

void ArchivePanel::showStored(bool takeOutAllowed)
{
    // The refresh reloads the rows, so archived reflects what was just stored or deleted.
    m_rows->Refresh();
    m_cause->setEnabled(false);
    if (archived())
        setButtons(false, false, false, takeOutAllowed);
    else
        setButtons(true, false, false, false);
}

void ArchivePanel::enviar()
{
    if (Values::isNull(m_listing) || !m_rows->isOpen())
        return;
    m_rows->AddNew();
    m_rows->setValue(QStringLiteral("Arch_Fec"), QDate::currentDate());
    m_rows->setValue(QStringLiteral("EmpleadoId"), qlonglong(Sesion::EmpleadoIdActual()));
    m_rows->setValue(QStringLiteral("InmuebleId"), m_listing);
    m_rows->setValue(QStringLiteral("Usuario"), Sesion::UsuarioActual());
    setButtons(false, true, true, false);
    m_cause->setEnabled(true);
}

void ArchivePanel::guardar()
{
    // Only a row started by enviar is stored; in any other mode the click does nothing.
    if (m_rows->editMode() != DataControl::adEditAdd)
        return;
    // An archive row tells why the listing left the offer.
    if (FormHelpers::isBlank(m_cause->BoundText())) {
        // The row stays in add mode, so the user can pick a cause and save again.
        MsgBox(QStringLiteral("Los datos en rojo son requeridos."), Msg::OKOnly);
        return;
    }
    m_rows->Update();
    // Whoever archived a listing may take it out again at once.
    showStored(true);
}

void ArchivePanel::cancelar()
{
    m_rows->CancelUpdate();
    m_cause->setEnabled(false);
    setButtons(true, false, false, false);
}

void ArchivePanel::sacar()
{
    const Recordset *rs = m_rows->recordsetOrNull();
    // archived is checked first because it also rules out a null rs.
    if (!archived() || !rs->hasCurrentRow())
        return;
    // This removes the stored archive row; showStored then finds no row and turns the send button
    // back on.
    m_rows->Delete();
    showStored(true);
}
