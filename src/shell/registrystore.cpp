#include "shell/registrystore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace Reg {

namespace {
// Entry names the encoding below can never produce: the key's default value and the marker that keeps
// an empty key in the file.
const QString kDefaultValue = QStringLiteral("@");
const QString kKeyMarker = QStringLiteral("@@");

// '/' and '\' separate groups for QSettings, '@' is reserved above and '%' escapes them all.
QString encodeName(const QString &name)
{
    if (name.isEmpty())
        return kDefaultValue;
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
    QString out = stored;
    out.replace(QLatin1String("%2F"), QLatin1String("/"))
        .replace(QLatin1String("%5C"), QLatin1String("\\"))
        .replace(QLatin1String("%40"), QLatin1String("@"))
        .replace(QLatin1String("%25"), QLatin1String("%"));
    return out;
}

QStringList segmentsOf(const QString &path)
{
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString join(const QString &group, const QString &child)
{
    return group.isEmpty() ? child : group + QLatin1Char('/') + child;
}

QString findCaseless(const QStringList &stored, const QString &wantedEncoded)
{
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
        return QStringLiteral("dword:%1").arg(v.data.toUInt(), 8, 16, QLatin1Char('0'));
    case REG_BINARY: return QLatin1String("hex:") + QString::fromLatin1(v.data.toByteArray().toHex(','));
    default:
        return QStringLiteral("hex(%1):").arg(v.type) + QString::fromLatin1(v.data.toByteArray().toHex(','));
    }
}

bool deserialize(const QString &text, Value &v)
{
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
    const QString override = qEnvironmentVariable("VARNOQUE_REGISTRY_DIR");
    if (!override.isEmpty())
        return override;
    if (root == HKEY_CURRENT_USER || root == HKEY_CLASSES_ROOT)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QLatin1String("/Varnoque");
    // The machine-wide folder: the first of the XDG system configuration folders.
    const QStringList dirs = qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString base = dirs.isEmpty() ? QStringLiteral("/etc/xdg") : dirs.first();
    return base + QLatin1String("/Varnoque");
}

QString Store::fileFor(Key root)
{
    const QString name = rootName(root);
    return name.isEmpty() ? QString() : folderFor(root) + QLatin1Char('/') + name + QLatin1String(".ini");
}

bool Store::keyExists(Key root, const QString &path)
{
    const QString file = fileFor(root);
    if (file.isEmpty())
        return false;
    QSettings s(file, QSettings::IniFormat);
    return !resolve(s, path).isNull();
}

long Store::createKey(Key root, const QString &path)
{
    const QString file = fileFor(root);
    if (file.isEmpty())
        return ERROR_INVALID_HANDLE;
    QSettings s(file, QSettings::IniFormat);
    if (!resolve(s, path).isNull())
        return ERROR_SUCCESS;
    QString group(QLatin1String(""));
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
    const QString file = fileFor(root);
    if (file.isEmpty())
        return ERROR_INVALID_HANDLE;
    QSettings s(file, QSettings::IniFormat);
    const QString group = resolve(s, path);
    if (group.isNull())
        return ERROR_FILE_NOT_FOUND;
    const QString entry = findCaseless(childKeysOf(s, group), encodeName(name));
    if (entry.isEmpty() || entry == kKeyMarker)
        return ERROR_FILE_NOT_FOUND;
    if (!deserialize(s.value(join(group, entry)).toString(), out)) {
        out = Value();
        return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_SUCCESS;
}

long Store::writeValue(Key root, const QString &path, const QString &name, const Value &value)
{
    const QString file = fileFor(root);
    if (file.isEmpty())
        return ERROR_INVALID_HANDLE;
    QSettings s(file, QSettings::IniFormat);
    const QString group = resolve(s, path);
    if (group.isNull())
        return ERROR_FILE_NOT_FOUND;
    QString entry = findCaseless(childKeysOf(s, group), encodeName(name));
    if (entry.isEmpty())
        entry = encodeName(name);
    s.setValue(join(group, entry), serialize(value));
    return commit(s);
}

long Store::deleteValue(Key root, const QString &path, const QString &name)
{
    const QString file = fileFor(root);
    if (file.isEmpty())
        return ERROR_INVALID_HANDLE;
    QSettings s(file, QSettings::IniFormat);
    const QString group = resolve(s, path);
    if (group.isNull())
        return ERROR_FILE_NOT_FOUND;
    const QString entry = findCaseless(childKeysOf(s, group), encodeName(name));
    if (entry.isEmpty() || entry == kKeyMarker)
        return ERROR_FILE_NOT_FOUND;
    // Keep the key itself when its last value goes.
    if (!group.isEmpty())
        s.setValue(join(group, kKeyMarker), QString());
    s.remove(join(group, entry));
    return commit(s);
}

long Store::deleteKey(Key root, const QString &path, bool recursive)
{
    const QString file = fileFor(root);
    if (file.isEmpty())
        return ERROR_INVALID_HANDLE;
    if (segmentsOf(path).isEmpty())
        return ERROR_ACCESS_DENIED;
    QSettings s(file, QSettings::IniFormat);
    const QString group = resolve(s, path);
    if (group.isNull())
        return ERROR_FILE_NOT_FOUND;
    if (!recursive && !childGroupsOf(s, group).isEmpty())
        return ERROR_ACCESS_DENIED;
    // The parent stays a key even when this was its only content.
    const int slash = group.lastIndexOf(QLatin1Char('/'));
    if (slash > 0)
        s.setValue(join(group.left(slash), kKeyMarker), QString());
    s.remove(group);
    return commit(s);
}

QStringList Store::subkeys(Key root, const QString &path)
{
    QStringList out;
    const QString file = fileFor(root);
    if (file.isEmpty())
        return out;
    QSettings s(file, QSettings::IniFormat);
    const QString group = resolve(s, path);
    if (group.isNull())
        return out;
    for (const QString &g : childGroupsOf(s, group))
        out << decodeName(g);
    return out;
}

QStringList Store::valueNames(Key root, const QString &path)
{
    QStringList out;
    const QString file = fileFor(root);
    if (file.isEmpty())
        return out;
    QSettings s(file, QSettings::IniFormat);
    const QString group = resolve(s, path);
    if (group.isNull())
        return out;
    for (const QString &k : childKeysOf(s, group))
        if (k != kKeyMarker)
            out << decodeName(k);
    return out;
}

} // namespace Reg
