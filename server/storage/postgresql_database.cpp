#include "server/storage/postgresql_database.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace qv::server::storage {

namespace {

// The first line of the server's message: the rest repeats the statement.
std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    if (const size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
    return text;
}

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresqlDatabase;

class PostgresqlStatement final : public Statement {
public:
    PostgresqlStatement(PostgresqlDatabase& db, std::string name, std::string text, int parameters)
        : db_(db), name_(std::move(name)), text_(std::move(text)), values_(static_cast<size_t>(parameters)) {}

    void Bind(int position, std::string_view text) override { Slot(position) = std::string(text); }
    void Bind(int position, int64_t value) override { Slot(position) = std::to_string(value); }
    void BindNull(int position) override { Slot(position).reset(); }
    bool Step() override;
    bool IsNull(int column) const override { return PQgetisnull(Row(), row_, column) != 0; }
    int64_t Int(int column) const override {
        const char* value = PQgetvalue(Row(), row_, column);
        // Comparisons answer booleans; SQLite answers them as 1 and 0.
        if (value[0] == 't' && value[1] == '\0') return 1;
        if (value[0] == 'f' && value[1] == '\0') return 0;
        return std::strtoll(value, nullptr, 10);
    }
    std::string Text(int column) const override {
        const PGresult* row = Row();
        return std::string(PQgetvalue(row, row_, column), static_cast<size_t>(PQgetlength(row, row_, column)));
    }
    int64_t Changes() const override;
    void Reset() override {
        result_.reset();
        row_ = -1;
        for (auto& value : values_) value.reset();
    }

    const std::string& Name() const { return name_; }
    const std::string& Text() const { return text_; }
    int Parameters() const { return static_cast<int>(values_.size()); }
    uint64_t preparedIn = 0;  // the connection's generation it was prepared in

private:
    std::optional<std::string>& Slot(int position) {
        if (position < 1 || static_cast<size_t>(position) > values_.size()) {
            std::string message = "bind: no parameter ";
            message.append(std::to_string(position)).append(" in ").append(text_);
            throw DatabaseError(message);
        }
        return values_[static_cast<size_t>(position - 1)];
    }
    const PGresult* Row() const {
        if (!result_ || row_ < 0 || row_ >= PQntuples(result_.get())) throw DatabaseError("no row to read");
        return result_.get();
    }

    PostgresqlDatabase& db_;
    std::string name_;
    std::string text_;
    std::vector<std::optional<std::string>> values_;
    Result result_;
    int row_ = -1;
};

class PostgresqlDatabase final : public Database {
public:
    explicit PostgresqlDatabase(const std::string& url) : conn_(PQconnectdb(url.c_str())) {
        if (conn_ == nullptr || PQstatus(conn_) != CONNECTION_OK) {
            // The message names host and database, never the password.
            std::string message = "cannot connect to PostgreSQL: ";
            message.append(FirstLine(PQerrorMessage(conn_)));
            PQfinish(conn_);
            throw DatabaseError(message);
        }
        // "already exists, skipping" and the like are not for the log.
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        if (PQsetClientEncoding(conn_, "UTF8") != 0) {
            PQfinish(conn_);
            throw DatabaseError("PostgreSQL: the connection cannot use UTF-8");
        }
    }
    ~PostgresqlDatabase() override {
        statements_.clear();
        PQfinish(conn_);
    }
    PostgresqlDatabase(const PostgresqlDatabase&) = delete;
    PostgresqlDatabase& operator=(const PostgresqlDatabase&) = delete;

    Statement& Compiled(std::string_view sql) override {
        auto it = statements_.find(sql);
        if (it == statements_.end()) {
            int parameters = 0;
            const std::string text = NumberedParameters(sql, &parameters);
            std::string name = "q";
            name.append(std::to_string(statements_.size() + 1));
            auto statement = std::make_unique<PostgresqlStatement>(*this, name, text, parameters);
            Prepare(*statement);
            it = statements_.emplace(std::string(sql), std::move(statement)).first;
        }
        return *it->second;
    }
    void Execute(std::string_view sql) override { Check(Result(PQexec(conn_, std::string(sql).c_str())), "execute"); }
    // Write transactions take turns across every connection of every server
    // on the database, as SQLite's write lock makes them: the actions read,
    // decide and then write in one transaction (a daily cap, a name not yet
    // used, a seed not yet imported). Reads and single statements outside a
    // transaction run side by side. The wait for the turn is capped like
    // SQLite's busy timeout.
    void Begin() override {
        std::string begin = "BEGIN; SET LOCAL lock_timeout = ";
        begin.append(std::to_string(WriteTurnTimeoutMs))
            .append("; SELECT pg_advisory_xact_lock(")
            .append(std::to_string(WriteTurnLockKey))
            .append(")");
        Execute(begin);
    }
    void Commit() override {
        Check(Result(PQexec(conn_, "COMMIT")), "commit", /*commit=*/true);
    }
    void Rollback() override {
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Execute("ROLLBACK");
    }
    int64_t LastInsertId() override {
        Result result(PQexec(conn_, "SELECT lastval()"));
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) Check(std::move(result), "last insert id");
        return std::strtoll(PQgetvalue(result.get(), 0, 0), nullptr, 10);
    }
    const Dialect& GetDialect() const override {
        static const Dialect dialect{"postgresql", "BIGSERIAL PRIMARY KEY", "TEXT COLLATE \"C\""};
        return dialect;
    }

    // Runs a statement; its result when it has rows or ran, a thrown error otherwise.
    Result Run(PostgresqlStatement& statement, const std::vector<const char*>& values) {
        if (statement.preparedIn != generation_) Prepare(statement);
        Result result(PQexecPrepared(conn_, statement.Name().c_str(), statement.Parameters(), values.data(),
                                     nullptr, nullptr, 0));
        const ExecStatusType status = PQresultStatus(result.get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            const std::string command = PQcmdStatus(result.get());
            if (command.rfind("INSERT", 0) == 0 || command.rfind("UPDATE", 0) == 0 ||
                command.rfind("DELETE", 0) == 0) {
                changes_ = std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
            }
            return result;
        }
        Check(std::move(result), "step");
        return nullptr;
    }
    int64_t Changes() const { return changes_; }

private:
    void Prepare(PostgresqlStatement& statement) {
        Check(Result(PQprepare(conn_, statement.Name().c_str(), statement.Text().c_str(), 0, nullptr)), "prepare");
        statement.preparedIn = generation_;
    }

    // Throws for a result that is not a success. A connection that was lost
    // is opened again for the next statement, which prepares its text anew.
    void Check(Result result, std::string_view what, bool commit = false) {
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // COMMIT of a transaction a failed statement aborted rolls it back.
            if (commit && std::string_view(PQcmdStatus(result.get())) == "ROLLBACK") {
                throw DatabaseError("commit: the transaction was rolled back after a failed statement");
            }
            return;
        }
        std::string message(what);
        message.append(": ").append(FirstLine(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(conn_)));
        if (PQstatus(conn_) != CONNECTION_OK) {
            PQreset(conn_);
            ++generation_;
            throw DatabaseError(message);
        }
        const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
        // Class 23: unique, foreign key, not-null and check rules.
        if (state != nullptr && std::string_view(state).substr(0, 2) == "23") throw ConstraintError(message);
        throw DatabaseError(message);
    }

    static constexpr int WriteTurnTimeoutMs = 5000;
    static constexpr int64_t WriteTurnLockKey = 0x71766c7772697465;  // any fixed number, the same in every server
    PGconn* conn_;
    uint64_t generation_ = 1;
    int64_t changes_ = 0;
    std::map<std::string, std::unique_ptr<PostgresqlStatement>, std::less<>> statements_;
};

bool PostgresqlStatement::Step() {
    if (!result_) {
        std::vector<const char*> values;
        values.reserve(values_.size());
        for (const auto& value : values_) values.push_back(value ? value->c_str() : nullptr);
        result_ = db_.Run(*this, values);
    }
    if (row_ < PQntuples(result_.get())) ++row_;
    return row_ < PQntuples(result_.get());
}

int64_t PostgresqlStatement::Changes() const { return db_.Changes(); }

}  // namespace

std::string NumberedParameters(std::string_view sql, int* count) {
    std::string out;
    out.reserve(sql.size() + 8);
    int next = 1;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A quote inside is written twice, which reads as two quoted runs.
            const size_t end = sql.find(c, i + 1);
            const size_t stop = end == std::string_view::npos ? sql.size() : end + 1;
            out.append(sql.substr(i, stop - i));
            i = stop - 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const size_t end = sql.find('\n', i);
            const size_t stop = end == std::string_view::npos ? sql.size() : end;
            out.append(sql.substr(i, stop - i));
            i = stop - 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t end = sql.find("*/", i + 2);
            const size_t stop = end == std::string_view::npos ? sql.size() : end + 2;
            out.append(sql.substr(i, stop - i));
            i = stop - 1;
        } else if (c == '?') {
            out.append("$").append(std::to_string(next++));
        } else {
            out.push_back(c);
        }
    }
    if (count != nullptr) *count = next - 1;
    return out;
}

std::unique_ptr<Database> OpenPostgresql(const std::string& url) { return std::make_unique<PostgresqlDatabase>(url); }

}  // namespace qv::server::storage
