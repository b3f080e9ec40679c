#include "dwellingeditor.h"

#include "archivepanel.h"
#include "platform/formhelpers.h"
#include "dwellingvariant.h"
#include "listingmatch.h"
#include "listingkeys.h"
#include "ownerpanel.h"
#include "photopanel.h"
#include "rowdraft.h"
#include "visitpanel.h"
#include "zonepanel.h"

#include "platform/bound.h"
#include "platform/connection.h"
#include "platform/contracts/clienteditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/dialogs.h"
#include "platform/hourglass.h"
#include "platform/protegido.h"
#include "platform/session.h"
#include "platform/values.h"
#include "platform/widgets/detaillink.h"
#include "platform/widgets/twolistpicker.h"
#include "reports/reportcatalog.h"

#include <QCheckBox>
#include <QLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kAtencion = QStringLiteral("Atención");
const QString kInmuebleId = QStringLiteral("InmuebleId");
const QString kRequired = QStringLiteral("Los datos en rojo son requeridos.");
const QString kBadPrice = QStringLiteral("El precio debe ser un número, por ejemplo 150000 o 1500,50.");
const QString kBadCuota = QStringLiteral("La cuota debe ser un número, por ejemplo 1500 o 1500,50.");
const QString kBadRooms = QStringLiteral("Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.");

// The boxes of the rooms on the tab "Comodidades", in the order of the columns they fill.
const int kRoomBoxes[] = {14, 12, 13};
const char *const kRoomColumns[] = {"Dormitorios", "Banios", "Garajes"};
const int kComfortsComment = 16;
const int kPriceBox = 19;
const int kCuotaBox = 28;

// A count of rooms as the columns keep it: empty is none, otherwise a whole number that fits.
std::optional<int> roomCount(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return 0;
    const std::optional<long> n = Values::parseWhole(typed);
    if (!n || *n < 0 || *n > 32767)
        return std::nullopt;
    return int(*n);
}

} // namespace

DwellingEditor::DwellingEditor(const DwellingVariant &variant, QWidget *parent)
    : ListingEditor(variant.family->editor, variant.caption, parent), m_variant(variant)
{
    m_main = FormHelpers::dataControl(this, variant.family->dataControl, QStringLiteral("SELECT * FROM ") + variant.family->table);
    m_main->setKeyAllocator(ListingKeys::allocator());
    setMainData(m_main);
    if (variant.bank()) {
        m_bank = FormHelpers::dataControl(this, QStringLiteral("adcBHU"), QStringLiteral("SELECT * FROM BHU"));
        (new DetailLink(m_main, kInmuebleId, this))
            ->addDetail(m_bank, QStringLiteral("SELECT * FROM BHU WHERE INMUEBLEID=?"));
    }
    // Only runs the matching's statement and counts its rows.
    m_matches = FormHelpers::dataControl(this, QStringLiteral("adcCoincidencias"), QStringLiteral("SELECT * FROM ACCESOS"));
    m_comforts = FormHelpers::dataControl(this, QStringLiteral("adcComodidades"),
                                          QStringLiteral("SELECT * FROM COMODIDADES ORDER BY DESCRIPCION ASC"));
    m_services = FormHelpers::dataControl(this, QStringLiteral("adcServicios"),
                                          QStringLiteral("SELECT * FROM SERVICIOS ORDER BY DESCRIPCION ASC"));
    addLookup(m_comforts);
    addLookup(m_services);
    protegido([this] {
        m_comforts->Refresh();
        m_services->Refresh();
    });

    buildWindow();
    const Effect rereads = Effect::Rereads;
    layout()->addWidget(addCommands({
        {Nuevo, QStringLiteral("Nuevo"), variant.nuevoToolTip, [this] { nuevo(); }, rereads},
        {Editar, QStringLiteral("Editar"), variant.editarToolTip, [this] { editar(); }, rereads},
        {Guardar, QStringLiteral("Guardar"), QStringLiteral("Guardar los cambios"), [this] { GuardarInmueble(false); }},
        {Imprimir, QStringLiteral("Imprimir"), variant.imprimirToolTip, [this] { imprimir(); }, rereads},
        {Actualizar, QStringLiteral("Actualizar"), QStringLiteral("Muestra todos los datos"), [this] { actualizar(); },
         rereads},
        {Cancelar, QStringLiteral("Cancelar"), QStringLiteral("Cancela la operación"), [this] { cancelar(); }},
        {Eliminar, QStringLiteral("Eliminar"), QStringLiteral("Elimina el inmueble seleccionado"), [this] { eliminar(); },
         rereads},
        {Clientes, QStringLiteral("Clientes"), QStringLiteral("Ver a que clientes se le puede ofrecer esta propiedad"),
         [this] { BuscarCoincidencias(); }, rereads},
        {CerrarCmd, QStringLiteral("Cerrar"), QStringLiteral("Volver al menú principal"), [this] { Cerrar(); }},
    }));

    setCommandsEnabled({Guardar, Cancelar}, false);
    connect(m_main, &DataControl::moveComplete, this, [this] { protegido([this] { adcMain_MoveComplete(); }); });
    connect(m_tabs, &QTabWidget::currentChanged, this, &DwellingEditor::tabChanged);
    setAccessRule(ListingCommandRule());
    endEditing();
    applyLoadRule();
    openDesignQueryLater();
    resize(1000, 640);
}

// At load the editor has no listings of its own yet: "Editar" and "Eliminar" follow whether its table has any.
void DwellingEditor::applyLoadRule()
{
    bool tableHasRows = false;
    protegido([&] {
        tableHasRows = m_main->connection()
                           .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(m_variant.family->table))
                           .toBool();
    });
    applyAccessRule(tableHasRows);
}

// ---- state

bool DwellingEditor::hasStoredRow() const
{
    return hasCurrentRow() && m_main->editMode() != DataControl::adEditAdd;
}

bool DwellingEditor::refusedWithoutListing()
{
    if (hasStoredRow())
        return false;
    MsgBox(QStringLiteral("Seleccione primero una propiedad"), Msg::OKOnly, kAtencion);
    return true;
}

void DwellingEditor::onActivated()
{
    m_owner->markStale();
}

void DwellingEditor::enterEditing(bool adding)
{
    m_owner->markStale();
    m_editingCommands.enter(*this);
    if (adding)
        beginAdding();
    else
        beginEditing();
}

void DwellingEditor::onStateChanged()
{
    const bool editing = isEditing();
    m_photo->setEditing(editing);
    if (editing)
        return;
    m_visit->date()->setEnabled(false);
    setArrowsEnabled(false);
    // Back to the buttons of browsing; levels 1, 2, 3 and 5 then get theirs, with a listing to act on.
    m_editingCommands.leave(*this);
    applyAccessRule(true);
}

void DwellingEditor::discardInput()
{
    ListingEditor::discardInput();
    if (m_bank && m_bank->isOpen() && m_bank->hasPendingChanges())
        protegido([this] { m_bank->CancelUpdate(); });
}

void DwellingEditor::setArrowsEnabled(bool enabled)
{
    for (TwoListPicker *picker : m_amenities)
        picker->setArrowsEnabled(enabled);
}

void DwellingEditor::showTab(int tab)
{
    m_tabs->setCurrentIndex(tab);
}

// ---- the record shown

void DwellingEditor::adcMain_MoveComplete()
{
    if (!hasCurrentRow())
        return;
    m_archive->hidePanel();
    m_photo->clearPhoto();
    for (int i = 0; i < 3; ++i)
        txtFields.value(kRoomBoxes[i])->setText(Values::display(m_main->value(QString::fromLatin1(kRoomColumns[i]))));
    chkFields.value(m_variant.carPortBox())->setChecked(Values::isYes(m_main->value(QStringLiteral("Cochera"))));
    txtFields.value(kComfortsComment)->setText(Values::display(m_main->value(QStringLiteral("Comodidades"))));
    m_visit->showStored(m_main->value(QStringLiteral("Vista_Fec")));

    const QVariant id = m_main->value(kInmuebleId);
    // A listing not stored yet has no photo, archive history, comforts or services of its own.
    m_inmuebleIdActual = Values::isNull(id) ? 0 : id.toLongLong();
    if (m_inmuebleIdActual > 0) {
        m_photo->showPhoto(m_main->value(QStringLiteral("Foto")));
        m_zone->showZone(m_main->value(QStringLiteral("ZonaId")));
        m_archive->showListing(id);
    }
    loadAmenities();
}

void DwellingEditor::loadAmenities()
{
    for (TwoListPicker *picker : m_amenities) {
        static_cast<LinkTableStore &>(picker->store()).setOwner(m_inmuebleIdActual);
        picker->reload();
    }
}

void DwellingEditor::tabChanged(int tab)
{
    // Comforts and services belong to a stored listing: choosing their tab while entering saves first.
    if (m_saving || (tab != Comodidades && tab != Servicios) || !isEditing() || !commandEnabled(Guardar))
        return;
    protegido([this] { GuardarInmueble(true); });
}

// ---- commands

void DwellingEditor::nuevo()
{
    if (!m_main->isOpen())
        m_main->Refresh();
    // The code proposed is the id the series gives next; the save follows the id really given.
    m_proposedId = ListingKeys::nextId(m_main->connection());
    m_main->AddNew();
    m_main->setValue(QStringLiteral("Codigo"), ListingKeys::code(m_variant.family->codePrefix, m_proposedId));
    m_main->setValue(QStringLiteral("Ing_Fec"), QDate::currentDate());
    m_main->setValue(QStringLiteral("Ing_User"), qlonglong(Sesion::EmpleadoIdActual()));
    m_main->setValue(QStringLiteral("TipoInmId"), qlonglong(tipoinm()));
    if (m_bank)
        m_bank->AddNew(); // every bank listing gets its loan row
    enterEditing(true);
    showTab(General);
}

void DwellingEditor::editar()
{
    if (refusedWithoutListing())
        return;
    // A bank listing stored without a loan row gets one once loan data is typed.
    if (m_bank && m_bank->isOpen() && m_bank->recordset().RecordCount() == 0)
        m_bank->AddNew();
    enterEditing(false);
    setArrowsEnabled(true);
}

void DwellingEditor::imprimir()
{
    if (m_main->isOpen())
        requeryShowing(hasStoredRow() ? m_main->value(kInmuebleId) : QVariant());
    ReportCatalog::show(m_variant.report);
}

void DwellingEditor::actualizar()
{
    m_main->setRecordSource(QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=").arg(m_variant.family->table)
                            + QString::number(tipoinm()));
    m_main->Refresh();
}

void DwellingEditor::cancelar()
{
    if (!isEditing())
        return;
    discardInput();
    if (m_variant.cancelShowsList)
        m_main->Refresh();
    if (rowCount() > 0)
        m_main->MoveFirst();
    endEditing();
    if (m_variant.cancelShowsList)
        showTab(ListTab);
}

void DwellingEditor::eliminar()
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
        // The listing goes with its links, owner links and loan row, or nothing goes; its archive rows and
        // visits stay.
        deleted = protegido([&] {
            Connection &db = m_main->connection();
            Transaction t(db);
            db.execute(QStringLiteral("DELETE FROM %1 WHERE INMUEBLEID=?").arg(m_variant.family->linksTable), {id});
            if (m_bank)
                db.execute(QStringLiteral("DELETE FROM BHU WHERE INMUEBLEID=?"), {id});
            db.execute(QStringLiteral("DELETE FROM PROPIETARIOS WHERE INMUEBLEID=?"), {id});
            m_main->Delete();
            t.commit();
        });
        // The list as the database holds it, whether the deletion went through or not.
        m_main->Refresh();
    }
    if (deleted)
        MsgBox(QStringLiteral("El inmueble ha sido eliminado con éxito"), Msg::OKOnly);
}

void DwellingEditor::requeryShowing(const QVariant &inmuebleId)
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

void DwellingEditor::BuscarCoincidencias()
{
    if (refusedWithoutListing())
        return;
    // The listing as stored: nothing is being typed while "Clientes" runs.
    ListingForMatching listing;
    listing.tipoInm = tipoinm();
    listing.zona = m_main->value(QStringLiteral("ZonaId"));
    listing.tipoNeg = m_main->value(QStringLiteral("TipoNegId"));
    listing.precio = m_main->value(QStringLiteral("Precio"));
    listing.dormitorios = m_main->value(QStringLiteral("Dormitorios"));
    listing.banios = m_main->value(QStringLiteral("Banios"));
    listing.garajes = m_main->value(QStringLiteral("Garajes"));
    listing.cochera = Values::isYes(m_main->value(QStringLiteral("Cochera")));
    for (qlonglong id : m_amenities[ComodidadesList]->chosenIds())
        listing.comodidades << long(id);
    for (qlonglong id : m_amenities[ServiciosList]->chosenIds())
        listing.servicios << long(id);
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

bool DwellingEditor::requiredValuesPresent()
{
    for (const DwellingVariant::Required &r : m_variant.required()) {
        if (!FormHelpers::isBlank(m_main->value(r.column)))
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

bool DwellingEditor::typedNumbersValid(bool roomsToo)
{
    struct Check {
        QLineEdit *box;
        bool ok;
        const QString &message;
        int tab;
    };
    QVector<Check> checks;
    const QString price = txtFields.value(kPriceBox)->text();
    checks.append({txtFields.value(kPriceBox), Values::parseNumber(price).has_value(), kBadPrice, Precio});
    if (m_bank) {
        const QString cuota = txtFields.value(kCuotaBox)->text();
        checks.append({txtFields.value(kCuotaBox), cuota.trimmed().isEmpty() || Values::parseNumber(cuota), kBadCuota, Precio});
    }
    if (roomsToo)
        for (int box : kRoomBoxes)
            checks.append({txtFields.value(box), roomCount(txtFields.value(box)->text()).has_value(), kBadRooms, Comodidades});
    for (const Check &c : checks) {
        if (c.ok)
            continue;
        showTab(c.tab);
        c.box->setFocus();
        MsgBox(c.message, Msg::OKOnly | Msg::Exclamation);
        return false;
    }
    return true;
}

bool DwellingEditor::loanDataEntered() const
{
    const Recordset *rs = m_bank->recordsetOrNull();
    if (!rs || !rs->hasCurrentRow())
        return false;
    for (const QString &field : rs->fieldNames())
        if (field.compare(kInmuebleId, Qt::CaseInsensitive) != 0 && !FormHelpers::isBlank(m_bank->value(field)))
            return true;
    return false;
}

DwellingEditor::UnboundInput DwellingEditor::unboundInput() const
{
    UnboundInput input;
    for (int box : {kRoomBoxes[0], kRoomBoxes[1], kRoomBoxes[2], kComfortsComment})
        input.texts << txtFields.value(box)->text();
    input.carPort = chkFields.value(m_variant.carPortBox())->isChecked();
    input.visitDateOpen = m_visit->date()->isEnabled();
    input.visitDate = m_visit->date()->date();
    return input;
}

void DwellingEditor::restoreUnbound(const UnboundInput &input)
{
    const int boxes[] = {kRoomBoxes[0], kRoomBoxes[1], kRoomBoxes[2], kComfortsComment};
    for (int i = 0; i < 4; ++i)
        txtFields.value(boxes[i])->setText(input.texts.value(i));
    chkFields.value(m_variant.carPortBox())->setChecked(input.carPort);
    m_visit->date()->setEnabled(input.visitDateOpen);
    m_visit->date()->setDate(input.visitDate);
}

bool DwellingEditor::GuardarInmueble(bool seguirEditando)
{
    if (!isEditing() || !hasCurrentRow() || m_saving)
        return false;
    m_saving = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_saving};
    // Every value is checked before anything is written.
    if (!requiredValuesPresent() || !typedNumbersValid(!seguirEditando))
        return false;

    Hourglass busy;
    const bool adding = m_main->editMode() == DataControl::adEditAdd;
    if (const std::optional<QDate> visit = m_visit->dateToStore())
        m_main->setValue(QStringLiteral("Vista_Fec"), *visit);
    m_main->setValue(QStringLiteral("Fec_Update"), QDate::currentDate());

    // What the user typed, to give back should the database refuse part of the save.
    const RowDraft listingDraft = RowDraft::of(*m_main, kInmuebleId);
    const RowDraft bankDraft = m_bank ? RowDraft::of(*m_bank, kInmuebleId) : RowDraft();
    const UnboundInput unbound = unboundInput();

    qlonglong id = 0;
    bool listingWritten = false, codeFollowed = false;
    const bool saved = protegido([&] {
        Transaction t(m_main->connection());
        m_main->Update();
        listingWritten = true;
        id = adding ? m_main->lastInsertedKey().toLongLong() : m_main->value(kInmuebleId).toLongLong();
        codeFollowed = adding && codeFollowsId(id);
        writeOwnerLink(id);
        if (m_bank)
            writeBankRow(id, adding);
        if (!seguirEditando)
            writeUnboundColumns(id);
        t.commit();
    });
    if (!saved) {
        // The transaction is rolled back: show the rows as stored, with the input on them again.
        if (listingWritten)
            protegido([&] {
                listingDraft.restore(*m_main, true);
                if (m_bank)
                    bankDraft.restore(*m_bank, false);
                restoreUnbound(unbound);
            });
        return false;
    }

    m_inmuebleIdActual = id;
    if (seguirEditando) {
        if (codeFollowed) // the row as stored, its code with it
            m_main->Resync();
        loadAmenities();
        setArrowsEnabled(true);
        return true;
    }
    requeryShowing(id);
    endEditing();
    showTab(ListTab);
    return true;
}

// Another user may have stored a listing since the code was proposed: a new listing's code that is still
// the proposal follows the id it was given. True when the stored code changed.
bool DwellingEditor::codeFollowsId(qlonglong inmuebleId)
{
    const QString proposed = ListingKeys::code(m_variant.family->codePrefix, m_proposedId);
    if (inmuebleId == m_proposedId || m_main->value(QStringLiteral("Codigo")).toString() != proposed)
        return false;
    m_main->connection().execute(QStringLiteral("UPDATE %1 SET Codigo=? WHERE InmuebleId=?").arg(m_variant.family->table),
                                 {ListingKeys::code(m_variant.family->codePrefix, inmuebleId), inmuebleId});
    return true;
}

// A former owner's link stays; the present owner's is added when missing.
void DwellingEditor::writeOwnerLink(qlonglong inmuebleId)
{
    Connection &db = m_main->connection();
    const QVariant cliente = m_main->value(QStringLiteral("ClienteId"));
    const QVariantList pair{cliente, inmuebleId};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM PROPIETARIOS WHERE CLIENTEID=? AND INMUEBLEID=?"), pair).toInt() == 0)
        db.execute(QStringLiteral("INSERT INTO PROPIETARIOS (CLIENTEID,INMUEBLEID) VALUES(?,?)"), pair);
}

// The loan row is always stored under the listing's own id.
void DwellingEditor::writeBankRow(qlonglong inmuebleId, bool newListing)
{
    if (!m_bank->isOpen())
        return;
    if (!m_bank->recordset().hasCurrentRow()) {
        if (!newListing)
            return;
        m_bank->AddNew();
    }
    if (!m_bank->hasPendingChanges())
        return;
    // A stored listing gets a loan row only when loan data was typed.
    if (!newListing && m_bank->editMode() == DataControl::adEditAdd && !loanDataEntered())
        return;
    m_bank->setValue(kInmuebleId, inmuebleId);
    m_bank->Update();
}

void DwellingEditor::writeUnboundColumns(qlonglong inmuebleId)
{
    QVariantList values;
    for (int box : kRoomBoxes)
        values << *roomCount(txtFields.value(box)->text());
    values << (chkFields.value(m_variant.carPortBox())->isChecked() ? 1 : 0);
    const QString comment = txtFields.value(kComfortsComment)->text();
    values << (comment.isEmpty() ? QVariant() : QVariant(comment));
    values << inmuebleId;
    m_main->connection().execute(
        QStringLiteral("UPDATE %1 SET Dormitorios=?, Banios=?, Garajes=?, Cochera=?, Comodidades=? WHERE InmuebleId=?")
            .arg(m_variant.family->table),
        values);
}
