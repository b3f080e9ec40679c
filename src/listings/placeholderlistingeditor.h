#pragma once
#include <QString>
#include <QWidget>

class DataControl;
class DataGrid;
class QPushButton;

// Stands in for a listing editor until the real one exists: it takes what an opener hands over
// (tipoinm, the main data control's query) and lists the rows.
class PlaceholderListingEditor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int tipoinm READ tipoinm WRITE setTipoinm)
public:
    struct Kind {
        QString window;      // frmMantCasas, ...
        QString caption;     // design caption
        QString table;       // CASAS, APTOS, LOCALES, TERRENOS
        QString dataControl; // adcCasas, ...
        QString grid;        // dtgCasas, ...
    };
    explicit PlaceholderListingEditor(const Kind &kind, QWidget *parent = nullptr);

    int tipoinm() const { return m_tipoinm; }
    void setTipoinm(int t) { m_tipoinm = t; }

    Q_INVOKABLE void cmdMenu_Click(int Index);
    Q_INVOKABLE void Cerrar();

private:
    void actualizar();

    Kind m_kind;
    int m_tipoinm = 0;
    DataControl *m_data;
    DataGrid *m_grid;
    QPushButton *cmdMenu[10] = {};
};
