#pragma once
#include <array>
#include <memory>

#include "platform/editorwindow.h"

class Connection;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Recordset;
class StatisticsChart;
struct StatisticsCount;

// Four charts of counts taken from the database, one per tab, on a connection of the window's own: listings
// by type and business, listings by type and employee, clients by month and origin, listings by
// department and zone. The user picks each chart's type and copies a chart to the clipboard.
class frmEstadisticas : public EditorWindow {
    Q_OBJECT
public:
    explicit frmEstadisticas(QWidget *parent = nullptr);
    ~frmEstadisticas() override;

    // The handlers of the tab strip, the options (by index) and the copy buttons (all copy the chart shown).
    void sstSuperUsuario_Click();
    void optTipo_Click(int index);
    void cmdCopiar_Click();

private:
    void construirMenus();
    void construirPestanas();
    void Form_Load();
    // Closes the window's recordset and opens it on the count of a tab. Throws DbError.
    void abrirConsulta(int pestana);
    void CargarGrafico(Recordset &rs, const StatisticsCount &cuenta, StatisticsChart *grafico);
    void MostrarMarcadores(bool mostrar, StatisticsChart *grafico);

    QMenuBar *m_menu = nullptr;
    QTabWidget *sstSuperUsuario = nullptr;
    std::array<StatisticsChart *, 4> chtReport{};
    std::array<QRadioButton *, 16> optTipo{};
    std::array<QPushButton *, 4> cmdCopiar{};

    std::unique_ptr<Connection> ConexionEstadisticas;
    std::unique_ptr<Recordset> rsEstadisticas;
};
