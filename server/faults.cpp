/*
 * Keeps the test faults behind one mutex that every setter and reader locks, so control routes and
 * request threads never see a half-written value.
 */
#include "server/faults.h"

namespace dorava::server {

void Faults::set(const QString &operation, const Fault &fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.insert(operation, fault);
}

std::optional<Fault> Faults::take(const QString &operation)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_faults.find(operation);
    if (it == m_faults.end())
        return std::nullopt;
    Fault f = *it;
    // f was copied before this step. A positive count drops by one per answer and the entry is
    // erased at zero, so 2 spoils two answers. A count of -1 never drops, so that fault lasts
    // until clear() or another set().
    if (it->remaining > 0 && --it->remaining == 0)
        m_faults.erase(it);
    return f;
}

void Faults::setHandshake(const HandshakeFault &fault)
{
    QMutexLocker lock(&m_mutex);
    m_handshake = fault;
}

HandshakeFault Faults::handshake() const
{
    QMutexLocker lock(&m_mutex);
    return m_handshake;
}

void Faults::setLogin(const LoginOverride &login)
{
    QMutexLocker lock(&m_mutex);
    m_login = login;
}

LoginOverride Faults::login() const
{
    QMutexLocker lock(&m_mutex);
    return m_login;
}

void Faults::clear()
{
    QMutexLocker lock(&m_mutex);
    m_faults.clear();
    m_handshake = {};
    m_login = {};
}

} // namespace dorava::server
