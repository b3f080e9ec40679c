#pragma once
// What the listing editor tests share: a seeded database, listings of each kind, and the editor opened
// as an opener opens it and driven through its controls.
#include "support/testenv.h"

#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"
#include "platform/datacontrol.h"
#include "platform/datagrid.h"
#include "platform/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

class ListingFixture {
public:
    std::unique_ptr<TestEnvironment> env;
    ListingEditor *w = nullptr;

    void start(long level = 5)
    {
        env = std::make_unique<TestEnvironment>();
        env->login(QStringLiteral("Admin"), 1, level);
        for (const char *sql : {
                 "INSERT INTO TIPONEG (TipoNegId, Descripcion) VALUES (1, 'Venta'), (2, 'Alquiler')",
                 "INSERT INTO MONEDAS (Descripcion) VALUES ('U$S'), ('$')",
                 "INSERT INTO DEPARTAMENTOS (DepartamentoId, Descripcion) VALUES (1, 'Norte'), (2, 'Sur')",
                 "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (4, 'Cerro', 1),"
                 " (9, 'Puerto', 2)",
                 "INSERT INTO PROMOTORES (PromotorId, Descripcion) VALUES (1, 'Propia')",
                 "INSERT INTO CAUSARCH (CausArchId, Descripcion) VALUES (1, 'Vendida')",
                 "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (3, 'Estufa'), (7, 'Parrillero')",
                 "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable'), (5, 'Gas'), (3, 'Agua')",
                 "INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, Domicilio_Telefono, EmpleadoId) VALUES"
                 " (1, 'Abella', 'Ana', '2401', 1), (2, 'O''Neil', 'Pat', '2402', 1), (3, 'Zubiría', 'Luis', '2403', 1)"})
            env->exec(QString::fromUtf8(sql));
    }
    void stop()
    {
        w = nullptr;
        env.reset();
    }

    static QString table(int tipo) { return ListingFamilies::forType(tipo)->table; }

    // A complete listing of a built-in type (its code, zone and price as given); returns its id.
    qlonglong listing(int tipo, const QString &codigo, int zona = 3, double precio = 150000)
    {
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, Direccion_calle, Direccion_numero, ZonaId, TipoNegId,"
                                 " Moneda, Precio, ClienteId, Aspira, PromotorId, Vista_Por) VALUES (?, ?, 'Rivera', '1234',"
                                 " ?, 1, 'U$S', ?, 1, 'Vender', 1, 3)")
                      .arg(table(tipo)),
                  {codigo, tipo, zona, precio});
        const qlonglong inmuebleId = id(tipo, codigo);
        if (ListingFamilies::forType(tipo)->dwelling())
            env->exec(QStringLiteral("UPDATE %1 SET Dormitorios=3, Banios=2, Garajes=1, Cochera=1, Comodidades='Amplia'"
                                     " WHERE InmuebleId=?").arg(table(tipo)),
                      {inmuebleId});
        return inmuebleId;
    }
    qlonglong id(int tipo, const QString &codigo)
    {
        return env->scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(table(tipo)), {codigo}).toLongLong();
    }
    // "C3": comfort 3, "S2": service 2.
    void links(int tipo, qlonglong listing, const QStringList &items)
    {
        for (const QString &item : items)
            env->exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(ListingFamilies::forType(tipo)->linksTable),
                      {listing, item.mid(1).toInt(), item.left(1)});
    }
    int count(const QString &from, const QVariantList &params = {})
    {
        return env->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from, params).toInt();
    }
    QString sql(const QString &query, const QVariantList &params = {}) { return env->scalar(query, params).toString(); }

    // The editor of a type handed the listings of that type, as the listing-type chooser does.
    ListingEditor *open(int tipo)
    {
        const ListingFamily *family = ListingFamilies::forType(tipo);
        w = ListingEditors::open(*family, tipo, QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(family->table).arg(tipo));
        return w;
    }

    template <class T = QWidget> T *child(const QString &name) const
    {
        T *t = w ? w->findChild<T *>(name) : nullptr;
        if (!t)
            qFatal("missing %s", qPrintable(name));
        return t;
    }
    QLineEdit *box(int index) const { return child<QLineEdit>(QStringLiteral("txtFields_%1").arg(index)); }
    QCheckBox *check(int index) const { return child<QCheckBox>(QStringLiteral("chkFields_%1").arg(index)); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(QLatin1String(name)); }
    DataControl *data(const char *name) const { return child<DataControl>(QLatin1String(name)); }
    DataControl *listingData() const { return w->mainData(); }
    QPushButton *button(const char *name) const { return child<QPushButton>(QLatin1String(name)); }
    QPushButton *cmd(int index) const { return child<QPushButton>(QStringLiteral("cmdMenu_%1").arg(index)); }
    QTabWidget *tabs() const
    {
        static const QStringList strips = {"sstCasas", "sstApartamentos", "sstLocales", "sstTerrenos"};
        for (QTabWidget *t : w->findChildren<QTabWidget *>())
            if (strips.contains(t->objectName()))
                return t;
        qFatal("no tab strip");
    }
    void closeEditor()
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }
    // A click a user could make: only on an enabled button.
    bool press(int index) const
    {
        if (!cmd(index)->isEnabled())
            return false;
        cmd(index)->click();
        return true;
    }
    // The enabled state of cmdMenu 0 to 9 without 4, as "1" and "0".
    QString commandStates() const
    {
        QString s;
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8, 9})
            s += cmd(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    bool choose(const char *comboName, const QString &item) const
    {
        QComboBox *c = combo(comboName);
        const int i = c->findText(item);
        if (!c->isEnabled() || i < 0)
            return false;
        c->setCurrentIndex(i);
        return true;
    }
    // Makes the row whose `column` holds `value` current, as a click in the data control's grid does.
    void pick(const char *dataControl, const char *column, const QVariant &value) const
    {
        pick(data(dataControl), column, value);
    }
    void pick(DataControl *d, const char *column, const QVariant &value) const
    {
        d->recordset().MoveFirst();
        if (!d->recordset().find(QLatin1String(column), QStringLiteral("="), value))
            qFatal("no row %s=%s in %s", column, qPrintable(value.toString()), qPrintable(d->objectName()));
        d->moveTo(d->recordset().currentRow());
    }
    // A click on the owner grid's row of a client.
    void clickOwner(int clienteId) const
    {
        tabs()->setCurrentIndex(4);
        pick("adcPropietarios", "ClienteId", clienteId);
        auto *grid = child<DataGrid>(QStringLiteral("dtgPropietarios"));
        const QRect cell = grid->visualRect(grid->model()->index(grid->currentRowIndex(), 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Everything a save requires, typed and chosen as a user does, with a quote in every text.
    void fillRequired(bool apartment) const
    {
        box(4)->setText(QStringLiteral("D'Amico"));
        box(5)->setText(QStringLiteral("12'B"));
        choose("dtcDepartamentos", QStringLiteral("Norte"));
        choose("dtcZonas", QStringLiteral("Cerro"));
        choose("dtcTiposNegocios", QStringLiteral("Venta"));
        choose("dtcMonedas", QStringLiteral("U$S"));
        box(19)->setText(QStringLiteral("1.500,50"));
        clickOwner(2);
        box(17)->setText(QStringLiteral("Vender 'ya'"));
        choose("dtcPromotores", QStringLiteral("Propia"));
        choose("dtcEmpleados", QStringLiteral("Administrador"));
        if (apartment) {
            box(24)->setText(QStringLiteral("3'"));
            box(25)->setText(QStringLiteral("'A'"));
        }
    }
};
