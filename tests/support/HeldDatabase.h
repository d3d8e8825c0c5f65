#pragma once

#include "platform/Db.h"

// Another program's hold on a database file (the program folder's, say): its write lock, taken
// on a connection of its own, while this object lives.
class HeldDatabase final {
public:
    explicit HeldDatabase(const Db::Connection& file)
        : m_session(file)
        , m_transaction(m_session)
    {
    }

private:
    Db::Session m_session;
    Db::Transaction m_transaction;
};
