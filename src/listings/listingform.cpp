#include "listingform.h"

#include "listingcommandrule.h"
#include "listingkeys.h"
#include "listingmatch.h"
#include "ownerpanel.h"
#include "photopanel.h"
#include "visitpanel.h"
#include "zonepanel.h"

#include "platform/bound.h"
#include "platform/connection.h"
#include "platform/contracts/clienteditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/formhelpers.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/session.h"
#include "platform/values.h"
#include "platform/widgets/lookupcombo.h"
#include "reports/reportcatalog.h"

#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kAtencion = QStringLiteral("Atención");
const QString kInmuebleId = QStringLiteral("InmuebleId");
const QString kRequired = QStringLiteral("Los datos en rojo son requeridos.");
const QString kBadPrice = QStringLiteral("El precio debe ser un número, por ejemplo 150000 o 1500,50.");
const QString kNegativePrice = QStringLiteral("El precio no puede ser negativo.");

} // namespace

const QString ListingDescription::kDepartment = QStringLiteral("DepartamentoId");

int ListingDescription::boxOf(const QString &column) const
{
    for (const Box &b : boxes)
        if (b.column == column)
            return b.index;
    return -1;
}

ListingForm::ListingForm(const ListingDescription &description, QWidget *parent)
    : ListingEditor(description.family->editor, description.caption, parent), m_description(description)
{
    m_main = FormHelpers::dataControl(this, description.family->dataControl,
                                      QStringLiteral("SELECT * FROM ") + description.family->table);
    m_main->setKeyAllocator(ListingKeys::allocator());
    setMainData(m_main);
    // Only runs the matching's statement and counts its rows.
    m_matches = FormHelpers::dataControl(this, QStringLiteral("adcCoincidencias"), QStringLiteral("SELECT * FROM ACCESOS"));

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(description.tabStrip);
    layout->addWidget(m_tabs, 1);
}

void ListingForm::finishWindow()
{
    markRequiredLabels();
    const Effect rereads = Effect::Rereads;
    // While a listing is entered or edited only "Guardar", "Cancelar" and "Cerrar" are usable: every other
    // command would move off the row, re-read the list or read half-typed values.
    const Usable browsing = kOnlyWhileBrowsing, editing = kOnlyWhileEditing;
    const ListingDescription &d = m_description;
    layout()->addWidget(addCommands({
        {Nuevo, QStringLiteral("Nuevo"), d.nuevoToolTip, [this] { nuevo(); }, rereads, browsing},
        {Editar, QStringLiteral("Editar"), d.editarToolTip, [this] { editar(); }, rereads, browsing},
        {Guardar, QStringLiteral("Guardar"), QStringLiteral("Guardar los cambios"), [this] { GuardarInmueble(false); },
         Effect::Plain, editing},
        {Imprimir, QStringLiteral("Imprimir"), d.imprimirToolTip, [this] { imprimir(); }, rereads, browsing},
        {Actualizar, QStringLiteral("Actualizar"), QStringLiteral("Muestra todos los datos"), [this] { actualizar(); },
         rereads, browsing},
        {Cancelar, QStringLiteral("Cancelar"), QStringLiteral("Cancela la operación"), [this] { cancelar(); },
         Effect::Plain, editing},
        {Eliminar, QStringLiteral("Eliminar"), QStringLiteral("Elimina el inmueble seleccionado"), [this] { eliminar(); },
         rereads, browsing},
        {Clientes, QStringLiteral("Clientes"), QStringLiteral("Ver a que clientes se le puede ofrecer esta propiedad"),
         [this] { BuscarCoincidencias(); }, rereads, browsing},
        {CerrarCmd, QStringLiteral("Cerrar"), QStringLiteral("Volver al menú principal"), [this] { Cerrar(); }},
    }));

    connect(m_main, &DataControl::moveComplete, this, [this] { protegido([this] { adcMain_MoveComplete(); }); });
    endEditing();
    applyLoadRule();
    openDesignQueryLater();
    resize(1000, 640);
}

// At load the editor has no listings of its own yet: "Editar" and "Eliminar" follow whether its table has any.
void ListingForm::applyLoadRule()
{
    bool tableHasRows = false;
    protegido([&] {
        tableHasRows = m_main->connection()
                           .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(m_description.family->table))
                           .toBool();
    });
    applyAccessRule(ListingCommandRule(m_description.levelTwoDeletesAtLoad), tableHasRows);
}

// ---- state

bool ListingForm::hasStoredRow() const
{
    return hasCurrentRow() && m_main->editMode() != DataControl::adEditAdd;
}

bool ListingForm::refusedWithoutListing()
{
    if (hasStoredRow())
        return false;
    MsgBox(QStringLiteral("Seleccione primero una propiedad"), Msg::OKOnly, kAtencion);
    return true;
}

void ListingForm::onActivated()
{
    m_owner->markStale();
}

void ListingForm::enterEditing(bool adding)
{
    m_owner->markStale();
    if (adding)
        beginAdding();
    else
        beginEditing();
}

// The photo, the visit date and the commands follow the state, then the editor's own controls.
void ListingForm::onStateChanged()
{
    const bool editing = isEditing();
    m_photo->setEditing(editing);
    if (!editing) {
        m_visit->date()->setEnabled(false);
        // Back to browsing, levels 1, 2, 3 and 5 get their commands, with a listing to act on.
        applyAccessRule(ListingCommandRule(), true);
    }
    ownStateChanged();
}

void ListingForm::showTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

// ---- the record shown

void ListingForm::adcMain_MoveComplete()
{
    if (!hasCurrentRow())
        return;
    m_archive->hidePanel();
    m_photo->clearPhoto();
    m_visit->showStored(m_main->value(QStringLiteral("Vista_Fec")));
    const QVariant id = m_main->value(kInmuebleId);
    // A listing not stored yet has no photo or archive history of its own.
    if (!Values::isNull(id)) {
        m_photo->showPhoto(m_main->value(QStringLiteral("Foto")));
        m_zone->showZone(m_main->value(QStringLiteral("ZonaId")));
        m_archive->showListing(id);
    }
    showOwnValues(id);
}

// ---- commands

void ListingForm::nuevo()
{
    if (!m_main->isOpen())
        m_main->Refresh();
    // The code proposed is the id the series gives next; the save follows the id really given.
    m_proposedId = ListingKeys::nextId(m_main->connection());
    m_main->AddNew();
    m_main->setValue(QStringLiteral("Codigo"), ListingKeys::code(m_description.family->codePrefix, m_proposedId));
    m_main->setValue(QStringLiteral("Ing_Fec"), QDate::currentDate());
    m_main->setValue(QStringLiteral("Ing_User"), qlonglong(Sesion::EmpleadoIdActual()));
    m_main->setValue(QStringLiteral("TipoInmId"), qlonglong(tipoinm()));
    beginOwnRows();
    enterEditing(true);
    showTab(General);
}

void ListingForm::editar()
{
    if (refusedWithoutListing())
        return;
    editOwnRows();
    enterEditing(false);
}

void ListingForm::imprimir()
{
    if (m_main->isOpen())
        requeryShowing(hasStoredRow() ? m_main->value(kInmuebleId) : QVariant());
    ReportCatalog::show(m_description.report);
}

void ListingForm::actualizar()
{
    QString sql = QStringLiteral("SELECT * FROM ") + m_description.family->table;
    if (!m_description.actualizarListsWholeTable)
        sql += QStringLiteral(" WHERE TIPOINMID=") + QString::number(tipoinm());
    m_main->setRecordSource(sql);
    m_main->Refresh();
}

void ListingForm::cancelar()
{
    if (!isEditing())
        return;
    discardInput();
    if (m_description.cancelShowsList)
        m_main->Refresh();
    if (rowCount() > 0)
        m_main->MoveFirst();
    endEditing();
    if (m_description.cancelShowsList)
        showTab(ListTab);
}

void ListingForm::eliminar()
{
    if (refusedWithoutListing())
        return;
    const QVariant id = m_main->value(kInmuebleId);
    if (MsgBox(QStringLiteral("Confirma que desea eliminar el Inmueble: ") + m_main->value(QStringLiteral("Codigo")).toString(),
               Msg::YesNo, kAtencion)
        != Msg::Yes)
        return;
    bool deleted = false;
    {
        Hourglass busy;
        // The listing goes with its own rows and owner links, or nothing goes; its archive rows and visits stay.
        deleted = protegido([&] {
            Connection &db = m_main->connection();
            Transaction t(db);
            for (const QString &table : m_description.deletedWithListing + QStringList{QStringLiteral("PROPIETARIOS")})
                db.execute(QStringLiteral("DELETE FROM %1 WHERE INMUEBLEID=?").arg(table), {id});
            m_main->Delete();
            t.commit();
        });
        // The list as the database holds it, whether the deletion went through or not.
        m_main->Refresh();
    }
    if (deleted)
        MsgBox(QStringLiteral("El inmueble ha sido eliminado con éxito"), Msg::OKOnly);
}

void ListingForm::requeryShowing(const QVariant &inmuebleId)
{
    m_main->Refresh();
    if (Values::isNull(inmuebleId) || rowCount() == 0)
        return;
    Recordset &rs = m_main->recordset();
    if (rs.find(kInmuebleId, QStringLiteral("="), inmuebleId))
        m_main->moveTo(rs.currentRow());
    else
        m_main->MoveFirst();
}

// ---- the matching

void ListingForm::BuscarCoincidencias()
{
    if (refusedWithoutListing())
        return;
    // The listing as stored: nothing is being typed while "Clientes" runs.
    ListingForMatching listing;
    listing.tipoInm = tipoinm();
    listing.zona = m_main->value(QStringLiteral("ZonaId"));
    listing.tipoNeg = m_main->value(QStringLiteral("TipoNegId"));
    listing.precio = m_main->value(QStringLiteral("Precio"));
    addToMatching(listing);
    const ListingMatchStatement statement = buildListingMatch(listing);
    if (!statement.ok()) {
        MsgBox(statement.problem, Msg::OKOnly, statement.problemTitle);
        return;
    }
    int count = 0;
    {
        Hourglass busy;
        m_matches->setRecordSource(statement.sql);
        m_matches->Refresh();
        count = m_matches->recordset().RecordCount();
    }
    const MatchNotice notice = matchNotice(count);
    if (MsgBox(notice.text, notice.style, notice.title) != Msg::Yes || count == 0)
        return;
    Hourglass busy;
    ClientEditor::show()->showClients(statement.sql);
}

// ---- the save

bool ListingForm::storedUntouched(const QString &column) const
{
    return hasStoredRow() && !m_main->isChanged(column);
}

bool ListingForm::missing(const QString &column) const
{
    // The department only narrows the zones offered: its combo holds it, not the listing; it is shown
    // from the stored zone, and changing it changes the zone.
    if (column == ListingDescription::kDepartment)
        return !storedUntouched(QStringLiteral("ZonaId")) && FormHelpers::isBlank(m_zone->departments()->BoundText());
    return !storedUntouched(column) && FormHelpers::isBlank(m_main->value(column));
}

bool ListingForm::requiredValuesPresent()
{
    for (const ListingDescription::Required &r : m_description.required) {
        if (!missing(r.column))
            continue;
        // The missing value's tab comes forward first, so that the message stands over it.
        showTab(r.tab);
        if (QWidget *control = m_controlOf.value(r.column))
            control->setFocus();
        MsgBox(kRequired, Msg::OKOnly);
        return false;
    }
    return true;
}

QVector<ListingForm::TypedNumber> ListingForm::typedNumbers(bool keepEditing) const
{
    Q_UNUSED(keepEditing)
    if (storedUntouched(QStringLiteral("Precio")))
        return {};
    const std::optional<double> price = Values::parseNumber(m_price->text());
    return {{m_price, price.has_value(), kBadPrice, Precio}, {m_price, !price || *price >= 0, kNegativePrice, Precio}};
}

bool ListingForm::typedNumbersValid(bool keepEditing)
{
    for (const TypedNumber &n : typedNumbers(keepEditing)) {
        if (n.ok)
            continue;
        showTab(n.tab);
        n.box->setFocus();
        MsgBox(n.message, Msg::OKOnly | Msg::Exclamation);
        return false;
    }
    return true;
}

bool ListingForm::GuardarInmueble(bool seguirEditando)
{
    if (!isEditing() || !hasCurrentRow() || m_saving)
        return false;
    m_saving = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_saving};
    // Every value is checked before anything is written.
    if (!requiredValuesPresent() || !typedNumbersValid(seguirEditando))
        return false;

    Hourglass busy;
    const bool adding = m_main->editMode() == DataControl::adEditAdd;
    // What the user typed, to give back should the database refuse part of the save: the listing row as it
    // was read, so that a retry is checked against what the user saw, not against what the failed save wrote.
    const DataControl::EditSnapshot listingDraft = m_main->editSnapshot();
    const std::function<void()> restoreOwnInput = keepOwnInput();
    if (const std::optional<QDate> visit = m_visit->dateToStore())
        m_main->setValue(QStringLiteral("Vista_Fec"), *visit);
    m_main->setValue(QStringLiteral("Fec_Update"), QDate::currentDate());
    putOwnColumns(seguirEditando);

    qlonglong id = 0;
    bool listingWritten = false, codeFollowed = false;
    const bool saved = protegido([&] {
        Transaction t(m_main->connection());
        m_main->Update();
        listingWritten = true;
        id = adding ? m_main->lastInsertedKey().toLongLong() : m_main->value(kInmuebleId).toLongLong();
        codeFollowed = adding && codeFollowsId(id);
        writeOwnerLink(id);
        writeOwnRows(id, adding, seguirEditando);
        t.commit();
    });
    if (!saved) {
        // The transaction is rolled back: the rows as they were read, with the input on them again.
        if (listingWritten)
            protegido([&] {
                m_main->restoreEdit(listingDraft);
                if (restoreOwnInput)
                    restoreOwnInput();
            });
        return false;
    }

    if (seguirEditando) {
        if (codeFollowed) // the row as stored, its code with it
            m_main->Resync();
        savedStillEditing(id);
        return true;
    }
    requeryShowing(id);
    endEditing();
    showTab(ListTab);
    return true;
}

// Another user may have stored a listing since the code was proposed: a new listing's code that is still
// the proposal follows the id it was given. True when the stored code changed.
bool ListingForm::codeFollowsId(qlonglong inmuebleId)
{
    const QString &prefix = m_description.family->codePrefix;
    const QString proposed = ListingKeys::code(prefix, m_proposedId);
    if (inmuebleId == m_proposedId || m_main->value(QStringLiteral("Codigo")).toString() != proposed)
        return false;
    m_main->connection().execute(QStringLiteral("UPDATE %1 SET Codigo=? WHERE InmuebleId=?").arg(m_description.family->table),
                                 {ListingKeys::code(prefix, inmuebleId), inmuebleId});
    return true;
}

// A former owner's link stays; the present owner's is added when missing.
void ListingForm::writeOwnerLink(qlonglong inmuebleId)
{
    Connection &db = m_main->connection();
    const QVariant cliente = m_main->value(QStringLiteral("ClienteId"));
    const QVariantList pair{cliente, inmuebleId};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM PROPIETARIOS WHERE CLIENTEID=? AND INMUEBLEID=?"), pair).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO PROPIETARIOS (CLIENTEID,INMUEBLEID) VALUES(?,?)"), pair);
}
