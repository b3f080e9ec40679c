#include "lookupcombo.h"

#include "platform/datacontrol.h"
#include "platform/formhelpers.h"
#include "platform/protegido.h"
#include "platform/sharedconnection.h"
#include "platform/spanishorder.h"
#include "platform/widgets/spanishkeysearch.h"

LookupCombo::LookupCombo(const Source &source, QWidget *parent)
    : DataCombo(parent), m_rows(FormHelpers::dataControl(parent, source.dataControl, source.sql))
{
    setObjectName(source.combo);
    SpanishKeySearch::attach(this);
    // A list that cannot be read stays empty; the rest of the window works.
    protegido([&] { m_rows->Refresh(); });
    protegido([&] { setRowSource(m_rows, source.listField, source.boundColumn); });
}

DepartmentZoneFilter::DepartmentZoneFilter(DataCombo *departments, DataControl *zones, QObject *parent)
    : QObject(parent), m_departments(departments), m_zones(zones)
{
    connect(departments, &DataCombo::changed, this, [this] { protegido([this] { departmentChanged(); }); });
}

void DepartmentZoneFilter::departmentChanged()
{
    const QVariant department = m_departments->BoundText();
    if (department.isNull() || department.toString().trimmed().isEmpty())
        m_zones->setRecordSource(SpanishOrder::everyRow(QStringLiteral("ZONAS"), QStringLiteral("DESCRIPCION")));
    else
        m_zones->setRecordSource(QStringLiteral("SELECT * FROM ZONAS WHERE DEPARTAMENTOID=?")
                                     + SpanishOrder::orderBy(QStringLiteral("DESCRIPCION")),
                                 {department});
    m_zones->Refresh();
    emit narrowed();
}

void DepartmentZoneFilter::showZone(const QVariant &zonaId)
{
    QVariant department;
    if (!zonaId.isNull() && !zonaId.toString().trimmed().isEmpty())
        department = Conexiones::Conexion().scalar(QStringLiteral("SELECT DepartamentoId FROM ZONAS WHERE ZonaId=?"),
                                                   {zonaId});
    m_departments->setBoundText(department);
}
