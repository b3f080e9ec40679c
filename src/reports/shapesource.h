#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

#include "rowsource.h"

class CommandKeys;
class Connection;
class ReadLog;
struct CommandLevel;

// The shape of a command's rows as the count of a report's pages walks them: how many rows each level it
// walks has under each row of the level above. Each level is read whole by one statement over every
// parent at once, in its own order (the database then reads a level through once instead of looking its
// rows up parent after parent), and the deepest level walked is only counted, by one grouped statement.
// The levels are read side by side, each on a thread of its own through a connection of that thread.
// A row is kept as the relate value of the level below it, a whole number where it is one: eight bytes.
// Rows under parents that the report does not walk are read too, and never looked at.
class ShapeSource : public RowSource {
public:
    using Connect = std::function<std::unique_ptr<Connection>()>;
    // `walked`: the levels the report walks, outermost first (the command's own level first); `keys`: the
    // command's row keys, shared with the source of the content; `connect` opens a connection (on the
    // thread that reads through it).
    ShapeSource(const CommandLevel &command, Connect connect, const QStringList &walked,
                std::shared_ptr<CommandKeys> keys, ReadLog *log = nullptr);
    ~ShapeSource() override;

    Siblings top(int ordinal) override;
    Siblings under(const Siblings &parents, int ordinal, const QString &level) override;

private:
    struct Level;
    class Keys;
    class Log;
    void read();
    void readLevel(int level);
    void readTop(Level &top, const CommandLevel *below, Connection &connection);
    void readRuns(Level &level, const CommandLevel &below, Connection &connection);
    void readCounts(Level &level, Connection &connection);
    qint64 relateOf(int level, int row);
    int levelAt(const QString &levelName);
    void remember(const QString &levelName, int at);

    Connect m_connect;
    std::shared_ptr<CommandKeys> m_keys;
    std::unique_ptr<Log> m_log;
    QVector<std::shared_ptr<Level>> m_levels; // as walked, outermost first
    std::unique_ptr<Keys> m_compact;
    QHash<QString, int> m_levelAt; // the walked level of each name asked for
    struct NamedLevel {
        QString name;
        int at = -1; // none yet
    };
    std::array<NamedLevel, 4> m_lastNames; // the names asked for last
    int m_nextName = 0;
    bool m_read = false;
};
