#pragma once

#include <QtGlobal>

#include <vector>

// A fixed order over the combinations of choices for a row of tokens, token t
// having radices[t] alternatives (0: its own word, 1 and up: its synonyms).
// A combination is read as a mixed-radix number below N, the product of the
// radices, token 0 being the lowest digit; variant j is the combination
// j * A mod N for a multiplier A coprime to N. So variants 1, 2, ... are all
// different, none is 0 (the unchanged article), and j = 1 .. N - 1 gives every
// other combination exactly once.
//
// N can exceed 64 bits many times over, so the arithmetic works on the digits
// themselves: multiplying by a small j and dropping the carry out of the top
// digit is exactly the product modulo N.
//
// The multiplier's digits come from a fixed pseudo-random stream: the digit of
// token t in variant j is then floor(radix * frac(j * a_t)), where a_t is the
// multiplier's value below that digit as a fraction of its range, and a fraction
// that is not close to 0 or 1 makes the token change about as often as a random
// choice would. Fractions too close to 0 or 1 (the token would keep one choice
// for thousands of variants) are corrected, so every token changes within the
// first variants.
class SpreadOrder
{
public:
    SpreadOrder() = default;
    // Every radix at least 1 and below 2^24; a radix of 1 is a token that never changes.
    explicit SpreadOrder(std::vector<quint32> radices);

    int size() const { return static_cast<int>(m_radices.size()); }
    const std::vector<quint32>& radices() const { return m_radices; }
    // The digits of A, lowest first.
    const std::vector<quint32>& multiplier() const { return m_multiplier; }

    // How many variants there are besides the unchanged article (N - 1), or
    // `limit` when there are more.
    qint64 variantCount(qint64 limit) const { return variantCount(m_radices, limit); }
    // The same for any radices (each at least 1), without choosing a multiplier.
    static qint64 variantCount(const std::vector<quint32>& radices, qint64 limit);

    // The choice of every token in variant j, for 1 <= j < 2^32 (j >= N repeats
    // earlier combinations).
    void choices(qint64 j, std::vector<quint32>& digits) const;

    // A token is sure to change in one of the first this many variants, when
    // the order holds that many.
    static constexpr int ChangeWithin = 100;

private:
    void chooseMultiplier();
    bool coprime(const std::vector<quint32>& primes) const;
    void increment();
    bool correctFractions();

    std::vector<quint32> m_radices;
    std::vector<quint32> m_multiplier;
    // ceil(2^64 / radix) for every radix above 1, 0 for a radix of 1: dividing
    // a 32-bit value by the radix is then one multiplication (Lemire's fastdiv),
    // which matters because each digit's division waits for the one before.
    std::vector<quint64> m_reciprocals;
};
