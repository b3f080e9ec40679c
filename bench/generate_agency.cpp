// Fills a copy of the template database with an agency's worth of realistic data, reproducibly from a
// seed, for the benchmarks. Writes straight through SQLite (one transaction, prepared statements):
// going through ODBC would take minutes.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef VARNOQUE_TEMPLATE_DB
// The default template path, used when the build doesn't define one. A relative path is resolved
// from the working directory.
#define VARNOQUE_TEMPLATE_DB "varnoquedb.mdb"
#endif

namespace fs = std::filesystem;

namespace {

// The defaults describe one agency. The seed is fixed, so runs without --seed produce the same
// data.
struct Options {
    unsigned long long seed = 20240101;
    std::string out = "agency.mdb";
    std::string templ = VARNOQUE_TEMPLATE_DB;
    int clients = 50000;
    int listings = 100000;
    int profiles = 20000;
    int visits = 100000;
};

void usage(FILE *to)
{
    std::fprintf(to,
                 "usage: generate_agency [--seed N] [--out FILE] [--template FILE] [--scale N]\n"
                 "                       [--clients N] [--listings N] [--profiles N] [--visits N]\n"
                 "Copies the template database to FILE and fills it (defaults: 50000 clients,\n"
                 "100000 listings, 20000 interest profiles, 100000 visits: one agency; --scale N\n"
                 "multiplies every default, and the counts given after it override it).\n");
}

// Every option except --help takes a value, and a missing value throws after printing the usage.
// number accepts only non-negative decimal text with nothing after the digits, so "12x" and "-3"
// are rejected.
Options parse(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) {
            usage(stderr);
            throw std::runtime_error("missing value for " + a);
        }
        const std::string v = argv[++i];
        auto number = [&](int &target) {
            char *end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 0)
                throw std::runtime_error("bad number for " + a + ": " + v);
            target = int(n);
        };
        if (a == "--seed")
            o.seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--out")
            o.out = v;
        else if (a == "--template")
            o.templ = v;
        else if (a == "--scale") {
            // --scale multiplies the defaults of a fresh Options, not the current values, and
            // overwrites all four counts. So "--clients 10 --scale 2" gives 100000 clients, while
            // "--scale 2 --clients 10" gives 10.
            int scale = 1;
            number(scale);
            const Options one;
            o.clients = one.clients * scale;
            o.listings = one.listings * scale;
            o.profiles = one.profiles * scale;
            o.visits = one.visits * scale;
        } else if (a == "--clients")
            number(o.clients);
        else if (a == "--listings")
            number(o.listings);
        else if (a == "--profiles")
            number(o.profiles);
        else if (a == "--visits")
            number(o.visits);
        else {
            usage(stderr);
            throw std::runtime_error("unknown option " + a);
        }
    }
    // Listings, profiles and visits all draw client ids from the clients inserted first, so they
    // can't be made without clients.
    if (o.clients == 0 && (o.listings > 0 || o.profiles > 0 || o.visits > 0))
        throw std::runtime_error("listings, profiles and visits need clients");
    return o;
}

// --- SQLite helpers ---------------------------------------------------------------------------

class Db {
public:
    // Opens an existing file for reading and writing without creating it, so main copies the
    // template before opening it.
    explicit Db(const std::string &path)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(m_db));
    }
    ~Db() { sqlite3_close(m_db); }
    void exec(const char *sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(std::string(sql) + ": " + msg);
        }
    }
    sqlite3 *handle() { return m_db; }
    // The rowid of the last insert on this connection. Callers read it right after each run() to
    // get the key just generated.
    long long lastId() { return sqlite3_last_insert_rowid(m_db); }

private:
    sqlite3 *m_db = nullptr;
};

// A prepared INSERT; bind values in order with <<, then run().
class Stmt {
public:
    // Prepares the statement once so every row reuses it. m_i is incremented before each bind, so
    // the first value goes to parameter 1.
    Stmt(Db &db, const char *sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db.handle(), sql, -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db.handle()));
    }
    ~Stmt() { sqlite3_finalize(m_st); }
    Stmt &operator<<(long long v) { sqlite3_bind_int64(m_st, ++m_i, v); return *this; }
    Stmt &operator<<(int v) { sqlite3_bind_int64(m_st, ++m_i, v); return *this; }
    Stmt &operator<<(bool v) { sqlite3_bind_int(m_st, ++m_i, v ? 1 : 0); return *this; }
    Stmt &operator<<(double v) { sqlite3_bind_double(m_st, ++m_i, v); return *this; }
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporary strings in a chain of << can be
    // bound safely.
    Stmt &operator<<(const std::string &v) { sqlite3_bind_text(m_st, ++m_i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); return *this; }
    Stmt &operator<<(const char *v) { sqlite3_bind_text(m_st, ++m_i, v, -1, SQLITE_TRANSIENT); return *this; }
    Stmt &operator<<(std::nullptr_t) { sqlite3_bind_null(m_st, ++m_i); return *this; }
    // Each row must finish with SQLITE_DONE, and a constraint error throws. Reset, clear_bindings
    // and m_i = 0 start the next row from parameter 1 with every parameter NULL, so any parameter
    // a row doesn't bind is stored as NULL.
    void run()
    {
        if (sqlite3_step(m_st) != SQLITE_DONE)
            throw std::runtime_error(std::string("insert failed: ") + sqlite3_errmsg(m_db.handle()));
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
        m_i = 0;
    }

private:
    Db &m_db;
    sqlite3_stmt *m_st = nullptr;
    int m_i = 0;
};

// --- Random Spanish data ----------------------------------------------------------------------

class Gen {
public:
    // All randomness comes from this one engine, so the order of the draws fixes the data. Adding,
    // removing or reordering any draw changes every value after it, even with the same seed and
    // standard library.
    explicit Gen(unsigned long long seed) : m_rng(seed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_rng); }
    // Uniform over the whole container, with both ends of between included. The container must not
    // be empty.
    template <class C> const auto &pick(const C &c) { return c[size_t(between(0, int(std::size(c)) - 1))]; }
    std::mt19937_64 &engine() { return m_rng; }

    // n random decimal digits, which may start with 0. Used for phone numbers, register numbers
    // and similar codes.
    std::string digits(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char('0' + between(0, 9));
        return s;
    }
    // A day between `fromYear`-01-01 and 2025-12-31, as the program stores dates.
    std::string date(int fromYear = 2019)
    {
        return dateFromDays(between(daysFrom(fromYear), daysFrom(2026) - 1));
    }
    std::string dateAfter(const std::string &d)
    {
        // Adds 0 to 400 days and clamps to the end of 2025. "2025-10-01" plus 300 days therefore
        // becomes 2025-12-31.
        return dateFromDays(std::min(daysOf(d) + between(0, 400), daysFrom(2026) - 1));
    }

private:
    static int daysFrom(int year) { return daysFromCivil(year, 1, 1); }
    static int daysOf(const std::string &d)
    {
        // Reads the year, month and day at offsets 0, 5 and 8. This fits only the "YYYY-MM-DD"
        // text that dateFromDays writes.
        return daysFromCivil(std::atoi(d.substr(0, 4).c_str()), unsigned(std::atoi(d.substr(5, 2).c_str())),
                             unsigned(std::atoi(d.substr(8, 2).c_str())));
    }
    // Howard Hinnant's civil calendar conversions.
    static int daysFromCivil(int y, unsigned m, unsigned d)
    {
        // January and February count as months of the previous year, so a year runs from March and
        // any leap day falls at its end.
        y -= m <= 2;
        const int era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = unsigned(y - era * 400);
        const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + int(doe) - 719468;
    }
    static std::string dateFromDays(int z)
    {
        // The inverse of daysFromCivil. Its zero-padded "%04d-%02u-%02u" output is what daysOf
        // reads back, so dates round-trip exactly.
        z += 719468;
        const int era = (z >= 0 ? z : z - 146096) / 146097;
        const unsigned doe = unsigned(z - era * 146097);
        const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        int y = int(yoe) + era * 400;
        const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const unsigned mp = (5 * doy + 2) / 153;
        const unsigned d = doy - (153 * mp + 2) / 5 + 1;
        const unsigned m = mp < 10 ? mp + 3 : mp - 9;
        y += m <= 2;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
        return buf;
    }
    std::mt19937_64 m_rng;
};

const char *const kNombres[] = {
    "María", "José", "Juan", "Ana", "Carlos", "Lucía", "Martín", "Sofía", "Diego", "Valentina", "Pablo",
    "Camila", "Jorge", "Florencia", "Luis", "Gabriela", "Fernando", "Natalia", "Ricardo", "Verónica", "Andrés",
    "Mónica", "Sebastián", "Paula", "Gonzalo", "Silvia", "Federico", "Carolina", "Álvaro", "Inés", "Nicolás",
    "Beatriz", "Rodrigo", "Claudia", "Emilio", "Rosario", "Joaquín", "Cecilia", "Ignacio", "Begoña"};
// Forty surnames, each client getting a second one 40% of the time. That gives 40 single and 1600
// double surnames, with about 750 clients on each single surname at 50000 clients.
const char *const kApellidos[] = {
    "González", "Rodríguez", "Fernández", "López", "Martínez", "Pérez", "García", "Sánchez", "Romero", "Sosa",
    "Álvarez", "Torres", "Ruiz", "Ramírez", "Flores", "Benítez", "Acosta", "Medina", "Herrera", "Suárez",
    "Aguirre", "Giménez", "Gutiérrez", "Pereira", "Rojas", "Molina", "Castro", "Ortiz", "Silva", "Núñez",
    "Muñoz", "Méndez", "Cabrera", "Ibáñez", "Olivera", "Viera", "Correa", "Ferreira", "Peña", "Castillo"};
const char *const kCalles[] = {
    "Av. 18 de Julio", "Bulevar Artigas", "Av. Italia", "Rambla República de México", "Av. Rivera",
    "Juan Benito Blanco", "Av. Brasil", "Canelones", "Colonia", "San José", "Soriano", "Av. Agraciada",
    "José Ellauri", "Luis Alberto de Herrera", "Av. General Flores", "Bartolomé Mitre", "Sarandí",
    "Rincón", "Ituzaingó", "Av. Millán", "Camino Carrasco", "Av. Arocena", "Bulevar España", "Gaboto",
    "Constituyente", "Chucarro", "Ramón Masini", "Francisco Vidal", "Av. Gorlero", "Calle de la Pilarica"};
const char *const kEmpresas[] = {
    "Banco República", "Administración Nacional de Puertos", "Frigorífico del Sur", "Tienda La Española",
    "Estudio Contable Muñoz", "Colegio San Ignacio", "Hospital Británico", "Intendencia", "Farmacia Nueva",
    "Transportes del Este", "Supermercado El Dorado", "Constructora Peñarol", "Café Brasilero", "Autónomo"};
const char *const kCargos[] = {"Gerente", "Administrativo", "Contador", "Docente", "Médico", "Vendedor",
                               "Ingeniero", "Abogado", "Técnico", "Encargado", "Jubilado", "Arquitecta"};
const char *const kOpiniones[] = {
    "Le gustó mucho, lo va a pensar", "Muy chico para la familia", "Precio alto para la zona",
    "Quiere volver a verlo con su señora", "Le preocupa la humedad", "Excelente ubicación",
    "No le convence la orientación", "Pide rebaja del 10%", "Le encantó el jardín",
    "Busca algo con más luz", "Decidió comprarlo", "Falta garaje", "Lo compara con otro en Pocitos"};
const char *const kComentarios[] = {
    "Dueño muy dispuesto a negociar.", "Llaves en la inmobiliaria.", "Necesita reciclaje en cocina y baño.",
    "Ideal para inversión, alquilado hasta marzo.", "Vista despejada, mucha luz.", "A metros de la rambla.",
    "Acepta permuta por menor valor.", "Impecable, a estrenar.", "Gastos comunes bajos.", ""};
const char *const kOrientaciones[] = {"Norte", "Sur", "Este", "Oeste", "Noreste", "Noroeste", "Sureste", "Suroeste"};
const char *const kPrioridades[] = {"Baja", "Normal", "Alta"};

// Zones belong to their department. A zone name that appears under two departments gets a separate
// id for each.
struct Departamento {
    const char *nombre;
    std::vector<const char *> zonas;
};
const std::vector<Departamento> kDepartamentos = {
    {"Montevideo", {"Pocitos", "Punta Carretas", "Centro", "Cordón", "Malvín", "Buceo", "Carrasco", "Prado",
                    "Parque Rodó", "Ciudad Vieja", "La Blanqueada", "Tres Cruces", "Punta Gorda", "Sayago",
                    "Unión", "Aguada", "Palermo", "Belvedere", "Cerro", "Colón"}},
    {"Canelones", {"Ciudad de la Costa", "Atlántida", "Las Piedras", "Pando", "Salinas", "Parque del Plata",
                   "La Floresta", "Solymar", "Lagomar", "El Pinar"}},
    {"Maldonado", {"Punta del Este", "Piriápolis", "San Carlos", "La Barra", "José Ignacio", "Pinares",
                   "Manantiales", "Punta Ballena"}},
    {"Colonia", {"Colonia del Sacramento", "Carmelo", "Nueva Helvecia", "Juan Lacaze", "Rosario"}},
    {"Rocha", {"La Paloma", "Punta del Diablo", "Chuy", "Castillos", "La Pedrera"}},
    {"San José", {"San José de Mayo", "Libertad", "Ciudad del Plata", "Kiyú"}},
    {"Salto", {"Centro", "Termas del Daymán", "Barrio Artigas"}},
    {"Paysandú", {"Centro", "Nuevo Paysandú", "Guichón"}},
    {"Florida", {"Centro", "Sarandí Grande"}},
    {"Lavalleja", {"Minas", "Villa Serrana", "José Pedro Varela"}},
    {"Soriano", {"Mercedes", "Dolores", "Cardona"}},
    {"Río Negro", {"Fray Bentos", "Young"}},
    {"Durazno", {"Centro", "Sarandí del Yí"}},
    {"Tacuarembó", {"Centro", "Paso de los Toros"}},
    {"Rivera", {"Centro", "Tranqueras"}},
    {"Cerro Largo", {"Melo", "Río Branco"}},
    {"Treinta y Tres", {"Centro", "Vergara"}},
    {"Artigas", {"Centro", "Bella Unión"}},
    {"Flores", {"Trinidad"}},
};
const char *const kOrigenes[] = {"Prensa", "Cartel en la propiedad", "Recomendación", "Internet",
                                 "Cliente anterior", "Radio", "Visita a la oficina", "Redes sociales"};
const char *const kComodidades[] = {"Calefacción central", "Aire acondicionado", "Parrillero", "Piscina",
                                    "Barbacoa", "Estufa a leña", "Placares", "Cocina equipada", "Terraza",
                                    "Balcón", "Lavadero", "Vista al mar", "Gimnasio", "Sauna", "Altillo"};
const char *const kServicios[] = {"Agua corriente", "Saneamiento", "Gas por cañería", "Teléfono", "Televisión por cable",
                                  "Internet", "Portería", "Vigilancia 24 horas", "Alumbrado público",
                                  "Recolección de residuos", "Ómnibus en la puerta"};
const char *const kMonedas[] = {"Dólares", "Pesos uruguayos", "Unidades indexadas"};
const char *const kNegocios[] = {"Venta", "Alquiler", "Alquiler temporario", "Permuta"};
const char *const kPromotores[] = {"Inmobiliaria propia", "Diario El País", "Gallito Luis", "Mercado Libre",
                                   "Cartelería vía pública", "Radio Carve", "Referido de cliente", "Feria inmobiliaria"};
const char *const kCausas[] = {"Vendido", "Alquilado", "Retirado por el dueño", "Precio fuera de mercado",
                               "Vendido por otra inmobiliaria", "Contrato vencido"};
const char *const kCompetencias[] = {"Inmobiliaria Del Este", "Propiedades Rambla", "Casas y Campos",
                                     "Gestión Inmobiliaria Sur", "Inmuebles Carrasco"};

struct Empleado {
    const char *usuario, *clave, *nombre;
    int acceso;
};
// Each entry is inserted as an employee, with the password text passed through encode and the
// access level stored as given.
const Empleado kEmpleados[] = {
    {"mgonzalez", "marta", "Marta González", 4}, {"jperez", "jp2020", "Julio Pérez", 3},
    {"lsosa", "lucia", "Lucía Sosa", 2}, {"rnunez", "ricardo", "Ricardo Núñez", 3},
    {"amunoz", "ana", "Ana Muñoz", 2}, {"cferreira", "cf", "Carlos Ferreira", 1},
    {"vbenitez", "valen", "Valentina Benítez", 2}, {"fmolina", "fede", "Federico Molina", 3},
    {"pcastro", "paula", "Paula Castro", 1}, {"gibanez", "gonza", "Gonzalo Ibáñez", 5},
};

// Each character's code plus one, as the login compares.
std::string encode(const char *clave)
{
    std::string s = clave;
    for (char &c : s)
        c = char(c + 1);
    return s;
}

// --- Generation -------------------------------------------------------------------------------

struct Ids {
    // The keys of inserted rows, kept so that later tables refer to real rows. empleados and
    // usuarios are parallel: entry i of one belongs to entry i of the other. The counts are used
    // as the id ranges 1 to N, which fits only when the template's reference tables start empty.
    std::vector<long long> zonas, empleados, clientes;
    std::vector<std::string> usuarios; // login of empleados[i]
    int origenes = 0, comodidades = 0, servicios = 0, negocios = 0, promotores = 0, causas = 0;
};

struct ListingKind {
    const char *tabla;
    int tipo;
    const char *prefijo;
};
// The table that holds the kind, its TipoInmId, and the prefix of its listing code. Kinds 2 and 4
// also get a BHU row.
const ListingKind kKinds[] = {{"CASAS", 1, "C"}, {"CASAS", 2, "CB"}, {"APTOS", 3, "A"},
                              {"APTOS", 4, "AB"}, {"LOCALES", 5, "L"}, {"TERRENOS", 6, "T"}};
// Share of each kind in the listings, per thousand.
const int kKindShare[] = {320, 80, 330, 70, 110, 90};

// The id and the code travel together, so each visit can store both for the same listing.
struct Listing {
    long long id;
    std::string codigo;
};

// Inserts one row per value in array order and sets `count` to the array's length. Callers then
// draw ids from 1 to count.
template <size_t N> void insertDescriptions(Db &db, const char *table, const char *const (&values)[N], int &count)
{
    Stmt st(db, (std::string("INSERT INTO ") + table + " (Descripcion) VALUES (?)").c_str());
    for (const char *v : values)
        (st << v).run();
    count = int(N);
}

void reference(Db &db, Gen &g, Ids &ids)
{
    insertDescriptions(db, "ORIGENES", kOrigenes, ids.origenes);
    insertDescriptions(db, "COMODIDADES", kComodidades, ids.comodidades);
    insertDescriptions(db, "SERVICIOS", kServicios, ids.servicios);
    // The currency count isn't kept, because listings and profiles write the currency as text.
    int monedas = 0;
    insertDescriptions(db, "MONEDAS", kMonedas, monedas);
    insertDescriptions(db, "TIPONEG", kNegocios, ids.negocios);
    insertDescriptions(db, "PROMOTORES", kPromotores, ids.promotores);
    insertDescriptions(db, "CAUSARCH", kCausas, ids.causas);

    Stmt depto(db, "INSERT INTO DEPARTAMENTOS (Descripcion) VALUES (?)");
    Stmt zona(db, "INSERT INTO ZONAS (Descripcion, DepartamentoId) VALUES (?, ?)");
    for (const Departamento &d : kDepartamentos) {
        (depto << d.nombre).run();
        const long long deptoId = db.lastId();
        for (const char *z : d.zonas) {
            (zona << z << deptoId).run();
            ids.zonas.push_back(db.lastId());
        }
    }

    Stmt comp(db, "INSERT INTO COMPETENCIAS (Descripcion, Telefono1, Telefono2) VALUES (?, ?, ?)");
    for (const char *c : kCompetencias)
        (comp << c << ("2" + g.digits(7)) << ("09" + g.digits(7))).run();

    // Employee 1, with the login Admin, is expected to be in the template already. It is added to
    // the lists without being inserted.
    ids.empleados.push_back(1);
    ids.usuarios.push_back("Admin");
    Stmt emp(db, "INSERT INTO EMPLEADOS (Usuario, Clave, Nombre, Acceso) VALUES (?, ?, ?, ?)");
    for (const Empleado &e : kEmpleados) {
        (emp << e.usuario << encode(e.clave) << e.nombre << e.acceso).run();
        ids.empleados.push_back(db.lastId());
        ids.usuarios.push_back(e.usuario);
    }
}

// Codigo is the loop counter, starting at 1, and the row's key comes from lastId. The values are
// bound in the order of the 24 columns, and both branches for the optional fields bind the same
// number of values so the count stays right.
void clients(Db &db, Gen &g, Ids &ids, int count)
{
    Stmt st(db,
            "INSERT INTO CLIENTES (Codigo, Cedula, Apellido, Nombre, Domicilio_calle, Domicilio_numero, "
            "Domicilio_Apartamento, Domicilio_CodigoPostal, Domicilio_Telefono, Domicilio_Telefono2, EmailPersonal, "
            "Trabajo_calle, Trabajo_numero, Trabajo_telefono, Trabajo_Interno, Empresa, AreaODepto, Cargo, "
            "Telefono_Movil, OrigenId, EmpleadoId, Prioridad, FechaIngreso, FechaUltimoContacto) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    ids.clientes.reserve(size_t(count));
    for (int i = 1; i <= count; ++i) {
        const std::string nombre = g.pick(kNombres);
        const std::string apellido = std::string(g.pick(kApellidos)) + (g.chance(0.4) ? std::string(" ") + g.pick(kApellidos) : "");
        std::string cedula = std::to_string(g.between(1000000, 5999999));
        // Formats the number with dots and a check digit: 3456789 becomes "3.456.789-" followed by
        // one random digit.
        cedula = cedula.substr(0, 1) + "." + cedula.substr(1, 3) + "." + cedula.substr(4) + "-" + g.digits(1);
        const bool trabaja = g.chance(0.6);
        // Drawn before the binding starts. FechaUltimoContacto is then 0 to 400 days after it.
        const std::string ingreso = g.date(2018);
        st << i << cedula << apellido << nombre << g.pick(kCalles) << std::to_string(g.between(100, 4999));
        if (g.chance(0.5))
            st << std::to_string(g.between(1, 12) * 100 + g.between(1, 8));
        else
            st << nullptr;
        st << std::to_string(11000 + g.between(0, 900)) << ("2" + g.digits(7));
        if (g.chance(0.15))
            st << ("2" + g.digits(7));
        else
            st << nullptr;
        st << ("cliente" + std::to_string(i) + "@correo.com.uy");
        if (trabaja)
            st << g.pick(kCalles) << std::to_string(g.between(100, 4999)) << ("2" + g.digits(7))
               << std::to_string(g.between(100, 999)) << g.pick(kEmpresas) << "Administración" << g.pick(kCargos);
        else
            st << nullptr << nullptr << nullptr << nullptr << nullptr << nullptr << nullptr;
        st << ("09" + g.digits(7)) << g.between(1, ids.origenes)
           << g.pick(ids.empleados) << g.pick(kPrioridades) << ingreso << g.dateAfter(ingreso);
        st.run();
        ids.clientes.push_back(db.lastId());
    }
}

// Comma-separated question marks: 3 gives "?,?,?".
std::string placeholders(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += i ? ",?" : "?";
    return s;
}

// Zero to three picks joined by ", ". Repeats are possible, and zero picks gives an empty text.
std::string comodidadesText(Gen &g)
{
    std::string s;
    for (int i = g.between(0, 3); i > 0; --i)
        s += std::string(s.empty() ? "" : ", ") + g.pick(kComodidades);
    return s;
}

// Each listing first gets a row in INMUEBLES, and that row's id becomes the listing's key in its
// own table, so ids are unique across all four tables. The code is the prefix plus the id: kind
// "CB" with id 17 gives "CB17".
std::vector<Listing> listings(Db &db, Gen &g, const Ids &ids, int count)
{
    Stmt allocate(db, "INSERT INTO INMUEBLES (Tabla) VALUES (?)");
    const char *common =
        "InmuebleId, TipoInmId, Codigo, Padron, Proximo, Direccion_calle, Direccion_numero, Orientacion, ZonaId, "
        "Precio, Moneda, TipoNegId, ClienteId, Aspira, PromotorId, Vista_Por, Vista_Fec, Ing_Fec, Ing_User, "
        "Fec_Update, Foto, Comentario, MtsFrente, Mts_total, Frente, Interior, Esquina";
    // The 27 placeholders match the 27 shared columns. The 14 and 8 below match the extra columns
    // of dwellings and flats.
    const std::string commonValues = placeholders(27);
    const std::string dwelling =
        ", Escalera, ContraFrente, Pb, Fondo, Patio, Jardin, Construido, Antiguedad, Dormitorios, Banios, Garajes, "
        "Cochera, Comodidades, Servicios";
    const std::string dwellingValues = "," + placeholders(14);
    Stmt casa(db, ("INSERT INTO CASAS (" + std::string(common) + dwelling + ") VALUES (" + commonValues + dwellingValues + ")").c_str());
    Stmt apto(db, ("INSERT INTO APTOS (" + std::string(common) + dwelling
                   + ", Edificio, Piso, Apartamento, Ascensor, PHouse, UnAmbiente, Duplex, Oficina) VALUES ("
                   + commonValues + dwellingValues + "," + placeholders(8) + ")").c_str());
    Stmt local(db, ("INSERT INTO LOCALES (" + std::string(common) + ", Comodidades, Servicios, Galeria) VALUES ("
                    + commonValues + "," + placeholders(3) + ")").c_str());
    Stmt terreno(db, ("INSERT INTO TERRENOS (" + std::string(common) + ") VALUES (" + commonValues + ")").c_str());
    Stmt owner(db, "INSERT INTO PROPIETARIOS (ClienteId, InmuebleId) VALUES (?, ?)");
    Stmt bhu(db, "INSERT INTO BHU (InmuebleId, NPropuesta, Serie, Numero, Saldos, Cuota, Plazo, Categoria, Clase, "
                 "Colgamento, Moneda) VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    Stmt casaComSer(db, "INSERT INTO CASASCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (?,?,?)");
    Stmt aptoComSer(db, "INSERT INTO APTOSCOMODIDADESSERVICIOS (InmuebleId, ComSerId, TipComSer) VALUES (?,?,?)");
    Stmt casaArch(db, "INSERT INTO CASASARCHIVO (InmuebleId, CausArchId, Arch_Fec, EmpleadoId, Usuario) VALUES (?,?,?,?,?)");
    Stmt aptoArch(db, "INSERT INTO APTOSARCHIVO (InmuebleId, CausArchId, Arch_Fec, EmpleadoId, Usuario) VALUES (?,?,?,?,?)");
    Stmt localArch(db, "INSERT INTO LOCALESARCHIVO (InmuebleId, CausArchId, Arch_Fec, EmpleadoId, Usuario) VALUES (?,?,?,?,?)");
    Stmt terrenoArch(db, "INSERT INTO TERRENOSARCHIVO (InmuebleId, CausArchId, Arch_Fec, EmpleadoId, Usuario) VALUES (?,?,?,?,?)");

    std::discrete_distribution<int> kindOf(std::begin(kKindShare), std::end(kKindShare));
    std::vector<Listing> result;
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const ListingKind &k = kKinds[kindOf(g.engine())];
        const std::string tabla = k.tabla;
        (allocate << k.tabla).run();
        const long long id = db.lastId();
        const std::string codigo = k.prefijo + std::to_string(id);
        const int negocio = g.between(1, ids.negocios);
        // Deal types 1 and 4 count as sales, which relies on the order of kNegocios matching the
        // ids inserted. A sale is priced from 40000 to 900000 in steps of 1000 and a rental from
        // 8000 to 80000. For land, a sale draws its own price and a rental halves its price.
        const bool venta = negocio == 1 || negocio == 4;
        double precio = venta ? g.between(40, 900) * 1000.0 : g.between(8, 80) * 1000.0;
        if (tabla == "TERRENOS")
            precio = venta ? g.between(10, 300) * 1000.0 : precio / 2;
        // With Vista_Por 3, Vista_Fec is bound as NULL. For anyone else it is a date after the
        // entry date.
        const long long vistaPor = g.chance(0.25) ? 3 : g.pick(ids.empleados);
        const std::string ingreso = g.date(2017);
        const long long cliente = g.pick(ids.clientes);
        const long long ingUser = g.pick(ids.empleados);

        Stmt &st = tabla == "CASAS" ? casa : tabla == "APTOS" ? apto : tabla == "LOCALES" ? local : terreno;
        // Binds the shared columns in the order of `common`, up to Vista_Por. The rest follow from
        // 1165 on.
        st << id << k.tipo << codigo << g.digits(6) << (g.chance(0.5) ? std::string("Esq. ") + g.pick(kCalles) : "")
           << g.pick(kCalles) << std::to_string(g.between(100, 4999)) << g.pick(kOrientaciones) << g.pick(ids.zonas)
           << precio << (venta ? "Dólares" : "Pesos uruguayos") << negocio << cliente
           << (g.chance(0.3) ? "Acepta financiación" : "") << g.between(1, ids.promotores) << vistaPor;
        if (vistaPor == 3)
            st << nullptr;
        else
            st << g.dateAfter(ingreso);
        st << ingreso << ingUser << g.dateAfter(ingreso)
           << (g.chance(0.3) ? "/home/fotos/" + codigo + ".jpg" : std::string()) << g.pick(kComentarios)
           << std::to_string(g.between(6, 30)) << std::to_string(g.between(40, 900))
           << g.chance(0.5) << g.chance(0.3) << g.chance(0.2);
        const bool dwellingRow = tabla == "CASAS" || tabla == "APTOS";
        if (dwellingRow) {
            const int garajes = g.between(0, 2);
            // The 14 dwelling columns in order. Cochera is true exactly when there is at least one
            // garage, and Servicios is bound as empty text.
            st << g.chance(0.3) << g.chance(0.2) << g.chance(0.25) << std::to_string(g.between(10, 40))
               << (g.chance(0.5) ? "Sí" : "No") << (g.chance(0.4) ? "Sí" : "No") << std::to_string(g.between(40, 400))
               << std::to_string(g.between(0, 60)) + " años" << g.between(1, 5) << g.between(1, 3) << garajes
               << (garajes > 0) << comodidadesText(g) << "";
            if (tabla == "APTOS")
                st << std::string("Edificio ") + g.pick(kApellidos) << std::to_string(g.between(1, 20))
                   << std::to_string(g.between(1, 20) * 100 + g.between(1, 6)) << g.chance(0.6) << g.chance(0.05)
                   << g.chance(0.1) << g.chance(0.05) << g.chance(0.1);
            Stmt &cs = tabla == "CASAS" ? casaComSer : aptoComSer;
            std::vector<int> picked;
            // Draws 1 to 4 amenity ids and skips repeats, so a listing can end up with fewer links
            // than draws. "C" and "S" tell amenities from services within the same link table.
            for (int n = g.between(1, 4); n > 0; --n) {
                const int c = g.between(1, ids.comodidades);
                if (std::find(picked.begin(), picked.end(), c) == picked.end()) {
                    picked.push_back(c);
                    (cs << id << c << "C").run();
                }
            }
            picked.clear();
            for (int n = g.between(1, 3); n > 0; --n) {
                const int s = g.between(1, ids.servicios);
                if (std::find(picked.begin(), picked.end(), s) == picked.end()) {
                    picked.push_back(s);
                    (cs << id << s << "S").run();
                }
            }
        } else if (tabla == "LOCALES") {
            st << comodidadesText(g) << "Luz trifásica" << (g.chance(0.2) ? "Galería Central" : "");
        }
        st.run();
        (owner << cliente << id).run();

        if (k.tipo == 2 || k.tipo == 4)
            (bhu << id << g.digits(5) << std::string(1, char('A' + g.between(0, 5))) << g.digits(6)
                 << std::to_string(g.between(5, 80) * 1000) << double(g.between(80, 900)) << std::to_string(g.between(5, 25)) + " años"
                 << std::to_string(g.between(1, 4)) << (g.chance(0.5) ? "Económica" : "Media") << g.digits(3)
                 << "Unidades indexadas").run();

        // About 15% of listings get a row in their kind's archive table. The employee id and the
        // login come from the same index of the parallel lists.
        if (g.chance(0.15)) {
            const size_t who = size_t(g.between(0, int(ids.empleados.size()) - 1));
            const long long emp = ids.empleados[who];
            const std::string &login = ids.usuarios[who];
            Stmt &arch = tabla == "CASAS" ? casaArch : tabla == "APTOS" ? aptoArch : tabla == "LOCALES" ? localArch : terrenoArch;
            (arch << id << g.between(1, ids.causas) << g.dateAfter(ingreso) << emp << login).run();
        }
        result.push_back({id, codigo});
    }
    return result;
}

// Shuffles a copy of the client ids and cuts it to `count`, so each client has at most one profile
// and there are never more profiles than clients.
void profiles(Db &db, Gen &g, const Ids &ids, int count)
{
    Stmt st(db, "INSERT INTO INTERESADOS (ClienteId, TipoInmId, TipoNegId, Moneda, Precio1, Precio2, Frente, Escalera, "
                "Interior, ContraFrente, Pb, Esquina, Ascensor, PHouse, UnAmbiente, Duplex, Dormitorios, Banios, "
                "Garajes, Cochera) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Stmt zona(db, "INSERT INTO BUSCAZONAS (ZonaId, ClienteId) VALUES (?, ?)");
    Stmt comodidad(db, "INSERT INTO BUSCACOMODIDADES (ClienteId, ComodidadId) VALUES (?, ?)");
    Stmt servicio(db, "INSERT INTO BUSCASERVICIOS (ClienteId, ServicioId) VALUES (?, ?)");

    // One profile per client, as the client editor keeps them.
    std::vector<long long> who = ids.clientes;
    std::shuffle(who.begin(), who.end(), g.engine());
    who.resize(std::min(who.size(), size_t(count)));
    for (long long cliente : who) {
        const int negocio = g.between(1, ids.negocios);
        const bool venta = negocio == 1 || negocio == 4;
        const double desde = venta ? g.between(0, 400) * 1000.0 : g.between(0, 30) * 1000.0;
        // The upper bound always sits above the lower one: a sale from 150000 ends 20000 to 400000
        // higher.
        const double hasta = desde + (venta ? g.between(20, 400) * 1000.0 : g.between(5, 40) * 1000.0);
        const int garajes = g.chance(0.7) ? 0 : 1;
        st << cliente << g.between(1, 6) << negocio << (venta ? "Dólares" : "Pesos uruguayos") << desde << hasta;
        // One draw for each of the ten yes/no columns, from Frente through Duplex, each true 8% of
        // the time.
        for (int f = 0; f < 10; ++f)
            st << g.chance(0.08);
        st << (g.chance(0.4) ? 0 : g.between(1, 4)) << (g.chance(0.5) ? 0 : g.between(1, 2)) << garajes << (garajes > 0);
        st.run();

        // The first zone is always stored. Up to three more draws skip repeats, so a profile has
        // one to four zones.
        std::vector<long long> zonas = {g.pick(ids.zonas)};
        for (int n = g.between(0, 3); n > 0; --n) {
            const long long z = g.pick(ids.zonas);
            if (std::find(zonas.begin(), zonas.end(), z) == zonas.end())
                zonas.push_back(z);
        }
        for (long long z : zonas)
            (zona << z << cliente).run();
        if (g.chance(0.5))
            (comodidad << cliente << g.between(1, ids.comodidades)).run();
        if (g.chance(0.3))
            (servicio << cliente << g.between(1, ids.servicios)).run();
    }
}

void visits(Db &db, Gen &g, const Ids &ids, const std::vector<Listing> &all, int count)
{
    // With no listings there is nothing to visit, so the visit count is ignored.
    if (all.empty())
        return;
    Stmt st(db, "INSERT INTO VISTAS (Codigo, InmuebleId, ClienteId, Fec_Vista, Opinion, Compra, EmpleadoId) "
                "VALUES (?,?,?,?,?,?,?)");
    for (int i = 0; i < count; ++i) {
        // The visitor is drawn independently of the listing's owner.
        const Listing &l = g.pick(all);
        (st << l.codigo << l.id << g.pick(ids.clientes) << g.date(2019) << g.pick(kOpiniones) << g.chance(0.05)
            << g.pick(ids.empleados)).run();
    }
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const Options o = parse(argc, argv);
        const auto started = std::chrono::steady_clock::now();
        if (!fs::exists(o.templ))
            throw std::runtime_error("template database not found: " + o.templ + " (use --template)");
        // The old output file is removed first, because copy_file fails by default when the target
        // exists. The added owner read and write bits let a read-only template still produce a
        // writable copy.
        fs::remove(o.out);
        fs::copy_file(o.templ, o.out);
        fs::permissions(o.out, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);

        Db db(o.out);
        // A throw-away file: speed over durability while filling it.
        db.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000;");
        // One transaction around every insert. The order matters: reference data first, then
        // clients, then listings, profiles and visits, since each step draws ids from the steps
        // before it.
        db.exec("BEGIN");
        Gen g(o.seed);
        Ids ids;
        reference(db, g, ids);
        clients(db, g, ids, o.clients);
        const std::vector<Listing> all = listings(db, g, ids, o.listings);
        profiles(db, g, ids, o.profiles);
        visits(db, g, ids, all, o.visits);
        db.exec("COMMIT");
        // ANALYZE runs after the commit, so the benchmarks query a file that has planner
        // statistics.
        db.exec("ANALYZE");

        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // The profile count printed is the smaller of the request and the number of clients,
        // matching the cap in profiles().
        std::printf("%s: %d clients, %zu listings, %d profiles, %d visits in %.1f s\n", o.out.c_str(), o.clients,
                    all.size(), std::min(o.profiles, o.clients), o.visits, seconds);
        return 0;
    } catch (const std::exception &e) {
        // Any error during parsing, copying or filling is printed with the program's name and ends
        // the run with 1.
        std::fprintf(stderr, "generate_agency: %s\n", e.what());
        return 1;
    }
}
