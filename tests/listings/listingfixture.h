#pragma once
// What the listing editor tests share: a seeded database, listings of each kind, and the editor opened
// as an opener opens it and driven through its controls.
#include "support/ui.h"

#include "platform/contracts/listingeditor.h"
#include "platform/contracts/listingfamily.h"

#include <QPlainTextEdit>

class ListingFixture {
public:
    std::unique_ptr<TestEnvironment> env;
    ListingEditor *w = nullptr;

    void start()
    {
        env = std::make_unique<TestEnvironment>();
        login(5);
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
    void login(long level) { env->login(QStringLiteral("Admin"), 1, level); }

    static const ListingFamily &family(int tipo) { return *ListingFamilies::forType(tipo); }
    // The txtFields that hold the price, what the owner asks and the comment, by built-in type.
    struct Boxes {
        int price, asks, comment;
    };
    static Boxes boxesOf(int tipo) { return tipo <= 4 ? Boxes{19, 17, 22} : tipo == 5 ? Boxes{12, 14, 11} : Boxes{11, 7, 8}; }

    // A complete listing of a built-in type (its code, zone and price as given); returns its id.
    qlonglong listing(int tipo, const QString &codigo, int zona = 3, double precio = 150000)
    {
        const QString &table = family(tipo).table;
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, Direccion_calle, Direccion_numero, ZonaId, TipoNegId,"
                                 " Moneda, Precio, ClienteId, Aspira, PromotorId, Vista_Por) VALUES (?, ?, 'Rivera', '1234',"
                                 " ?, 1, 'U$S', ?, 1, 'Vender', 1, 3)").arg(table),
                  {codigo, tipo, zona, precio});
        const qlonglong inmuebleId = id(tipo, codigo);
        if (family(tipo).dwelling())
            env->exec(QStringLiteral("UPDATE %1 SET Dormitorios=3, Banios=2, Garajes=1, Cochera=1, Comodidades='Amplia'"
                                     " WHERE InmuebleId=?").arg(table), {inmuebleId});
        return inmuebleId;
    }
    qlonglong id(int tipo, const QString &codigo)
    {
        return env->scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(family(tipo).table), {codigo})
            .toLongLong();
    }
    // "C3": comfort 3, "S2": service 2.
    void links(int tipo, qlonglong listing, const QStringList &items)
    {
        for (const QString &item : items)
            env->exec(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)").arg(family(tipo).linksTable),
                      {listing, item.mid(1).toInt(), item.left(1)});
    }
    QString sql(const QString &query, const QVariantList &params = {}) { return env->scalar(query, params).toString(); }

    // The editor of a type handed the listings of that type, as the listing-type chooser does.
    ListingEditor *open(int tipo)
    {
        const ListingFamily &f = family(tipo);
        return w = ListingEditors::open(f, tipo, QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(f.table).arg(tipo));
    }
    void closeEditor()
    {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w = nullptr;
    }

    template <class T = QWidget> T *child(const QString &name) const { return ::child<T>(w, name); }
    QLineEdit *box(int index) const { return child<QLineEdit>(QStringLiteral("txtFields_%1").arg(index)); }
    QPlainTextEdit *memo(int index) const { return child<QPlainTextEdit>(QStringLiteral("txtFields_%1").arg(index)); }
    QCheckBox *check(int index) const { return child<QCheckBox>(QStringLiteral("chkFields_%1").arg(index)); }
    QComboBox *combo(const char *name) const { return child<QComboBox>(QLatin1String(name)); }
    DataControl *data(const char *name) const { return child<DataControl>(QLatin1String(name)); }
    QPushButton *button(const char *name) const { return child<QPushButton>(QLatin1String(name)); }
    QPushButton *cmd(int index) const { return child<QPushButton>(QStringLiteral("cmdMenu_%1").arg(index)); }
    QTabWidget *tabs() const { return w->findChild<QTabWidget *>(); }
    int rows() const { return w->mainData()->recordset().RecordCount(); }
    QString zoneShown() const
    {
        return combo("dtcDepartamentos")->currentText() + QLatin1Char('/') + combo("dtcZonas")->currentText();
    }

    // A click a user could make: only on an enabled button.
    bool press(int index) const
    {
        if (!cmd(index)->isEnabled())
            return false;
        cmd(index)->click();
        return true;
    }
    // Which of the named controls are enabled, as "1" and "0".
    QString enabled(const QStringList &names) const
    {
        QString s;
        for (const QString &name : names)
            s += child(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    QString commandStates() const // cmdMenu 0 to 9 without 4
    {
        return enabled({"cmdMenu_0", "cmdMenu_1", "cmdMenu_2", "cmdMenu_3", "cmdMenu_5", "cmdMenu_6", "cmdMenu_7",
                        "cmdMenu_8", "cmdMenu_9"});
    }
    QString archiveStates() const // "Enviar a Historicos", "Sacar de Historicos", "Guardar", "Cancelar"
    {
        return enabled({"cmdHistoricos", "cmdSacarHistoricos", "cmdGuardarHistoricos", "cmdCancelarHistoricos"});
    }
    bool choose(const char *comboName, const QString &item) const { return chooseItem(combo(comboName), item); }
    void pick(const char *dataControl, const char *column, const QVariant &value) const
    {
        moveToRow(data(dataControl), QLatin1String(column), value);
    }
    void pickListing(const QString &codigo) const { moveToRow(w->mainData(), QStringLiteral("Codigo"), codigo); }
    // A click on the owner grid's row of a client.
    void clickOwner(int clienteId) const
    {
        tabs()->setCurrentIndex(4);
        pick("adcPropietarios", "ClienteId", clienteId);
        auto *grid = child<DataGrid>(QStringLiteral("dtgPropietarios"));
        const QRect cell = grid->visualRect(grid->model()->index(grid->currentRowIndex(), 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Everything a save of the built-in type requires, typed and chosen as a user does, with a quote in
    // every text.
    void fillRequired(int tipo) const
    {
        box(4)->setText(QStringLiteral("D'Amico"));
        box(5)->setText(QStringLiteral("12'B"));
        choose("dtcDepartamentos", QStringLiteral("Norte"));
        choose("dtcZonas", QStringLiteral("Cerro"));
        choose("dtcTiposNegocios", QStringLiteral("Venta"));
        choose("dtcMonedas", QStringLiteral("U$S"));
        box(boxesOf(tipo).price)->setText(QStringLiteral("1.500,50"));
        clickOwner(2);
        box(boxesOf(tipo).asks)->setText(QStringLiteral("Vender 'ya'"));
        choose("dtcPromotores", QStringLiteral("Propia"));
        choose("dtcEmpleados", QStringLiteral("Administrador"));
        if (tipo == 3 || tipo == 4) {
            box(24)->setText(QStringLiteral("3'"));
            box(25)->setText(QStringLiteral("'A'"));
        }
    }
};
