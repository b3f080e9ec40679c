#pragma once
#include <QDate>
#include <QStringList>

#include "listingform.h"

class DataCombo;
class QCheckBox;
class TwoListPicker;
struct DwellingVariant;

// The editor of houses or apartments, plain or with a bank loan (frmMantCasas, frmMantCasasBHU,
// frmMantAptos, frmMantAptosBHU): besides what every listing editor shows, the rooms, the comforts and
// services chosen from their lists (written at once, so a listing being entered is saved first) and the
// bank loan row.
class DwellingEditor : public ListingForm {
    Q_OBJECT
public:
    explicit DwellingEditor(const DwellingVariant &variant, QWidget *parent = nullptr);

protected:
    void discardOwnInput() override;
    void ownStateChanged() override;
    void showOwnValues(const QVariant &inmuebleId) override;
    void beginOwnRows() override;
    void editOwnRows() override;
    QVector<TypedNumber> typedNumbers(bool keepEditing) const override;
    void putOwnColumns(bool keepEditing) override;
    std::function<void()> keepOwnInput() override;
    void writeOwnRows(qlonglong inmuebleId, bool adding, bool keepEditing) override;
    void savedStillEditing(qlonglong inmuebleId) override;
    void addToMatching(ListingForMatching &listing) const override;

private:
    enum Tab { Comodidades = Inmobiliaria + 1, Servicios, Publicidad };
    enum ListIndex { ServiciosList = 0, ComodidadesList = 1 };

    // ---- the window (dwellingtabs.cpp)
    void buildWindow();
    QWidget *buildPrecioTab();
    QWidget *buildBankFrame(QWidget *parent);
    TwoListPicker *amenityPicker(QWidget *parent, ListIndex list);
    QWidget *buildComodidadesTab();
    QWidget *buildServiciosTab();

    // ---- the save's parts
    void writeBankRow(qlonglong inmuebleId, bool newListing);
    bool loanDataEntered() const;
    // A room box to write: changed from what the listing row holds, or the row holds no count yet.
    bool roomTyped(int room) const;
    // The tab "Comodidades" boxes that no data control holds, kept across a refused save.
    struct UnboundInput {
        QStringList texts;
        bool carPort = false;
        bool visitDateOpen = false;
        QDate visitDate;
    };
    UnboundInput unboundInput() const;
    void restoreUnbound(const UnboundInput &input);

    void tabChanged(int tab);
    void loadAmenities();
    void setArrowsEnabled(bool enabled);

    const DwellingVariant &m_variant;
    // The listing whose comforts and services are shown and changed; 0 for none (a listing not stored yet).
    qlonglong m_inmuebleIdActual = 0;

    DataControl *m_bank = nullptr;
    DataControl *m_comforts;
    DataControl *m_services;
    QLineEdit *m_rooms[3] = {}; // bedrooms, bathrooms, garages
    QLineEdit *m_comfortsComment = nullptr;
    QLineEdit *m_cuota = nullptr;
    QCheckBox *m_carPort = nullptr;
    DataCombo *dtcMonedaBhu = nullptr;
    TwoListPicker *m_amenities[2] = {};
};
