#pragma once
// Deterministic demo data: the same catalogue, accounts, orders and documents on every fresh
// database (a fixed pseudo-random sequence over Turkish word lists), dated relative to today so
// that recent-date reports always find something.

#include <QByteArray>
#include <QString>

namespace dorava::server {

class Store;

// Fills an empty schema; runs inside the caller's transaction.
void seedDatabase(const Store &store, int items);

// A small JPEG showing the part's name and code, as the catalogue's item pictures.
QByteArray renderItemPicture(const QString &name, const QString &code, int hue);

// The deterministic sequence used by the seed (xorshift), exposed for the picture colours.
class SeedRandom {
public:
    explicit SeedRandom(quint64 seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    quint64 next();
    int range(int lo, int hi); // lo..hi inclusive
    double real(double lo, double hi);
    bool chance(int percent) { return range(1, 100) <= percent; }

private:
    quint64 m_state;
};

} // namespace dorava::server
