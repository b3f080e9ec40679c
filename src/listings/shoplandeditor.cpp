/*
 * Builds the shop (type 5) and land (type 6) editors on ListingForm. variant() fills a
 * ListingDescription with each type's captions, widget names, box indices, required columns and
 * related tables. variantFor hands out one of the two descriptions, and the constructor adds the
 * tabs in a fixed order. The shop-only parts (gallery field, comforts and services texts) are
 * chosen by shop(), which reads the description's family type. Memo boxes are bound to the main
 * data control and registered as listing fields like the other boxes.
 */
#include "shoplandeditor.h"

#include "ownerpanel.h"

#include "platform/bound.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datagrid.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

ListingDescription variant(long tipo)
{
    // Any type other than 5 gets the land texts; variantFor calls this only with 5 and 6.
    const bool shop = tipo == 5;
    ListingDescription v;
    v.family = ListingFamilies::forType(tipo);
    v.caption = shop ? QStringLiteral("Mantenimiento de Locales Comerciales") : QStringLiteral("Mantenimiento de Terrenos");
    v.listCaption = shop ? QStringLiteral("LISTA DE LOCALES COMERCIALES") : QStringLiteral("LISTA DE TERRENOS");
    v.tabStrip = shop ? QStringLiteral("sstLocales") : QStringLiteral("sstTerrenos");
    v.listTab = shop ? QStringLiteral("Locales") : QStringLiteral("Terrenos");
    v.listFrame = shop ? QStringLiteral("fraLocales") : QStringLiteral("fraTerrenos");
    v.nuevoToolTip = shop ? QStringLiteral("Ingresar un nuevo Local Comercial") : QStringLiteral("Ingresar un nuevo Terreno");
    v.editarToolTip = shop ? QStringLiteral("Modificar el Local seleccionado") : QStringLiteral("Modificar el Terreno seleccionado");
    v.imprimirToolTip = shop ? QStringLiteral("Imprimir la lista de Locales") : QStringLiteral("Imprimir la lista de Terrenos");
    v.report = QStringLiteral("dtrComodidades");
    v.ownerGridCaption = OwnerPanel::kTypeAheadHint;
    using B = ListingDescription::Box;
    if (shop)
        v.boxes = {B{QStringLiteral("Comentario"), 11}, B{QStringLiteral("Precio"), 12}, B{QStringLiteral("ClienteId"), 13},
                   B{QStringLiteral("Aspira"), 14}};
    else
        v.boxes = {B{QStringLiteral("Aspira"), 7}, B{QStringLiteral("Comentario"), 8}, B{QStringLiteral("Precio"), 11},
                   B{QStringLiteral("ClienteId"), 12}};
    v.levelTwoDeletesAtLoad = true;
    v.actualizarListsWholeTable = true;
    // The program writes no such rows, but a file filled by other means may hold some.
    if (shop)
        v.deletedWithListing = {QStringLiteral("INMUEBLESCOMODIDADES"), QStringLiteral("INMUEBLESSERVICIOS")};
    using R = ListingDescription::Required;
    using T = ListingTabs;
    // Each required column is paired with the tab that holds its control.
    v.required = {R{QStringLiteral("Direccion_calle"), T::General}, R{QStringLiteral("Direccion_numero"), T::General},
                  R{ListingDescription::kDepartment, T::General},   R{QStringLiteral("ZonaId"), T::General},
                  R{QStringLiteral("TipoNegId"), T::Precio},        R{QStringLiteral("Moneda"), T::Precio},
                  R{QStringLiteral("Precio"), T::Precio},           R{QStringLiteral("ClienteId"), T::Propietario},
                  R{QStringLiteral("PromotorId"), T::Inmobiliaria}, R{QStringLiteral("Vista_Por"), T::Inmobiliaria}};
    return v;
}

} // namespace

const ListingDescription *ShopLandEditor::variantFor(long tipo)
{
    // Built on first use: the families are tables of another file.
    static const ListingDescription all[] = {variant(5), variant(6)};
    // Type 5 maps to all[0] and type 6 to all[1]; anything else, such as 0 or 7, gets nullptr. The
    // returned pointer stays valid for the whole run because the array is static.
    return tipo == 5 || tipo == 6 ? &all[tipo - 5] : nullptr;
}

ShopLandEditor::ShopLandEditor(const ListingDescription &variant, QWidget *parent) : ListingForm(variant, parent)
{
    QVector<Field> gallery;
    // Only a shop gets the gallery box (index 15); land passes an empty list to generalTab.
    if (shop())
        gallery = {{15, "Galeria", "Galería:"}};
    // Tab order is: list, General, Precio, Construido, Propietario, Inmobiliaria, then Comodidades
    // and Servicios for a shop, and Publicidad last. finishWindow runs only once every tab is
    // added.
    addTab(listTab({}), variant.listTab);
    addTab(generalTab({}, gallery, {{0, "Frente", "Frente:"}, {1, "Esquina", "Esquina:"}, {2, "Interior", "Interior:"}}),
           QStringLiteral("General"));
    addTab(priceTab(), QStringLiteral("Precio"));
    addTab(boxesTab(QStringLiteral("fraConstruido"), {{10, "MtsFrente", "Frente:"}, {9, "Mts_total", "Total:"}}),
           QStringLiteral("Construido"));
    addTab(propietarioTab(), QStringLiteral("Propietario"));
    addTab(inmobiliariaTab(), QStringLiteral("Inmobiliaria"));
    if (shop()) {
        addTab(freeTextTab(QStringLiteral("fraComodidades"), 7, QStringLiteral("Comodidades")), QStringLiteral("Comodidades"));
        addTab(freeTextTab(QStringLiteral("fraServicios"), 8, QStringLiteral("Servicios")), QStringLiteral("Servicios"));
    }
    addTab(publicidadTab(), QStringLiteral("Publicidad"));
    finishWindow();
}

bool ShopLandEditor::shop() const
{
    // The variant is told by the family's type in the description given to the base class.
    return description().family->tipo == 5;
}

BoundMemo *ShopLandEditor::memo(int index, const QString &column, QWidget *parent)
{
    // The object name carries the index, so index 7 gives "txtFields_7".
    auto *box = new BoundMemo(parent);
    box->setObjectName(QStringLiteral("txtFields_%1").arg(index));
    // Tab moves focus out of the memo instead of inserting a tab character.
    box->setTabChangesFocus(true);
    box->bind(mainData(), column);
    addListingField(box, column);
    return box;
}

QWidget *ShopLandEditor::priceTab()
{
    QWidget *f = frame(QStringLiteral("fraPrecio"));
    const QString comentario = QStringLiteral("Comentario");
    // The comment box's index comes from the description: 11 for a shop, 8 for land.
    BoundMemo *comment = memo(description().boxOf(comentario), comentario, f);
    // Capped at six text lines of the box's own font.
    comment->setMaximumHeight(comment->fontMetrics().lineSpacing() * 6);
    return stack(f, {priceRows(f, comment)});
}

// A shop's comforts or services, told in a text of their own.
QWidget *ShopLandEditor::freeTextTab(const QString &frameName, int index, const QString &column)
{
    QWidget *f = frame(frameName);
    BoundMemo *text = memo(index, column, f);
    auto *label = new QLabel(QStringLiteral("Comentarios:"), f);
    label->setBuddy(text);
    auto *layout = new QVBoxLayout(f);
    layout->addWidget(label);
    layout->addWidget(text, 1);
    return f;
}
