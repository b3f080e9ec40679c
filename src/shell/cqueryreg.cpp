/*
 * Emulates a handle-based registry interface and a set of registry helpers on top of the Store
 * functions. Paths may start with a root name ("HKEY_...") or a short prefix ("HKLM\"); ParseRoot
 * splits that off into a root handle and the remaining path, and Store then reads or writes there.
 * Handles opened here live in one process-wide table that maps each issued number to a root and a
 * path, until CloseKey removes it. ShellFolders fills two RegCollections in step, one entry each
 * per folder, and GetFolder fills them on its first use and resolves a folder by key or by
 * position. AsociarExt writes an extension's identifier before its verbs, and DesasociarExt
 * removes the keys in both class locations.
 */
#include "shell/cqueryreg.h"

#include <QHash>

#include <limits>

using namespace Reg;

// ---------------------------------------------------------------------------------------------------
// RegCollection

void RegCollection::add(const QString &item, const QString &key)
{
    // A duplicate key is ignored without regard to case: adding key "A" after key "a" keeps the
    // first item.
    if (!containsKey(key))
        m_entries.append({key, item});
}

bool RegCollection::containsKey(const QString &key) const
{
    // A linear scan, so lookups cost time in proportion to the number of entries.
    for (const auto &e : m_entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RegCollection::item(int position) const
{
    // Positions are 1-based: position 1 is the first entry, and 0 or Count() + 1 give "".
    return position >= 1 && position <= m_entries.size() ? m_entries.at(position - 1).second : QString();
}

QString RegCollection::item(const QString &key) const
{
    for (const auto &e : m_entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return e.second;
    return QString();
}

QString RegCollection::keyAt(int position) const
{
    return position >= 1 && position <= m_entries.size() ? m_entries.at(position - 1).first : QString();
}

// ---------------------------------------------------------------------------------------------------
// Open key handles: process-wide, as the system's handles are.

namespace {
// A root together with a path below it; a predefined root is held with an empty path.
struct OpenKey {
    Key root;
    QString path;
};

QHash<Key, OpenKey> &openKeys()
{
    // One table shared by every cQueryReg instance; an entry stays until CloseKey removes it.
    static QHash<Key, OpenKey> keys;
    return keys;
}

Key nextHandle()
{
    // Handles count up from 0x100 by one per call, so a closed handle's number is not issued again
    // by this counter.
    static Key next = 0x100;
    return next++;
}

// A predefined root or a handle opened here, as root and path.
bool locate(Key handle, OpenKey &out)
{
    // Predefined roots are resolved before the table is searched, so they never need to be opened.
    if (isPredefinedRoot(handle)) {
        out = {handle, QString()};
        return true;
    }
    auto it = openKeys().constFind(handle);
    if (it == openKeys().constEnd())
        return false;
    out = *it;
    return true;
}

// Joins two path parts with a backslash: "Software" and "Classes" give "Software\Classes". An
// empty part returns the other part unchanged, so no leading or trailing separator appears.
QString subPath(const QString &base, const QString &sub)
{
    if (base.isEmpty())
        return sub;
    if (sub.isEmpty())
        return base;
    return base + QLatin1Char('\\') + sub;
}

QString CortarNulo(const QString &text)
{
    // Keeps only the text before the first NUL: "abc", NUL, "def" gives "abc".
    const int nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

bool isOneOfSixRoots(Key k)
{
    return k == HKEY_CLASSES_ROOT || k == HKEY_CURRENT_USER || k == HKEY_LOCAL_MACHINE || k == HKEY_USERS
        || k == HKEY_CURRENT_CONFIG || k == HKEY_DYN_DATA;
}

// Sets the default value of root\path, creating the key, as RegSetValueA does.
long setDefaultText(Key root, const QString &path, const QString &text)
{
    // The key is created first so that the default value (the empty name) has somewhere to go; a
    // failed creation returns its code and writes nothing.
    const long rc = Store::createKey(root, path);
    if (rc != ERROR_SUCCESS)
        return rc;
    return Store::writeValue(root, path, QString(), Value{REG_SZ, text});
}

const QString kUserShellFolders = QStringLiteral(".Default\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
const QString kMachineCurrentVersion = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion");
} // namespace

// ---------------------------------------------------------------------------------------------------
// Text forms and root parsing

QString cQueryReg::bytesToHex(const QByteArray &bytes)
{
    QString out;
    // Each byte becomes two uppercase hex digits followed by a space, so the text ends in a space
    // and an empty array gives "".
    for (char c : bytes)
        out += QStringLiteral("%1 ").arg(quint8(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString cQueryReg::dwordToText(quint32 value)
{
    // The bracketed part reads the same bits as signed: 0xFFFFFFFF gives "0xFFFFFFFF (-1)".
    return QLatin1String("0x") + QString::number(value, 16).toUpper().rightJustified(8, QLatin1Char('0'))
        + QLatin1String(" (") + QString::number(qint32(value)) + QLatin1Char(')');
}

cQueryReg::HKey cQueryReg::ParseRoot(QString &sKey, HKey hKey)
{
    QString name;
    // "HKEY_" anywhere in the text selects this branch. The name runs up to the first backslash:
    // "HKEY_USERS\.Default" gives the name "HKEY_USERS" and leaves ".Default" in sKey.
    if (sKey.contains(QLatin1String("HKEY_"))) {
        const int slash = sKey.indexOf(QLatin1Char('\\'));
        if (slash < 0) {
            name = sKey;
            sKey.clear();
        } else {
            name = sKey.left(slash);
            sKey = sKey.mid(slash + 1);
        }
    } else {
        // A short prefix matches only with its backslash, so "HKCU" on its own is not recognised.
        static const QList<QPair<QString, QString>> prefixes = {
            {QStringLiteral("HKCR\\"), QStringLiteral("HKEY_CLASSES_ROOT")},
            {QStringLiteral("HKCU\\"), QStringLiteral("HKEY_CURRENT_USER")},
            {QStringLiteral("HKLM\\"), QStringLiteral("HKEY_LOCAL_MACHINE")},
            {QStringLiteral("HKU\\"), QStringLiteral("HKEY_USERS")},
            {QStringLiteral("HKCC\\"), QStringLiteral("HKEY_CURRENT_CONFIG")},
            {QStringLiteral("HKDD\\"), QStringLiteral("HKEY_DYN_DATA")},
        };
        for (const auto &p : prefixes) {
            if (sKey.startsWith(p.first)) {
                name = p.second;
                sKey = sKey.mid(p.first.size());
                break;
            }
        }
        // Without a prefix sKey is left as it is, and the caller's hKey is used if it is one of
        // the six roots, else the classes root.
        if (name.isEmpty())
            return isOneOfSixRoots(hKey) ? hKey : HKEY_CLASSES_ROOT;
    }
    // The name must equal rootName(k) exactly. An unknown name such as "HKEY_FOO" falls through to
    // the classes root, with its text already stripped from sKey.
    for (Key k : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS, HKEY_CURRENT_CONFIG,
                  HKEY_DYN_DATA})
        if (rootName(k) == name)
            return k;
    return HKEY_CLASSES_ROOT;
}

// ---------------------------------------------------------------------------------------------------
// Reading

QVariant cQueryReg::read(const QString &sKey, const QString &sValue, HKey hKey, bool bAsString, Want want)
{
    // A copy is taken because ParseRoot strips the root prefix in place.
    QString path = sKey;
    const Key root = ParseRoot(path, hKey);
    Value v;
    const bool found = Store::readValue(root, path, sValue, v) == ERROR_SUCCESS;
    // A missing value is treated as REG_NONE, so each branch below returns its own empty form.
    const long type = found ? v.type : REG_NONE;

    switch (want) {
    // A value of another type reads as 0, not as Empty: a text value asked for as a DWORD gives 0,
    // or "0x00000000 (0)" as text.
    case Want::Dword: {
        const quint32 n = type == REG_DWORD ? v.data.toUInt() : 0;
        return bAsString ? QVariant(dwordToText(n)) : QVariant(qint32(n));
    }
    case Want::Binary: {
        QByteArray bytes = type == REG_BINARY ? v.data.toByteArray() : QByteArray();
        if (bAsString)
            return bytesToHex(bytes);
        // Only the array form receives the spare zero element; the hex text covers the stored
        // bytes alone.
        bytes.append('\0');
        return bytes;
    }
    case Want::String:
        return type == REG_SZ ? CortarNulo(v.data.toString()) : QString();
    case Want::Any:
        break;
    }

    // Want::Any picks the returned form from the stored type; a missing value or any other type
    // gives an invalid QVariant.
    switch (type) {
    case REG_SZ: return CortarNulo(v.data.toString());
    case REG_DWORD: return bAsString ? QVariant(dwordToText(v.data.toUInt())) : QVariant(qint32(v.data.toUInt()));
    case REG_BINARY: {
        QByteArray bytes = v.data.toByteArray();
        if (bAsString)
            return bytesToHex(bytes);
        bytes.append('\0');
        return bytes;
    }
    default: return QVariant(); // missing, or a type this class does not read
    }
}

QVariant cQueryReg::GetRegDWord(const QString &sKey, const QString &sValue, HKey hKey, bool bAsString)
{
    return read(sKey, sValue, hKey, bAsString, Want::Dword);
}

QVariant cQueryReg::GetReg(const QString &sKey, const QString &sValue, HKey hKey, bool bAsString)
{
    return read(sKey, sValue, hKey, bAsString, Want::Any);
}

QVariant cQueryReg::GetRegBinary(const QString &sKey, const QString &sValue, HKey hKey, bool bAsString)
{
    return read(sKey, sValue, hKey, bAsString, Want::Binary);
}

QString cQueryReg::GetRegString(const QString &sKey, const QString &sValue, HKey hKey)
{
    return read(sKey, sValue, hKey, false, Want::String).toString();
}

QString cQueryReg::QueryRegBase(const QString &sValue, HKey hKey)
{
    // A handle outside the numeric span from the classes root to HKEY_USERS falls back to the
    // classes root.
    if (hKey < HKEY_CLASSES_ROOT || hKey > HKEY_USERS)
        hKey = HKEY_CLASSES_ROOT;
    Value v;
    // sValue is used as the key path, and the empty name reads that key's default value:
    // QueryRegBase(".txt") reads the default value of .txt under the classes root.
    if (Store::readValue(hKey, sValue, QString(), v) != ERROR_SUCCESS || v.type != REG_SZ)
        return QString();
    const QString text = CortarNulo(v.data.toString());
    // The value is read into a 300-character buffer: a longer text does not fit and gives nothing.
    return text.size() < 300 ? text : QString();
}

// ---------------------------------------------------------------------------------------------------
// Handle wrappers

long cQueryReg::OpenKeyEx(HKey hKey, const QString &lpSubKey, long, long, HKey &phkResult)
{
    // ulOptions and samDesired are not used. A handle is issued only when the key exists, and it
    // records the joined path, so opening "B" on the handle of "A" records "A\B".
    OpenKey base;
    if (!locate(hKey, base))
        return ERROR_INVALID_HANDLE;
    const QString path = subPath(base.path, lpSubKey);
    if (!Store::keyExists(base.root, path))
        return ERROR_FILE_NOT_FOUND;
    phkResult = nextHandle();
    openKeys().insert(phkResult, {base.root, path});
    return ERROR_SUCCESS;
}

long cQueryReg::OpenKeyQuery(HKey hKey, const QString &lpSubKey, long ulOptions, long, HKey &phkResult)
{
    return OpenKeyEx(hKey, lpSubKey, ulOptions, KEY_QUERY_VALUE, phkResult);
}

long cQueryReg::CloseKey(HKey hKey)
{
    // Closing a predefined root does nothing and reports success; closing the same opened handle
    // twice reports ERROR_INVALID_HANDLE the second time.
    if (isPredefinedRoot(hKey))
        return ERROR_SUCCESS;
    return openKeys().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long cQueryReg::QueryInfoKey(HKey hKey, long &lpcbMaxValueNameLen)
{
    OpenKey k;
    if (!locate(hKey, k))
        return ERROR_INVALID_HANDLE;
    // The length counts characters with no terminator; a key with no values gives 0.
    long longest = 0;
    for (const QString &n : Store::valueNames(k.root, k.path))
        longest = qMax<long>(longest, n.size());
    lpcbMaxValueNameLen = longest;
    return ERROR_SUCCESS;
}

long cQueryReg::EnumKeyEx(HKey hKey, long dwIndex, QString &lpName, long &lpcbName)
{
    OpenKey k;
    if (!locate(hKey, k))
        return ERROR_INVALID_HANDLE;
    // The subkey list is read again on each call, so callers step dwIndex up from 0 until they get
    // ERROR_NO_MORE_ITEMS.
    const QStringList names = Store::subkeys(k.root, k.path);
    if (dwIndex < 0 || dwIndex >= names.size())
        return ERROR_NO_MORE_ITEMS;
    lpName = names.at(dwIndex);
    lpcbName = lpName.size();
    return ERROR_SUCCESS;
}

long cQueryReg::EnumValueString(HKey hKey, long dwIndex, QString &lpValueName, long &lpcbValueName,
                                long &lpReserved, long &lpType, QString &lpData, long &lpcbData)
{
    QByteArray bytes;
    const long rc = EnumValue(hKey, dwIndex, lpValueName, lpcbValueName, lpReserved, lpType, bytes, lpcbData);
    if (rc != ERROR_SUCCESS)
        return rc;
    // Text types are decoded as UTF-8; other types use Latin-1, so each byte becomes one
    // character.
    lpData = (lpType == REG_SZ || lpType == REG_EXPAND_SZ) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    return rc;
}

long cQueryReg::EnumValue(HKey hKey, long dwIndex, QString &lpValueName, long &lpcbValueName, long &,
                          long &lpType, QByteArray &lpData, long &lpcbData)
{
    OpenKey k;
    if (!locate(hKey, k))
        return ERROR_INVALID_HANDLE;
    const QStringList names = Store::valueNames(k.root, k.path);
    if (dwIndex < 0 || dwIndex >= names.size())
        return ERROR_NO_MORE_ITEMS;
    Value v;
    const long rc = Store::readValue(k.root, k.path, names.at(dwIndex), v);
    if (rc != ERROR_SUCCESS)
        return rc;
    lpValueName = names.at(dwIndex);
    lpcbValueName = lpValueName.size();
    lpType = v.type;
    // Three data bytes give lpcbData 4 for a text value and 3 for any other type.
    lpData = v.bytes();
    // A text's size counts its terminating NUL.
    lpcbData = lpData.size() + ((v.type == REG_SZ || v.type == REG_EXPAND_SZ) ? 1 : 0);
    return ERROR_SUCCESS;
}

long cQueryReg::RegSetValue2(HKey hKey, const QString &lpSubKey, long, QString &lpData, long)
{
    OpenKey k;
    if (!locate(hKey, k))
        return ERROR_INVALID_HANDLE;
    // lpSubKey becomes the name of the value in the handle's own key, not a subkey. dwType and
    // cbData are not used, and the value is always written as REG_SZ.
    return Store::writeValue(k.root, k.path, lpSubKey, Value{REG_SZ, lpData});
}

long cQueryReg::DeleteKeyWin95(HKey hKey, const QString &szKey)
{
    OpenKey k;
    if (!locate(hKey, k))
        return ERROR_INVALID_HANDLE;
    const QString path = subPath(k.path, szKey);
    // An empty joined path would be the root itself. Here deleteKey gets false, where
    // BorrarClaveRecursiva passes true.
    if (path.isEmpty())
        return ERROR_INVALID_PARAMETER;
    return Store::deleteKey(k.root, path, false);
}

// ---------------------------------------------------------------------------------------------------
// Special folders

RegCollection cQueryReg::ShellFolders(bool bSoloClaves)
{
    // Both collections are emptied so that a repeated call rebuilds them rather than appending.
    // Each name and location is added under the same key, so the two stay at matching positions.
    m_folderNames = RegCollection();
    m_folderLocations = RegCollection();

    struct Source {
        Key root;
        QString path;
        bool needsPath;
    };
    // The default user's folder names are read first, then the machine-wide values; only the
    // machine source needs a value to look like a path.
    for (const Source &src : {Source{HKEY_USERS, kUserShellFolders, false},
                              Source{HKEY_LOCAL_MACHINE, kMachineCurrentVersion, true}}) {
        for (const QString &name : Store::valueNames(src.root, src.path)) {
            Value v;
            if (Store::readValue(src.root, src.path, name, v) != ERROR_SUCCESS || v.type != REG_SZ)
                continue;
            // The name is cut at its first NUL; an empty name (the default value) is skipped.
            const QString cut = CortarNulo(name);
            if (cut.isEmpty())
                continue;
            // Only values that hold a folder path (a drive path, or an absolute path here).
            const QString data = v.data.toString();
            if (src.needsPath && !data.contains(QLatin1String(":\\")) && !data.startsWith(QLatin1Char('/')))
                continue;
            // The first source to name a folder wins.
            if (m_folderNames.containsKey(cut))
                continue;
            m_folderNames.add(cut, cut);
            // The location stores the key path, not the folder itself: rootName of the source, a
            // backslash, then the source path. GetFolder reads the value later.
            m_folderLocations.add(rootName(src.root) + QLatin1Char('\\') + src.path, cut);
        }
    }
    // What stands in here for the Windows and system directories.
    m_folderNames.add(QStringLiteral("WindowsDir"), QStringLiteral("WindowsDir"));
    m_folderLocations.add(QStringLiteral("/etc"), QStringLiteral("WindowsDir"));
    m_folderNames.add(QStringLiteral("SystemDir"), QStringLiteral("SystemDir"));
    m_folderLocations.add(QStringLiteral("/usr/lib"), QStringLiteral("SystemDir"));

    // In the names collection each item equals its key; the locations collection holds the key
    // paths.
    return bSoloClaves ? m_folderNames : m_folderLocations;
}

QString cQueryReg::GetFolder(const QVariant &vIndex)
{
    // The collections are filled on first use. The two fixed entries keep Count() at 2 or more
    // afterwards, so they are not read again.
    if (m_folderLocations.Count() == 0)
        ShellFolders(false);
    QString location, name;
    // A string is looked up as a key without regard to case; any other index is a 1-based
    // position, where 1 is the first folder found.
    if (vIndex.typeId() == QMetaType::QString) {
        if (!m_folderNames.containsKey(vIndex.toString()))
            return QString();
        name = m_folderNames.item(vIndex.toString());
        location = m_folderLocations.item(vIndex.toString());
    } else {
        bool ok = false;
        const int position = vIndex.toInt(&ok);
        if (!ok || position < 1 || position > m_folderNames.Count())
            return QString();
        name = m_folderNames.item(position);
        location = m_folderLocations.item(position);
    }
    // The two fixed entries return their location directly as a path.
    if (name.compare(QLatin1String("WindowsDir"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("SystemDir"), Qt::CaseInsensitive) == 0)
        return location;
    // The location begins with its root's name; HKEY_CURRENT_USER applies only where ParseRoot
    // finds no root there.
    return GetReg(location, name, HKEY_CURRENT_USER, false).toString();
}

// ---------------------------------------------------------------------------------------------------
// File associations

void cQueryReg::AsociarExt(QString sExt, QString sExe, QString sCommand, bool bDefault, QString sProgId,
                           QString sDescription)
{
    sExt = sExt.trimmed();
    sExe = sExe.trimmed();
    sCommand = sCommand.trimmed();
    sProgId = sProgId.trimmed();
    sDescription = sDescription.trimmed();

    // "txt" becomes ".txt"; text holding a dot anywhere is kept as it is.
    if (!sExt.contains(QLatin1Char('.')))
        sExt.prepend(QLatin1Char('.'));
    // "notepad" becomes "notepad.exe " with a trailing space before the quoted argument. An empty
    // sExe means no command text is written.
    if (!sExe.isEmpty()) {
        if (!sExe.contains(QLatin1Char('.')))
            sExe += QLatin1String(".exe");
        sExe += QLatin1Char(' ');
    }
    // The defaults give the identifier "progID.txt" and the description "Descripción de
    // progID.txt" for ".txt".
    if (sProgId.isEmpty())
        sProgId = QLatin1String("progID") + sExt;
    if (sDescription.isEmpty())
        sDescription = QStringLiteral("Descripción de ") + sProgId;

    const QString caption = sCommand;
    QString commandKey = sCommand;
    // Only the first '&' is removed: "&Abrir" gives the key "Abrir", while the caption keeps
    // "&Abrir".
    const int amp = commandKey.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        commandKey.remove(amp, 1);

    // The extension and its identifier are written only when the extension has no default value
    // yet; an existing association keeps its identifier.
    if (QueryRegBase(sExt).isEmpty()) {
        setDefaultText(HKEY_CLASSES_ROOT, sExt, sProgId);
        setDefaultText(HKEY_CLASSES_ROOT, sProgId, sDescription);
    }
    // The default is read again so that the verbs go under whatever identifier is now registered,
    // which may differ from sProgId.
    const QString progId = QueryRegBase(sExt);
    if (progId.isEmpty())
        return;

    const QString shellKey = QLatin1String("Software\\Classes\\") + progId + QLatin1String("\\shell");
    if (Store::createKey(HKEY_LOCAL_MACHINE, shellKey) != ERROR_SUCCESS)
        return;
    QString commandSubkey;
    // A verb other than "open" gets its caption as the default value of its own key. The
    // comparison is case-sensitive, so "Open" takes this branch.
    if (commandKey != QLatin1String("open")) {
        setDefaultText(HKEY_LOCAL_MACHINE, subPath(shellKey, commandKey), caption);
        commandSubkey = commandKey + QLatin1String("\\command");
    } else {
        commandSubkey = QStringLiteral("open\\command");
    }
    // The command text is sExe followed by the quoted argument: "notepad.exe \"%1\"".
    if (!sExe.isEmpty())
        setDefaultText(HKEY_LOCAL_MACHINE, subPath(shellKey, commandSubkey),
                       sExe + QLatin1String("\"%1\""));
    // The shell key's default value names the verb that becomes the default one.
    if (bDefault)
        Store::writeValue(HKEY_LOCAL_MACHINE, shellKey, QString(), Value{REG_SZ, commandKey});
}

void cQueryReg::DesasociarExt(QString sExt)
{
    // Unlike AsociarExt, the extension is not trimmed.
    if (!sExt.contains(QLatin1Char('.')))
        sExt.prepend(QLatin1Char('.'));
    // Nothing is deleted when the extension has no identifier registered.
    const QString progId = QueryRegBase(sExt);
    if (progId.isEmpty())
        return;
    BorrarClaveRecursiva(HKEY_CLASSES_ROOT, sExt);
    BorrarClaveRecursiva(HKEY_CLASSES_ROOT, progId);
    // The identifier's commands were written to the machine's classes, which here are not merged into
    // the classes root: they go too.
    BorrarClaveRecursiva(HKEY_LOCAL_MACHINE, QLatin1String("Software\\Classes\\") + progId);
}

// ---------------------------------------------------------------------------------------------------
// Writing, deleting, enumerating

long cQueryReg::SetReg(const QString &sKey, const QString &sName, const QVariant &vValue, HKey hKey,
                       long RegDataType, bool bCreateKey)
{
    QString path = sKey;
    const Key root = ParseRoot(path, hKey);

    Value value;
    switch (RegDataType) {
    case REG_SZ:
        // An invalid QVariant stores an empty text.
        value = {REG_SZ, vValue.isValid() ? vValue.toString() : QString()};
        break;
    case REG_BINARY: {
        QByteArray bytes = vValue.toByteArray();
        bytes.chop(1); // the array's last element is the spare one
        value = {REG_BINARY, bytes};
        break;
    }
    case REG_DWORD: {
        bool ok = false;
        const qlonglong n = vValue.toLongLong(&ok);
        // Values from -2^31 to 2^32 - 1 are accepted, and negatives are stored as their unsigned
        // bit pattern: -1 becomes 0xFFFFFFFF. 4294967296 or text that is not a number is refused.
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<quint32>::max())
            return ERROR_INVALID_PARAMETER;
        value = {REG_DWORD, QVariant::fromValue<quint32>(quint32(n))};
        break;
    }
    default:
        return ERROR_INVALID_PARAMETER;
    }

    // The conversion comes first, so a refused value never creates a key. A missing key is created
    // only when bCreateKey allows it.
    if (!Store::keyExists(root, path)) {
        if (!bCreateKey)
            return ERROR_FILE_NOT_FOUND;
        const long rc = Store::createKey(root, path);
        if (rc != ERROR_SUCCESS)
            return rc;
    }
    return Store::writeValue(root, path, sName, value);
}

long cQueryReg::BorrarClaveRecursiva(HKey root, const QString &path)
{
    return Store::deleteKey(root, path, true);
}

long cQueryReg::DeleteKey(const QString &sKey, const QString &sValue, HKey hKey)
{
    // Only the four roots checked here are kept as the fallback; a root prefix in sKey still wins
    // through ParseRoot.
    if (hKey != HKEY_CLASSES_ROOT && hKey != HKEY_CURRENT_USER && hKey != HKEY_LOCAL_MACHINE && hKey != HKEY_USERS)
        hKey = HKEY_CLASSES_ROOT;
    QString path = sKey;
    const Key root = ParseRoot(path, hKey);
    // A value name deletes only that value, and the key stays.
    if (!sValue.isEmpty())
        return Store::deleteValue(root, path, sValue);
    // Never a whole root.
    if (path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
        return ERROR_INVALID_PARAMETER;
    return BorrarClaveRecursiva(root, path);
}

// An enumeration's start: position 0 holds "", and only a root prefix of the path names the root.
bool cQueryReg::abrirEnumeracion(QStringList &colKeys, const QString &sKey, Key &root, QString &path)
{
    // colKeys is replaced, not appended to, and it still holds [""] when the key does not exist.
    colKeys = QStringList{QString()};
    path = sKey;
    // 0 goes to ParseRoot as the fallback root.
    root = ParseRoot(path, 0);
    return Store::keyExists(root, path);
}

bool cQueryReg::EnumKeys(QStringList &colKeys, const QString &sKey)
{
    Key root;
    QString path;
    if (!abrirEnumeracion(colKeys, sKey, root, path))
        return false;
    // The subkey names follow the "" at position 0.
    colKeys << Store::subkeys(root, path);
    return true;
}

bool cQueryReg::EnumValues(QStringList &colKeys, const QString &sKey)
{
    Key root;
    QString path;
    if (!abrirEnumeracion(colKeys, sKey, root, path))
        return false;

    QList<QPair<QString, Value>> values;
    // First pass: every value is read and the longest data is measured; a value that fails to read
    // is left out of both passes.
    int longestData = 0;
    for (const QString &name : Store::valueNames(root, path)) {
        Value v;
        if (Store::readValue(root, path, name, v) != ERROR_SUCCESS)
            continue;
        longestData = qMax(longestData, int(v.bytes().size()));
        values.append({name, v});
    }
    for (const auto &nv : values) {
        const Value &v = nv.second;
        QString text;
        if (v.type == REG_SZ) {
            text = CortarNulo(v.data.toString());
        } else if (v.type == REG_DWORD) {
            text = QString::number(qint32(v.data.toUInt()));
        } else {
            // Other types are skipped only when no value has any data bytes: a key with an empty
            // text and an empty binary value lists only the text.
            if (longestData == 0)
                continue;
            text = bytesToHex(v.bytes()); // this value's own bytes, not padded to the longest one
        }
        // The result reads as "", name1, text1, name2, text2, and so on, each name cut at its
        // first NUL.
        colKeys << CortarNulo(nv.first) << text;
    }
    return true;
}
