#include "dwellingeditor.h"

#include "dwellingvariant.h"
#include "listingmatch.h"
#include "visitpanel.h"

#include "platform/bound.h"
#include "platform/connection.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/formhelpers.h"
#include "platform/protegido.h"
#include "platform/spanishorder.h"
#include "platform/values.h"
#include "platform/widgets/detaillink.h"
#include "platform/widgets/twolistpicker.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

const QString kInmuebleId = QStringLiteral("InmuebleId");
const QString kBadCuota = QStringLiteral("La cuota debe ser un número, por ejemplo 1500 o 1500,50.");
const QString kNegativeCuota = QStringLiteral("La cuota no puede ser negativa.");
const QString kBadRooms = QStringLiteral("Dormitorios, baños y garajes deben ser números enteros de 0 a 32767.");

// The columns of the room boxes, in the order of m_rooms.
const char *const kRoomColumns[] = {"Dormitorios", "Banios", "Garajes"};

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
    : ListingForm(variant, parent), m_variant(variant)
{
    DataControl *listing = mainData();
    if (variant.bank()) {
        m_bank = FormHelpers::dataControl(this, QStringLiteral("adcBHU"), QStringLiteral("SELECT * FROM BHU"));
        (new DetailLink(listing, kInmuebleId, this))->addDetail(m_bank, QStringLiteral("SELECT * FROM BHU WHERE INMUEBLEID=?"));
    }
    m_comforts = FormHelpers::dataControl(this, QStringLiteral("adcComodidades"),
                                          SpanishOrder::everyRow(QStringLiteral("COMODIDADES"), QStringLiteral("DESCRIPCION")));
    m_services = FormHelpers::dataControl(this, QStringLiteral("adcServicios"),
                                          SpanishOrder::everyRow(QStringLiteral("SERVICIOS"), QStringLiteral("DESCRIPCION")));
    addLookup(m_comforts);
    addLookup(m_services);
    protegido([this] {
        m_comforts->Refresh();
        m_services->Refresh();
    });

    buildWindow();
    connect(tabs(), &QTabWidget::currentChanged, this, &DwellingEditor::tabChanged);
    finishWindow();
}

// ---- state

void DwellingEditor::ownStateChanged()
{
    if (!isEditing())
        setArrowsEnabled(false);
}

void DwellingEditor::discardOwnInput()
{
    if (m_bank && m_bank->isOpen() && m_bank->hasPendingChanges())
        protegido([this] { m_bank->CancelUpdate(); });
}

void DwellingEditor::setArrowsEnabled(bool enabled)
{
    for (TwoListPicker *picker : m_amenities)
        picker->setArrowsEnabled(enabled);
}

// ---- the record shown

void DwellingEditor::showOwnValues(const QVariant &inmuebleId)
{
    const DataControl *listing = mainData();
    for (int i = 0; i < 3; ++i)
        m_rooms[i]->setText(Values::display(listing->value(QString::fromLatin1(kRoomColumns[i]))));
    m_carPort->setChecked(Values::isYes(listing->value(QStringLiteral("Cochera"))));
    m_comfortsComment->setText(Values::display(listing->value(QStringLiteral("Comodidades"))));
    // A listing not stored yet has no comforts or services of its own.
    m_inmuebleIdActual = Values::isNull(inmuebleId) ? 0 : inmuebleId.toLongLong();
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
    if (isSaving() || (tab != Comodidades && tab != Servicios) || !isEditing() || !commandEnabled(Guardar))
        return;
    protegido([this] { GuardarInmueble(true); });
}

// ---- commands

void DwellingEditor::beginOwnRows()
{
    if (m_bank)
        m_bank->AddNew(); // every bank listing gets its loan row
}

void DwellingEditor::editOwnRows()
{
    // A bank listing stored without a loan row gets one once loan data is typed.
    if (m_bank && m_bank->isOpen() && m_bank->recordset().RecordCount() == 0)
        m_bank->AddNew();
    setArrowsEnabled(true);
}

void DwellingEditor::addToMatching(ListingForMatching &listing) const
{
    const DataControl *rows = mainData();
    listing.dormitorios = rows->value(QStringLiteral("Dormitorios"));
    listing.banios = rows->value(QStringLiteral("Banios"));
    listing.garajes = rows->value(QStringLiteral("Garajes"));
    listing.cochera = Values::isYes(rows->value(QStringLiteral("Cochera")));
    for (qlonglong id : m_amenities[ComodidadesList]->chosenIds())
        listing.comodidades << long(id);
    for (qlonglong id : m_amenities[ServiciosList]->chosenIds())
        listing.servicios << long(id);
}

// ---- the save

QVector<ListingForm::TypedNumber> DwellingEditor::typedNumbers(bool keepEditing) const
{
    QVector<TypedNumber> checks = ListingForm::typedNumbers(keepEditing);
    if (m_bank) {
        const QString cuota = m_cuota->text();
        const std::optional<double> amount = Values::parseNumber(cuota);
        checks.append({m_cuota, cuota.trimmed().isEmpty() || amount, kBadCuota, Precio});
        checks.append({m_cuota, !amount || *amount >= 0, kNegativeCuota, Precio});
    }
    // The rooms are written only by the save that ends the editing; a count stored as it is never blocks it.
    if (!keepEditing)
        for (int i = 0; i < 3; ++i)
            if (roomTyped(i))
                checks.append({m_rooms[i], roomCount(m_rooms[i]->text()).has_value(), kBadRooms, Comodidades});
    return checks;
}

bool DwellingEditor::roomTyped(int room) const
{
    const QVariant stored = mainData()->value(QString::fromLatin1(kRoomColumns[room]));
    // A count never given is written too: a blank box stores none (0).
    return Values::isNull(stored) || m_rooms[room]->text() != Values::display(stored);
}

// The tab "Comodidades" boxes go in the listing row, so that the save checks them against what was read
// like every other column: a column another user changed meanwhile is neither overwritten nor lost.
void DwellingEditor::putOwnColumns(bool keepEditing)
{
    if (keepEditing)
        return;
    DataControl *listing = mainData();
    for (int i = 0; i < 3; ++i)
        if (roomTyped(i))
            listing->setValue(QString::fromLatin1(kRoomColumns[i]), qlonglong(*roomCount(m_rooms[i]->text())));
    listing->setValue(QStringLiteral("Cochera"), m_carPort->isChecked() ? 1 : 0);
    const QString comment = m_comfortsComment->text();
    listing->setValue(QStringLiteral("Comodidades"), comment.isEmpty() ? QVariant() : QVariant(comment));
}

std::function<void()> DwellingEditor::keepOwnInput()
{
    const DataControl::EditSnapshot bankDraft = m_bank ? m_bank->editSnapshot() : DataControl::EditSnapshot();
    const UnboundInput unbound = unboundInput();
    return [this, bankDraft, unbound] {
        if (m_bank)
            m_bank->restoreEdit(bankDraft);
        restoreUnbound(unbound);
    };
}

void DwellingEditor::writeOwnRows(qlonglong inmuebleId, bool adding, bool keepEditing)
{
    Q_UNUSED(keepEditing)
    if (m_bank)
        writeBankRow(inmuebleId, adding);
}

void DwellingEditor::savedStillEditing(qlonglong inmuebleId)
{
    m_inmuebleIdActual = inmuebleId;
    loadAmenities();
    setArrowsEnabled(true);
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
    for (QLineEdit *box : m_rooms)
        input.texts << box->text();
    input.texts << m_comfortsComment->text();
    input.carPort = m_carPort->isChecked();
    input.visitDateOpen = visit()->date()->isEnabled();
    input.visitDate = visit()->date()->date();
    return input;
}

void DwellingEditor::restoreUnbound(const UnboundInput &input)
{
    for (int i = 0; i < 3; ++i)
        m_rooms[i]->setText(input.texts.value(i));
    m_comfortsComment->setText(input.texts.value(3));
    m_carPort->setChecked(input.carPort);
    visit()->date()->setEnabled(input.visitDateOpen);
    visit()->date()->setDate(input.visitDate);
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
