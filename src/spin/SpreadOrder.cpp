#include "SpreadOrder.h"

#include <algorithm>
#include <cmath>

namespace {

// splitmix64: a small, well-mixed generator; a fixed seed makes the order the
// same on every run and every machine.
class DigitStream
{
public:
    quint64 next()
    {
        m_state += 0x9E3779B97F4A7C15ull;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform below `radix`, from the high bits.
    quint32 below(quint32 radix) { return static_cast<quint32>((next() >> 32) * radix >> 32); }

private:
    quint64 m_state = 0x5EED5EED5EED5EEDull;
};

void addPrimeFactors(quint32 n, std::vector<quint32>& primes)
{
    for (quint32 p = 2; p * p <= n; ++p) {
        if (n % p != 0)
            continue;
        primes.push_back(p);
        while (n % p == 0)
            n /= p;
    }
    if (n > 1)
        primes.push_back(n);
}

} // namespace

SpreadOrder::SpreadOrder(std::vector<quint32> radices)
    : m_radices(std::move(radices))
{
    m_reciprocals.reserve(m_radices.size());
    for (quint32& radix : m_radices) {
        Q_ASSERT(radix < (1u << 24));
        radix = std::max(radix, 1u);
        m_reciprocals.push_back(radix > 1 ? ~quint64(0) / radix + 1 : 0);
    }
    chooseMultiplier();
}

qint64 SpreadOrder::variantCount(const std::vector<quint32>& radices, qint64 limit)
{
    if (limit <= 0)
        return 0;
    // The product of the radices, counted only as far as limit + 1.
    qint64 combinations = 1;
    for (const quint32 radix : radices) {
        combinations *= radix;
        if (combinations - 1 >= limit)
            return limit;
    }
    return combinations - 1;
}

void SpreadOrder::choices(qint64 j, std::vector<quint32>& digits) const
{
    Q_ASSERT(j >= 0 && j < (qint64(1) << 32));
    digits.resize(m_radices.size());
    // digit * j + carry stays below 2^24 * 2^32 + 2^34: the carry is below 2j.
    const quint64 factor = static_cast<quint64>(j);
    quint64 carry = 0;
    for (size_t t = 0; t < m_radices.size(); ++t) {
        const quint64 value = m_multiplier[t] * factor + carry;
        if (value <= 0xFFFFFFFFu && m_reciprocals[t] != 0) {
            // The usual case for counts up to 99,999.
            const quint64 quotient
                = static_cast<quint64>((static_cast<unsigned __int128>(m_reciprocals[t]) * value) >> 64);
            digits[t] = static_cast<quint32>(value - quotient * m_radices[t]);
            carry = quotient;
        } else {
            digits[t] = static_cast<quint32>(value % m_radices[t]);
            carry = value / m_radices[t];
        }
    }
}

void SpreadOrder::chooseMultiplier()
{
    DigitStream stream;
    m_multiplier.resize(m_radices.size());
    for (size_t t = 0; t < m_radices.size(); ++t)
        m_multiplier[t] = stream.below(m_radices[t]);

    std::vector<quint32> primes;
    for (const quint32 radix : m_radices)
        addPrimeFactors(radix, primes);
    std::sort(primes.begin(), primes.end());
    primes.erase(std::unique(primes.begin(), primes.end()), primes.end());

    // A correction changes A's residues, and stepping to a coprime A moves the
    // lowest fractions a little; a few rounds settle both. Coprime comes last
    // whatever happens: distinct variants matter more than spread.
    for (int round = 0; round < 16; ++round) {
        while (!coprime(primes))
            increment();
        if (!correctFractions())
            break;
    }
    while (!coprime(primes))
        increment();
}

bool SpreadOrder::coprime(const std::vector<quint32>& primes) const
{
    for (const quint32 p : primes) {
        // A mod p, from the highest digit down.
        quint64 rest = 0;
        for (size_t t = m_radices.size(); t-- > 0;)
            rest = (rest * m_radices[t] + m_multiplier[t]) % p;
        if (rest == 0)
            return false;
    }
    return true;
}

void SpreadOrder::increment()
{
    for (size_t t = 0; t < m_radices.size(); ++t) {
        if (++m_multiplier[t] < m_radices[t])
            return;
        m_multiplier[t] = 0;
    }
}

bool SpreadOrder::correctFractions()
{
    // fraction_t = (a_t + fraction_{t-1}) / radix_t is A modulo the product of the
    // radices up to t, as a share of that product. Token t keeps its own word
    // while frac(j * fraction_t) < 1 / radix_t, so a fraction below
    // 1 / (radix * ChangeWithin) keeps it unchanged for the first ChangeWithin
    // variants, and one that close to 1 keeps it on one synonym as long.
    bool corrected = false;
    double below = 0;
    for (size_t t = 0; t < m_radices.size(); ++t) {
        const quint32 radix = m_radices[t];
        if (radix < 2)
            continue;
        const double margin = 1.0 / (double(radix) * ChangeWithin);
        double fraction = (m_multiplier[t] + below) / radix;
        if (fraction < margin || fraction > 1.0 - margin) {
            // The digit that puts the fraction nearest the middle.
            quint32 best = 0;
            double bestDistance = 2;
            for (quint32 d = 0; d < radix; ++d) {
                const double distance = std::abs((d + below) / radix - 0.5);
                if (distance < bestDistance) {
                    best = d;
                    bestDistance = distance;
                }
            }
            corrected = corrected || best != m_multiplier[t];
            m_multiplier[t] = best;
            fraction = (best + below) / radix;
        }
        below = fraction;
    }
    return corrected;
}
