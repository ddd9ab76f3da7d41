/*
 * Carries commands to Redis over one hiredis context and hands back replies that free themselves.
 * Command and Eval go through Send, which connects if needed, queues the command and waits for its
 * reply; Pipeline queues a whole batch before reading. A failed read drops the context, and the
 * null pointer left behind makes the next call connect again. The methods share the context
 * without a lock, so a connection serves one caller at a time.
 */
#include "RedisConnection.h"

#include <hiredis.h>

#include <stdexcept>
#include <string_view>

#include "RedisScript.h"

namespace gemfall::server {

namespace {

// Queues the command in hiredis's output buffer; the bytes go out when a reply is asked for. The
// lengths travel beside the pointers, so an argument may hold zero bytes.
void AppendCommand(redisContext* context, const std::vector<std::string>& arguments) {
    std::vector<const char*> texts;
    std::vector<std::size_t> lengths;
    for (const std::string& argument : arguments) {
        texts.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    if (redisAppendCommandArgv(context, static_cast<int>(arguments.size()), texts.data(),
                               lengths.data()) != REDIS_OK) {
        throw std::runtime_error(std::string("redis: ") + context->errstr);
    }
}

void ThrowOnError(const redisReply* reply) {
    if (reply->type == REDIS_REPLY_ERROR) {
        throw std::runtime_error("redis: " + std::string(reply->str, reply->len));
    }
}

// Redis's answer to a digest it holds no script for.
bool IsNoScript(const redisReply* reply) {
    return reply->type == REDIS_REPLY_ERROR &&
           std::string_view(reply->str, reply->len).starts_with("NOSCRIPT");
}

}  // namespace

void RedisReplyDeleter::operator()(redisReply* reply) const {
    freeReplyObject(reply);
}

RedisConnection::RedisConnection(std::string host, int port) : host_(std::move(host)), port_(port) {
    Connect();
}

RedisConnection::~RedisConnection() {
    Drop();
}

void RedisConnection::Connect() {
    const timeval timeout{2, 0};
    context_ = redisConnectWithTimeout(host_.c_str(), port_, timeout);
    if (!context_ || context_->err) {
        // Copied before Drop, because errstr lives inside the context that Drop frees.
        const std::string message = context_ ? context_->errstr : "out of memory";
        Drop();
        throw std::runtime_error("cannot reach redis: " + message);
    }
    // The timeout above covers connecting; this one bounds later reads and writes.
    redisSetTimeout(context_, timeout);
}

void RedisConnection::Drop() {
    if (context_) {
        redisFree(context_);
        context_ = nullptr;
    }
}

RedisReply RedisConnection::Send(const std::vector<std::string>& arguments) {
    // A connection that has sat in the pool may have been closed by a
    // restart or a failover of Redis: then the command goes once more on a
    // new one. Every command of the stores may be repeated.
    const bool reused = context_ != nullptr;
    if (!context_) {
        Connect();
    }
    AppendCommand(context_, arguments);
    void* raw = nullptr;
    if (redisGetReply(context_, &raw) != REDIS_OK) {
        const std::string message = context_->errstr;
        Drop();
        // Repeats at most once: Drop left the context null, so the second call sees `reused` as
        // false and throws if it fails too.
        if (reused) {
            return Send(arguments);
        }
        throw std::runtime_error("redis: " + message);
    }
    return RedisReply(static_cast<redisReply*>(raw));
}

RedisReply RedisConnection::Command(const std::vector<std::string>& arguments) {
    RedisReply reply = Send(arguments);
    ThrowOnError(reply.get());
    return reply;
}

RedisReply RedisConnection::Eval(const RedisScript& script,
                                 const std::vector<std::string>& arguments) {
    std::vector<std::string> command{"EVALSHA", script.sha()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    RedisReply reply = Send(command);
    // A script that did not run changed nothing, so the text can follow.
    if (IsNoScript(reply.get())) {
        // The key count, keys and arguments behind these two words serve both commands.
        command[0] = "EVAL";
        command[1] = script.body();
        reply = Send(command);
    }
    ThrowOnError(reply.get());
    return reply;
}

void RedisConnection::Pipeline(const std::vector<std::vector<std::string>>& commands) {
    if (!context_) {
        Connect();
    }
    for (const auto& command : commands) {
        AppendCommand(context_, command);
    }
    // The first error reply is thrown only after the loop: replies left unread would be taken for
    // the answers to later commands.
    std::string error;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context_, &raw) != REDIS_OK) {
            const std::string message = context_->errstr;
            Drop();
            throw std::runtime_error("redis: " + message);
        }
        RedisReply reply(static_cast<redisReply*>(raw));
        if (reply->type == REDIS_REPLY_ERROR && error.empty()) {
            error = std::string(reply->str, reply->len);
        }
    }
    if (!error.empty()) {
        throw std::runtime_error("redis: " + error);
    }
}

}  // namespace gemfall::server
