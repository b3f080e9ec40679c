#pragma once
#include "platform/contracts/listingtypechooser.h"

class DataCombo;
class DataControl;
struct ListingFamily;

// The small window in which the user picks a listing type: "Mantenimiento" opens the editor of the type on
// its listings, "Reporte" shows the printed list of houses (or houses with a bank loan) by department and
// zone. A type the agency defined is worked on by the editor of the built-in type it is like (IgualQue).
// The window closes after every choice.
class frmSelTipoInm : public ListingTypeChooser {
    Q_OBJECT
public:
    explicit frmSelTipoInm(QWidget *parent = nullptr);

    void cmdAceptar_Click();
    void cmdCancelar_Click();

private:
    void elegir(const QString &codigo);
    void abrirEditor(const QString &codigo);
    void mostrarReporte(const QString &codigo);
    // The built-in family that a type works like, and the TipoInmId its listings carry; nullptr for none.
    const ListingFamily *familiaDe(const QString &codigo, long *tipoinm);

    DataControl *adcTiposInmuebles;
    DataCombo *dtcTipoInm;
};
