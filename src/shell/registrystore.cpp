/*
 * Stores a Windows-style registry as one INI file per predefined root, read and written through
 * QSettings: a key is a nested group and a value is an entry holding a type-tagged string. Every
 * Store operation opens the root's file anew through RootFile and walks the backslash path one
 * segment at a time, matching the stored group names without regard to case, so an existing key or
 * value keeps the spelling it was first stored with. Names are percent-encoded so that no name can
 * contain a group separator or the reserved "@" entries. A key with no values is kept alive by an
 * "@@" marker entry, which enumeration hides. Writes end in commit(), and every result is an
 * ERROR_* code.
 */
#include "shell/registrystore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace Reg {

namespace {
// Entry names the encoding below can never produce: the key's default value and the marker that keeps
// an empty key in the file.
const QString kDefaultValue = QStringLiteral("@");
const QString kKeyMarker = QStringLiteral("@@");

// '/' and '\' separate groups for QSettings, '@' is reserved above and '%' escapes them all.
QString encodeName(const QString &name)
{
    // The empty value name is the key's default value. Every other name comes out non-empty, so
    // findCaseless() can use an empty result to mean "not found".
    if (name.isEmpty())
        return kDefaultValue;
    // For example, "a/b@c" is stored as "a%2Fb%40c".
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '/': out += QLatin1String("%2F"); break;
        case '\\': out += QLatin1String("%5C"); break;
        case '@': out += QLatin1String("%40"); break;
        default: out += c;
        }
    }
    return out;
}

QString decodeName(const QString &stored)
{
    if (stored == kDefaultValue)
        return QString();
    // "%25" is decoded last so that an escaped percent sign cannot form a new escape. A literal
    // name "%2F" is stored as "%252F" and decodes back to "%2F", not to "/".
    QString out = stored;
    out.replace(QLatin1String("%2F"), QLatin1String("/"))
        .replace(QLatin1String("%5C"), QLatin1String("\\"))
        .replace(QLatin1String("%40"), QLatin1String("@"))
        .replace(QLatin1String("%25"), QLatin1String("%"));
    return out;
}

QStringList segmentsOf(const QString &path)
{
    // Empty parts are skipped, so a leading, trailing or doubled backslash changes nothing, and an
    // empty path yields no segments, which means the root.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString join(const QString &group, const QString &child)
{
    return group.isEmpty() ? child : group + QLatin1Char('/') + child;
}

QString findCaseless(const QStringList &stored, const QString &wantedEncoded)
{
    // Returns the first stored spelling that matches, or a null string when none does.
    for (const QString &s : stored)
        if (s.compare(wantedEncoded, Qt::CaseInsensitive) == 0)
            return s;
    return QString();
}

QStringList childGroupsOf(QSettings &s, const QString &group)
{
    s.beginGroup(group);
    QStringList groups = s.childGroups();
    s.endGroup();
    return groups;
}

QStringList childKeysOf(QSettings &s, const QString &group)
{
    s.beginGroup(group);
    QStringList keys = s.childKeys();
    s.endGroup();
    return keys;
}

// The stored group of a key path (existing spelling), or a null string when a key is missing.
QString resolve(QSettings &s, const QString &path)
{
    // The empty but non-null start matters. With no segments, the root resolves to "" and counts
    // as existing, while only a missing segment yields the null string that locate() treats as
    // ERROR_FILE_NOT_FOUND.
    QString group(QLatin1String(""));
    for (const QString &seg : segmentsOf(path)) {
        const QString found = findCaseless(childGroupsOf(s, group), encodeName(seg));
        if (found.isEmpty())
            return QString();
        group = join(group, found);
    }
    return group;
}

QString serialize(const Value &v)
{
    switch (v.type) {
    case REG_SZ: return QLatin1String("sz:") + v.data.toString();
    case REG_EXPAND_SZ: return QLatin1String("expand_sz:") + v.data.toString();
    case REG_DWORD:
        // A DWORD is written as 8 zero-padded hex digits: 255 is stored as "dword:000000ff".
        return QStringLiteral("dword:%1").arg(v.data.toUInt(), 8, 16, QLatin1Char('0'));
    // Bytes 0x01 and 0xAB are stored as "hex:01,ab".
    case REG_BINARY: return QLatin1String("hex:") + QString::fromLatin1(v.data.toByteArray().toHex(','));
    default:
        // Any other type keeps its number in the tag, so REG_MULTI_SZ data is stored as "hex(7):…"
        // and read back with type 7.
        return QStringLiteral("hex(%1):").arg(v.type) + QString::fromLatin1(v.data.toByteArray().toHex(','));
    }
}

bool deserialize(const QString &text, Value &v)
{
    // The split is at the first colon only, so string bodies may contain colons.
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    const QString tag = text.left(colon);
    const QString body = text.mid(colon + 1);
    auto bytes = [&body] { return QByteArray::fromHex(body.toLatin1()); }; // fromHex skips the commas
    if (tag == QLatin1String("sz")) {
        v = {REG_SZ, body};
    } else if (tag == QLatin1String("expand_sz")) {
        v = {REG_EXPAND_SZ, body};
    } else if (tag == QLatin1String("dword")) {
        bool ok = false;
        const uint n = body.toUInt(&ok, 16);
        if (!ok)
            return false;
        v = {REG_DWORD, QVariant::fromValue<quint32>(n)};
    } else if (tag == QLatin1String("hex")) {
        v = {REG_BINARY, bytes()};
    } else if (tag.startsWith(QLatin1String("hex(")) && tag.endsWith(QLatin1Char(')'))) {
        bool ok = false;
        // The number sits between "hex(" and ")": for "hex(7)", size 6, mid(4, 1) gives "7".
        const long type = tag.mid(4, tag.size() - 5).toLong(&ok);
        if (!ok)
            return false;
        v = {type, bytes()};
    } else {
        return false;
    }
    return true;
}

// Writes pending changes; a file or folder that cannot be written is ERROR_ACCESS_DENIED.
long commit(QSettings &s)
{
    s.sync();
    return s.status() == QSettings::NoError ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

} // namespace

bool isPredefinedRoot(Key key)
{
    // HKEY_PERFORMANCE_DATA has no name in rootName(), so it is not treated as a root here and has
    // no file.
    return !rootName(key).isEmpty();
}

QString rootName(Key root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return QStringLiteral("HKEY_CLASSES_ROOT");
    case HKEY_CURRENT_USER: return QStringLiteral("HKEY_CURRENT_USER");
    case HKEY_LOCAL_MACHINE: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case HKEY_USERS: return QStringLiteral("HKEY_USERS");
    case HKEY_CURRENT_CONFIG: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case HKEY_DYN_DATA: return QStringLiteral("HKEY_DYN_DATA");
    default: return QString();
    }
}

QByteArray Value::bytes() const
{
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return data.toString().toUtf8();
    case REG_DWORD: {
        // Stored little-endian, as the registry hands it out: 0x01020304 becomes the bytes 04 03
        // 02 01.
        const quint32 n = data.toUInt();
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((n >> (8 * i)) & 0xFF);
        return b;
    }
    default: return data.toByteArray();
    }
}

QString Store::folderFor(Key root)
{
    // When set, the override holds the files of every root, user and machine alike.
    const QString override = qEnvironmentVariable("VARNOQUE_REGISTRY_DIR");
    if (!override.isEmpty())
        return override;
    if (root == HKEY_CURRENT_USER || root == HKEY_CLASSES_ROOT)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QLatin1String("/Varnoque");
    // The machine-wide folder: the first XDG system configuration folder that holds one, else the last
    // (most general) of them, so that sessions whose lists differ still share the machine's settings.
    QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (dirs.isEmpty())
        dirs << QStringLiteral("/etc/xdg");
    for (const QString &dir : dirs) {
        const QString folder = dir + QLatin1String("/Varnoque");
        if (QFileInfo(folder).isDir())
            return folder;
    }
    return dirs.last() + QLatin1String("/Varnoque");
}

QString Store::fileFor(Key root)
{
    const QString name = rootName(root);
    // For example, HKEY_LOCAL_MACHINE maps to "<folder>/HKEY_LOCAL_MACHINE.ini".
    return name.isEmpty() ? QString() : folderFor(root) + QLatin1Char('/') + name + QLatin1String(".ini");
}

namespace {
// One root's file, opened for one operation; `invalid()` for a key that is no root.
class RootFile {
public:
    explicit RootFile(Key root)
    {
        const QString file = Store::fileFor(root);
        if (!file.isEmpty())
            m_settings.emplace(file, QSettings::IniFormat);
    }
    bool invalid() const { return !m_settings.has_value(); }
    QSettings &settings() { return *m_settings; }
    // ERROR_SUCCESS with the stored group of an existing key, else why there is none.
    long locate(const QString &path, QString &group)
    {
        if (invalid())
            return ERROR_INVALID_HANDLE;
        group = resolve(*m_settings, path);
        return group.isNull() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
    }
    // The stored entry of a value of the group, or "" when missing.
    QString entry(const QString &group, const QString &name)
    {
        const QString found = findCaseless(childKeysOf(*m_settings, group), encodeName(name));
        return found == kKeyMarker ? QString() : found;
    }

private:
    std::optional<QSettings> m_settings;
};

QStringList namesBelow(Key root, const QString &path, bool groups)
{
    QStringList out;
    RootFile f(root);
    QString group;
    // A missing key and a non-root both give an empty list.
    if (f.locate(path, group) != ERROR_SUCCESS)
        return out;
    const QStringList stored = groups ? childGroupsOf(f.settings(), group) : childKeysOf(f.settings(), group);
    for (const QString &name : stored)
        if (name != kKeyMarker)
            out << decodeName(name);
    return out;
}
} // namespace

bool Store::keyExists(Key root, const QString &path)
{
    QString group;
    // An empty path succeeds for any valid root, even before its file exists.
    return RootFile(root).locate(path, group) == ERROR_SUCCESS;
}

long Store::createKey(Key root, const QString &path)
{
    RootFile f(root);
    QString group;
    const long rc = f.locate(path, group);
    // An existing key returns ERROR_SUCCESS without writing anything, and a non-root returns
    // ERROR_INVALID_HANDLE.
    if (rc != ERROR_FILE_NOT_FOUND)
        return rc; // the key is there already, or no root
    QSettings &s = f.settings();
    group = QLatin1String("");
    // QSettings keeps no empty group, so each new key is made by writing its marker entry. With
    // "Software" stored, "SOFTWARE\Varnoque" reuses "Software" and writes only
    // "Software/Varnoque/@@".
    for (const QString &seg : segmentsOf(path)) {
        QString found = findCaseless(childGroupsOf(s, group), encodeName(seg));
        if (found.isEmpty()) {
            found = encodeName(seg);
            s.setValue(join(join(group, found), kKeyMarker), QString());
        }
        group = join(group, found);
    }
    return commit(s);
}

long Store::readValue(Key root, const QString &path, const QString &name, Value &out)
{
    out = Value();
    RootFile f(root);
    QString group;
    // Any nonzero code (missing key or no root) is passed on, because ERROR_SUCCESS is 0.
    if (const long rc = f.locate(path, group))
        return rc;
    const QString entry = f.entry(group, name);
    if (entry.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    // Text that carries no known tag is reported as a missing value, and `out` is left empty.
    if (!deserialize(f.settings().value(join(group, entry)).toString(), out)) {
        out = Value();
        return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_SUCCESS;
}

long Store::writeValue(Key root, const QString &path, const QString &name, const Value &value)
{
    RootFile f(root);
    QString group;
    if (const long rc = f.locate(path, group))
        return rc;
    // Reusing the stored spelling means that writing "PATH" over an existing "Path" replaces it
    // instead of adding a second entry.
    QString entry = f.entry(group, name);
    if (entry.isEmpty())
        entry = encodeName(name);
    f.settings().setValue(join(group, entry), serialize(value));
    return commit(f.settings());
}

long Store::deleteValue(Key root, const QString &path, const QString &name)
{
    RootFile f(root);
    QString group;
    if (const long rc = f.locate(path, group))
        return rc;
    const QString entry = f.entry(group, name);
    if (entry.isEmpty())
        return ERROR_FILE_NOT_FOUND;
    // Keep the key itself when its last value goes.
    if (!group.isEmpty())
        f.settings().setValue(join(group, kKeyMarker), QString());
    f.settings().remove(join(group, entry));
    return commit(f.settings());
}

long Store::deleteKey(Key root, const QString &path, bool recursive)
{
    RootFile f(root);
    QString group;
    if (const long rc = f.locate(path, group))
        return rc;
    // An empty path resolves to the root, which is refused here.
    if (segmentsOf(path).isEmpty())
        return ERROR_ACCESS_DENIED;
    // Only subkeys block a non-recursive delete; values of the key do not.
    if (!recursive && !childGroupsOf(f.settings(), group).isEmpty())
        return ERROR_ACCESS_DENIED;
    // The parent stays a key even when this was its only content.
    const int slash = group.lastIndexOf(QLatin1Char('/'));
    // The marker is written only for a nested key (deleting "A/B" writes "A/@@"). A top-level
    // key's parent is the root, which needs none.
    if (slash > 0)
        f.settings().setValue(join(group.left(slash), kKeyMarker), QString());
    // remove() drops the group together with every group and entry below it.
    f.settings().remove(group);
    return commit(f.settings());
}

QStringList Store::subkeys(Key root, const QString &path)
{
    return namesBelow(root, path, true);
}

QStringList Store::valueNames(Key root, const QString &path)
{
    return namesBelow(root, path, false);
}

} // namespace Reg
