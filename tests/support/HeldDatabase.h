#pragma once

#include "platform/Db.h"
#include "store/Connections.h"

// Another program's hold on the program folder's database: its write lock, taken on a
// connection of its own, while this object lives.
class HeldDatabase final {
public:
    HeldDatabase()
        : m_session(Store::OpenLocalConnection())
        , m_transaction(m_session)
    {
    }

private:
    Db::Session m_session;
    Db::Transaction m_transaction;
};
