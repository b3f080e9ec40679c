#pragma once
// What the listing editor tests share: a seeded database, listings of each kind, and the editor driven.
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
                 "INSERT INTO ZONAS (ZonaId, Descripcion, DepartamentoId) VALUES (3, 'Centro', 1), (4, 'Cerro', 1), (9, 'Puerto', 2)",
                 "INSERT INTO PROMOTORES (PromotorId, Descripcion) VALUES (1, 'Propia')",
                 "INSERT INTO CAUSARCH (CausArchId, Descripcion) VALUES (1, 'Vendida')",
                 "INSERT INTO COMODIDADES (ComodidadId, Descripcion) VALUES (3, 'Estufa'), (7, 'Parrillero')",
                 "INSERT INTO SERVICIOS (ServicioId, Descripcion) VALUES (2, 'Cable'), (5, 'Gas'), (3, 'Agua')",
                 "INSERT INTO CLIENTES (ClienteId, Apellido, Nombre, Domicilio_Telefono, EmpleadoId) VALUES"
                 " (1, 'Abella', 'Ana', '2401', 1), (2, 'O''Neil', 'Pat', '2402', 1), (3, 'Zubiría', 'Luis', '2403', 1)"})
            env->exec(QString::fromUtf8(sql));
    }
    void stop() { w = nullptr; env.reset(); }
    void login(long level) { env->login("Admin", 1, level); }

    static const ListingFamily &family(int tipo) { return *ListingFamilies::forType(tipo); }
    static bool apartment(int tipo) { return tipo == 3 || tipo == 4; }
    // The txtFields that hold the price, what the owner asks and the comment, and the car port box, by type.
    struct Boxes { int price, asks, comment; };
    static Boxes boxesOf(int tipo) { return tipo <= 4 ? Boxes{19, 17, 22} : tipo == 5 ? Boxes{12, 14, 11} : Boxes{11, 7, 8}; }
    static int carPortBox(int tipo) { return apartment(tipo) ? 11 : 6; }

    // A complete listing of a built-in type (its code and zone as given, priced 150000); returns its id. A
    // dwelling has 3 bedrooms, 2 bathrooms, 1 garage, a car port and the comforts comment "Amplia".
    qlonglong listing(int tipo, const QString &codigo, int zona = 3)
    {
        const QString &table = family(tipo).table;
        env->exec(QStringLiteral("INSERT INTO %1 (Codigo, TipoInmId, Direccion_calle, Direccion_numero, ZonaId, TipoNegId,"
                                 " Moneda, Precio, ClienteId, Aspira, PromotorId, Vista_Por) VALUES (?, ?, 'Rivera', '1234',"
                                 " ?, 1, 'U$S', 150000, 1, 'Vender', 1, 3)").arg(table),
                  {codigo, tipo, zona});
        const qlonglong inmuebleId = id(tipo, codigo);
        if (family(tipo).dwelling())
            env->exec(QStringLiteral("UPDATE %1 SET Dormitorios=3, Banios=2, Garajes=1, Cochera=1, Comodidades='Amplia'"
                                     " WHERE InmuebleId=?").arg(table), {inmuebleId});
        return inmuebleId;
    }
    qlonglong id(int tipo, const QString &codigo)
    {
        return env->scalar(QStringLiteral("SELECT InmuebleId FROM %1 WHERE Codigo=?").arg(family(tipo).table), {codigo}).toLongLong();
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
    ListingEditor *open(int tipo, long tipoinm = 0)
    {
        tipoinm = tipoinm ? tipoinm : tipo;
        const QString query = QStringLiteral("SELECT * FROM %1 WHERE TIPOINMID=%2").arg(family(tipo).table).arg(tipoinm);
        return w = ListingEditors::open(family(tipo), tipoinm, query);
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
    QComboBox *combo(const char *name) const { return child<QComboBox>(name); }
    DataControl *data(const char *name) const { return child<DataControl>(name); }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QPushButton *cmd(int index) const { return child<QPushButton>(QStringLiteral("cmdMenu_%1").arg(index)); }
    QTabWidget *tabs() const { return w->findChild<QTabWidget *>(); }
    int rows() const { return w->mainData()->recordset().RecordCount(); }
    QString zoneShown() const { return combo("dtcDepartamentos")->currentText() + '/' + combo("dtcZonas")->currentText(); }
    QStringList messages() const { return env->dialogs().messages(); }
    QString lastTitle() const { return env->dialogs().calls.last().title; }

    // A click a user could make: only on an enabled button.
    bool press(int index) const { return cmd(index)->isEnabled() && (cmd(index)->click(), true); }
    // The captions of the commands a user can press now, in the order of the bar.
    QString usable() const { return w->enabledCommands().join(' '); }
    // The captions of the archive panel's buttons a user can press now.
    QStringList archiveUsable() const
    {
        QStringList captions;
        for (const char *name : {"cmdHistoricos", "cmdSacarHistoricos", "cmdGuardarHistoricos", "cmdCancelarHistoricos"})
            if (button(name)->isEnabled())
                captions << button(name)->text();
        return captions;
    }
    bool choose(const char *comboName, const QString &item) const { return chooseItem(combo(comboName), item); }
    void pick(const char *dataControl, const char *column, const QVariant &value) const { moveToRow(data(dataControl), column, value); }
    void pickListing(const QString &codigo) const { moveToRow(w->mainData(), "Codigo", codigo); }
    // A click on the owner grid's row of a client.
    void clickOwner(int clienteId) const
    {
        tabs()->setCurrentIndex(4);
        pick("adcPropietarios", "ClienteId", clienteId);
        auto *grid = child<DataGrid>("dtgPropietarios");
        const QRect cell = grid->visualRect(grid->model()->index(grid->currentRowIndex(), 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Everything a save of the built-in type requires, typed and chosen as a user does, with a quote in
    // every text.
    void fillRequired(int tipo) const
    {
        box(4)->setText("D'Amico");
        box(5)->setText("12'B");
        choose("dtcDepartamentos", "Norte");
        choose("dtcZonas", "Cerro");
        choose("dtcTiposNegocios", "Venta");
        choose("dtcMonedas", "U$S");
        box(boxesOf(tipo).price)->setText("1.500,50");
        clickOwner(2);
        box(boxesOf(tipo).asks)->setText("Vender 'ya'");
        choose("dtcPromotores", "Propia");
        choose("dtcEmpleados", "Administrador");
        if (apartment(tipo)) {
            box(24)->setText("3'");
            box(25)->setText("'A'");
        }
    }
};
