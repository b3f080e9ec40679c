#pragma once
#include <array>
#include <memory>

#include "platform/editorwindow.h"

class ChartGrid;
class DbError;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class StatisticsChart;
class StatisticsCounter;

// Four charts of counts taken from the database, one per tab, on a connection of the window's own: listings
// by type and business, listings by type and employee, clients by month and origin, listings by
// department and zone. The user picks each chart's type and copies a chart to the clipboard.
//
// Each time a tab is shown its count is taken anew, on a thread apart: the window stays at the user's hand
// meanwhile, with the busy pointer, and the tab's chart shows the count when it arrives. A tab
// left before its count arrived is not filled.
class frmEstadisticas : public EditorWindow {
    Q_OBJECT
public:
    explicit frmEstadisticas(QWidget *parent = nullptr);
    ~frmEstadisticas() override;

    // The handlers of the tab strip, the options (by index) and the copy buttons (all copy the chart shown).
    void sstSuperUsuario_Click();
    void optTipo_Click(int index);
    void cmdCopiar_Click();

    // A count asked for is not shown yet.
    bool isCounting() const;

signals:
    // The count asked for last has been shown: its tab's chart filled, or the lack of data or the failure
    // reported.
    void countShown(int tab);

private:
    void construirMenus();
    void construirPestanas();
    void Form_Load();
    void esperarCuenta(int pestana);
    void mostrarCuenta(int pestana, const ChartGrid &grilla);
    void mostrarFallo(int pestana, const DbError &error);
    void CargarGrafico(const ChartGrid &grilla, StatisticsChart *grafico);
    void MostrarMarcadores(bool mostrar, StatisticsChart *grafico);

    QMenuBar *m_menu = nullptr;
    QTabWidget *sstSuperUsuario = nullptr;
    std::array<StatisticsChart *, 4> chtReport{};
    std::array<QRadioButton *, 16> optTipo{};
    std::array<QPushButton *, 4> cmdCopiar{};

    std::unique_ptr<StatisticsCounter> m_contador;
    bool m_cuentaDeCarga = false; // the count asked for last is the load's, not a tab click's
};
