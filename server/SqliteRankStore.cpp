/*
 * Stores players and board entries in SQLite and answers ranks from a BoardOrder per board kept in
 * memory. A submitted score joins a queue; one of the waiting threads writes the whole queue in
 * one transaction, then brings the orders up to date and works out the answers. Reads borrow a
 * connection for the rows and hold orderMutex_ shared only while they look into the orders.
 * Writers that change an order take writeMutex_ first, then a connection, then orderMutex_ after
 * the commit, and new code must keep that sequence.
 */
#include "SqliteRankStore.h"

#include <mutex>

#include "SqliteConnection.h"

namespace gemfall::server {

namespace {

// `reached` is a sequence over the whole store: the entry that reached its
// score first has the smaller number. It is unique, so the user key of the
// documented order never has two equal ones to separate. The order's index
// holds the identity too, so a page is read from the index alone (a third
// of the time).
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    game TEXT NOT NULL, user_key TEXT NOT NULL, secret_hash TEXT NOT NULL,
    PRIMARY KEY (game, user_key)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS entries (
    game TEXT NOT NULL, board TEXT NOT NULL, user_key TEXT NOT NULL,
    identity TEXT NOT NULL, score INTEGER NOT NULL, reached INTEGER NOT NULL,
    PRIMARY KEY (game, board, user_key)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS entries_order
    ON entries (game, board, score DESC, reached, user_key, identity);
CREATE TABLE IF NOT EXISTS sequence (id INTEGER PRIMARY KEY CHECK (id = 1), value INTEGER NOT NULL);
INSERT OR IGNORE INTO sequence (id, value) VALUES (1, 0);
)sql";

constexpr const char* kNextReached =
    "UPDATE sequence SET value = value + 1 WHERE id = 1 RETURNING value";
constexpr const char* kFindEntry =
    "SELECT score, reached FROM entries WHERE game = ?1 AND board = ?2 AND user_key = ?3";
// One write transaction, rolled back unless committed. IMMEDIATE takes the
// write lock at once, so a read inside it cannot go stale.
class WriteTransaction {
public:
    explicit WriteTransaction(SqliteConnection& connection) : connection_(connection) {
        connection_.Execute("BEGIN IMMEDIATE");
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    ~WriteTransaction() {
        if (!committed_) {
            // Called directly rather than through Execute, which throws: this may run while
            // another exception unwinds, and a second one would end the process. A failed COMMIT
            // also comes here, since committed_ is set only after it succeeds.
            sqlite3_exec(connection_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    void Commit() {
        connection_.Execute("COMMIT");
        committed_ = true;
    }

private:
    SqliteConnection& connection_;
    bool committed_ = false;
};

std::int64_t NextReached(SqliteConnection& connection) {
    SqliteQuery next = connection.Query(kNextReached);
    // The sequence starts at 0, so the first number is 1. The callers draw numbers inside their
    // write transaction, so a rollback takes the increase back too.
    next.Step();
    return next.Int(0);
}

}  // namespace

SqliteRankStore::SqliteRankStore(const std::filesystem::path& file, int connections) {
    auto first = std::make_unique<SqliteConnection>(file);
    first->Execute(kSchema);
    {
        SqliteQuery all = first->Query("SELECT game, board, score, reached FROM entries");
        while (all.Step()) {
            orders_[{all.Text(0), all.Text(1)}].Insert(all.Int(2), all.Int(3));
        }
    }
    pool_.Add(std::move(first));
    for (int i = 1; i < connections; ++i) {
        pool_.Add(std::make_unique<SqliteConnection>(file));
    }
}

// The header only forward-declares SqliteConnection, so the destructor is defined here, where the
// type is complete.
SqliteRankStore::~SqliteRankStore() = default;

Registration SqliteRankStore::RegisterKey(const std::string& game, const std::string& userKey,
                                          const std::string& secretHash) {
    auto connection = pool_.Borrow();
    SqliteQuery insert = connection->Query(
        "INSERT OR IGNORE INTO players (game, user_key, secret_hash) VALUES (?1, ?2, ?3)");
    insert.Bind(1, game).Bind(2, userKey).Bind(3, secretHash).Step();
    // OR IGNORE makes an existing key change no row, so the count tells a new player from a known
    // one in a single statement, with no gap between looking and inserting. The stored hash of a
    // known key stays as it was.
    return connection->Changes() == 1 ? Registration::added : Registration::alreadyRegistered;
}

std::optional<std::string> SqliteRankStore::GetSecretHash(const std::string& game,
                                                          const std::string& userKey) {
    auto connection = pool_.Borrow();
    SqliteQuery find =
        connection->Query("SELECT secret_hash FROM players WHERE game = ?1 AND user_key = ?2");
    if (!find.Bind(1, game).Bind(2, userKey).Step()) {
        return std::nullopt;
    }
    return find.Text(0);
}

RankPosition SqliteRankStore::SubmitScore(const std::string& game, const std::string& board,
                                          const std::string& userKey, const std::string& identity,
                                          std::int64_t score) {
    // The queue and the writing thread hold the address of this local, so the call must not return
    // before done is set.
    PendingScore mine{game, board, userKey, identity, score, {}, nullptr};
    std::unique_lock lock(queueMutex_);
    queue_.push_back(&mine);
    while (!mine.done) {
        // writing_ is cleared and done is set under one hold of the lock, so a thread that finds
        // neither set still has its score in the queue, and the batch it takes includes its own.
        // If B and C arrive while A writes, both wait; the first to wake writes both scores, and
        // the other finds done set.
        if (writing_) {
            queueWritten_.wait(lock);
            continue;
        }
        writing_ = true;
        std::vector<PendingScore*> batch;
        batch.swap(queue_);
        lock.unlock();
        try {
            WriteScores(batch);
        } catch (...) {
            // The transaction failed as a whole, so each of its callers gets the same exception.
            // Catching it here also lets writing_ be cleared, without which later callers would
            // wait forever.
            for (PendingScore* pending : batch) {
                pending->error = std::current_exception();
            }
        }
        lock.lock();
        writing_ = false;
        for (PendingScore* pending : batch) {
            pending->done = true;
        }
        queueWritten_.notify_all();
    }
    if (mine.error) {
        std::rethrow_exception(mine.error);
    }
    return mine.answer;
}

void SqliteRankStore::WriteScores(const std::vector<PendingScore*>& scores) {
    struct Change {
        std::optional<std::pair<std::int64_t, std::int64_t>> old;  // score, reach number
        bool better = false;
        std::int64_t best = 0;
        std::int64_t reached = 0;
    };
    std::lock_guard writeLock(writeMutex_);
    auto connection = pool_.Borrow();
    // Locals go in reverse order, so an exception rolls back before the connection is given up and
    // before writeMutex_ opens to the next writer.
    WriteTransaction transaction(*connection);
    std::vector<Change> changes;
    for (const PendingScore* pending : scores) {
        Change change;
        {
            SqliteQuery find = connection->Query(kFindEntry);
            if (find.Bind(1, pending->game)
                    .Bind(2, pending->board)
                    .Bind(3, pending->userKey)
                    .Step()) {
                change.old = {find.Int(0), find.Int(1)};
            }
        }
        // Only a strictly higher score moves a player. With 500 stored under reach number 7, a new
        // 450 or 500 keeps both and just updates the identity, while 600 draws the next number and
        // becomes the best. The row is read inside the transaction, so it includes earlier scores
        // of the same batch.
        change.better = !change.old || pending->score > change.old->first;
        change.best = change.better ? pending->score : change.old->first;
        change.reached = change.better ? NextReached(*connection) : change.old->second;
        SqliteQuery upsert = connection->Query(
            "INSERT INTO entries (game, board, user_key, identity, score, reached)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (game, board, user_key) DO UPDATE SET"
            " identity = excluded.identity, score = excluded.score, reached = excluded.reached");
        upsert.Bind(1, pending->game)
            .Bind(2, pending->board)
            .Bind(3, pending->userKey)
            .Bind(4, pending->identity)
            .Bind(5, change.best)
            .Bind(6, change.reached)
            .Step();
        changes.push_back(change);
    }
    // A throw up to this point leaves orders_ untouched, so memory never runs ahead of the file.
    transaction.Commit();
    // In the order of the transaction, so a player sending twice in one
    // commit moves once, then again.
    std::unique_lock orderLock(orderMutex_);
    std::vector<BoardOrder*> orders;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        BoardOrder& order = orders_[{scores[i]->game, scores[i]->board}];
        const Change& change = changes[i];
        if (change.better) {
            if (change.old) {
                order.Erase(change.old->first, change.old->second);
            }
            order.Insert(change.best, change.reached);
        }
        // std::map keeps its elements in place when others are added, so the pointers stay valid
        // for the loop below.
        orders.push_back(&order);
    }
    for (std::size_t i = 0; i < scores.size(); ++i) {
        scores[i]->answer = {orders[i]->RankOf(changes[i].best, changes[i].reached),
                             changes[i].best};
    }
}

std::optional<RankPosition> SqliteRankStore::GetRank(const std::string& game,
                                                     const std::string& board,
                                                     const std::string& userKey) {
    auto connection = pool_.Borrow();
    SqliteQuery find = connection->Query(kFindEntry);
    if (!find.Bind(1, game).Bind(2, board).Bind(3, userKey).Step()) {
        return std::nullopt;
    }
    // An entry committed but not yet in the order still gets its place: its
    // rank counts the entries before it, and its own older place is after
    // it (a lower score).
    std::shared_lock orderLock(orderMutex_);
    const auto order = orders_.find({game, board});
    // A board's first entry can be committed before its order exists in memory; with nothing known
    // ahead of it, it ranks first.
    const std::int64_t rank =
        order == orders_.end() ? 1 : order->second.RankOf(find.Int(0), find.Int(1));
    return RankPosition{rank, find.Int(0)};
}

RankPage SqliteRankStore::GetPage(const std::string& game, const std::string& board,
                                  std::int64_t offset, int count) {
    RankPage page;
    {
        std::shared_lock orderLock(orderMutex_);
        const auto order = orders_.find({game, board});
        page.total = order == orders_.end() ? 0 : order->second.Size();
    }
    // An offset at or past the end gives an empty page that still carries the total, without a
    // query. With 45 entries, 45 is the first such offset.
    if (offset >= page.total) {
        return page;
    }
    auto connection = pool_.Borrow();
    SqliteQuery rows = connection->Query(
        "SELECT identity, score FROM entries WHERE game = ?1 AND board = ?2"
        " ORDER BY score DESC, reached, user_key LIMIT ?3 OFFSET ?4");
    rows.Bind(1, game).Bind(2, board).Bind(3, std::int64_t{count}).Bind(4, offset);
    while (rows.Step()) {
        // The query sorts by rank order, so a row's place gives its rank: with offset 20 the first
        // row is 20 + 0 + 1 = 21.
        const auto rank = offset + static_cast<std::int64_t>(page.entries.size()) + 1;
        page.entries.push_back({rows.Text(0), rank, rows.Int(1)});
    }
    return page;
}

bool SqliteRankStore::Rename(const std::string& game, const std::vector<std::string>& boards,
                             const std::string& userKey, const std::string& identity) {
    auto connection = pool_.Borrow();
    // writeMutex_ is not needed: the orders are built from scores and reach numbers, so a new
    // identity changes nothing in memory, and SQLite's own write lock is enough. Boards without an
    // entry for the player add 0 to the count.
    WriteTransaction transaction(*connection);
    std::int64_t renamed = 0;
    for (const std::string& board : boards) {
        SqliteQuery update = connection->Query(
            "UPDATE entries SET identity = ?4 WHERE game = ?1 AND board = ?2 AND user_key = ?3");
        update.Bind(1, game).Bind(2, board).Bind(3, userKey).Bind(4, identity).Step();
        renamed += connection->Changes();
    }
    transaction.Commit();
    return renamed > 0;
}

void SqliteRankStore::Seed(const std::string& game, const std::string& board,
                           const std::vector<SeedEntry>& entries) {
    std::lock_guard writeLock(writeMutex_);
    auto connection = pool_.Borrow();
    WriteTransaction transaction(*connection);
    std::vector<std::pair<std::int64_t, std::int64_t>> added;  // score, reach number
    for (const SeedEntry& entry : entries) {
        const std::int64_t reached = NextReached(*connection);
        SqliteQuery insert = connection->Query(
            "INSERT OR IGNORE INTO entries (game, board, user_key, identity, score, reached)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        insert.Bind(1, game)
            .Bind(2, board)
            .Bind(3, entry.userKey)
            .Bind(4, entry.identity)
            .Bind(5, entry.score)
            .Bind(6, reached)
            .Step();
        // A player already on the board keeps the old entry, and the number drawn for the ignored
        // row is left as a gap, since only the order of the numbers counts. Adding that row to the
        // order would count the player twice.
        if (connection->Changes() == 1) {
            added.emplace_back(entry.score, reached);
        }
    }
    transaction.Commit();
    std::unique_lock orderLock(orderMutex_);
    BoardOrder& order = orders_[{game, board}];
    for (const auto& [score, reached] : added) {
        order.Insert(score, reached);
    }
}

}  // namespace gemfall::server
