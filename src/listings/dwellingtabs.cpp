// The dwelling editor's window: its nine tabs, the bank frame and the comfort and service lists.
#include "dwellingeditor.h"

#include "dwellingvariant.h"

#include "platform/bound.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/protegido.h"
#include "platform/widgets/twolistpicker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The loan fields of the bank frame; the two bank editors number their boxes differently.
struct BankField {
    // The BHU column the box is bound to; the box writes into the loan row of m_bank, not the
    // listing row.
    const char *column;
    const char *label;
    // The index passed to boundBox for the house editor; buildBankFrame picks this or apartmentBox
    // by m_variant.apartment().
    int houseBox;
    int apartmentBox;
};
// Nine fields; buildBankFrame adds the currency combo after them, giving ten rows in the frame.
const BankField kBankFields[] = {
    {"NPropuesta", "Núm. Propuesta:", 24, 26}, {"Serie", "Serie:", 25, 34},         {"Numero", "Número:", 26, 33},
    {"Saldos", "Saldo:", 27, 27},               {"Cuota", "Cuota:", 28, 28},         {"Plazo", "Plazo:", 29, 32},
    {"Categoria", "Categoría:", 30, 30},        {"Clase", "Clase:", 31, 31},         {"Colgamento", "Colgamento:", 7, 29},
};

} // namespace

// The tabs must be added in this order: the Tab enum numbers Comodidades as Inmobiliaria + 1, then
// Servicios and Publicidad, and tabChanged compares the current index against those values to save
// before the amenity tabs open.
void DwellingEditor::buildWindow()
{
    QVector<GridColumn> rooms = {{QStringLiteral("Dormitorios"), QStringLiteral("Dormitorios"), 0, {}},
                                 {QStringLiteral("Banios"), QStringLiteral("Banios"), 0, {}},
                                 {QStringLiteral("Garajes"), QStringLiteral("Garajes"), 0, {}}};
    QVector<Field> checks = {{0, "Frente", "Frente:"},          {1, "Escalera", "Escalera:"}, {2, "Interior", "Interior:"},
                             {3, "ContraFrente", "Contrafrente:"}, {4, "Pb", "Pb:"},           {5, "Esquina", "Esquina:"}};
    QVector<Field> apartment;
    // Apartments add the building, floor and apartment columns to the list grid and to the General
    // tab, and five more check boxes numbered 6 to 10 after the six shared ones.
    if (m_variant.apartment()) {
        rooms << GridColumn{QStringLiteral("Edificio"), QStringLiteral("Edificio"), 110, {}}
              << GridColumn{QStringLiteral("Piso"), QStringLiteral("Piso"), 0, {}}
              << GridColumn{QStringLiteral("Apartamento"), QStringLiteral("Apartamento"), 0, {}};
        apartment = {{7, "Edificio", "Edificio:"}, {24, "Piso", "Piso:"}, {25, "Apartamento", "Apartamento:"}};
        checks += {{6, "Ascensor", "Ascensor:"}, {7, "PHouse", "P.House:"}, {8, "UnAmbiente", "Un ambiente:"},
                   {9, "Duplex", "Duplex:"},     {10, "Oficina", "Oficina:"}};
    }
    // The list tab's caption comes from the variant: "Casas" or "Apartamentos".
    addTab(listTab(rooms), m_variant.listTab);
    addTab(generalTab({{15, "Antiguedad", "Antiguedad:"}}, apartment, checks), QStringLiteral("General"));
    addTab(buildPrecioTab(), QStringLiteral("Precio"));
    addTab(boxesTab(QStringLiteral("fraConstruido"), {{11, "Construido", "Construido:"},
                                                      {10, "Jardin", "Jardin:"},
                                                      {9, "Patio", "Patio:"},
                                                      {8, "Fondo", "Fondo:"},
                                                      {20, "MtsFrente", "Frente:"},
                                                      {21, "Mts_total", "Total:"}}),
           QStringLiteral("Construido"));
    addTab(propietarioTab(), QStringLiteral("Propietario"));
    addTab(inmobiliariaTab(), QStringLiteral("Inmobiliaria"));
    addTab(buildComodidadesTab(), QStringLiteral("Comodidades"));
    addTab(buildServiciosTab(), QStringLiteral("Servicios"));
    addTab(publicidadTab(), QStringLiteral("Publicidad"));
}

QWidget *DwellingEditor::buildPrecioTab()
{
    QWidget *f = frame(QStringLiteral("fraPrecio"));
    // The comment box index comes from the variant's boxes; every dwelling variant gives
    // "Comentario" box 22.
    QWidget *rows = priceRows(f, boundBox(m_variant.boxOf(QStringLiteral("Comentario")), QStringLiteral("Comentario"), mainData(), f));
    // m_bank is created in the constructor before buildWindow, and only for bank variants, so
    // plain editors get the price rows alone.
    if (!m_bank)
        return stack(f, {rows});
    return stack(f, {rows, buildBankFrame(f)});
}

QWidget *DwellingEditor::buildBankFrame(QWidget *parent)
{
    auto *fraBanco = new QGroupBox(QStringLiteral("Banco"), parent);
    fraBanco->setObjectName(QStringLiteral("fraBanco"));
    Rows rows;
    for (const BankField &b : kBankFields) {
        const int index = m_variant.apartment() ? b.apartmentBox : b.houseBox;
        BoundTextBox *box = boundBox(index, QString::fromLatin1(b.column), m_bank, fraBanco);
        // Kept so that typedNumbers can check the typed cuota as a number that is not negative.
        if (qstrcmp(b.column, "Cuota") == 0)
            m_cuota = box;
        rows.append({QString::fromUtf8(b.label), box});
    }
    // The loan's currency is chosen from the same list as the price's.
    dtcMonedaBhu = new DataCombo(fraBanco);
    dtcMonedaBhu->setObjectName(QStringLiteral("dtcMonedaBhu"));
    // The currency list is the same data control the price uses; the combo shows and stores the
    // description, so the loan row's Moneda holds that text.
    protegido([&] { dtcMonedaBhu->setRowSource(currencies(), QStringLiteral("Descripcion"), QStringLiteral("Descripcion")); });
    dtcMonedaBhu->bind(m_bank, QStringLiteral("Moneda"));
    editFields().add(dtcMonedaBhu);
    rows.append({QStringLiteral("Moneda:"), dtcMonedaBhu});
    // Two columns of fields, as the frame stands beside the price.
    auto *grid = new QGridLayout(fraBanco);
    // The left column takes the extra row on an odd count; with ten rows, half is (10 + 1) / 2 =
    // 5, rows 0 to 4 go left and 5 to 9 right.
    const int half = (rows.size() + 1) / 2;
    grid->addWidget(fieldRows(fraBanco, rows.mid(0, half)), 0, 0, Qt::AlignTop);
    grid->addWidget(fieldRows(fraBanco, rows.mid(half)), 0, 1, Qt::AlignTop);
    return fraBanco;
}

TwoListPicker *DwellingEditor::amenityPicker(QWidget *parent, ListIndex list)
{
    const bool comforts = list == ComodidadesList;
    const QString catalogueTable = comforts ? QStringLiteral("COMODIDADES") : QStringLiteral("SERVICIOS");
    const QString idColumn = comforts ? QStringLiteral("ComodidadId") : QStringLiteral("ServicioId");
    // Both pickers store in the family's one links table, keyed by InmuebleId and ComSerId and
    // told apart by the TipComSer value, "C" for comforts and "S" for services; the catalogue
    // table and its id column name the choices.
    auto *store = new LinkTableStore({m_variant.family->linksTable, QStringLiteral("InmuebleId"),
                                      QStringLiteral("ComSerId"), QStringLiteral("TipComSer"),
                                      comforts ? QStringLiteral("C") : QStringLiteral("S"), catalogueTable, idColumn},
                                     this);
    store->rows()->setObjectName(comforts ? QStringLiteral("rsComodidadesSeleccionadas")
                                          : QStringLiteral("rsServiciosSeleccionados"));
    TwoListPicker::Names names;
    names.catalogueView = comforts ? QStringLiteral("dtgComodidades") : QStringLiteral("dtgServicios");
    names.catalogueCaption = comforts ? QStringLiteral("LISTA DE COMODIDADES") : QStringLiteral("LISTA DE SERVICIOS");
    names.chosenView = comforts ? QStringLiteral("dtgComodidadesSeleccionadas") : QStringLiteral("dtgServiciosSeleccionados");
    names.chosenCaption = comforts ? QStringLiteral("COMODIDADES SELECCIONADAS") : QStringLiteral("SERVICIOS SELECCIONADOS");
    // The button names carry the list index, ServiciosList 0 and ComodidadesList 1, so the
    // comforts' add button is "cmdRightOne_1".
    names.addButton = QStringLiteral("cmdRightOne_%1").arg(int(list));
    names.removeButton = QStringLiteral("cmdLeftOne_%1").arg(int(list));
    // Both lists write through their data controls: their grids wait for their tab to come forward.
    names.viewsWhenShown = true;
    TwoListPicker::Texts texts;
    texts.alreadyAdded = comforts ? QStringLiteral("La comodidad seleccionada ya fue agregada")
                                  : QStringLiteral("El servicio seleccionado ya fue agregado");
    texts.removeQuestion = comforts ? QStringLiteral("Confirma que desea quitar la comodidad ")
                                    : QStringLiteral("Confirma que desea quitar el servicio ");
    auto *picker = new TwoListPicker(comforts ? m_comforts : m_services, idColumn, QStringLiteral("Descripcion"), store,
                                     names, texts, parent);
    // The arrows stay off until editOwnRows or savedStillEditing turns them on; ownStateChanged
    // turns them off again when editing ends.
    picker->setArrowsEnabled(false);
    return picker;
}

QWidget *DwellingEditor::buildComodidadesTab()
{
    QWidget *f = frame(QStringLiteral("fraComodidades"));
    m_amenities[ComodidadesList] = amenityPicker(f, ComodidadesList);
    // The boxes of the rooms, in the order of the columns they fill.
    const int roomBoxes[] = {14, 12, 13};
    for (int i = 0; i < 3; ++i)
        m_rooms[i] = plainBox(roomBoxes[i], f);
    m_carPort = new QCheckBox(QStringLiteral("Cochera"), f);
    // The check box's name uses index 6 on houses and 11 on apartments, from carPortBox.
    m_carPort->setObjectName(QStringLiteral("chkFields_%1").arg(m_variant.carPortBox()));
    editFields().add(m_carPort);
    // Also unbound; putOwnColumns stores its text in the listing's Comodidades column, or null
    // when empty.
    m_comfortsComment = plainBox(16, f);

    auto *rooms = new QHBoxLayout;
    const char *const captions[] = {"Dormitorios:", "Banios:", "Garajes:"};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(QString::fromLatin1(captions[i]), f);
        label->setBuddy(m_rooms[i]);
        m_rooms[i]->setMaximumWidth(70);
        rooms->addWidget(label);
        rooms->addWidget(m_rooms[i]);
    }
    rooms->addWidget(m_carPort);
    rooms->addStretch(1);
    auto *layout = new QVBoxLayout(f);
    // Stretch factor 1 gives the picker all the height the room row and comment row leave.
    layout->addWidget(m_amenities[ComodidadesList], 1);
    layout->addLayout(rooms);
    layout->addWidget(fieldRows(f, {{QStringLiteral("Comentarios:"), m_comfortsComment}}));
    return f;
}

QWidget *DwellingEditor::buildServiciosTab()
{
    QWidget *f = frame(QStringLiteral("fraServicios"));
    m_amenities[ServiciosList] = amenityPicker(f, ServiciosList);
    // Unlike the comforts comment, this box is bound straight to the listing's Servicios column,
    // at box 23 or, on plain houses, 7.
    BoundTextBox *comentarios = boundBox(m_variant.servicesBox(), QStringLiteral("Servicios"), mainData(), f);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(m_amenities[ServiciosList], 1);
    layout->addWidget(fieldRows(f, {{QStringLiteral("Comentarios:"), comentarios}}));
    return f;
}
